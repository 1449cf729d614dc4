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
// in number order (spooled ones copied from the spool), the cross-reference
// table and the trailer, knowing the offset of each.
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
    TPdfOutput& m_output;
    const TPdfObjectWriter& m_objects;
};

} // namespace orv
