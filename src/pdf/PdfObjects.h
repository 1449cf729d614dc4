#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace orv {

// What a value is; TPdfObjectWriter writes each kind in its own syntax.
enum class TPdfValueKind : uint8_t {
    Reference,
    Null,
    Number,
    Real,
    String,
    Text,
    Verbatim,
    Hex,
    Name,
    Array,
    Dictionary,
    Stream,
};

enum class TPdfObjectType : uint8_t {
    Direct,   // written in place
    Indirect, // registered in the object table, written once as "n 0 obj"
    Virtual,  // a reference to an indirect object
};

// Base of every PDF value. Objects only hold their values; TPdfObjectWriter
// writes them. They are created direct; the object table makes them
// indirect, and containers then hold references to them.
class TPdfObject {
public:
    virtual ~TPdfObject() = default;
    TPdfObject(const TPdfObject&) = delete;
    TPdfObject& operator=(const TPdfObject&) = delete;

    TPdfValueKind kind() const { return m_kind; }
    TPdfObjectType objectType() const { return m_type; }
    int32_t objectNumber() const { return m_number; }
    int32_t generationNumber() const { return m_generation; }
    // Makes the object indirect under number n; n <= 0 makes it direct.
    void assignNumber(int32_t n);

protected:
    explicit TPdfObject(TPdfValueKind kind)
        : m_kind(kind)
    {
    }
    TPdfObject(TPdfObjectType type, int32_t number)
        : m_kind(TPdfValueKind::Reference)
        , m_type(type)
        , m_number(number)
    {
    }

private:
    TPdfValueKind m_kind;
    TPdfObjectType m_type = TPdfObjectType::Direct;
    int32_t m_number = -1;
    int32_t m_generation = 0;
};

// A reference standing in a container for an indirect object, which the
// object table owns and keeps alive as long as any container.
class TPdfVirtualObject final : public TPdfObject {
public:
    static std::unique_ptr<TPdfVirtualObject> createVirtual(TPdfObject& target);
    TPdfObject& target() const { return m_target; }

private:
    explicit TPdfVirtualObject(TPdfObject& target);
    TPdfObject& m_target;
};

class TPdfNull final : public TPdfObject {
public:
    TPdfNull()
        : TPdfObject(TPdfValueKind::Null)
    {
    }
};

class TPdfNumber final : public TPdfObject {
public:
    explicit TPdfNumber(int32_t value)
        : TPdfObject(TPdfValueKind::Number)
        , m_value(value)
    {
    }
    int32_t value() const { return m_value; }
    void setValue(int32_t value) { m_value = value; }

private:
    int32_t m_value;
};

class TPdfReal final : public TPdfObject {
public:
    explicit TPdfReal(double value)
        : TPdfObject(TPdfValueKind::Real)
        , m_value(value)
    {
    }
    double value() const { return m_value; }

private:
    double m_value;
};

// A byte string, written as a literal "(...)" and encrypted in an encrypted
// document (link targets).
class TPdfString final : public TPdfObject {
public:
    explicit TPdfString(std::string bytes)
        : TPdfObject(TPdfValueKind::String)
        , m_value(std::move(bytes))
    {
    }
    const std::string& value() const { return m_value; }

private:
    std::string m_value;
};

// A text string given in UTF-8 (document information). Text whose every
// character reads the same in code page 1252 and in the PDF's own text
// encoding is written as those bytes; any other text as UTF-16 behind the
// byte order mark. Encrypted in an encrypted document.
class TPdfText final : public TPdfObject {
public:
    explicit TPdfText(std::string utf8)
        : TPdfObject(TPdfValueKind::Text)
        , m_value(std::move(utf8))
    {
    }
    const std::string& value() const { return m_value; }

private:
    std::string m_value;
};

// Preformatted PDF source (a widths array, the trailer's identifier),
// written verbatim and never encrypted.
class TPdfVerbatim final : public TPdfObject {
public:
    explicit TPdfVerbatim(std::string source)
        : TPdfObject(TPdfValueKind::Verbatim)
        , m_value(std::move(source))
    {
    }
    const std::string& value() const { return m_value; }
    void setValue(std::string source) { m_value = std::move(source); }

private:
    std::string m_value;
};

// A hexadecimal string whose digits are already formed: "<" digits ">".
// Never encrypted (the password entries of the encryption dictionary).
class TPdfHex final : public TPdfObject {
public:
    explicit TPdfHex(std::string digits)
        : TPdfObject(TPdfValueKind::Hex)
        , m_value(std::move(digits))
    {
    }
    const std::string& value() const { return m_value; }

private:
    std::string m_value;
};

// A name; the value has no leading slash.
class TPdfName final : public TPdfObject {
public:
    explicit TPdfName(std::string value)
        : TPdfObject(TPdfValueKind::Name)
        , m_value(std::move(value))
    {
    }
    const std::string& value() const { return m_value; }

private:
    std::string m_value;
};

// An ordered list: "[" every element and a space "]".
class TPdfArray final : public TPdfObject {
public:
    TPdfArray()
        : TPdfObject(TPdfValueKind::Array)
    {
    }
    // Appends a direct value, which the array owns from now on.
    void add(std::unique_ptr<TPdfObject> item);
    // Appends a reference to an indirect object.
    void addReference(TPdfObject& indirect);

    int32_t count() const { return static_cast<int32_t>(m_items.size()); }
    // Element i; a reference is resolved to the object it names.
    TPdfObject& item(int32_t i) const;
    // The first element that is the name `name` (exact case), or null.
    TPdfName* findName(std::string_view name) const;
    // The elements as held, references unresolved.
    const std::vector<std::unique_ptr<TPdfObject>>& elements() const { return m_items; }

private:
    std::vector<std::unique_ptr<TPdfObject>> m_items;
};

struct TPdfDictionaryElement {
    std::string key;
    std::unique_ptr<TPdfObject> value;
    bool hidden = false; // kept for lookups, never written
};

// Key/value elements in insertion order. With line breaks every element
// stands on its own line; without the key space key and value touch
// (/Type/Annot). Raw data, when present, follows as a stream body.
class TPdfDictionary final : public TPdfObject {
public:
    TPdfDictionary()
        : TPdfObject(TPdfValueKind::Dictionary)
    {
    }

    // Replaces an element of the same key, which moves to the end.
    void add(std::string_view key, std::unique_ptr<TPdfObject> value);
    void addReference(std::string_view key, TPdfObject& indirect);
    void addName(std::string_view key, std::string name);
    void addHidden(std::string_view key, std::unique_ptr<TPdfObject> value);
    void remove(std::string_view key);

    // The value of a key (exact case), references resolved; null when absent.
    TPdfObject* lookup(std::string_view key) const;
    template <class T>
    T* lookupAs(std::string_view key) const
    {
        return dynamic_cast<T*>(lookup(key));
    }
    // The name stored under Type, or "".
    std::string typeName() const;

    void setLineBreaks(bool on) { m_lineBreaks = on; }
    void setKeySpace(bool on) { m_keySpace = on; }
    bool lineBreaks() const { return m_lineBreaks; }
    bool keySpace() const { return m_keySpace; }
    const std::vector<TPdfDictionaryElement>& elements() const { return m_items; }
    // A body written as is (not compressed) after the dictionary, for
    // streams whose attributes are set by hand (font programs).
    std::string& rawData() { return m_rawData; }
    const std::string& rawData() const { return m_rawData; }

private:
    void append(std::string_view key, std::unique_ptr<TPdfObject> value, bool hidden);

    std::vector<TPdfDictionaryElement> m_items;
    bool m_lineBreaks = true;
    bool m_keySpace = true;
    std::string m_rawData;
};

// A stream: attributes (starting with Length and an empty Filter array)
// and the unfiltered data. The writer compresses the data when the filters
// name FlateDecode, encrypts it in an encrypted document and writes the
// resulting Length; the object itself stays as it is, so a document can be
// written again.
class TPdfStream : public TPdfObject {
public:
    TPdfStream();
    TPdfDictionary& attributes() { return m_attributes; }
    const TPdfDictionary& attributes() const { return m_attributes; }
    std::string& data() { return m_data; }
    const std::string& data() const { return m_data; }
    // Whether the filters name FlateDecode.
    bool compressed() const;

    // Level 6: on content streams of text and figures it comes within a
    // byte or two of level 9 (their matches are short and near) in less
    // time. Runs that repeat with a period of a few rows (lists of
    // consecutive numbers through a predictor) come as small at level 1,
    // in half the time.
    static constexpr int32_t kDefaultCompression = 6;
    static constexpr int32_t kRepetitiveData = 1;
    int32_t compressionLevel() const { return m_compressionLevel; }
    void setCompressionLevel(int32_t level) { m_compressionLevel = level; }

private:
    TPdfDictionary m_attributes;
    std::string m_data;
    int32_t m_compressionLevel = kDefaultCompression;
};

// An entry's object is held in `value` until it is written. An object
// written ahead of the file (a finished page, see TPdfDoc) is freed and
// its bytes are found in the document's spool file instead.
struct TPdfXrefEntry {
    char kind = 'n'; // 'n' in use, 'f' free, 'c' packed into an object stream
    int64_t fileOffset = -1;
    int32_t generation = 0;
    std::unique_ptr<TPdfObject> value;
    uint32_t spooledLength = 0;
    uint64_t spooledAt = 0;
    int32_t container = 0; // of a packed object: its object stream's number
    int32_t indexInContainer = 0;
};

// The object table: object n is entry n, entry 0 the head of the free list.
// Numbers follow registration order and are never reused.
class TPdfXref {
public:
    TPdfXref();

    // Registers a direct object, which the table owns from now on.
    template <class T>
    T& addObject(std::unique_ptr<T> object)
    {
        return static_cast<T&>(addEntry(std::move(object)));
    }
    // Numbers `count` objects that an object stream will hold, written as
    // source by the one that packs them (TPdfRowObjectStream); returns the
    // first number.
    int32_t reservePacked(int32_t count);
    // Null for an object that was spooled or packed.
    TPdfObject* objectAt(int32_t n) const;
    int32_t count() const { return static_cast<int32_t>(m_entries.size()); }
    TPdfXrefEntry& entry(int32_t i) { return m_entries.at(i); }

private:
    TPdfObject& addEntry(std::unique_ptr<TPdfObject> object);

    std::vector<TPdfXrefEntry> m_entries;
};

} // namespace orv
