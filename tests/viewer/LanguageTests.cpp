// Switching the interface language and replacing tooltips, seen in the
// widgets and dialogs the user meets.

#include "PreviewTesting.h"

#include "document/Report.h"
#include "pdf/PdfArchive.h"
#include "../printing/CupsTestServer.h"
#include "printing/PrintOptionsDialog.h"
#include "viewer/EmailEditor.h"
#include "viewer/FindDialog.h"
#include "viewer/FindToolbar.h"
#include "viewer/InterfaceTexts.h"
#include "viewer/PdfOptionsDialog.h"
#include "viewer/PreviewFind.h"
#include "viewer/PrintDialogWords.h"
#include "viewer/SaveAsImageDialog.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabBar>
#include <QTabWidget>

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

using namespace orv;

namespace {

// Rows every language must show exactly as written, one text per language
// from English to Brazilian Portuguese.
using Row = std::array<const char*, kLanguageCount>;
// Each row is indexed by language number, 0 for English through 8 for Brazilian Portuguese, and
// holds the exact words that language must show.
const Row kSaveToPdf = {"Save to PDF",      "Guardar como PDF", "Économiser au PDF", "Als PDF speichern",
                        "Excepto ao PDF",   "Bewaren naar PDF", "Risparmi al PDF",   "PDF olarak sakla",
                        "Salvar como PDF"};
const Row kPrintReport = {"Print Report",          "Imprimir informe",      "Rapport d'Impression",
                          "Drucken",               "Relatório Da Cópia",    "Het Rapport afdrukken",
                          "Rapporto Della Stampa", "Raporu bas",            "Imprimir"};
const Row kZoomIn = {"Zoom In",        "Acercar",  "Bourdonnement Dedans", "Vergrößern", "Zumbido Dentro",
                     "Inzoemen",       "Zoom Dentro", "Büyüt",              "Aumentar zoom"};
const Row kFind = {"Find", "Hallazgo", "Trouvaille", "Entdeckung", "Achado", "Vind", "Ritrovamento", "Bul", "Procurar"};
const Row kSend = {"Sen&d", "Envíe", "Envoyez", "Senden Sie", "Emita", "Verzend", "Trasmetta", "Gönder", "Enviar"};

// Literals hold UTF-8, so accented words must be decoded this way to compare equal to the widgets'
// QStrings.
QString q(const char* utf8) { return QString::fromUtf8(utf8); }

class LanguageTest : public PreviewTest {
protected:
    TInterfaceTexts& texts() { return control.interfaceTexts(); }
    // A menu's entry by its name, in the menu or a menu within it.
    QAction* menuItem(QMenu& menu, const char* name)
    {
        for (QAction* entry : menu.actions()) {
            if (entry->objectName() == QLatin1String(name))
                return entry;
            if (QAction* inner = entry->menu() ? menuItem(*entry->menu(), name) : nullptr)
                return inner;
        }
        return nullptr;
    }
    // Switches language through the LanguageIndexID property, as a host would.
    void setLanguage(int32_t index) { put("LanguageIndexID", index); }
};

} // namespace

TEST_F(LanguageTest, StartsInEnglishWithTheStartUpTexts)
{
    EXPECT_EQ(get("LanguageIndexID").toInt32(), 0);
    EXPECT_EQ(button("cmdSaveToPDF").toolTip(), "Save to PDF");
    EXPECT_EQ(button("cmdNewPage").toolTip(), "New Page");
    EXPECT_EQ(button("cmdAddWordDocument").toolTip(), "Add Document");
    // The menus show the texts too.
    QMenu& zoomMenu = *preview().zoomMenu();
    EXPECT_EQ(menuItem(zoomMenu, "cmdFitInWindow")->text(), "Fit in Window");
    EXPECT_EQ(menuItem(zoomMenu, "cmdActualSize")->text(), "Actual Size");
    EXPECT_EQ(menuItem(zoomMenu, "cmdFitToWidth")->text(), "Fit to Width");
    EXPECT_EQ(menuItem(zoomMenu, "mnuAutomaticZoom")->text(), "Zoom");
    EXPECT_EQ(menuItem(*preview().pageMenu(), "cmdGrid")->text(), "Display Grid");
}

// Every entry is first set to "left", so anything still "left" after the switch was not written.
// English and Brazilian set 24 hints; other languages skip cmdSaveAsImage and cboPrinters and set
// 22. Only Brazilian also sets cmdAddWordDocument, which gives 25. For slots, other languages
// leave the four find-toolbar slots, so 122 - 4 = 118.
TEST_F(LanguageTest, EachLanguageSetsItsEntriesAndLeavesTheOthers)
{
    for (int32_t language = 0; language < kLanguageCount; ++language) {
        SCOPED_TRACE(language);
        // Marked entries show which ones the switch leaves alone.
        for (int i = 0; i < kHintControlCount; ++i)
            texts().setHint(HintControl(i), "left");
        for (int i = 0; i < kTextSlotCount; ++i)
            texts().setText(TextSlot(i), "left");
        setLanguage(language);
        EXPECT_EQ(get("LanguageIndexID").toInt32(), language);

        EXPECT_EQ(button("cmdSaveToPDF").toolTip(), q(kSaveToPdf[language]));
        EXPECT_EQ(button("cmdPrintReport").toolTip(), q(kPrintReport[language]));
        EXPECT_EQ(button("cmdZoomIn").toolTip(), q(kZoomIn[language]));
        EXPECT_EQ(texts().text(TextSlot::strFind), q(kFind[language]));
        EXPECT_EQ(texts().text(TextSlot::strSend), q(kSend[language]));
        // The password slots are reset to English by every language, including the ones that
        // translate other slots.
        EXPECT_EQ(texts().text(TextSlot::strUserPassword), "User Password");
        EXPECT_EQ(texts().text(TextSlot::strOwnerPassword), "Owner Password");

        // Every other hint and slot of the language is set, and nothing else.
        const bool englishOrBrazilian = language == 0 || language == 8;
        for (HintControl only : {HintControl::cmdSaveAsImage, HintControl::cboPrinters})
            EXPECT_EQ(texts().hint(only) == "left", !englishOrBrazilian) << TInterfaceTexts::controlName(only);
        EXPECT_EQ(texts().hint(HintControl::cmdAddWordDocument) == "left", language != 8);
        for (TextSlot only : {TextSlot::strFindNext, TextSlot::strFindPrevious, TextSlot::strHighlight,
                              TextSlot::strMatchCase})
            EXPECT_EQ(texts().text(only) == "left", !englishOrBrazilian) << TInterfaceTexts::slotName(only);
        int setHints = 0, setSlots = 0;
        for (int i = 0; i < kHintControlCount; ++i) {
            const QString hint = texts().hint(HintControl(i));
            EXPECT_FALSE(hint.isEmpty());
            setHints += hint != "left";
            if (hint != "left") {
                // Every hint the switch wrote must be exactly that language's entry from the
                // static table.
                EXPECT_EQ(hint, *TInterfaceTexts::languageHint(language, HintControl(i)));
            }
        }
        for (int i = 0; i < kTextSlotCount; ++i)
            setSlots += texts().text(TextSlot(i)) != "left";
        EXPECT_EQ(setHints, englishOrBrazilian ? (language == 8 ? 25 : 24) : 22);
        EXPECT_EQ(setSlots, englishOrBrazilian ? 122 : 118);
    }
}

// A language sets only its own entries, so words left by Brazilian Portuguese survive a switch to
// Spanish. Passing through English first puts the English words back in those entries.
TEST_F(LanguageTest, WordsGivenForSingleLanguagesStandAsWritten)
{
    setLanguage(4);
    EXPECT_EQ(texts().text(TextSlot::strSave), "Excepto");
    setLanguage(2);
    EXPECT_EQ(texts().text(TextSlot::strTo), q("À"));
    setLanguage(5);
    EXPECT_EQ(button("cmdHelp").toolTip(), "Help");
    setLanguage(3);
    EXPECT_EQ(texts().text(TextSlot::strFindTitle), "Entdeckung-Text");
    setLanguage(7);
    EXPECT_EQ(texts().text(TextSlot::strFind), q("Bul"));
    EXPECT_EQ(button("cmdZoomIn").toolTip(), q("Büyüt")) << "Turkish reads as Unicode";
    setLanguage(8);
    EXPECT_EQ(texts().text(TextSlot::strSave), "Excepto");
    EXPECT_EQ(button("cmdSaveAsImage").toolTip(), "Salvar como imagem");
    EXPECT_EQ(texts().text(TextSlot::strFindNext), q("Procurar próxima"));
    // Other languages keep the texts only English and Brazilian Portuguese set.
    setLanguage(1);
    EXPECT_EQ(button("cmdSaveAsImage").toolTip(), "Salvar como imagem");
    EXPECT_EQ(preview().find().toolbar()->nextButton()->text(), q("Procurar próxima"));
    setLanguage(0);
    setLanguage(1);
    EXPECT_EQ(button("cmdSaveAsImage").toolTip(), "Save As Image");
    EXPECT_EQ(preview().find().toolbar()->matchCaseBox()->text(), "Match case");
}

// Indexes 9, -1 and 255 are all outside 0 to 8. They leave both the stored index and the tooltips
// of the current language.
TEST_F(LanguageTest, IndexesOutsideTheLanguagesChangeNothing)
{
    setLanguage(3);
    for (int32_t outside : {9, -1, 255}) {
        setLanguage(outside);
        EXPECT_EQ(get("LanguageIndexID").toInt32(), 3);
        EXPECT_EQ(button("cmdSaveToPDF").toolTip(), "Als PDF speichern");
    }
}

// SetReportEngineText replaces one button's tooltip by host index, and a number value is shown as
// its text. Menu entries with the same name keep their words. Indexes 0 and 22 change nothing. The
// next language switch overwrites the host's tooltips along with the menus.
TEST_F(LanguageTest, HostTooltipsLastUntilTheNextSwitch)
{
    call("SetReportEngineText", {9, "Eins zu eins"});
    EXPECT_EQ(button("cmdActualSize").toolTip(), "Eins zu eins");
    call("SetReportEngineText", {4, "One to one"});
    EXPECT_EQ(button("cmdActualSize").toolTip(), "One to one");
    call("SetReportEngineText", {5, "Whole page"});
    EXPECT_EQ(button("cmdFitInWindow").toolTip(), "Whole page");
    EXPECT_EQ(menuItem(*preview().zoomMenu(), "cmdFitInWindow")->text(), "Fit in Window") << "menus keep their text";
    EXPECT_EQ(menuItem(*preview().pageMenu(), "cmdFitInWindow")->text(), "Fit in Window");
    call("SetReportEngineText", {19, 42});
    EXPECT_EQ(button("cmdFind").toolTip(), "42");

    const QString before = button("cmdSaveToPDF").toolTip();
    call("SetReportEngineText", {22, "nothing"});
    call("SetReportEngineText", {0, "nothing"});
    EXPECT_EQ(button("cmdSaveToPDF").toolTip(), before);
    EXPECT_EQ(button("cmdHelp").toolTip(), "Help");

    setLanguage(6);
    EXPECT_EQ(button("cmdFitInWindow").toolTip(), "Adatta alla finestra");
    EXPECT_EQ(menuItem(*preview().zoomMenu(), "cmdFitInWindow")->text(), "Adatta alla finestra");
    EXPECT_EQ(menuItem(*preview().pageMenu(), "cmdFitInWindow")->text(), "Adatta alla finestra");
    EXPECT_EQ(menuItem(*preview().pageMenu(), "cmdPrintReport")->text(), "Rapporto Della Stampa");
    EXPECT_EQ(button("cmdActualSize").toolTip(), "Dimensioni effettive");
}

// Triggering a language entry switches the language. aboutToShow refreshes the check marks so that
// only the current language is checked.
TEST_F(LanguageTest, LanguageMenuSwitchesAndChecksTheCurrentLanguage)
{
    QMenu& menu = *preview().toolbarMenu();
    menuItem(menu, "LangGerman")->trigger();
    EXPECT_EQ(get("LanguageIndexID").toInt32(), 3);
    EXPECT_EQ(button("cmdSaveToPDF").toolTip(), "Als PDF speichern");
    setLanguage(8);
    emit menu.aboutToShow();
    QStringList checked;
    for (const char* name : {"LangEnglish", "LangSpanish", "LangFrench", "LangGerman", "LangPortuguese", "LangDutch",
                             "LangItalian", "LangTurkish", "BrazilianPortuguese1"})
        if (menuItem(menu, name)->isChecked())
            checked << name;
    EXPECT_EQ(checked, QStringList{"BrazilianPortuguese1"});
}

// The toolbar's label carries a trailing blank that the dialog's label does not. Each new dialog
// reads the table as it stands when built. The PDF dialog shows the password labels in English
// even in German.
TEST_F(LanguageTest, FindToolbarAndDialogsReadTheTextsOfTheirLanguage)
{
    setLanguage(8);
    TFindToolbar& bar = *preview().find().toolbar();
    EXPECT_EQ(bar.label()->text(), "Procurar: ");
    EXPECT_EQ(bar.highlightButton()->text(), q("Realçar"));
    {
        TFindTextForm dialog(texts());
        EXPECT_EQ(dialog.findChild<QPushButton*>("cmdFind")->text(), "Procurar");
        EXPECT_EQ(dialog.findChild<QLabel*>("lblFind")->text(), "Procurar:");
    }
    setLanguage(3);
    EXPECT_EQ(bar.label()->text(), "Entdeckung: ");
    {
        TFindTextForm dialog(texts());
        EXPECT_EQ(dialog.windowTitle(), "Entdeckung-Text");
        EXPECT_EQ(dialog.findChild<QLabel*>("lblFind")->text(), "Entdeckung:");
        EXPECT_EQ(dialog.findChild<QCheckBox*>("chkCaseSensitive")->text(), "Groß-/Kleinschreibung beachten");
        EXPECT_EQ(dialog.findChild<QPushButton*>("cmdCancel")->text(), "Abbrechen");
    }
    control.report().PdfSetup.DisplaySecurityOptions = true;
    TPdfOptionsDialog pdf(control.report(), texts(), ui, 1);
    QStringList labels;
    for (const QLabel* label : pdf.findChildren<QLabel*>())
        labels << label->text();
    EXPECT_TRUE(labels.contains("User Password"));
    EXPECT_TRUE(labels.contains("Owner Password"));
    EXPECT_TRUE(labels.contains("Dateiname"));
    EXPECT_EQ(pdf.windowTitle(), "PDF-Dokumentoptionen");
}

// After switching to German or Turkish, no menu entry may keep one of the listed English words,
// and the page box may not read "of". The PDF dialog's buttons must show that language's static
// table words.
TEST_F(LanguageTest, GermanAndTurkishReachTheMenusThePageBoxAndThePdfDialog)
{
    const QStringList english{"Show/Hide Toolbar", "Display Printer Margins", "Copy Page To Clipboard",
                              "About Orv Report Engine", "Classic Toolbar", "XP Toolbar", "Language",
                              "Unit Of Measure", "Inches", "Centimeters", "Millimeters", "Show Tips"};
    for (int32_t language : {3, 7}) {
        SCOPED_TRACE(language);
        setLanguage(language);
        for (QMenu* menu : {preview().pageMenu(), preview().toolbarMenu()})
            for (const QAction* entry : menu->findChildren<QAction*>())
                EXPECT_FALSE(english.contains(entry->text())) << entry->text().toStdString();
        EXPECT_FALSE(pageBox().text().contains(" of "));
        TPdfOptionsDialog dialog(control.report(), texts(), ui, 1, nullptr);
        const std::pair<const char*, TextSlot> words[] = {{"chkOpenAfterCreate", TextSlot::strOpenAfterCreate},
                                                          {"chkCompress", TextSlot::strCompress},
                                                          {"rbAll", TextSlot::strAll},
                                                          {"rbCurrentPage", TextSlot::strCurrentPage}};
        for (const auto& [name, slot] : words)
            EXPECT_EQ(dialog.findChild<QAbstractButton*>(name)->text(), TInterfaceTexts::languageText(language, slot))
                << name;
    }
}

namespace {

// A text as the check compares it: without its accelerator mark, blanks
// at the ends or a closing colon.
QString bare(QString text)
{
    text.remove(QLatin1Char('&'));
    text = text.trimmed();
    while (text.endsWith(QLatin1Char(':')))
        text = text.chopped(1).trimmed();
    return text;
}

// Names that read the same in every language: picture formats, archival
// standards and mail protocols.
bool aName(const QString& text)
{
    // Built once on first use; it adds the PDF conformance names to the fixed format and protocol
    // names.
    static const QStringList names = [] {
        QStringList list{"BMP", "EMF", "GIF", "JPEG", "PNG", "TIFF", "SMTP", "MAPI"};
        for (const std::string& standard : pdfConformanceNames())
            list << QString::fromStdString(standard);
        return list;
    }();
    return names.contains(text);
}

// Whether a shown text is the table's, filled in with numbers where the
// table's text has places (%1 of %2), or no word at all (numbers, sizes and
// their units), or a language's own name, a name or a file's name (the
// report's data); a title's parts joined by " - " each.
bool fromTheTable(const QString& shown, const TInterfaceTexts& texts)
{
    // Accepts text made only of digits, blanks and number punctuation, optionally ending in a
    // unit, such as "8.5 x 11 in" or "100%".
    static const QRegularExpression noWord(QStringLiteral("^[0-9\\s.,%/x()+-]*(in|cm|mm)?$"));
    // A dot and three capital letters at the end, as in a file name with an upper-case extension.
    static const QRegularExpression fileName(QStringLiteral(R"(\.[A-Z]{3}$)"));
    const QString text = bare(shown);
    if (noWord.match(text).hasMatch() || aName(text) || fileName.match(text).hasMatch())
        return true;
    // A title such as "word - file" passes only if each part passes on its own.
    if (const QStringList parts = text.split(QStringLiteral(" - ")); parts.size() > 1)
        return std::all_of(parts.begin(), parts.end(), [&](const QString& part) { return fromTheTable(part, texts); });
    // Candidates are the current table's hints and slots plus every language's own name.
    std::vector<QString> table;
    for (int i = 0; i < kHintControlCount; ++i)
        table.push_back(texts.hint(HintControl(i)));
    for (int i = 0; i < kTextSlotCount; ++i)
        table.push_back(texts.text(TextSlot(i)));
    for (int i = 0; i < kLanguageCount; ++i)
        table.push_back(TInterfaceTexts::languageOwnName(i));
    for (const QString& entry : table) {
        const QString word = bare(entry);
        if (word == text)
            return true;
        // Placeholders become number patterns. Worked example: "%1 of %2" splits into "", " of ",
        // "". The parts are joined as ^\d+ of \d+$, which accepts "2 of 3".
        const QStringList parts = word.split(QRegularExpression(QStringLiteral("%\\d")));
        QStringList escaped;
        for (const QString& part : parts)
            escaped << QRegularExpression::escape(part);
        const QString pattern = QLatin1Char('^') + escaped.join(QStringLiteral("\\d+")) + QLatin1Char('$');
        // An entry without placeholders splits into one part; it then counts only through the
        // exact comparison above.
        if (parts.size() > 1 && QRegularExpression(pattern).match(text).hasMatch())
            return true;
    }
    return false;
}

// Every text shown in a widget and the visible widgets inside it, and in
// the entries of menus and the menus inside them, with where it was seen.
void shownTexts(QWidget& root, std::vector<std::pair<QString, QString>>& seen)
{
    seen.emplace_back(root.windowTitle(), root.objectName());
    QList<QWidget*> widgets = root.findChildren<QWidget*>();
    widgets.prepend(&root);
    for (QWidget* widget : widgets) {
        // isVisibleTo works for dialogs never shown on screen. Hidden children and children that
        // are separate windows are left out.
        if (widget != &root && (!widget->isVisibleTo(&root) || widget->isWindow()))
            continue;
        const QString where = widget->objectName().isEmpty() ? widget->metaObject()->className() : widget->objectName();
        seen.emplace_back(widget->toolTip(), where);
        if (auto* label = qobject_cast<QLabel*>(widget))
            seen.emplace_back(label->text(), where);
        if (auto* button = qobject_cast<QAbstractButton*>(widget))
            seen.emplace_back(button->text(), where);
        if (auto* box = qobject_cast<QLineEdit*>(widget))
            seen.emplace_back(box->text() + box->placeholderText(), where);
        if (auto* list = qobject_cast<QComboBox*>(widget))
            for (int i = 0; i < list->count(); ++i)
                seen.emplace_back(list->itemText(i), where);
        if (auto* tabs = qobject_cast<QTabBar*>(widget))
            for (int i = 0; i < tabs->count(); ++i)
                seen.emplace_back(tabs->tabText(i), where);
    }
}

// Collects the words of visible, non-separator entries, descending into submenus, labelled
// "menu/entry".
void menuTexts(QMenu& menu, std::vector<std::pair<QString, QString>>& seen)
{
    for (QAction* entry : menu.actions()) {
        if (!entry->isVisible() || entry->isSeparator())
            continue;
        seen.emplace_back(entry->text(), menu.objectName() + "/" + entry->objectName());
        if (entry->menu())
            menuTexts(*entry->menu(), seen);
    }
}

} // namespace

// The viewer's window, its menus, the find toolbar and dialog, the side
// panel and the dialogs of the toolbar (PDF options on each tab, Save As
// Image, e-mail, print without a printer): every word comes from the
// interface texts in each language.
TEST_F(LanguageTest, EveryWordTheViewerShowsComesFromTheTableInEachLanguage)
{
    // The print server is redirected to a socket path that does not exist, so the print dialog is
    // built with no printers.
    const printtest::TCupsServerRedirect noPrinters{"/nonexistent/orv-language.sock"};
    // The security options add the password fields to the PDF dialog, so their labels are checked
    // too.
    control.report().PdfSetup.DisplaySecurityOptions = true;
    addPages(3);
    put("DisplaySidePanel", 2);
    preview().find().open();
    settle();
    for (int32_t language = 0; language < kLanguageCount; ++language) {
        SCOPED_TRACE(TInterfaceTexts::languageName(language));
        setLanguage(language);
        std::vector<std::pair<QString, QString>> seen;
        shownTexts(control, seen);
        for (QMenu* menu : {preview().pageMenu(), preview().zoomMenu(), preview().toolbarMenu()})
            menuTexts(*menu, seen);
        TFindTextForm findDialog(texts());
        shownTexts(findDialog, seen);
        TPdfOptionsDialog pdf(control.report(), texts(), ui, 1);
        auto& tabs = *pdf.findChild<QTabWidget*>();
        // Only the current tab's widgets are visible to the dialog, so each tab is made current
        // before its texts are collected.
        for (int tab = 0; tab < tabs.count(); ++tab) {
            tabs.setCurrentIndex(tab);
            shownTexts(pdf, seen);
        }
        TSaveAsImageDialog image(control.report(), texts(), ui);
        shownTexts(image, seen);
        TEmailEditor email(TEmailEditorKind::Smtp, control.report().EmailSetup, texts(), ui);
        shownTexts(email, seen);
        TPrintOptionsDialog print(control.report(), ui, nullptr, printDialogTexts(texts()));
        TCurrentPrinter printer;
        TPrintDialogPreset preset;
        preset.pageCount = 3;
        print.preset(preset, printer);
        shownTexts(print, seen);
        // A floor on the collected texts, so a check that quietly gathered almost nothing would
        // fail.
        ASSERT_GT(seen.size(), 40u);
        for (const auto& [text, where] : seen)
            EXPECT_TRUE(fromTheTable(text, texts())) << "\"" << text.toStdString() << "\" in " << where.toStdString();
    }
}
