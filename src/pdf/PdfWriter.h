#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orv {

class TPdfDictionary;
class TPdfObject;
class TPdfOutput;
class TPdfSecurityHandler;
class TPdfXref;
class TSpoolFile;

// Writes PDF values as PDF source: the one place that knows each value's
// syntax. A stream's data passes compress (FlateDecode) -> encrypt (under
// the key of the indirect object holding it) before its Length is written;
// strings are encrypted the same way. Objects are left as they are, so a
// document can be written again.
class TPdfObjectWriter {
public:
    explicit TPdfObjectWriter(const TPdfSecurityHandler* security = nullptr)
        : m_security(security)
    {
    }

    // "n g obj", the value, "endobj".
    void writeIndirect(const TPdfObject& object, std::string& out) const;
    // A direct value in place; an indirect or virtual one as "n g R".
    // Strings and streams inside are keyed by the indirect object `holder`
    // (none: not encrypted).
    void writeValue(const TPdfObject& value, std::string& out, const TPdfObject* holder = nullptr) const;
    // Whether strings are encrypted, object by object.
    bool encrypts() const { return m_security != nullptr; }
    // An indirect object's value alone, as an object stream holds it.
    void writeBodyOf(const TPdfObject& object, std::string& out) const { writeBody(object, out, &object); }

private:
    // The value itself, whether direct or not.
    void writeBody(const TPdfObject& value, std::string& out, const TPdfObject* holder) const;
    // The elements of a dictionary and, when given, a stream body after it
    // whose length replaces the Length element.
    void writeDictionary(const TPdfDictionary& dictionary, std::string& out, const TPdfObject* holder,
                         const std::string* body) const;
    std::string encrypt(std::string bytes, const TPdfObject* holder) const;

    const TPdfSecurityHandler* m_security;
};

// The parts of a file besides its objects.
struct TPdfFileFrame {
    std::string version = "1.4";
    // A comment of bytes above 127 after the header, which marks the file
    // as binary for transfer programs; archival files must have it.
    bool binaryComment = false;
};

// Writes a whole file to an output: the header, every object of the table
// in number order (spooled ones copied from the spool; packed ones are in
// their object stream), the cross-reference table and the trailer, knowing
// the offset of each. A file with packed objects gets a cross-reference
// stream, which holds the trailer's entries too.
class TPdfFileWriter {
public:
    TPdfFileWriter(TPdfOutput& output, const TPdfObjectWriter& objects)
        : m_output(output)
        , m_objects(objects)
    {
    }

    void writeHeader(const TPdfFileFrame& frame);
    void writeObjects(TPdfXref& xref, TSpoolFile* spool);
    // The cross-reference table, the trailer (its Size set here) and the
    // end of file.
    void writeTrailer(TPdfXref& xref, TPdfDictionary& trailer);

private:
    void writeXrefTable(TPdfXref& xref);
    void writeXrefStream(TPdfXref& xref, const TPdfDictionary& trailer);

    TPdfOutput& m_output;
    const TPdfObjectWriter& m_objects;
};

// An object stream whose objects (and the header's number and offset of
// each) start on rows of one width, stored through the PNG Up predictor:
// each row as its difference from the row above. Objects of one shape with
// their numbers right-aligned, such as the elements of a structure tree,
// then differ from the row above in a digit or two and deflate to a byte or
// two each, where as plain text their changing numbers and offsets cost
// nine. The objects' numbers come from TPdfXref::reservePacked.
class TPdfRowObjectStream {
public:
    TPdfRowObjectStream(int32_t rowWidth, int32_t compressionLevel)
        : m_width(rowWidth)
        , m_compressionLevel(compressionLevel)
    {
    }
    // Starts object `number` on a row of its own; its source is appended to
    // the buffer returned.
    std::string& begin(int32_t number);
    // Fills the current row with spaces, so that what follows starts a row.
    void newRow();
    int32_t count() const { return static_cast<int32_t>(m_numbers.size()); }
    // Appends the stream to the table, points its objects' entries into it
    // and starts an empty one.
    void finish(TPdfXref& xref);

private:
    int32_t m_width;
    int32_t m_compressionLevel;
    std::vector<int32_t> m_numbers;
    std::vector<int64_t> m_offsets;
    std::string m_body;
};

// Packs the objects numbered `first` and above that are no streams into
// compressed object streams appended to the table, so that the thousands of
// small dictionaries of a structure tree cost a few bytes each. Not for
// encrypted files, whose strings are encrypted object by object.
void packObjectStreams(TPdfXref& xref, int32_t first, const TPdfObjectWriter& writer);

} // namespace orv
