// Writing PDF: a 1,000-page document of 60 text lines and 20 paths a page,
// written by our writer and, in the same run, by libharu; and zlib at level
// 9 alone over the same content streams, the share of the time that
// compression takes.
#include "pdf/PdfDoc.h"
#include "pdf/PdfDrawing.h"
#include "pdf/PdfObjects.h"
#include "platform/CodePages.h"
#include "platform/FontServices.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#ifdef ORV_WITH_LIBHARU
#include <hpdf.h>
#endif

#include <chrono>
#include <stdexcept>
#include <string>
#include <vector>

using namespace orv;

namespace {

// Also used by reportPages to turn iterations into pages per second, so each benchmark that calls
// it must process exactly kPages pages per iteration.
constexpr int kPages = 1000;
constexpr int kLinesPerPage = 60;

std::string lineText(int page, int line)
{
    // The text is UTF-8 (each é is the two bytes C3 A9); the libharu path converts it to code page
    // 1252 before showing it.
    return "Page " + std::to_string(page) + ", line " + std::to_string(line) +
           ": quarterly figures 12,345.67 for the caf\xC3\xA9 and the r\xC3\xA9sum\xC3\xA9";
}

// The drawing of one page: text lines from the top, then ten lines, five
// rectangles and five ellipses.
void drawOurPage(TPdfDoc& doc, int page)
{
    // The canvas belongs to the page most recently added, so this must run after addPage.
    TPdfCanvas& canvas = doc.canvas();
    for (int line = 0; line < kLinesPerPage; ++line)
        drawPdfText(canvas, 72, 756 - line * 12, 0, lineText(page, line), "Arial", 10, 0x202020, 255);
    // Set once, so it applies to all ten lines and the ten shape outlines that follow.
    canvas.setRGBStrokeColor(0x808080);
    // Ten rules 2.5 points apart, at y = 40, 42.5, ..., 62.5, each from x 72 to 540.
    for (int i = 0; i < 10; ++i)
        drawPdfLine(canvas, 72, 40 + i * 2.5f, 540, 40 + i * 2.5f, 0.5f);
    // Boxes 80 wide start 90 apart, leaving a 10-point gap; the last spans x 432 to 512, and each
    // ellipse shares its rectangle's box.
    for (int i = 0; i < 5; ++i) {
        canvas.rectangle(72 + i * 90, 10, 80, 20);
        // Each shape is stroked as a path of its own, giving the 20 paths a page: ten rules and
        // ten outlines.
        canvas.stroke();
        appendEllipse(canvas, 72 + i * 90, 10, 80, 20);
        canvas.stroke();
    }
}

// Producer and StreamCompression are always overwritten, whatever the caller's settings hold.
std::string ourDocument(bool compressed, const TPdfDocSettings& settings = {})
{
    TPdfDoc doc;
    doc.Settings = settings;
    doc.Settings.Producer = "Orv Report Engine";
    doc.Settings.StreamCompression = compressed;
    doc.startDocument();
    for (int page = 1; page <= kPages; ++page) {
        doc.addPage();
        drawOurPage(doc, page);
    }
    return doc.save();
}

#ifdef ORV_WITH_LIBHARU
// libharu reports errors through a C callback, which must return.
void recordHaruError(HPDF_STATUS error, HPDF_STATUS, void* firstError)
{
    // Only the first nonzero status is kept; later errors are dropped.
    auto* recorded = static_cast<HPDF_STATUS*>(firstError);
    if (*recorded == 0)
        *recorded = error;
}

// libharu wants the line width set before a path starts.
std::string haruDocument()
{
    // The handler writes through a pointer to this variable, so it must outlive pdf.
    HPDF_STATUS error = 0;
    HPDF_Doc pdf = HPDF_New(recordHaruError, &error);
    HPDF_SetCompressionMode(pdf, HPDF_COMP_ALL);
    const std::string file = TFontServices::instance().metrics("Arial", false, false).file;
    // The third argument is libharu's embedding flag, so the font is not embedded.
    const char* fontName = HPDF_LoadTTFontFromFile(pdf, file.c_str(), HPDF_FALSE);
    // WinAnsiEncoding is the reason the text is converted to code page 1252 below.
    HPDF_Font font = HPDF_GetFont(pdf, fontName, "WinAnsiEncoding");
    for (int page = 1; page <= kPages; ++page) {
        HPDF_Page p = HPDF_AddPage(pdf);
        HPDF_Page_SetWidth(p, 612);
        HPDF_Page_SetHeight(p, 792);
        for (int line = 0; line < kLinesPerPage; ++line) {
            // Each line gets its own text block, with fill and font set again, mirroring one
            // drawPdfText call per line.
            HPDF_Page_BeginText(p);
            HPDF_Page_MoveTextPos(p, 72, 756 - line * 12);
            // 0.13 is close to 0x20 / 255 ≈ 0.125, the grey of 0x202020.
            HPDF_Page_SetRGBFill(p, 0.13f, 0.13f, 0.13f);
            HPDF_Page_SetFontAndSize(p, font, 10);
            HPDF_Page_ShowText(p, utf8ToCodePage(lineText(page, line), 1252).c_str());
            HPDF_Page_EndText(p);
        }
        HPDF_Page_SetRGBStroke(p, 0.5f, 0.5f, 0.5f);
        for (int i = 0; i < 10; ++i) {
            HPDF_Page_SetLineWidth(p, 0.5f);
            HPDF_Page_MoveTo(p, 72, 40 + i * 2.5f);
            HPDF_Page_LineTo(p, 540, 40 + i * 2.5f);
            HPDF_Page_Stroke(p);
        }
        for (int i = 0; i < 5; ++i) {
            HPDF_Page_Rectangle(p, 72 + i * 90, 10, 80, 20);
            HPDF_Page_Stroke(p);
            // libharu takes a centre and radii: centre (112 + i * 90, 20) with radii 40 and 10 is
            // the same 80 × 20 box as the rectangle.
            HPDF_Page_Ellipse(p, 72 + i * 90 + 40, 20, 40, 10);
            HPDF_Page_Stroke(p);
        }
    }
    HPDF_SaveToStream(pdf);
    std::string bytes(HPDF_GetStreamSize(pdf), '\0');
    HPDF_UINT32 size = static_cast<HPDF_UINT32>(bytes.size());
    // size is in and out; on return it holds the bytes actually read, and the resize trims to
    // that.
    HPDF_ReadFromStream(pdf, reinterpret_cast<HPDF_BYTE*>(bytes.data()), &size);
    bytes.resize(size);
    // The document is freed before any throw, so an error does not leak it.
    HPDF_Free(pdf);
    if (error != 0)
        throw std::runtime_error("libharu error " + std::to_string(error));
    return bytes;
}
#endif

void reportPages(benchmark::State& state, size_t bytes)
{
    // A rate counter is divided by elapsed time: iterations × 1000 pages per second.
    state.counters["pages/s"] =
        benchmark::Counter(static_cast<double>(state.iterations() * kPages), benchmark::Counter::kIsRate);
    state.counters["bytes"] = static_cast<double>(bytes);
}

} // namespace

static void BM_PdfWriter(benchmark::State& state)
{
    const bool compressed = state.range(0) != 0;
    size_t bytes = 0;
    // Every iteration builds the same document, so keeping only the last size loses nothing.
    for (auto _ : state)
        bytes = ourDocument(compressed).size();
    reportPages(state, bytes);
}
BENCHMARK(BM_PdfWriter)->ArgName("compressed")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

#ifdef ORV_WITH_LIBHARU
static void BM_LibharuWriter(benchmark::State& state)
{
    size_t bytes = 0;
    // An exception ends the whole loop, and the counters still report the last successful size, or
    // zero if there was none.
    try {
        for (auto _ : state)
            bytes = haruDocument().size();
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
    }
    reportPages(state, bytes);
}
BENCHMARK(BM_LibharuWriter)->Unit(benchmark::kMillisecond);
#endif

// The document of BM_PdfWriter as PDF/A-2b against the same ordinary file
// with its font embedded, alternating in each iteration: the time ratio and
// the bytes archival adds (XMP and output intent).
static void BM_PdfArchivalCost(benchmark::State& state)
{
    TPdfDocSettings embedded;
    embedded.EmbedFonts = true;
    embedded.ReportFonts = {{"Arial", 1}};
    TPdfDocSettings archival;
    archival.Conformance = *pdfConformanceOf("PDF/A-2b");
    double ordinarySeconds = 0, archivalSeconds = 0;
    size_t ordinaryBytes = 0, archivalBytes = 0;
    // Both runs compress, and seconds accumulates over all iterations, so the ratio on 181
    // compares totals.
    auto timed = [](const TPdfDocSettings& settings, double& seconds) {
        const auto start = std::chrono::steady_clock::now();
        const size_t bytes = ourDocument(true, settings).size();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        return bytes;
    };
    for (auto _ : state) {
        ordinaryBytes = timed(embedded, ordinarySeconds);
        archivalBytes = timed(archival, archivalSeconds);
    }
    // For example, totals of 2.0 s ordinary and 2.6 s archival give 1.3.
    state.counters["archival/ordinary time"] = archivalSeconds / ordinarySeconds;
    state.counters["ordinary bytes"] = static_cast<double>(ordinaryBytes);
    // The subtraction is done in double so that a smaller archival file gives a negative value
    // rather than wrapping around.
    state.counters["added bytes"] = static_cast<double>(archivalBytes) - static_cast<double>(ordinaryBytes);
}
BENCHMARK(BM_PdfArchivalCost)->Unit(benchmark::kMillisecond)->Iterations(5);

// The 1,000 page content streams of BM_PdfWriter, compressed one by one.
static void BM_ZlibLevel9ContentStreams(benchmark::State& state)
{
    // The streams are built once, outside the timed loop.
    std::vector<std::string> streams;
    {
        TPdfDoc doc;
        doc.startDocument();
        for (int page = 1; page <= kPages; ++page) {
            doc.addPage();
            drawOurPage(doc, page);
            // The content stream is read right after the page is drawn and before the next
            // addPage.
            streams.push_back(doc.canvas().page().lookupAs<TPdfStream>("Contents")->data());
        }
    }
    size_t input = 0;
    size_t output = 0;
    for (auto _ : state) {
        // Both sums are reset each pass, so the counters describe a single pass.
        input = output = 0;
        for (const std::string& stream : streams) {
            // compressBound gives the worst-case size; compress2 then replaces size with the
            // actual compressed length.
            uLongf size = compressBound(stream.size());
            std::string compressed(size, '\0');
            compress2(reinterpret_cast<Bytef*>(compressed.data()), &size,
                      reinterpret_cast<const Bytef*>(stream.data()), stream.size(), 9);
            input += stream.size();
            output += size;
        }
    }
    reportPages(state, output);
    state.counters["input bytes"] = static_cast<double>(input);
    // The input of one pass times the number of iterations gives the total bytes processed.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * input));
}
BENCHMARK(BM_ZlibLevel9ContentStreams)->Unit(benchmark::kMillisecond);
