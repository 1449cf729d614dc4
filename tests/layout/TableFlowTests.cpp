// Tables that flow across pages, checked on what the PDF shows
// (pdftotext) and against the same objects placed by hand.

#include "ScriptHost.h"
#include "document/PaperSizes.h"
#include "document/Report.h"
#include "pdf/PdfTestSupport.h"
#include "platform/ScriptedUiServices.h"
#include <orvreport/EngineError.h>
#include <orvreport/ReportEngine.h>

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <sstream>

using namespace orv;
using orv::pdftest::runTool;

namespace {

// Reads the count from pdfinfo's "Pages:" line. With no such line the empty capture converts to 0,
// which the callers' page-count checks reject.
int pdfPages(const QString& file)
{
    const std::string info = runTool("pdfinfo", {file}).out;
    const auto match = QRegularExpression(R"(Pages:\s+(\d+))").match(QString::fromStdString(info));
    return match.captured(1).toInt();
}

// -layout keeps cells of one table row on one text line and in their columns, so header and row
// order can be read by position in the string.
std::string layoutText(const QString& file, int page)
{
    return runTool("pdftotext", {"-layout", "-f", QString::number(page), "-l", QString::number(page), file, "-"}).out;
}

// The words of row r's description: three of them, or 24 (three lines in
// its column) on every seventh row.
std::string description(int r)
{
    // Each word names its row, so a word found on a page identifies its row: "r14w3" can only come
    // from row 14.
    std::string text;
    for (int w = 1; w <= (r % 7 == 0 ? 24 : 3); ++w)
        text += (w > 1 ? " " : "") + ("r" + std::to_string(r) + "w" + std::to_string(w));
    return text;
}

// Where `word` stands in `text` as a whole word, from `from` on.
size_t findWord(const std::string& text, const std::string& word, size_t from = 0)
{
    // A hit counts only when neither neighbour is a letter or digit. For example, searching "w1"
    // in "w15 w1" rejects offset 0 (followed by '5'), resumes one character later, and returns 4.
    for (size_t at = text.find(word, from); at != std::string::npos; at = text.find(word, at + 1))
        if ((at == 0 || !std::isalnum(static_cast<unsigned char>(text[at - 1])))
            && (at + word.size() == text.size() || !std::isalnum(static_cast<unsigned char>(text[at + word.size()]))))
            return at;
    return std::string::npos;
}

} // namespace

TEST(TableFlow, TwoHundredRowsFromAScriptRepeatTheHeaderKeepRowsWholeAndCountPages)
{
    orv::pdftest::TScratchDir dir;
    const QString pdf = dir.path("table.pdf");
    std::ostringstream script;
    // The title and the folio field are marked to repeat, so every page must show both. The
    // Description column is given no width, so it takes what is left of the 7.5 in.
    script << "AddText \"head\", \"Quarterly sales\", 0.5, 0.6, 7.5, 0\n"
              "SetObjectRepeat \"head\"\n"
              "AddReportField \"no\", \"'Folio ' + TRANSFORM(_PAGENO) + ' of ' + TRANSFORM(_PAGETOTAL)\", 5, 10.6, 0, 0\n"
              "SetObjectRepeat \"no\"\n"
              "TableBegin \"sales\", 0.5, 1, 7.5, 10.3\n"
              "TableColumn \"Item\", 1.2\n"
              "TableColumn \"Amount\", 1.3, 4\n"
              "TableColumn \"Description\"\n";
    // Amounts are r × 3 followed by ".25", or by ".5" on every fourth row: row 4 gives "12.5" and
    // row 5 gives "15.25".
    for (int r = 1; r <= 200; ++r)
        script << "TableRow \"Item" << r << "\" & vbTab & \"" << r * 3 << "." << (r % 4 == 0 ? "5" : "25")
               << "\" & vbTab & \"" << description(r) << "\"\n";
    script << "TableFooterRow \"Totals\" & vbTab & \"60300.00\"\n"
              "y = TableEnd\n"
              "SaveToPDF \""
           << pdf.toStdString() << "\"\n";
    std::ostringstream out, err;
    {
        TScriptHost host(out, err, {false});
        ASSERT_EQ(host.run("table.orv", script.str()), ExitRan) << out.str() << err.str();
    }

    const int pages = pdfPages(pdf);
    // More than three pages, so header, folio and row order are checked across several page
    // breaks.
    ASSERT_GT(pages, 3);
    int nextRow = 1;
    for (int p = 1; p <= pages; ++p) {
        const std::string text = layoutText(pdf, p);
        const std::string where = "page " + std::to_string(p) + ":\n" + text;
        // The folio names this page and the final page total.
        EXPECT_NE(text.find("Folio " + std::to_string(p) + " of " + std::to_string(pages)), std::string::npos) << where;
        // "Item " with a trailing space matches the column header but none of the row cells
        // "Item1", "Item2" and so on.
        const size_t header = text.find("Item ");
        ASSERT_NE(header, std::string::npos) << where;
        EXPECT_LT(text.find("Quarterly sales"), header) << where;
        EXPECT_NE(text.find("Description", header), std::string::npos) << where;
        // The rows of this page come in order after the header, each with
        // every word of its description on the same page.
        static const QRegularExpression item(R"(Item(\d+)\b)");
        for (auto it = item.globalMatch(QString::fromStdString(text)); it.hasNext();) {
            const auto m = it.next();
            // nextRow carries over from page to page, so every row must appear exactly once and in
            // sequence. A skipped or repeated row fails here.
            ASSERT_EQ(m.captured(1).toInt(), nextRow) << where;
            EXPECT_GT(static_cast<size_t>(m.capturedStart()), header);
            std::istringstream words(description(nextRow));
            // All of this row's description words must be on the same page as its Item cell, which
            // shows the row was not split across a page break.
            for (std::string word; words >> word;)
                EXPECT_NE(findWord(text, word), std::string::npos) << word << " missing from " << where;
            ++nextRow;
        }
        const size_t totals = text.find("Totals");
        // Totals appears on the last page and on no other.
        EXPECT_EQ(totals != std::string::npos, p == pages) << where;
        if (p == pages) {
            EXPECT_GT(totals, text.find("Item200")) << where;
            // The footer row appears once, after row 200.
            EXPECT_EQ(text.find("Totals", totals + 1), std::string::npos) << where;
        }
    }
    // All 200 rows were seen.
    EXPECT_EQ(nextRow, 201);
}

TEST(TableFlow, ARowTallerThanAPageSplitsBetweenLinesAndLosesNoWord)
{
    TScriptedUiServices ui;
    TReportEngine engine(TReportEngine::Options{&ui, nullptr, false});
    std::string words;
    for (int w = 1; w <= 1500; ++w)
        words += (w > 1 ? " " : "") + ("w" + std::to_string(w));
    engine.SetPageByPaperSize(9); // A4, whose sides no float holds exactly
    // Without a bottom argument, the table runs to the page's own limit. The Note column gets the
    // remaining 3.5 in after the 1 in and 2 in columns.
    engine.TableBegin("t", 1, 1, 6.5);
    engine.TableColumn("Key", 1);
    engine.TableColumn("Text", 2);
    engine.TableColumn("Note");
    engine.TableRow("before");
    // One 1500-word cell is taller than any page, so the row can only be placed by breaking it
    // between its lines.
    engine.TableRow("tall\t" + words + "\tend of note");
    engine.TableRow("after");
    engine.TableEnd();

    orv::pdftest::TScratchDir dir;
    Variant file(dir.path("tall.pdf").toStdString());
    ASSERT_EQ(engine.SaveToPDF(file), Variant(0));
    const QString pdf = QString::fromStdString(file.toString());
    const int pages = pdfPages(pdf);
    ASSERT_GE(pages, 4) << "1500 words in a 2-inch column run over several pages";
    // Every page, including those added by the split, matches back to paper code 9. A drift in the
    // stored size would fail this lookup.
    for (int p = 1; p <= pages; ++p)
        EXPECT_EQ(lookUpPaperSize(engine.report().page(p).Width, engine.report().page(p).Height), 9) << p;
    std::string all;
    for (int p = 1; p <= pages; ++p)
        all += layoutText(pdf, p);
    // Every word comes back once, in order.
    size_t at = all.find("before");
    ASSERT_NE(at, std::string::npos);
    for (int w = 1; w <= 1500; ++w) {
        const std::string word = "w" + std::to_string(w);
        const size_t found = findWord(all, word, at);
        ASSERT_NE(found, std::string::npos) << word;
        at = found + word.size();
    }
    EXPECT_NE(all.find("end of note"), std::string::npos);
    // "after" lies beyond the last word, so the next row follows the split row.
    EXPECT_GT(all.find("after"), at);
}

namespace {

// Plain host code placing a table as TableBegin .. TableEnd would: a text
// per cell at its base line, a shape behind shaded rows, a rule under
// each row and the column rules of each block of rows.
struct HandTable {
    TReportEngine& engine;
    // Table left edge, total width and lowest allowed row bottom, in inches.
    float left, width, bottom;
    // Column widths in inches. The remainder column's width is given outright: 7 − 1.5 − 1 = 4.5.
    std::vector<float> widths;
    // Inset between a cell's edges and its text, in inches, used on every side.
    float padding = 0.04f;
    // Top of the next row, in inches. It starts at the table's top of 1.
    float top = 1;
    // Top of the current block of rows, from which the column rules hang.
    float blockTop = 0;
    // How far above its base line a text's top lies: a probe added at a
    // base line of 1 inch tells.
    std::map<std::string, float> ascents{};
    // The result is cached per style. The probe's stored VPos is its top in ten-thousandths of an
    // inch, so for example VPos 9200 gives 1 − 0.92 = 0.08 in.
    float ascent(const char* style)
    {
        if (!ascents.count(style)) {
            TScriptedUiServices ui;
            TReportEngine probe(TReportEngine::Options{&ui, nullptr, false});
            probe.AddText("p", "0", 0, 1, 1, 1, "Arial", 10, 0, 0xFFFFFF, style);
            ascents[style] = 1 - probe.report().drawPage().Objects.back().VPos / 10000;
        }
        return ascents[style];
    }
    // The object most recently added to the page being drawn.
    const TReportObject& last() { return engine.report().drawPage().Objects.back(); }
    // Adds a row's texts; returns its height.
    float row(const std::vector<std::string>& cells, const char* style, int shade, std::vector<int> alignments)
    {
        // Placing the base line one padding plus the ascent below the row's top puts each text's
        // top at top + padding.
        const float base = top + padding + ascent(style);
        TPageObject& page = engine.report().drawPage();
        const size_t first = page.Objects.size();
        int lines = 1;
        float lineHeight = 0;
        float x = left;
        for (size_t c = 0; c < cells.size(); ++c) {
            // Right-aligned text ends at its X.
            const float anchor = alignments[c] == 1 ? x + widths[c] - padding : x + padding;
            // The engine wraps the text to the column width less padding on both sides, and its
            // LineCount tells how many lines the cell took.
            engine.AddText("t", cells[c], anchor, base, widths[c] - 2 * padding, 10000, "Arial", 10, 0, shade, style,
                           0, 0, alignments[c]);
            // The tallest cell sets the row's line count. lineHeight is taken from the last cell,
            // since all cells share the font size.
            lines = std::max<int>(lines, last().LineCount);
            lineHeight = last().LineHeight;
            x += widths[c];
        }
        // For example, a one-line row with a lineHeight of 0.16 in is 2 × 0.04 + 0.16 = 0.24 in
        // tall.
        const float height = 2 * padding + lines * lineHeight;
        for (size_t i = first; i < page.Objects.size(); ++i) {
            const int own = page.Objects[i].LineCount;
            // Single-line texts keep height 0. Wrapped texts get their lines plus half a line,
            // truncated to stored units: 2 lines of 0.16 in give trunc(0.4 × 10000), about 4000.
            page.Objects[i].Height = own <= 1 ? 0 : std::trunc((own * lineHeight + lineHeight / 2) * 10000);
        }
        return height;
    }
    void shade(std::vector<TReportObject>& objects, size_t at, float height, int colour)
    {
        // The shape is added last and then rotated into index at. It therefore comes before the
        // row's texts in drawing order and paints under them.
        engine.AddShape("t", left, top, width, height, colour, colour, 8, 0, 0, 0);
        std::rotate(objects.begin() + static_cast<long>(at), objects.end() - 1, objects.end());
    }
    void rule(float y, int colour) { engine.AddLine("t", left, y, width, 0, colour, 1, 8); }
    // Draws one vertical line at the left edge and one after each column, from blockTop down to
    // end. Three columns give four lines.
    void columnRules(float end, int colour)
    {
        float x = left;
        engine.AddLine("t", x, blockTop, 0, end - blockTop, colour, 1, 8);
        for (float w : widths)
            engine.AddLine("t", x += w, blockTop, 0, end - blockTop, colour, 1, 8);
    }
};

} // namespace

TEST(TableFlow, TheFirstPageIsObjectForObjectWhatHandWrittenHostCodePlaces)
{
    std::vector<std::vector<std::string>> rows;
    // Every fifth row has a description that wraps in the 4.5 in column, so row heights vary.
    for (int r = 0; r < 80; ++r)
        rows.push_back({"Row " + std::to_string(r),
                        r % 5 == 0 ? "a description long enough to wrap onto a second line of its column" : "short",
                        std::to_string(r * 7)});

    TScriptedUiServices ui;
    TReportEngine table(TReportEngine::Options{&ui, nullptr, false});
    table.TableBegin("t", 0.75, 1, 7, 10);
    table.TableColumn("Name", 1.5);
    // Width 0 leaves Description the rest, 4.5 in. The third argument matches the hand table's
    // alignments, which make Count right-aligned (1).
    table.TableColumn("Description", 0, 0);
    table.TableColumn("Count", 1, 1);
    for (const auto& row : rows)
        table.TableRow(row[0] + "\t" + row[1] + "\t" + row[2]);
    table.TableEnd();
    // More than one page means page 1 ends at a row that did not fit, which the loop below has to
    // reproduce.
    ASSERT_GT(table.get_nTotalPages(), 1);

    TReportEngine hand(TReportEngine::Options{&ui, nullptr, false});
    HandTable h{hand, 0.75f, 7, 10, {1.5f, 4.5f, 1}};

    auto& objects = hand.report().drawPage().Objects;
    const std::vector<int> alignments{0, 0, 1};
    size_t at = objects.size();
    // The header row uses style "B" and a grey shade, with rules above and below it and column
    // rules of its own.
    float height = h.row({"Name", "Description", "Count"}, "B", 0xE6E6E6, alignments);
    h.shade(objects, at, height, 0xE6E6E6);
    h.rule(h.top, 0x707070);
    h.rule(h.top + height, 0x707070);
    h.blockTop = h.top;
    h.columnRules(h.top + height, 0x707070);
    h.top += height;
    // The header is its own block, so body column rules start below it.
    h.blockTop = h.top;
    for (size_t r = 0;; ++r) {
        // Every row passes its shade to its texts, but only odd rows also get a shaded shape
        // behind them.
        const int shade = r % 2 == 1 ? 0xF7F7F7 : 0xFFFFFF;
        at = objects.size();
        height = h.row(rows[r], "", shade, alignments);
        // A row that would pass the bottom is taken back by cutting the page's objects to their
        // count before the row, and page 1 ends there.
        if (h.top + height > h.bottom) {
            objects.resize(at);
            break;
        }
        if (r % 2 == 1)
            h.shade(objects, at, height, shade);
        h.top += height;
        h.rule(h.top, 0xA0A0A0);
    }
    h.columnRules(h.top, 0xA0A0A0);

    const auto& placed = table.report().page(1).Objects;
    // Equal counts in equal order allow the objects to be compared pair by pair.
    ASSERT_EQ(placed.size(), objects.size());
    for (size_t i = 0; i < objects.size(); ++i) {
        const TReportObject& a = placed[i];
        const TReportObject& b = objects[i];
        SCOPED_TRACE("object " + std::to_string(i) + " " + b.Text);
        EXPECT_EQ(a.ObjType, b.ObjType);
        EXPECT_EQ(a.Text, b.Text);
        EXPECT_EQ(a.LineCount, b.LineCount);
        EXPECT_EQ(std::vector<int32_t>(a.LineEnds.begin(), a.LineEnds.end()),
                  std::vector<int32_t>(b.LineEnds.begin(), b.LineEnds.end()));
        if (a.ObjType == ObjType::Text) {
            const TReportFont& fontA = table.report().Fonts.at(a.FontIndex);
            const TReportFont& fontB = hand.report().Fonts.at(b.FontIndex);
            EXPECT_EQ(fontA.Name + fontA.Style, fontB.Name + fontB.Style);
            EXPECT_EQ(a.FontSize, b.FontSize);
        }
        EXPECT_EQ(a.Alignment, b.Alignment);
        EXPECT_EQ(a.PenColor, b.PenColor);
        EXPECT_EQ(a.FillColor, b.FillColor);
        for (auto [x, y] : {std::pair{a.HPos, b.HPos}, {a.VPos, b.VPos}, {a.Width, b.Width}, {a.Height, b.Height}})
            EXPECT_NEAR(x, y, 1.0f) << "stored units";
    }
}

TEST(TableFlow, BadInputIsRefusedWithAClearErrorAndChangesNothing)
{
    TScriptedUiServices ui;
    TReportEngine engine(TReportEngine::Options{&ui, nullptr, false});
    // Runs call expecting an EngineError whose message contains words, then checks that the page
    // and object counts are unchanged. A call that throws nothing is recorded as a failure.
    const auto refused = [&](auto call, const char* words) {
        const int32_t pages = engine.get_nTotalPages();
        const int32_t objects = engine.report().totalObjectCount();
        try {
            call();
            ADD_FAILURE() << "accepted; expected: " << words;
        } catch (const EngineError& e) {
            EXPECT_NE(std::string(e.what()).find(words), std::string::npos) << e.what();
        }
        EXPECT_EQ(engine.get_nTotalPages(), pages);
        EXPECT_EQ(engine.report().totalObjectCount(), objects);
    };
    refused([&] { engine.TableRow("a"); }, "No table is begun");
    refused([&] { engine.TableEnd(); }, "No table is begun");

    // Top 10.2 and bottom 10.5 leave only 0.3 in for rows. The 4 in column fits the 6 in table,
    // but adding 2.5 in would make 6.5 in.
    engine.TableBegin("t", 1, 10.2, 6, 10.5);
    engine.TableColumn("A", 4);
    refused([&] { engine.TableColumn("B", 2.5); }, "widths add up to 6.50 in");
    refused([&] { engine.TableRow("a\tb"); }, "2 cells but the table has 1 columns");
    // A one-cell row has the right shape but cannot fit between the table's top and bottom.
    refused([&] { engine.TableRow("a"); }, "pages are too short");
    refused([&] { engine.TableBegin("u", 1, 1, 6); }, "already begun");
    refused([&] { engine.SetObjectRepeat("nothing"); }, "no object named \"nothing\"");
    orv::pdftest::TScratchDir dir;
    // The header "A" declares one column. "fine" is data row 1, and "1,2" is data row 2 with two
    // fields.
    const std::string wide = dir.write("wide.csv", "A\nfine\n1,2\n").toStdString();
    refused([&] { engine.TableRowsFromFile(wide); }, "Row 2 of the table file (after its header) has 2 fields");
    refused([&] { engine.TableRowsFromFile(dir.path("none.csv").toStdString()); }, "Cannot read the table file");
}

TEST(TableFlow, RowsFromACsvFileTakeTheirColumnsFromItsHeader)
{
    orv::pdftest::TScratchDir dir;
    // The file has CRLF line ends, one quoted field with a comma, and one with doubled quotes and
    // a line break inside. The leading bytes must not become part of the first header name, which
    // comes back as plain "Name".
    const QString csv = dir.write("rows.csv", "\xEF\xBB\xBFName,Note\r\nAnna,\"plain\"\r\n\"Berg, Bo\",\"said \"\"hi\"\"\nthen left\"\r\n");
    TScriptedUiServices ui;
    TReportEngine engine(TReportEngine::Options{&ui, nullptr, false});
    engine.TableBegin("t", 1, 1, 6);
    // The count returned is 2 data rows; the header row is not counted but becomes the column
    // captions.
    EXPECT_EQ(engine.TableRowsFromFile(csv.toStdString()), 2);
    engine.TableEnd();
    std::vector<std::string> texts;
    for (const TReportObject& object : engine.report().drawPage().Objects)
        if (object.ObjType == ObjType::Text)
            texts.push_back(object.Text);
    // Header cells come first, then each row's cells. Quotes are removed, doubled quotes become
    // one, and the line break inside the quoted field is kept.
    EXPECT_EQ(texts, (std::vector<std::string>{"Name", "Note", "Anna", "plain", "Berg, Bo", "said \"hi\"\nthen left"}));
}
