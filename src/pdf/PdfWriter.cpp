#include "pdf/PdfWriter.h"

#include "pdf/PdfErrors.h"
#include "pdf/PdfFormat.h"
#include "pdf/PdfObjects.h"
#include "pdf/PdfOutput.h"
#include "pdf/PdfSecurity.h"
#include "platform/CodePages.h"

#include <libdeflate.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>
#include <new>
#include <stdexcept>
#include <vector>

namespace orv {

namespace {

// On a stream of a few kilobytes, such as a one-page invoice's, setting
// up the match tables is most of the work, and level 1 sets up less and
// comes within a few bytes of level 6 (338 against 335 bytes for a page of
// 20 lines): half the time of the stream, paid by every document of a run.
constexpr int kSmallStreamDeflateLevel = 1;
constexpr size_t kSmallStream = 4096;

struct TCompressorRelease {
    void operator()(libdeflate_compressor* compressor) const { libdeflate_free_compressor(compressor); }
};
using TCompressor = std::unique_ptr<libdeflate_compressor, TCompressorRelease>;

// A compressor holds its match tables (some hundred kilobytes): one a
// thread and level, made at its first stream, spares every document
// setting them up.
libdeflate_compressor& threadCompressor(int32_t level)
{
    thread_local std::array<TCompressor, 13> compressors;
    auto& compressor = compressors.at(static_cast<size_t>(level));
    if (!compressor)
        compressor.reset(libdeflate_alloc_compressor(level));
    if (!compressor)
        throw std::bad_alloc();
    return *compressor;
}

// The zlib format (header and Adler-32 trailer), which every reader of
// FlateDecode streams takes, at a level from 1 to 12.
std::string deflateStream(const std::string& data, int32_t level)
{
    if (data.size() <= kSmallStream)
        level = std::min(level, kSmallStreamDeflateLevel);
    libdeflate_compressor& compressor = threadCompressor(level);
    std::string out(libdeflate_zlib_compress_bound(&compressor, data.size()), '\0');
    const size_t size = libdeflate_zlib_compress(&compressor, data.data(), data.size(), out.data(), out.size());
    if (size == 0)
        throw std::runtime_error("the stream compressor ran out of room for a stream of " +
                                 std::to_string(data.size()) + " bytes");
    out.resize(size);
    return out;
}

// Characters that code page 1252 and the PDF's own text encoding write as
// the same byte: printable ASCII, tab, line ends and Latin-1 from U+00A1
// (U+00A0 and U+00AD have other meanings there).
bool sameByteInBothEncodings(char16_t c)
{
    return (c >= 0x20 && c <= 0x7E) || c == '\t' || c == '\n' || c == '\r' || (c >= 0xA1 && c <= 0xFF && c != 0xAD);
}

bool isDelimiter(char c)
{
    return c == '/' || c == '[' || c == '<' || c == '(';
}

void writeObjectNumber(const TPdfObject& object, std::string& out)
{
    out += std::to_string(object.objectNumber());
    out += ' ';
    out += std::to_string(object.generationNumber());
}

// A text string: single bytes when they read the same in both encodings,
// otherwise UTF-16 behind the byte order mark.
std::string textBytes(const std::string& utf8, bool& singleBytes)
{
    const std::u16string units = utf8ToUtf16(utf8);
    singleBytes = std::all_of(units.begin(), units.end(), sameByteInBothEncodings);
    std::string bytes;
    if (singleBytes) {
        for (char16_t c : units)
            bytes += static_cast<char>(c);
        return bytes;
    }
    bytes = "\xFE\xFF";
    for (char16_t c : units) {
        bytes += static_cast<char>(c >> 8);
        bytes += static_cast<char>(c & 0xFF);
    }
    return bytes;
}

} // namespace

// --- TPdfObjectWriter ---------------------------------------------------------

std::string TPdfObjectWriter::encrypt(std::string bytes, const TPdfObject* holder) const
{
    if (!m_security || !holder)
        return bytes;
    return m_security->encrypt(std::move(bytes), holder->objectNumber(), holder->generationNumber());
}

void TPdfObjectWriter::writeIndirect(const TPdfObject& object, std::string& out) const
{
    if (object.objectType() != TPdfObjectType::Indirect)
        throw EPdfInvalidOperation("internal error wrong object type");
    writeObjectNumber(object, out);
    out += " obj\r\n";
    writeBody(object, out, &object);
    out += "\r\nendobj\r\n";
}

void TPdfObjectWriter::writeValue(const TPdfObject& value, std::string& out, const TPdfObject* holder) const
{
    if (value.objectType() == TPdfObjectType::Direct) {
        writeBody(value, out, holder);
        return;
    }
    writeObjectNumber(value, out);
    out += " R";
}

void TPdfObjectWriter::writeBody(const TPdfObject& value, std::string& out, const TPdfObject* holder) const
{
    switch (value.kind()) {
    case TPdfValueKind::Reference:
        writeObjectNumber(value, out);
        out += " R";
        break;
    case TPdfValueKind::Null:
        out += "null";
        break;
    case TPdfValueKind::Number:
        out += std::to_string(static_cast<const TPdfNumber&>(value).value());
        break;
    case TPdfValueKind::Real:
        out += formatPdfReal(static_cast<const TPdfReal&>(value).value());
        break;
    case TPdfValueKind::String:
        out += '(';
        out += escapeLiteral(encrypt(static_cast<const TPdfString&>(value).value(), holder));
        out += ')';
        break;
    case TPdfValueKind::Text: {
        bool singleBytes = true;
        const std::string bytes = encrypt(textBytes(static_cast<const TPdfText&>(value).value(), singleBytes), holder);
        out += singleBytes ? "(" + escapeLiteral(bytes) + ")" : "<" + hexDigits(bytes) + ">";
        break;
    }
    case TPdfValueKind::Verbatim:
        out += static_cast<const TPdfVerbatim&>(value).value();
        break;
    case TPdfValueKind::Hex:
        out += '<';
        out += static_cast<const TPdfHex&>(value).value();
        out += '>';
        break;
    case TPdfValueKind::Name:
        out += '/';
        out += escapeName(static_cast<const TPdfName&>(value).value());
        break;
    case TPdfValueKind::Array:
        out += '[';
        for (const auto& element : static_cast<const TPdfArray&>(value).elements()) {
            writeValue(*element, out, holder);
            out += ' ';
        }
        out += ']';
        break;
    case TPdfValueKind::Dictionary: {
        const auto& dictionary = static_cast<const TPdfDictionary&>(value);
        if (dictionary.rawData().empty()) {
            writeDictionary(dictionary, out, holder, nullptr);
        } else {
            const std::string body = encrypt(dictionary.rawData(), holder);
            writeDictionary(dictionary, out, holder, &body);
        }
        break;
    }
    case TPdfValueKind::Stream: {
        const auto& stream = static_cast<const TPdfStream&>(value);
        // Compression comes first: encrypted bytes no longer compress.
        const std::string body = encrypt(
            stream.compressed() ? deflateStream(stream.data(), stream.compressionLevel()) : stream.data(), holder);
        writeDictionary(stream.attributes(), out, holder, &body);
        break;
    }
    }
}

void TPdfObjectWriter::writeDictionary(const TPdfDictionary& dictionary, std::string& out, const TPdfObject* holder,
                                       const std::string* body) const
{
    out += dictionary.lineBreaks() ? "<<\r\n" : "<< ";
    for (const auto& element : dictionary.elements()) {
        if (element.hidden)
            continue;
        out += '/';
        out += escapeName(element.key);
        if (dictionary.keySpace())
            out += ' ';
        const size_t valueStart = out.size();
        if (body && element.key == "Length")
            out += std::to_string(body->size());
        else
            writeValue(*element.value, out, holder);
        // Without the key space only a delimiter may follow the key
        // (/Type/Annot); a number would run into it (/F4).
        if (!dictionary.keySpace() && valueStart < out.size() && !isDelimiter(out[valueStart]))
            out.insert(valueStart, 1, ' ');
        if (dictionary.lineBreaks())
            out += "\r\n";
    }
    out += ">>";
    if (body && !body->empty()) {
        out += "\r\nstream\r\n";
        out += *body;
        out += "\nendstream";
    }
}

// --- TPdfFileWriter -----------------------------------------------------------

void TPdfFileWriter::writeHeader(const TPdfFileFrame& frame)
{
    std::string& out = m_output.text();
    if (frame.binaryComment)
        out += "%PDF-" + frame.version + "\r\n%\xE2\xE3\xCF\xD3\r\n";
    else
        out += "%PDF-" + frame.version + " \r\n";
}

void TPdfFileWriter::writeObjects(TPdfXref& xref, TSpoolFile* spool)
{
    for (int32_t n = 1; n < xref.count(); ++n) {
        TPdfXrefEntry& entry = xref.entry(n);
        if (entry.kind == 'c')
            continue;
        entry.fileOffset = static_cast<int64_t>(m_output.position());
        if (entry.value) {
            m_objects.writeIndirect(*entry.value, m_output.text());
            m_output.pace();
        } else {
            m_output.copySpooled(*spool, entry.spooledAt, entry.spooledLength);
        }
    }
}

void TPdfFileWriter::writeTrailer(TPdfXref& xref, TPdfDictionary& trailer)
{
    bool packed = false;
    for (int32_t n = 0; n < xref.count() && !packed; ++n)
        packed = xref.entry(n).kind == 'c';
    if (packed) {
        writeXrefStream(xref, trailer);
        return;
    }
    const uint64_t xrefAddress = m_output.position();
    writeXrefTable(xref);
    trailer.lookupAs<TPdfNumber>("Size")->setValue(xref.count());
    std::string& tail = m_output.text();
    tail += "trailer\r\n";
    m_objects.writeValue(trailer, tail);
    tail += "\r\nstartxref\r\n" + std::to_string(xrefAddress) + "\r\n%%EOF\r\n";
    m_output.finish();
}

void TPdfFileWriter::writeXrefTable(TPdfXref& xref)
{
    std::string& out = m_output.text();
    out += "xref\r\n0 " + std::to_string(xref.count()) + "\r\n";
    for (int32_t n = 0; n < xref.count(); ++n) {
        const TPdfXrefEntry& entry = xref.entry(n);
        char line[40];
        std::snprintf(line, sizeof line, "%010lld %05d %c\r\n",
                      static_cast<long long>(std::max<int64_t>(entry.fileOffset, 0)), entry.generation, entry.kind);
        out += line;
        m_output.pace();
    }
}

namespace {

// Rows of a cross-reference stream: a type byte, then `width` bytes of
// offset or object stream number, then two of generation or index, each
// row passed through the PNG Up predictor (its difference from the row
// above), which leaves deflate long runs of zeros.
class TXrefRows {
public:
    TXrefRows(int32_t width, int32_t count)
        : m_width(width)
    {
        m_data.reserve(static_cast<size_t>(count) * static_cast<size_t>(rowSize() + 1));
    }
    int32_t rowSize() const { return 1 + m_width + 2; }

    void add(uint8_t type, uint64_t field, uint32_t last)
    {
        // A row a packed object: built in place, with no allocation.
        std::array<uint8_t, 11> row{type};
        size_t size = 1;
        for (int32_t shift = 8 * (m_width - 1); shift >= 0; shift -= 8)
            row[size++] = static_cast<uint8_t>(field >> shift);
        row[size++] = static_cast<uint8_t>(last >> 8);
        row[size++] = static_cast<uint8_t>(last);
        char predicted[12] = {'\x02'};
        for (size_t i = 0; i < size; ++i)
            predicted[i + 1] = static_cast<char>(static_cast<uint8_t>(row[i] - m_previous[i]));
        m_data.append(predicted, size + 1);
        m_previous = row;
    }
    const std::string& data() const { return m_data; }

private:
    int32_t m_width; // at most 8
    std::array<uint8_t, 11> m_previous{};
    std::string m_data;
};

int32_t bytesFor(uint64_t value)
{
    int32_t bytes = 1;
    while (value >>= 8)
        ++bytes;
    return bytes;
}

} // namespace

void TPdfFileWriter::writeXrefStream(TPdfXref& xref, const TPdfDictionary& trailer)
{
    const uint64_t address = m_output.position();
    const int32_t number = xref.count(); // the stream's own, beyond the table
    TXrefRows rows(bytesFor(address), xref.count() + 1);
    for (int32_t n = 0; n < xref.count(); ++n) {
        const TPdfXrefEntry& entry = xref.entry(n);
        if (entry.kind == 'f')
            rows.add(0, 0, static_cast<uint32_t>(entry.generation));
        else if (entry.kind == 'c')
            rows.add(2, static_cast<uint64_t>(entry.container), static_cast<uint32_t>(entry.indexInContainer));
        else
            rows.add(1, static_cast<uint64_t>(entry.fileOffset), static_cast<uint32_t>(entry.generation));
        m_output.pace();
    }
    rows.add(1, address, 0);
    const std::string data = deflateStream(rows.data(), TPdfStream::kDefaultCompression);

    std::string& out = m_output.text();
    out += std::to_string(number) + " 0 obj\r\n<</Type /XRef /Size " + std::to_string(number + 1) + " /W [1 " +
           std::to_string(bytesFor(address)) + " 2] /Filter /FlateDecode /DecodeParms <</Predictor 12 /Columns " +
           std::to_string(rows.rowSize()) + ">> /Length " + std::to_string(data.size());
    for (const TPdfDictionaryElement& element : trailer.elements()) {
        if (element.hidden || element.key == "Size")
            continue;
        out += " /" + element.key + " ";
        m_objects.writeValue(*element.value, out);
    }
    out += ">>\r\nstream\r\n";
    out += data;
    out += "\r\nendstream\r\nendobj\r\nstartxref\r\n" + std::to_string(address) + "\r\n%%EOF\r\n";
    m_output.finish();
}

namespace {

// Object stream `data` (the header of numbers and offsets, then the
// objects from `first` on) appended to the table, its objects' entries
// pointing into it; `rowWidth` names the Up predictor's rows, 0 none.
TPdfStream& addObjectStream(TPdfXref& xref, const std::vector<int32_t>& numbers, std::string data, int64_t first,
                            int32_t rowWidth)
{
    auto& stream = xref.addObject(std::make_unique<TPdfStream>());
    TPdfDictionary& attributes = stream.attributes();
    attributes.addName("Type", "ObjStm");
    attributes.add("N", std::make_unique<TPdfNumber>(static_cast<int32_t>(numbers.size())));
    attributes.add("First", std::make_unique<TPdfNumber>(static_cast<int32_t>(first)));
    attributes.lookupAs<TPdfArray>("Filter")->add(std::make_unique<TPdfName>("FlateDecode"));
    // One parameter dictionary for each filter of the array.
    if (rowWidth > 0)
        attributes.add("DecodeParms", std::make_unique<TPdfVerbatim>("[<</Predictor 12/Columns " +
                                                                     std::to_string(rowWidth) + ">>]"));
    stream.data() = std::move(data);
    for (size_t i = 0; i < numbers.size(); ++i) {
        TPdfXrefEntry& entry = xref.entry(numbers[i]);
        entry.kind = 'c';
        entry.container = stream.objectNumber();
        entry.indexInContainer = static_cast<int32_t>(i);
        entry.value.reset();
    }
    return stream;
}

} // namespace

namespace {

// One row through the Up predictor: distinct buffers, so that the compiler
// subtracts many bytes at once.
void subtractRow(const uint8_t* __restrict row, const uint8_t* __restrict above, uint8_t* __restrict out,
                 size_t width)
{
    for (size_t i = 0; i < width; ++i)
        out[i] = static_cast<uint8_t>(row[i] - above[i]);
}

} // namespace

std::string& TPdfRowObjectStream::begin(int32_t number)
{
    newRow();
    m_numbers.push_back(number);
    m_offsets.push_back(static_cast<int64_t>(m_body.size()));
    return m_body;
}

void TPdfRowObjectStream::newRow()
{
    if (const size_t used = m_body.size() % static_cast<size_t>(m_width); used != 0)
        m_body.append(static_cast<size_t>(m_width) - used, ' ');
}

void TPdfRowObjectStream::finish(TPdfXref& xref)
{
    if (m_numbers.empty())
        return;
    newRow();
    const auto width = static_cast<size_t>(m_width);
    // As many pairs a row as fit, their numbers right-aligned, so that a
    // row of pairs too differs from the one above in its last digits.
    const auto largest = static_cast<uint64_t>(*std::max_element(m_numbers.begin(), m_numbers.end()));
    const int32_t numberDigits = decimalDigits(largest);
    const int32_t offsetDigits = decimalDigits(static_cast<uint64_t>(m_offsets.back()));
    const size_t pairsPerRow = std::max<size_t>(1, width / static_cast<size_t>(numberDigits + offsetDigits + 2));
    std::string header;
    for (size_t i = 0; i < m_numbers.size(); ++i) {
        char pair[48];
        char* end = writePdfInteger(pair, m_numbers[i], numberDigits);
        *end++ = ' ';
        end = writePdfInteger(end, m_offsets[i], offsetDigits);
        *end++ = ' ';
        header.append(pair, end);
        if ((i + 1) % pairsPerRow == 0 || i + 1 == m_numbers.size())
            header.append((width - header.size() % width) % width, ' ');
    }
    // The Up predictor: a tag byte (2) before each row, then each byte less
    // the one above it (none above the first).
    const std::string above0(width, '\0');
    std::string data((header.size() + m_body.size()) / width * (width + 1), '\0');
    auto* out = reinterpret_cast<uint8_t*>(data.data());
    const auto* above = reinterpret_cast<const uint8_t*>(above0.data());
    for (const std::string* part : {&header, &m_body}) {
        const auto* row = reinterpret_cast<const uint8_t*>(part->data());
        for (size_t at = 0; at < part->size(); at += width, above = row, row += width) {
            *out++ = 2;
            subtractRow(row, above, out, width);
            out += width;
        }
    }
    addObjectStream(xref, m_numbers, std::move(data), static_cast<int64_t>(header.size()), m_width)
        .setCompressionLevel(m_compressionLevel);
    m_numbers.clear();
    m_offsets.clear();
    m_body.clear();
}

void packObjectStreams(TPdfXref& xref, int32_t first, const TPdfObjectWriter& writer)
{
    // Readers inflate a whole object stream to reach one of its objects:
    // a few hundred objects keep that cheap and still compress well.
    constexpr int32_t kPerStream = 200;
    const int32_t end = xref.count();
    std::vector<int32_t> pending;
    auto flush = [&] {
        if (pending.empty())
            return;
        std::string offsets, bodies;
        for (size_t i = 0; i < pending.size(); ++i) {
            offsets += std::to_string(pending[i]);
            offsets += ' ';
            offsets += std::to_string(bodies.size());
            offsets += ' ';
            writer.writeBodyOf(*xref.entry(pending[i]).value, bodies);
            bodies += '\n';
        }
        const auto header = static_cast<int64_t>(offsets.size());
        addObjectStream(xref, pending, offsets + bodies, header, 0);
        pending.clear();
    };
    for (int32_t n = first; n < end; ++n) {
        const TPdfXrefEntry& entry = xref.entry(n);
        if (entry.kind != 'n' || !entry.value || entry.value->kind() == TPdfValueKind::Stream)
            continue;
        pending.push_back(n);
        if (static_cast<int32_t>(pending.size()) == kPerStream)
            flush();
    }
    flush();
}

} // namespace orv
