#pragma once

#include <cstdint>
#include <string>
#include <string_view>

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

// Packs the objects numbered `first` and above that are no streams into
// compressed object streams appended to the table, so that the thousands of
// small dictionaries of a structure tree cost a few bytes each. Not for
// encrypted files, whose strings are encrypted object by object.
void packObjectStreams(TPdfXref& xref, int32_t first, const TPdfObjectWriter& writer);

} // namespace orv
