#pragma once

#include "platform/AtomicFile.h"
#include "printing/PrinterServices.h"

#include <QBuffer>
#include <QPainter>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QPdfWriter;

namespace orv {

struct TPrintJobSettings {
    std::string printer;     // CUPS destination name
    std::string title;       // job name the spooler shows
    std::string outputFile;  // non-empty: the PDF goes to this file instead of the printer
    int32_t devicePpi = 300; // painter units are device pixels at this resolution
    int32_t copies = 1;      // copies the device makes (1 when the job repeats sheets itself)
    bool collate = false;
    bool colour = true;
    bool twoSided = false; // print on both sides of the paper, where the printer can
};

// The sheet as drawn, already turned for 2 or 8 pages a sheet, and the
// bin (see PaperSources.h) its paper comes from.
struct TSheetSettings {
    double widthInches = 8.5, heightInches = 11;
    int32_t paperBin = 0;
};

// The device context of one print job: sheets are drawn with QPainter into
// a vector PDF at the device resolution, each page exactly the size of its
// sheet. On finishing, the PDF is handed to CUPS, or written to the output
// file in place of a printer. A CUPS job feeds all its sheets alike, so
// where a sheet needs another paper source, or turns about the other edge
// when printed on both sides, the sheets from there on go as a job of
// their own.
class TPrintDocument {
public:
    explicit TPrintDocument(TPrintJobSettings settings);
    // Aborts an unfinished document.
    ~TPrintDocument();
    TPrintDocument(const TPrintDocument&) = delete;
    TPrintDocument& operator=(const TPrintDocument&) = delete;

    // Starts the document; false, with errorText(), when the printer is not
    // installed or the output file cannot be created.
    bool start();
    // Starts a sheet of this size. The painter works in device pixels with
    // the origin at the top left of the sheet.
    QPainter& startSheet(const TSheetSettings& sheet);
    void endSheet();
    // Ends the document and hands it on; false, with errorText(), when it
    // could not be. A document without sheets hands on nothing.
    bool finish();
    // Ends the document without handing anything on.
    void abort();

    int32_t sheetCount() const { return m_sheetCount; }
    // The CUPS jobs once finished, in printing order; none for a file.
    const std::vector<int32_t>& jobIds() const { return m_jobIds; }
    const std::string& errorText() const { return m_errorText; }

private:
    // Sheets that go to the printer as one job, and that job's options.
    struct TJobPart {
        std::vector<TJobOption> options;
        QByteArray pdf;
    };

    std::vector<TJobOption> sheetOptions(const TSheetSettings& sheet) const;
    void beginPart(std::vector<TJobOption> options);
    void endPart();
    // Ends painting and takes the PDF drawn so far.
    QByteArray endDocument();
    bool deliver();
    bool fail(std::string error);

    TPrintJobSettings m_settings;
    std::vector<std::string> m_mediaSources; // what the printer offers
    std::vector<TJobPart> m_parts;            // finished parts
    std::vector<TJobOption> m_partOptions;    // the part being drawn
    QBuffer m_pdf;
    std::unique_ptr<QPdfWriter> m_writer;
    QPainter m_painter;
    std::optional<TAtomicFile> m_outputFile;
    int32_t m_sheetCount = 0;
    std::vector<int32_t> m_jobIds;
    std::string m_errorText;
};

} // namespace orv
