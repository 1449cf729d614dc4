#include "pdf/PdfWriter.h"

#include "pdf/PdfErrors.h"
#include "pdf/PdfFormat.h"
#include "pdf/PdfObjects.h"
#include "pdf/PdfOutput.h"
#include "pdf/PdfSecurity.h"
#include "platform/CodePages.h"

#include <libdeflate.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <new>
#include <stdexcept>

namespace orv {

namespace {

// Level 6: on content streams of text and figures it comes within a byte
// or two of level 9 (their matches are short and near) in less time.
constexpr int kDeflateLevel = 6;

struct TCompressorRelease {
    void operator()(libdeflate_compressor* compressor) const { libdeflate_free_compressor(compressor); }
};

// A compressor holds its match tables (some hundred kilobytes): one a
// thread, made at its first stream, spares every document setting them up.
libdeflate_compressor& threadCompressor()
{
    thread_local std::unique_ptr<libdeflate_compressor, TCompressorRelease> compressor(
        libdeflate_alloc_compressor(kDeflateLevel));
    if (!compressor)
        throw std::bad_alloc();
    return *compressor;
}

// The zlib format (header and Adler-32 trailer), which every reader of
// FlateDecode streams takes.
std::string deflateStream(const std::string& data)
{
    libdeflate_compressor& compressor = threadCompressor();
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
        const std::string body =
            encrypt(stream.compressed() ? deflateStream(stream.data()) : stream.data(), holder);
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
    const uint64_t xrefAddress = m_output.position();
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

    trailer.lookupAs<TPdfNumber>("Size")->setValue(xref.count());
    std::string& tail = m_output.text();
    tail += "trailer\r\n";
    m_objects.writeValue(trailer, tail);
    tail += "\r\nstartxref\r\n" + std::to_string(xrefAddress) + "\r\n%%EOF\r\n";
    m_output.finish();
}

} // namespace orv
