#include "printing/PrintDocument.h"

#include "printing/PaperSources.h"

#include <QPageLayout>
#include <QPdfWriter>

#include <string>
#include <utility>
#include <vector>

namespace orv {

namespace {

// Two-sided, an upright sheet turns about its long edge and a sheet lying
// on its side about its short edge, so that the back of each sheet reads
// the same way up as its front.
const char* sides(bool twoSided, const TSheetSettings& sheet)
{
    if (!twoSided)
        return "one-sided";
    return sheet.heightInches >= sheet.widthInches ? "two-sided-long-edge" : "two-sided-short-edge";
}

// A page exactly the size of the sheet, turned or not, with no margins.
QPageLayout sheetLayout(const TSheetSettings& sheet)
{
    return QPageLayout(QPageSize(QSizeF(sheet.widthInches, sheet.heightInches), QPageSize::Inch, QString(),
                                 QPageSize::ExactMatch),
                       QPageLayout::Portrait, QMarginsF());
}

} // namespace

TPrintDocument::TPrintDocument(TPrintJobSettings settings) : m_settings(std::move(settings)) {}

TPrintDocument::~TPrintDocument()
{
    abort();
}

bool TPrintDocument::start()
{
    if (!m_settings.outputFile.empty()) {
        try {
            m_outputFile.emplace(m_settings.outputFile);
        } catch (const std::exception& error) {
            return fail(error.what());
        }
    } else if (!printerInstalled(m_settings.printer)) {
        return fail("The printer \"" + m_settings.printer + "\" is not installed");
    } else {
        const TPrinterCaps caps = printerCaps(m_settings.printer).value_or(TPrinterCaps{});
        m_mediaSources = caps.mediaSources;
        // Only a printer that prints both sides turns sheets about an edge,
        // so only there may that split a job.
        m_settings.twoSided = m_settings.twoSided && caps.duplex;
    }
    return true;
}

QPainter& TPrintDocument::startSheet(const TSheetSettings& sheet)
{
    std::vector<TJobOption> options = sheetOptions(sheet);
    // A file is one document whatever the printer would be asked.
    if (m_writer && !m_outputFile && options != m_partOptions)
        endPart();
    if (!m_writer)
        beginPart(std::move(options));
    // The layout set before a new page is the layout of that page.
    m_writer->setPageLayout(sheetLayout(sheet));
    if (m_painter.isActive())
        m_writer->newPage();
    else
        m_painter.begin(m_writer.get());
    // Each sheet starts from a fresh painter state, whatever the last one left.
    m_painter.save();
    ++m_sheetCount;
    return m_painter;
}

void TPrintDocument::endSheet()
{
    m_painter.restore();
}

bool TPrintDocument::finish()
{
    if (m_writer)
        endPart();
    if (m_sheetCount == 0) {
        m_outputFile.reset();
        return true;
    }
    return deliver();
}

void TPrintDocument::abort()
{
    endDocument();
    m_parts.clear();
    m_outputFile.reset();
}

std::vector<TJobOption> TPrintDocument::sheetOptions(const TSheetSettings& sheet) const
{
    std::vector<TJobOption> options;
    if (m_settings.copies > 1) {
        options.push_back({"copies", std::to_string(m_settings.copies)});
        options.push_back({"multiple-document-handling", m_settings.collate ? "separate-documents-collated-copies"
                                                                             : "separate-documents-uncollated-copies"});
    }
    options.push_back({"sides", sides(m_settings.twoSided, sheet)});
    options.push_back({"print-color-mode", m_settings.colour ? "color" : "monochrome"});
    if (std::string source = mediaSourceFor(sheet.paperBin, m_mediaSources); !source.empty())
        options.push_back({"media-source", std::move(source)});
    return options;
}

void TPrintDocument::beginPart(std::vector<TJobOption> options)
{
    m_partOptions = std::move(options);
    m_pdf.open(QIODevice::WriteOnly);
    m_writer = std::make_unique<QPdfWriter>(&m_pdf);
    m_writer->setResolution(m_settings.devicePpi);
    m_writer->setTitle(QString::fromStdString(m_settings.title));
}

void TPrintDocument::endPart()
{
    m_parts.push_back({std::move(m_partOptions), endDocument()});
}

QByteArray TPrintDocument::endDocument()
{
    if (m_painter.isActive())
        m_painter.end();
    m_writer.reset();
    m_pdf.close();
    return std::exchange(m_pdf.buffer(), QByteArray());
}

bool TPrintDocument::deliver()
{
    if (m_outputFile) {
        std::string error;
        try {
            const QByteArray& pdf = m_parts.front().pdf;
            m_outputFile->write(std::string_view(pdf.constData(), static_cast<size_t>(pdf.size())));
            m_outputFile->commit();
        } catch (const std::exception& failure) {
            error = failure.what();
        }
        m_outputFile.reset(); // removes the temporary file unless it was committed
        return error.empty() || fail(error);
    }
    // Each part is let go once CUPS holds it. A part CUPS refuses ends the
    // job there; the parts before it stay with the printer.
    for (TJobPart& part : m_parts) {
        const QByteArray pdf = std::exchange(part.pdf, QByteArray());
        const TSubmittedJob job = submitPdfJob(m_settings.printer, m_settings.title, part.options,
                                               std::string_view(pdf.constData(), static_cast<size_t>(pdf.size())));
        if (job.id == 0)
            return fail(job.error);
        m_jobIds.push_back(job.id);
    }
    return true;
}

bool TPrintDocument::fail(std::string error)
{
    m_errorText = std::move(error);
    return false;
}

} // namespace orv
