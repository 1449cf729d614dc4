/*
 * Keeps custom paper forms per installed printer in a JSON file in the user's config folder, keyed
 * by printer name, each key holding an array of forms. TFormFile reads the whole file when it is
 * constructed, hands out one printer's TFormList to change, and writes everything back in save().
 * Each public function builds its own TFormFile, so any change is read, applied and written within
 * one call. Printer and form names are matched ignoring ASCII case, and every call first checks
 * that the printer is installed.
 */
#include "printing/PrinterForms.h"

#include "platform/AsciiText.h"
#include "platform/AtomicFile.h"
#include "printing/PrinterServices.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <vector>

namespace orv {

namespace {

QString formsFilePath()
{
    // GenericConfigLocation is the per-user config folder, so each user has their own forms.
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/orvreport/printer-forms.json");
}

QJsonObject formToJson(const TPaperForm& form)
{
    return {{"name", QString::fromStdString(form.name)},
            {"width", form.width},
            {"height", form.height},
            {"left", form.left},
            {"top", form.top},
            {"right", form.right},
            {"bottom", form.bottom}};
}

// A missing or non-numeric key reads as 0, and a missing name as an empty string, so a damaged
// entry loads as a zero-sized form rather than failing.
TPaperForm formFromJson(const QJsonObject& json)
{
    return {json.value("name").toString().toStdString(),
            json.value("width").toInt(),
            json.value("height").toInt(),
            json.value("left").toInt(),
            json.value("top").toInt(),
            json.value("right").toInt(),
            json.value("bottom").toInt()};
}

// The forms of one printer.
struct TFormList {
    std::string printer;
    std::vector<TPaperForm> forms;

    std::vector<TPaperForm>::iterator find(const std::string& name)
    {
        // Names match ignoring ASCII case, so "a4" finds a stored "A4"; the first match wins.
        return std::find_if(forms.begin(), forms.end(),
                            [&](const TPaperForm& form) { return equalsIgnoringAsciiCase(form.name, name); });
    }
};

// Every printer's forms as the forms file holds them. Each operation reads
// the file afresh and writes it whole, so that several processes see one
// another's changes.
class TFormFile {
public:
    // A missing or unreadable file holds no forms.
    TFormFile()
    {
        QFile file(formsFilePath());
        if (!file.open(QIODevice::ReadOnly))
            return;
        // Malformed JSON gives an empty object, and so no lists.
        const QJsonObject printers = QJsonDocument::fromJson(file.readAll()).object();
        for (auto printer = printers.begin(); printer != printers.end(); ++printer) {
            TFormList& list = m_lists.emplace_back();
            list.printer = printer.key().toStdString();
            // A printer whose value is not an array gets an empty list.
            for (const QJsonValue& form : printer.value().toArray())
                list.forms.push_back(formFromJson(form.toObject()));
        }
    }

    // The printer's forms; an empty list it gets on the first form added.
    TFormList& forms(const std::string& printer)
    {
        auto list = std::find_if(m_lists.begin(), m_lists.end(), [&](const TFormList& candidate) {
            return equalsIgnoringAsciiCase(candidate.printer, printer);
        });
        // A list made here takes the caller's spelling of the printer name, which becomes the
        // file's key when the list is saved.
        if (list != m_lists.end())
            return *list;
        TFormList& added = m_lists.emplace_back();
        added.printer = printer;
        return added;
    }

    void save() const
    {
        QJsonObject printers;
        for (const TFormList& list : m_lists) {
            // Empty lists are not written, so deleting a printer's last form drops its key from
            // the file.
            if (list.forms.empty())
                continue;
            QJsonArray forms;
            for (const TPaperForm& form : list.forms)
                forms.append(formToJson(form));
            printers.insert(QString::fromStdString(list.printer), forms);
        }
        const std::string path = formsFilePath().toStdString();
        std::error_code error;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
        // A folder that cannot be created is reported as an exception, not as an error code.
        if (error)
            throw std::runtime_error("Cannot create the folder of " + path + ": " + error.message());
        writeFileAtomically(path, QJsonDocument(printers).toJson().toStdString());
    }

private:
    std::vector<TFormList> m_lists;
};

} // namespace

int32_t addPrinterForm(const std::string& printer, const TPaperForm& form)
{
    if (!printerInstalled(printer))
        return printerError::InvalidPrinterName;
    // The installed check comes first, so an empty form name on a missing printer reports
    // InvalidPrinterName.
    if (form.name.empty())
        return printerError::InvalidFormName;
    TFormFile file;
    TFormList& list = file.forms(printer);
    // A name differing only in case counts as taken and is reported as FileExists.
    if (list.find(form.name) != list.forms.end())
        return printerError::FileExists;
    list.forms.push_back(form);
    file.save();
    return 0;
}

int32_t setPrinterForm(const std::string& printer, const TPaperForm& form)
{
    if (!printerInstalled(printer))
        return printerError::InvalidPrinterName;
    TFormFile file;
    TFormList& list = file.forms(printer);
    const auto stored = list.find(form.name);
    if (stored == list.forms.end())
        return printerError::InvalidFormName;
    *stored = form;
    file.save();
    return 0;
}

int32_t deletePrinterForm(const std::string& printer, const std::string& formName)
{
    if (!printerInstalled(printer))
        return printerError::InvalidPrinterName;
    TFormFile file;
    TFormList& list = file.forms(printer);
    const auto stored = list.find(formName);
    if (stored == list.forms.end())
        return printerError::InvalidFormName;
    list.forms.erase(stored);
    file.save();
    return 0;
}

std::optional<TPaperForm> printerForm(const std::string& printer, const std::string& formName)
{
    if (!printerInstalled(printer))
        return std::nullopt;
    TFormFile file;
    // The file is never saved here, so an empty list that forms() adds for an unknown printer is
    // not kept.
    TFormList& list = file.forms(printer);
    const auto stored = list.find(formName);
    if (stored == list.forms.end())
        return std::nullopt;
    return *stored;
}

} // namespace orv
