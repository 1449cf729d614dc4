#pragma once

// The compiled form of a script. The parser reads a script once and writes
// each statement as a short run of stack-machine instructions; names are
// resolved once (variables to slots, Subs and Functions, builtins, engine
// dispatch ids), literals are stored in place. A statement takes tens of
// bytes, so a script of many thousands of statements is held whole without
// holding its tokens or trees. Conditions and loops are statements ending
// in a jump to another statement.

#include "ScriptBuiltins.h"
#include "ScriptOperators.h"
#include <orvreport/Variant.h>

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orv::script {

// The instructions. Operands follow the operation byte: indexes and counts
// as unsigned LEB128 numbers, a Long as 4 bytes, a Double as 8 bytes, text
// as its length and its UTF-8 bytes, a jump's target (the offset of a
// statement in the same code) as 4 bytes, written once the target is known.
enum class Op : uint8_t {
    Long,      // pushes a Long literal
    Double,    // pushes a Double literal
    Text,      // pushes a String literal
    Value,     // pushes Program::values[index] (a predefined constant)
    Missing,   // pushes the marker of an omitted argument
    Name,      // pushes the variable of that name, else calls the Function, property or method without arguments
    Reference, // as Name; an operation called with it as an argument writes back into the variable
    Call,      // name, argument count: an array's item, or a call of a Sub, Function, builtin or engine operation
    Unary,     // applies the operator to the top value
    Binary,    // applies the operator to the two top values
    // Each statement ends with one of these.
    Drop,        // a call statement: its result is dropped
    Assign,      // name: a writable engine property, otherwise a script variable
    AssignItem,  // name, index count: the indexes and the value on top go into the array's item
    ReDim,       // name, 1 to keep the items: the variable becomes an array up to the bound on top
    Print,       // count: prints that many values
    Answer,      // queues the top value as the next dialog's answer
    Jump,        // target
    JumpIfFalse, // target: pops a condition
    JumpIfTrue,  // target: pops a condition
    // name (the loop variable), loop (its state in the frame), target.
    ForStart,     // pops start, limit and step; the variable takes the start; past the limit jumps to the target (the loop's end)
    ForNext,      // the variable takes one step; within the limit jumps to the target (the loop's body)
    ForEachStart, // pops an array; the variable takes its first item, or jumps to the target when it has none
    ForEachNext,  // the variable takes the next item and jumps to the target, or falls through after the last
};

// What a name stands for, decided when the whole script has been read.
enum class NameKind : uint8_t {
    Global,    // a variable of the script (slot in the globals)
    Local,     // a parameter or variable of the Sub or Function (slot in its frame)
    Procedure, // a Sub or Function of the script
    Builtin,   // a function of the language
    Engine,    // an operation of the report engine
    Unknown,   // none of these: using it fails when it runs
};

// A name as the script wrote it (its first spelling), resolved once.
// Each scope (the script's own statements, each Sub and Function) has its
// own entries, since a name may be a local variable in one and not another.
struct Name {
    std::string text;
    std::string key; // lower case: names are case-insensitive
    const Builtin* builtin = nullptr;
    std::optional<int32_t> dispatchId; // nothing when the engine has no such operation
    uint32_t scope = 0; // 0 for the script's own statements, else 1 + the procedure's index
    int line = 0;       // where it is first used
    bool called = false; // first used as a call rather than read
    NameKind kind = NameKind::Unknown;
    uint32_t slot = 0; // the variable's slot or the procedure's index
};

// `Dim name` or `Dim name(bound)`: a script variable that exists from the
// start of its scope wherever its declaration stands, Empty or an array of
// bound + 1 Empty items.
struct Declaration {
    std::string name;
    int line = 0;
    std::optional<int32_t> upperBound;
};

// Code and the frame it runs in: the script's own statements or a Sub's.
struct Body {
    // Statements in order, each its code's length (4 bytes), its line
    // (LEB128) and its code.
    std::string code;
    uint32_t locals = 0; // variable slots (the script's own: its globals)
    uint32_t loops = 0;  // states of For and For Each loops
    std::vector<std::pair<uint32_t, int32_t>> arrays; // slots declared as arrays, and their upper bounds
};

struct Procedure : Body {
    std::string name;
    bool isFunction = false;
    uint32_t parameters = 0; // the first slots; a Function's result is the next one
};

struct Program : Body {
    std::vector<Name> names;
    std::vector<Variant> values;
    std::vector<Declaration> declarations; // of the script's own scope
    std::vector<Procedure> procedures;
    // `Option Explicit`: assigning or using a name that is neither declared,
    // a Sub or Function, a builtin nor an operation of the engine is a fault
    // of the script.
    bool optionExplicit = false;
};

// One decoded instruction.
struct Instruction {
    Op op = Op::Drop;
    uint32_t index = 0; // the name or value index, the count, or the operator
    uint32_t arguments = 0; // Call's argument count, a loop's state, ReDim's keeping of the items
    uint32_t target = 0;    // a jump's
    int32_t integer = 0;
    double real = 0;
    std::string_view text;
};

// Appends statements to a program's code.
class TScriptCodeWriter {
public:
    explicit TScriptCodeWriter(std::string& code) : m_code(&code) {}

    void retarget(std::string& code) { m_code = &code; }
    size_t size() const { return m_code->size(); }

    void beginStatement(int line);
    void endStatement();

    void add(Op op);
    void add(Op op, uint32_t index);
    void add(Op op, uint32_t index, uint32_t second);
    void addCall(uint32_t name, uint32_t arguments);
    void addLong(int32_t value);
    void addDouble(double value);
    // A string literal as written, quotes included; "" inside stands for one
    // quote, and the lexer has said whether there is any.
    void addQuotedText(std::string_view quoted, bool doubledQuotes);
    // A jump, or a loop instruction (with a name and a loop state), whose
    // target is set later; returns where to set it.
    size_t addJump(Op op);
    size_t addLoop(Op op, uint32_t name, uint32_t loop);
    void setTarget(size_t at, size_t target);

private:
    // An unsigned LEB128 number: seven bits a byte, at most five bytes.
    static constexpr size_t kLongestNumber = 5;
    static size_t encodeNumber(uint32_t value, char* out);
    void writeNumber(uint32_t value);
    // The operation and its operand's bytes, in one append.
    template <class T>
    void addFixed(Op op, T value);
    void writeBytes(const void* bytes, size_t size) { m_code->append(static_cast<const char*>(bytes), size); }

    std::string* m_code;
    size_t m_statementStart = 0;
    size_t m_codeStart = 0;
};

// Reads code back: a program's code a statement at a time, and a
// statement's code an instruction at a time.
class TScriptCodeReader {
public:
    explicit TScriptCodeReader(std::string_view code) : m_code(code) {}

    bool atEnd() const { return m_pos >= m_code.size(); }
    size_t position() const { return m_pos; }
    void seek(size_t position) { m_pos = position; }
    // The next statement's code; its line is line() after.
    std::string_view nextStatement();
    int line() const { return m_line; }
    Instruction next();

private:
    uint32_t readNumber();
    template <class T>
    T readFixed();

    std::string_view m_code;
    size_t m_pos = 0;
    int m_line = 0;
};

// Decoding is inlined into the interpreter's loop, the hottest of a run.
inline Instruction TScriptCodeReader::next()
{
    Instruction instruction;
    instruction.op = static_cast<Op>(m_code[m_pos++]);
    switch (instruction.op) {
    case Op::Long:
        instruction.integer = readFixed<int32_t>();
        break;
    case Op::Double:
        instruction.real = readFixed<double>();
        break;
    case Op::Text:
        instruction.index = readNumber();
        instruction.text = m_code.substr(m_pos, instruction.index);
        m_pos += instruction.index;
        break;
    case Op::Call:
    case Op::AssignItem:
    case Op::ReDim:
        instruction.index = readNumber();
        instruction.arguments = readNumber();
        break;
    case Op::Jump:
    case Op::JumpIfFalse:
    case Op::JumpIfTrue:
        instruction.target = readFixed<uint32_t>();
        break;
    case Op::ForStart:
    case Op::ForNext:
    case Op::ForEachStart:
    case Op::ForEachNext:
        instruction.index = readNumber();
        instruction.arguments = readNumber();
        instruction.target = readFixed<uint32_t>();
        break;
    case Op::Value:
    case Op::Name:
    case Op::Reference:
    case Op::Unary:
    case Op::Binary:
    case Op::Assign:
    case Op::Print:
        instruction.index = readNumber();
        break;
    case Op::Missing:
    case Op::Drop:
    case Op::Answer:
        break;
    }
    return instruction;
}

inline uint32_t TScriptCodeReader::readNumber()
{
    uint32_t value = 0;
    for (int shift = 0;; shift += 7) {
        const auto byte = static_cast<uint8_t>(m_code[m_pos++]);
        value |= static_cast<uint32_t>(byte & 0x7F) << shift;
        if (byte < 0x80)
            return value;
    }
}

template <class T>
inline T TScriptCodeReader::readFixed()
{
    T value;
    std::memcpy(&value, m_code.data() + m_pos, sizeof value);
    m_pos += sizeof value;
    return value;
}

} // namespace orv::script
