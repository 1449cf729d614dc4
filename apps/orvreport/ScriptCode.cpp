/*
 * Writes and reads the compiled form of a script: a flat byte string of statements, each framed by
 * a 4-byte length and a LEB128 line number, followed by its instructions. The writer appends to
 * whichever string it currently points at; retarget switches it between the script's own body and
 * a procedure's. Calls must be paired as beginStatement, the instructions, then endStatement,
 * because endStatement patches the length that beginStatement reserved. Jumps and loop
 * instructions reserve a 4-byte target and return its position, so setTarget can fill it once the
 * target statement's offset is known. The reader walks the same frames back with nextStatement and
 * next.
 */
#include "ScriptCode.h"

#include <cstring>

namespace orv::script {

void TScriptCodeWriter::beginStatement(int line)
{
    // Remembered so that endStatement knows where to patch the length, even though the line number
    // written next varies in size.
    m_statementStart = m_code->size();
    m_code->append(sizeof(uint32_t), '\0'); // the length, known at the end
    writeNumber(static_cast<uint32_t>(line));
    // The length counts only the instructions after the line number, which is what nextStatement
    // takes as the statement's code.
    m_codeStart = m_code->size();
}

void TScriptCodeWriter::endStatement()
{
    const auto length = static_cast<uint32_t>(m_code->size() - m_codeStart);
    // Written in host byte order with memcpy, exactly as readFixed reads it back, so the code is
    // only meaningful on the machine that built it.
    std::memcpy(m_code->data() + m_statementStart, &length, sizeof length);
}

void TScriptCodeWriter::add(Op op)
{
    *m_code += static_cast<char>(op);
}

// The placeholder sits right after the operation byte, matching the reader, which reads a jump's
// target immediately after its op.
size_t TScriptCodeWriter::addJump(Op op)
{
    add(op);
    const size_t at = m_code->size();
    m_code->append(sizeof(uint32_t), '\0');
    return at;
}

// The operand order (name, loop state, then the fixed 4-byte target) must match the decoding of
// the For instructions in TScriptCodeReader::next.
size_t TScriptCodeWriter::addLoop(Op op, uint32_t name, uint32_t loop)
{
    add(op, name);
    writeNumber(loop);
    const size_t at = m_code->size();
    m_code->append(sizeof(uint32_t), '\0');
    return at;
}

void TScriptCodeWriter::setTarget(size_t at, size_t target)
{
    // The target is an absolute offset into the same body's code, the position of a statement's
    // length field, where the reader can seek to.
    const auto offset = static_cast<uint32_t>(target);
    std::memcpy(m_code->data() + at, &offset, sizeof offset);
}

// Builds the op byte and its LEB128 operand in a stack buffer, so each instruction costs a single
// append.
void TScriptCodeWriter::add(Op op, uint32_t index)
{
    char bytes[1 + kLongestNumber];
    bytes[0] = static_cast<char>(op);
    writeBytes(bytes, 1 + encodeNumber(index, bytes + 1));
}

void TScriptCodeWriter::add(Op op, uint32_t index, uint32_t second)
{
    char bytes[1 + 2 * kLongestNumber];
    bytes[0] = static_cast<char>(op);
    size_t size = 1 + encodeNumber(index, bytes + 1);
    size += encodeNumber(second, bytes + size);
    writeBytes(bytes, size);
}

void TScriptCodeWriter::addCall(uint32_t name, uint32_t arguments)
{
    add(Op::Call, name, arguments);
}

template <class T>
void TScriptCodeWriter::addFixed(Op op, T value)
{
    char bytes[1 + sizeof value];
    bytes[0] = static_cast<char>(op);
    std::memcpy(bytes + 1, &value, sizeof value);
    writeBytes(bytes, sizeof bytes);
}

void TScriptCodeWriter::addLong(int32_t value)
{
    addFixed(Op::Long, value);
}

void TScriptCodeWriter::addDouble(double value)
{
    addFixed(Op::Double, value);
}

// Expects the quoted text to include its two enclosing quotes. For "a""b" the inside is a""b (4
// bytes) with one doubled pair, so the length written is 3 and the bytes are a"b.
void TScriptCodeWriter::addQuotedText(std::string_view quoted, bool doubledQuotes)
{
    const std::string_view inside = quoted.substr(1, quoted.size() - 2);
    size_t doubled = 0;
    if (doubledQuotes)
        for (size_t at = inside.find("\"\""); at != std::string_view::npos; at = inside.find("\"\"", at + 2))
            ++doubled;
    add(Op::Text, static_cast<uint32_t>(inside.size() - doubled));
    if (doubled == 0) {
        m_code->append(inside);
        return;
    }
    // Copies each byte but skips the one after any quote; only pairs remain inside a valid
    // literal, so this drops the second quote of each pair.
    for (size_t i = 0; i < inside.size(); ++i) {
        *m_code += inside[i];
        if (inside[i] == '"')
            ++i; // the second quote of a pair
    }
}

void TScriptCodeWriter::writeNumber(uint32_t value)
{
    char bytes[kLongestNumber];
    writeBytes(bytes, encodeNumber(value, bytes));
}

// Low seven bits come first, and the high bit marks that more bytes follow. For example, 300
// becomes 0xAC then 0x02, and anything below 128 takes one byte.
size_t TScriptCodeWriter::encodeNumber(uint32_t value, char* out)
{
    size_t size = 0;
    while (value >= 0x80) {
        out[size++] = static_cast<char>((value & 0x7F) | 0x80);
        value >>= 7;
    }
    out[size++] = static_cast<char>(value);
    return size;
}

// Leaves the position at the next statement's length field and the line in m_line; the returned
// view holds only the instructions.
std::string_view TScriptCodeReader::nextStatement()
{
    const auto length = readFixed<uint32_t>();
    m_line = static_cast<int>(readNumber());
    const std::string_view statement = m_code.substr(m_pos, length);
    m_pos += length;
    return statement;
}

} // namespace orv::script
