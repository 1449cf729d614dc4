/*
 * Answers questions about CUPS printers and sends PDF jobs to them through libcups, which is
 * loaded when first needed rather than linked. Every function returns an empty or failed result
 * when the library is not there. TCupsPrinter looks up a named destination and its capabilities
 * and frees both when it goes out of scope; printerCaps converts what it reports into device
 * pixels at the printer's default resolution, and submitPdfJob uses it to choose which options to
 * send. Where a printer reports nothing (a raw queue), fixed defaults are used: 300 dpi, Letter
 * paper without margins, and colour.
 */
#include "printing/PrinterServices.h"

#include "platform/SharedLibrary.h"

#include <cups/cups.h>

#include <algorithm>
#include <cmath>

namespace orv {

namespace {

// The libcups functions the engine calls, opened with the library when a
// printer is first asked about.
#define ORV_CUPS_FUNCTIONS(X) X(, cupsAddOption) X(, cupsCancelDestJob) X(, cupsCheckDestSupported) X(, cupsCopyDestInfo) X(, cupsCreateDestJob) X(, cupsFindDestDefault) X(, cupsFindDestSupported) X(, cupsFinishDestDocument) X(, cupsFreeDestInfo) X(, cupsFreeDests) X(, cupsFreeOptions) X(, cupsGetDestMediaCount) X(, cupsGetDestMediaDefault) X(, cupsGetDests2) X(, cupsGetNamedDest) X(, cupsGetOption) X(, cupsLastErrorString) X(, cupsStartDestDocument) X(, cupsWriteRequestData) X(, ippGetBoolean) X(, ippGetCount) X(, ippGetResolution) X(, ippGetString) X(, ippGetValueTag)

struct TCups {
    ORV_CUPS_FUNCTIONS(ORV_LIBRARY_FUNCTION)
    std::string error;
};

const TCups& cups()
{
    // The local static is built on the first call and reused afterwards; cupsAvailable treats an
    // empty error as a successful load.
    static const TCups functions = ORV_LOAD_LIBRARY(TCups, ORV_CUPS_FUNCTIONS, "libcups.so.2");
    return functions;
}

bool cupsAvailable()
{
    return cups().error.empty();
}

// Raw queues and many driverless printers report no resolution; 300 pixels
// per inch is what most printers print at.
constexpr int kFallbackDpi = 300;

// A printer that reports no default paper (a raw queue) is given Letter
// without margins: the paper a new report is laid out on, all of it printable.
constexpr cups_size_t kFallbackPaper = {
    .media = "na_letter_8.5x11in", .width = 21590, .length = 27940, .bottom = 0, .left = 0, .right = 0, .top = 0};

bool succeeded(ipp_status_t status)
{
    // IPP puts its success codes below the redirection codes, so any status with a lower value
    // counts as success.
    return status < IPP_STATUS_REDIRECTION_OTHER_SITE;
}

// A printer as CUPS describes it: its destination and its capabilities,
// looked up once and freed with the object.
class TCupsPrinter {
public:
    explicit TCupsPrinter(const std::string& name)
    {
        // An empty name would make CUPS answer with its default printer.
        if (name.empty() || !cupsAvailable())
            return;
        m_dest = cups().cupsGetNamedDest(CUPS_HTTP_DEFAULT, name.c_str(), nullptr);
        // found() needs the capability info as well, so a destination whose info cannot be copied
        // counts as not found.
        if (m_dest)
            m_info = cups().cupsCopyDestInfo(CUPS_HTTP_DEFAULT, m_dest);
    }
    ~TCupsPrinter()
    {
        if (m_info)
            cups().cupsFreeDestInfo(m_info);
        if (m_dest)
            cups().cupsFreeDests(1, m_dest);
    }
    TCupsPrinter(const TCupsPrinter&) = delete;
    TCupsPrinter& operator=(const TCupsPrinter&) = delete;

    bool found() const { return m_info != nullptr; }
    cups_dest_t* dest() const { return m_dest; }
    cups_dinfo_t* info() const { return m_info; }

    bool supports(const char* option, const char* value) const
    {
        return cups().cupsCheckDestSupported(CUPS_HTTP_DEFAULT, m_dest, m_info, option, value) != 0;
    }
    // The printer's "<option>-supported" attribute; null when it lists none.
    ipp_attribute_t* supported(const char* option) const
    {
        return cups().cupsFindDestSupported(CUPS_HTTP_DEFAULT, m_dest, m_info, option);
    }

private:
    cups_dest_t* m_dest = nullptr;
    cups_dinfo_t* m_info = nullptr;
};

struct TResolution {
    int32_t x = kFallbackDpi;
    int32_t y = kFallbackDpi;
};

TResolution defaultResolution(const TCupsPrinter& printer)
{
    ipp_attribute_t* attribute =
        cups().cupsFindDestDefault(CUPS_HTTP_DEFAULT, printer.dest(), printer.info(), "printer-resolution");
    // A missing attribute, or one that is not a resolution, gives the 300 dpi default in both
    // directions.
    if (!attribute || cups().ippGetValueTag(attribute) != IPP_TAG_RESOLUTION)
        return {};
    int y = 0;
    ipp_res_t units = IPP_RES_PER_INCH;
    const int x = cups().ippGetResolution(attribute, 0, &y, &units);
    if (x <= 0 || y <= 0)
        return {};
    // Dots per centimetre become dots per inch: 118 per cm gives 118 × 2.54 = 299.72, rounded to
    // 300.
    if (units == IPP_RES_PER_CM)
        return {static_cast<int32_t>(std::lround(x * 2.54)), static_cast<int32_t>(std::lround(y * 2.54))};
    return {x, y};
}

// CUPS measures paper in hundredths of a millimetre.
int32_t pixelsOf(int hundredthsOfMm, int32_t dpi)
{
    // 2540 hundredths of a millimetre make an inch, so Letter's 21590 wide at 300 dpi is 21590 ×
    // 300 / 2540 = 2550 pixels.
    return static_cast<int32_t>(std::lround(hundredthsOfMm * static_cast<double>(dpi) / 2540.0));
}

bool printsColour(const TCupsPrinter& printer)
{
    // A print-color-mode list is checked first, then the boolean "color" attribute.
    if (printer.supported(CUPS_PRINT_COLOR_MODE))
        return printer.supports(CUPS_PRINT_COLOR_MODE, CUPS_PRINT_COLOR_MODE_COLOR);
    if (ipp_attribute_t* colour = printer.supported("color"))
        return cups().ippGetBoolean(colour, 0) != 0;
    // A printer that says nothing (a raw queue) gets the document as it is,
    // colours included.
    return true;
}

} // namespace

std::vector<TInstalledPrinter> installedPrinters()
{
    if (!cupsAvailable())
        return {};
    cups_dest_t* dests = nullptr;
    const int count = cups().cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
    std::vector<TInstalledPrinter> printers;
    // A negative count, which would mean failure, reserves nothing and the loop does not run.
    printers.reserve(count > 0 ? static_cast<size_t>(count) : 0);
    for (int i = 0; i < count; ++i)
        printers.push_back({dests[i].name, dests[i].is_default != 0});
    cups().cupsFreeDests(count, dests);
    return printers;
}

bool printerInstalled(const std::string& printer)
{
    if (printer.empty() || !cupsAvailable())
        return false;
    cups_dest_t* dest = cups().cupsGetNamedDest(CUPS_HTTP_DEFAULT, printer.c_str(), nullptr);
    // A null destination is freed with a count of 0.
    cups().cupsFreeDests(dest ? 1 : 0, dest);
    return dest != nullptr;
}

std::string printerWhere(const std::string& printer)
{
    if (printer.empty() || !cupsAvailable())
        return {};
    cups_dest_t* dest = cups().cupsGetNamedDest(CUPS_HTTP_DEFAULT, printer.c_str(), nullptr);
    if (!dest)
        return {};
    const char* device = cups().cupsGetOption("device-uri", dest->num_options, dest->options);
    const char* location = cups().cupsGetOption("printer-location", dest->num_options, dest->options);
    // The device URI is preferred; the location is used only when there is no URI, and an empty
    // string when there is neither.
    std::string where = device && *device ? device : location ? location : "";
    cups().cupsFreeDests(1, dest);
    return where;
}

std::optional<TPrinterCaps> printerCaps(const std::string& name)
{
    const TCupsPrinter printer(name);
    if (!printer.found())
        return std::nullopt;

    const TResolution dpi = defaultResolution(printer);
    cups_size_t paper;
    // Without a default paper, the fallback at 300 dpi gives 2550 × 3300 pixels with zero offsets,
    // all of it printable.
    if (!cups().cupsGetDestMediaDefault(CUPS_HTTP_DEFAULT, printer.dest(), printer.info(), CUPS_MEDIA_FLAGS_DEFAULT, &paper))
        paper = kFallbackPaper;

    TPrinterCaps caps;
    caps.dpiX = dpi.x;
    caps.dpiY = dpi.y;
    caps.physicalWidth = pixelsOf(paper.width, dpi.x);
    caps.physicalHeight = pixelsOf(paper.length, dpi.y);
    caps.offsetX = pixelsOf(paper.left, dpi.x);
    caps.offsetY = pixelsOf(paper.top, dpi.y);
    // The printable area is the paper less its left and right margins; the top and bottom margins
    // are taken off the height in the same way.
    caps.printableWidth = caps.physicalWidth - caps.offsetX - pixelsOf(paper.right, dpi.x);
    caps.printableHeight = caps.physicalHeight - caps.offsetY - pixelsOf(paper.bottom, dpi.y);
    // Whatever the printer lists, it offers at least its default paper.
    caps.paperCount = std::max(
        1, cups().cupsGetDestMediaCount(CUPS_HTTP_DEFAULT, printer.dest(), printer.info(), CUPS_MEDIA_FLAGS_DEFAULT));
    ipp_attribute_t* bins = printer.supported(CUPS_MEDIA_SOURCE);
    for (int i = 0; bins && i < cups().ippGetCount(bins); ++i)
        if (const char* source = cups().ippGetString(bins, i, nullptr))
            caps.mediaSources.emplace_back(source);
    // binCount counts every listed source, while mediaSources skips entries without a string, so
    // the two can differ.
    caps.binCount = bins ? cups().ippGetCount(bins) : 0;
    // A printer that accepts 2 copies is taken to make copies itself.
    caps.canCopy = printer.supports(CUPS_COPIES, "2");
    caps.canCollate = printer.supports("multiple-document-handling", "separate-documents-collated-copies");
    // Either kind of two-sided printing, long edge or short edge, counts as duplex.
    caps.duplex = printer.supports(CUPS_SIDES, CUPS_SIDES_TWO_SIDED_PORTRAIT) ||
                  printer.supports(CUPS_SIDES, CUPS_SIDES_TWO_SIDED_LANDSCAPE);
    caps.colour = printsColour(printer);
    return caps;
}

TSubmittedJob submitPdfJob(const std::string& name, const std::string& title,
                           const std::vector<TJobOption>& options, std::string_view pdf)
{
    if (!cupsAvailable())
        return {0, "Cannot print: " + cups().error};
    const TCupsPrinter printer(name);
    if (!printer.found())
        return {0, "The printer \"" + name + "\" is not installed"};

    int optionCount = 0;
    cups_option_t* cupsOptions = nullptr;
    // An option the printer does not support is dropped without notice rather than failing the
    // job.
    for (const TJobOption& option : options)
        if (printer.supports(option.name.c_str(), option.value.c_str()))
            optionCount = cups().cupsAddOption(option.name.c_str(), option.value.c_str(), optionCount, &cupsOptions);

    int jobId = 0;
    const ipp_status_t created = cups().cupsCreateDestJob(CUPS_HTTP_DEFAULT, printer.dest(), printer.info(), &jobId,
                                                   title.c_str(), optionCount, cupsOptions);
    // The options are freed whatever the result of job creation.
    cups().cupsFreeOptions(optionCount, cupsOptions);
    // A job id of 0 or less is treated as failure even when the status reports success.
    if (!succeeded(created) || jobId <= 0)
        return {0, std::string("The printer refused the job: ") + cups().cupsLastErrorString()};

    const bool started = cups().cupsStartDestDocument(CUPS_HTTP_DEFAULT, printer.dest(), printer.info(), jobId,
                                               title.c_str(), CUPS_FORMAT_PDF, 0, nullptr, 1) == HTTP_STATUS_CONTINUE;
    const bool written =
        started && cups().cupsWriteRequestData(CUPS_HTTP_DEFAULT, pdf.data(), pdf.size()) == HTTP_STATUS_CONTINUE;
    // Finishing reads the server's answer to the document, which must be
    // read after a failed write too before the connection can carry the cancel.
    const bool finished =
        started && succeeded(cups().cupsFinishDestDocument(CUPS_HTTP_DEFAULT, printer.dest(), printer.info()));
    if (written && finished)
        return {jobId, {}};

    const std::string error = std::string("The document did not reach the printer: ") + cups().cupsLastErrorString();
    // A job that was created but not completed is cancelled, so nothing half-sent stays queued;
    // the error text is saved before the cancel, which could replace the last error.
    cups().cupsCancelDestJob(CUPS_HTTP_DEFAULT, printer.dest(), jobId);
    return {0, error};
}

} // namespace orv
