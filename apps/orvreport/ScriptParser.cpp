/*
 * Turns script source into a Program in one pass. The lexer hands over the tokens one line at a
 * time, and parseLine reads each line as a declaration, a block statement or a simple statement.
 * Code goes through m_writer into either the top-level code or the current procedure's code. Names
 * are entered per scope in m_program.names as they appear; finish resolves them to slots,
 * procedures, builtins or engine operations only after every declaration and assignment has been
 * seen. Open If, For, Do and procedure blocks wait on m_blocks with their forward jumps, and aim
 * patches those jumps once the target is known. Errors throw TScriptSyntaxError with a line
 * number; the faults that finish collects report only the earliest one.
 */
#include "ScriptParser.h"

#include "ScriptMessageText.h"

#include "platform/AsciiText.h"
#include "platform/HugePages.h"

#include <algorithm>
#include <optional>
#include <unordered_set>

namespace orv {

using namespace script;
using script::Op;

namespace {

// A name the language has already taken: a keyword, constant or builtin.
bool isPredefined(std::string_view name)
{
    return isReservedWord(name) || findConstant(name) || findBuiltin(name);
}

bool isEngineName(std::string_view name)
{
    // An engine operation can be called, but it cannot be declared or defined as a name.
    return engineOperationId(name).has_value();
}

// Returning nullopt for any other token is what ends the loop in parseComparison.
std::optional<BinaryOperator> comparisonOperator(TScriptToken::Kind kind)
{
    using Kind = TScriptToken::Kind;
    switch (kind) {
    case Kind::Equal:
        return BinaryOperator::Equal;
    case Kind::NotEqual:
        return BinaryOperator::NotEqual;
    case Kind::Less:
        return BinaryOperator::Less;
    case Kind::Greater:
        return BinaryOperator::Greater;
    case Kind::LessEqual:
        return BinaryOperator::LessEqual;
    case Kind::GreaterEqual:
        return BinaryOperator::GreaterEqual;
    default:
        return std::nullopt;
    }
}

// A string literal's text: without its quotes, "" as one quote.
std::string unquoted(std::string_view quoted)
{
    // The first and last characters, the quotes, are skipped, and an inner quote skips the one
    // after it. `"a""b"` keeps a, then ", skips the second quote, keeps b, and gives a"b.
    std::string text;
    for (size_t i = 1; i + 1 < quoted.size(); ++i) {
        text += quoted[i];
        if (quoted[i] == '"')
            ++i;
    }
    return text;
}

} // namespace

// m_scopes starts with one entry: scope 0 is the top level, and each Sub or Function adds the next
// index.
TScriptParser::TScriptParser(std::string_view source)
    : m_lexer(source), m_writer(m_program.code), m_scopes(1)
{
    // Code takes up to about twice its source (a literal "1," becomes five
    // bytes). Room reserved and not yet written takes no memory, while
    // growing would copy all the code written so far.
    m_program.code.reserve(2 * source.size());
    // The advice must follow reserve, because it covers the reserved capacity and not just the
    // bytes written so far.
    adviseHugePages(m_program.code.data(), m_program.code.capacity());
}

// Predefined names go into scope 0's declared set, so a Dim of the same name is rejected as a
// redefinition. nextLine refills m_tokens, which is why m_pos goes back to 0 for every line.
// finish has to run after the last line, since it depends on everything the script declared and
// assigned.
Program TScriptParser::parse(std::string_view source, const std::vector<std::string>& predefined)
{
    TScriptParser parser(source);
    parser.m_predefined = predefined;
    for (const std::string& name : predefined)
        parser.m_scopes[0].declared.insert(asciiLower(name));
    while (parser.m_lexer.nextLine(parser.m_tokens)) {
        parser.m_pos = 0;
        parser.parseLine();
    }
    parser.finish();
    return std::move(parser.m_program);
}

bool TScriptParser::isVariableName(std::string_view name)
{
    auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    auto nameCharacter = [&](char c) { return letter(c) || (c >= '0' && c <= '9') || c == '_'; };
    // The first character must be an ASCII letter, and the rest letters, digits or underscores:
    // "x_1" passes, while "_x" and "1x" fail. Predefined and engine names never pass.
    return !name.empty() && letter(name[0]) && std::all_of(name.begin(), name.end(), nameCharacter)
        && !isPredefined(name) && !isEngineName(name);
}

// Entries are keyed by exact text per scope, so "Foo" and "foo" get separate entries that resolve
// alike through their shared lowercase key, and one name in two scopes gets two entries. The
// called flag is stored only when an entry is created, so the first use decides whether an
// unresolved name is reported as a missing procedure or as an undefined variable.
uint32_t TScriptParser::nameIndex(std::string_view name, bool called)
{
    // Statement after statement calls the same operation: the last name
    // found answers without hashing.
    if (m_lastName < m_program.names.size()) {
        const Name& last = m_program.names[m_lastName];
        // The size check covers a cache that does not yet point at any entry.
        if (last.scope == m_scope && last.text == name)
            return m_lastName;
    }
    if (const auto found = scope().nameIndexes.find(name); found != scope().nameIndexes.end())
        return m_lastName = found->second;
    const auto index = static_cast<uint32_t>(m_program.names.size());
    scope().nameIndexes.emplace(name, index);
    m_lastName = index;
    m_program.names.push_back({std::string(name), asciiLower(name), findBuiltin(name), engineOperationId(name),
                               m_scope, current().line, called});
    return index;
}

// Switching to scope 0 for the lookup means that a call such as f(1) inside Function f resolves to
// the procedure and not to the local result slot. m_scope is restored straight after.
uint32_t TScriptParser::callIndex(std::string_view name)
{
    // Inside a Function its name is its result; called, it is the Function.
    if (m_scope == 0 || asciiLower(name) != scope().procedure)
        return nameIndex(name, true);
    const uint32_t inside = m_scope;
    m_scope = 0;
    const uint32_t index = nameIndex(name, true);
    m_scope = inside;
    return index;
}

void TScriptParser::expect(Kind kind, const char* what)
{
    // fail always throws, so a caller never goes on after a failed expectation.
    if (!accept(kind))
        fail(std::string("expected ") + what + ", found " + current().describe());
}

void TScriptParser::expectKeyword(Keyword keyword)
{
    if (!acceptKeyword(keyword))
        fail("expected " + std::string(scriptKeywordText(keyword)) + ", found " + current().describe());
}

// Returns the name token and moves past it.
const TScriptToken& TScriptParser::expectName(const char* what)
{
    if (current().kind != Kind::Name || isReserved(current()))
        fail(std::string("expected ") + what + ", found " + current().describe());
    return advance();
}

void TScriptParser::fail(const std::string& message) const
{
    // The error is reported at the line of the current token, which need not be the line of the
    // token at fault.
    throw TScriptSyntaxError(current().line, message);
}

const Variant* TScriptParser::findScriptConstant(std::string_view name) const
{
    // This skips the lowercasing when no constants exist. The current scope is searched before the
    // top level; at the top level both searches look in scope 0.
    if (m_scopes[m_scope].constants.empty() && m_scopes[0].constants.empty())
        return nullptr;
    const std::string key = asciiLower(name);
    for (const uint32_t index : {m_scope, 0u}) {
        const auto found = m_scopes[index].constants.find(key);
        if (found != m_scopes[index].constants.end())
            return &found->second;
    }
    return nullptr;
}

bool TScriptParser::isTaken(std::string_view name) const
{
    // Constants count as taken but variables do not: a variable name can still be assigned or
    // called.
    return isPredefined(name) || findScriptConstant(name);
}

void TScriptParser::parseLine()
{
    // An empty line or statement produces no code and does not set m_readAnything.
    if (current().isEndOfStatement())
        return;
    if (acceptKeyword(Keyword::Option)) {
        parseOption();
    } else if (acceptKeyword(Keyword::Dim)) {
        parseDeclarations();
    } else if (acceptKeyword(Keyword::Const)) {
        parseConstants();
    } else if (!parseBlockStatement()) {
        parseSimpleStatement();
    }
    // Set even after Option Explicit itself, so a later Option Explicit fails too, as does one
    // placed after any other statement.
    m_readAnything = true;
    if (!current().isEndOfStatement())
        fail("expected end of line, found " + current().describe());
}

// Returns false when the line starts with no block keyword, so that parseLine reads it as a simple
// statement. Block statements write their own statements through jumpStatement and
// conditionStatement.
bool TScriptParser::parseBlockStatement()
{
    if (acceptKeyword(Keyword::If))
        parseIf();
    else if (acceptKeyword(Keyword::ElseIf))
        parseElse(true);
    else if (acceptKeyword(Keyword::Else))
        parseElse(false);
    else if (acceptKeyword(Keyword::For))
        parseFor();
    else if (acceptKeyword(Keyword::Next))
        parseNext();
    else if (acceptKeyword(Keyword::Do))
        parseDo();
    else if (acceptKeyword(Keyword::Loop))
        parseLoop();
    else if (acceptKeyword(Keyword::Sub))
        parseProcedure(false);
    else if (acceptKeyword(Keyword::Function))
        parseProcedure(true);
    else if (acceptKeyword(Keyword::End)) {
        if (acceptKeyword(Keyword::If))
            endIf();
        else if (acceptKeyword(Keyword::Sub))
            endProcedure(false);
        else if (acceptKeyword(Keyword::Function))
            endProcedure(true);
        else
            fail("expected If, Sub or Function after End, found " + current().describe());
    } else {
        return false;
    }
    return true;
}

void TScriptParser::parseSimpleStatement()
{
    // The statement's code is bracketed with its line. Exit is parsed inside this bracket, so its
    // jump belongs to the statement.
    m_writer.beginStatement(current().line);
    if (acceptKeyword(Keyword::Exit))
        parseExit();
    else
        parseStatement();
    m_writer.endStatement();
}

void TScriptParser::parseOption()
{
    if (!acceptKeyword(Keyword::Explicit))
        fail("expected Explicit after Option, found " + current().describe());
    if (m_program.optionExplicit || m_readAnything)
        fail("Option Explicit must come before any other statement");
    m_program.optionExplicit = true;
}

void TScriptParser::declare(const TScriptToken& name, std::optional<int32_t> upperBound)
{
    const std::string key = asciiLower(name.text);
    // Keys are lowercase, so Dim a, A fails as a redefinition. Inside a procedure, its own name is
    // also refused, because that name is the Function result's slot.
    if (!scope().declared.insert(key).second || (m_scope != 0 && key == scope().procedure))
        throw TScriptSyntaxError(name.line, "name redefined: " + shownSource(name.text));
    // The position in variables becomes the slot number, so slots follow the order of declaration.
    scope().variables.push_back(key);
    scope().declarations.push_back({std::string(name.text), name.line, upperBound});
}

void TScriptParser::parseDeclarations()
{
    do {
        const TScriptToken& name = current();
        if (name.kind != Kind::Name || isTaken(name.text))
            fail("expected a variable name, found " + name.describe());
        advance();
        std::optional<int32_t> upperBound;
        if (accept(Kind::LeftParen)) {
            const Variant bound = parseConstantValue();
            // The bound must be a constant of type Long from 0 to kLargestArray - 1. A Double such
            // as 2.5 fails, and so does -1, which reaches the check through the negation in
            // parseConstantValue.
            if (bound.type() != VarType::I4 || bound.toInt32() < 0 || bound.toInt32() >= kLargestArray)
                fail("an array's upper bound must be a whole number from 0 to " + std::to_string(kLargestArray - 1)
                     + ", found " + bound.toString());
            upperBound = bound.toInt32();
            expect(Kind::RightParen, "')' (arrays have one dimension)");
        }
        declare(name, upperBound);
    } while (accept(Kind::Comma));
}

Variant TScriptParser::parseConstantValue()
{
    // Only a literal, a constant, or a minus before a number or constant is accepted here;
    // expressions are not. A minus before text fails.
    const bool negative = accept(Kind::Minus);
    const TScriptToken& token = current();
    Variant value;
    if (accept(Kind::Number))
        value = token.isLong ? Variant(static_cast<int32_t>(token.number)) : Variant(token.number);
    else if (!negative && accept(Kind::String))
        value = unquoted(token.text);
    else if (token.kind == Kind::Name && findScriptConstant(token.text))
        value = *findScriptConstant(advance().text);
    else if (std::optional<Variant> predefined = token.kind == Kind::Name ? findConstant(token.text) : std::nullopt) {
        advance();
        value = *predefined;
    } else
        fail("expected a constant value, found " + token.describe());
    return negative ? applyUnary(UnaryOperator::Negate, value) : value;
}

void TScriptParser::parseConstants()
{
    do {
        const TScriptToken& name = current();
        // A constant needs a name not already taken and not declared in this scope. Its value is
        // stored at once, so Const a = 1, b = a already sees a.
        if (name.kind != Kind::Name || isTaken(name.text) || scope().declared.contains(asciiLower(name.text)))
            fail("expected a new constant's name, found " + name.describe());
        if (isEngineName(name.text))
            fail(shownSource(name.text) + " is an operation of the report engine");
        advance();
        expect(Kind::Equal, "'='");
        scope().constants.emplace(asciiLower(name.text), parseConstantValue());
    } while (accept(Kind::Comma));
}

void TScriptParser::parseProcedure(bool isFunction)
{
    const char* kind = isFunction ? "Function" : "Sub";
    // Procedures can be defined only at the top level, outside every block; the message differs
    // when the block is another procedure.
    if (!m_blocks.empty())
        fail(std::string(kind) + " inside " + (m_scope != 0 ? "a Sub or Function" : "a block"));
    const TScriptToken& name = expectName(isFunction ? "a Function name" : "a Sub name");
    if (isTaken(name.text) || isEngineName(name.text))
        fail("cannot define " + shownSource(name.text) + ": the name is taken");
    const std::string key = asciiLower(name.text);
    // Procedures are pushed to m_program.procedures while their scope is pushed to m_scopes, so
    // procedure i always has scope i + 1, which is the pairing that finish relies on.
    if (!m_procedures.try_emplace(key, static_cast<uint32_t>(m_program.procedures.size())).second)
        fail("name redefined: " + shownSource(name.text));
    script::Procedure& procedure = m_program.procedures.emplace_back();
    procedure.name = std::string(name.text);
    procedure.isFunction = isFunction;
    m_scope = static_cast<uint32_t>(m_scopes.size());
    m_scopes.emplace_back().procedure = key;
    // From here until End Sub or End Function, all code goes into the procedure.
    m_writer.retarget(procedure.code);
    if (accept(Kind::LeftParen) && !accept(Kind::RightParen)) {
        do {
            if (atKeyword(Keyword::ByRef))
                fail("parameters are passed by value: ByRef is not supported");
            // ByVal is optional and changes nothing.
            acceptKeyword(Keyword::ByVal);
            const TScriptToken& parameter = expectName("a parameter name");
            if (isTaken(parameter.text) || isEngineName(parameter.text))
                fail("expected a parameter name, found " + parameter.describe());
            // Parameters are declared first, so they take slots 0 to parameters - 1.
            declare(parameter);
            ++procedure.parameters;
        } while (accept(Kind::Comma));
        expect(Kind::RightParen, "')'");
    }
    if (isFunction) { // the result's slot follows the parameters
        // The result slot is entered in variables and declared but not in declarations, so
        // checkDeclarations never sees it.
        scope().variables.push_back(key);
        scope().declared.insert(key);
    }
    m_blocks.emplace_back(isFunction ? BlockKind::Function : BlockKind::Sub, name.line);
}

TScriptParser::Block& TScriptParser::openBlock(BlockKind kind, const char* closing)
{
    // When no block is open, or the innermost block is a procedure, the closer has no opening.
    // Otherwise a different block is still open: in For … If … Next, the error asks for End If
    // before Next and names the If's line.
    if (m_blocks.empty() || m_blocks.back().kind != kind) {
        if (m_blocks.empty() || m_blocks.back().kind == BlockKind::Sub || m_blocks.back().kind == BlockKind::Function)
            fail(std::string(closing) + " without " + openingOf(kind));
        fail(std::string("expected ") + closingOf(m_blocks.back().kind) + " (for line "
             + std::to_string(m_blocks.back().line) + ") before " + closing);
    }
    return m_blocks.back();
}

const char* TScriptParser::openingOf(BlockKind kind)
{
    // Indexed by BlockKind, so this array must follow the enum's order.
    static constexpr const char* kOpenings[] = {"If", "For", "For Each", "Do", "Sub", "Function"};
    return kOpenings[static_cast<int>(kind)];
}

const char* TScriptParser::closingOf(BlockKind kind)
{
    switch (kind) {
    case BlockKind::If:
        return "End If";
    case BlockKind::For:
    case BlockKind::ForEach:
        return "Next";
    case BlockKind::Do:
        return "Loop";
    case BlockKind::Sub:
        return "End Sub";
    case BlockKind::Function:
        return "End Function";
    }
    return "";
}

void TScriptParser::aimExits(const Block& block)
{
    // Every forward jump the block has collected is aimed at the position about to be written.
    for (const size_t jump : block.exits)
        aim(jump, here());
}

void TScriptParser::endProcedure(bool isFunction)
{
    const Block& block = openBlock(isFunction ? BlockKind::Function : BlockKind::Sub,
                                   isFunction ? "End Function" : "End Sub");
    // Exit Sub and Exit Function land just past the procedure's last statement.
    aimExits(block); // Exit Sub: to the end of the code
    m_blocks.pop_back();
    m_scope = 0;
    m_writer.retarget(m_program.code);
}

// Writes a jump as its own statement and returns its position, so that aim can patch it later.
size_t TScriptParser::jumpStatement(Op op)
{
    m_writer.beginStatement(current().line);
    const size_t jump = m_writer.addJump(op);
    m_writer.endStatement();
    return jump;
}

// The condition is evaluated and then tested by the jump, all in one statement carrying the
// current line.
size_t TScriptParser::conditionStatement(Op op)
{
    m_writer.beginStatement(current().line);
    parseExpression();
    const size_t jump = m_writer.addJump(op);
    m_writer.endStatement();
    return jump;
}

void TScriptParser::parseIf()
{
    const int line = current().line;
    const size_t toElse = conditionStatement(Op::JumpIfFalse);
    expectKeyword(Keyword::Then);
    // Nothing after Then starts the block form. The false jump waits in pendingFalse until ElseIf,
    // Else or End If aims it.
    if (current().isEndOfStatement()) {
        m_blocks.emplace_back(BlockKind::If, line);
        m_blocks.back().pendingFalse = toElse;
        return;
    }
    // On one line: If condition Then statement [Else statement]
    parseSimpleStatement();
    // The resulting layout is: condition, JumpIfFalse to else, then-statement, Jump to end,
    // else-statement, end. Without Else, the false jump lands just past the then-statement.
    // parseCallStatement stops at Else, which lets f x Else g y work.
    if (acceptKeyword(Keyword::Else)) {
        const size_t toEnd = jumpStatement(Op::Jump);
        aim(toElse, here());
        parseSimpleStatement();
        aim(toEnd, here());
    } else {
        aim(toElse, here());
    }
}

void TScriptParser::parseElse(bool elseIf)
{
    Block& block = openBlock(BlockKind::If, elseIf ? "ElseIf" : "Else");
    // pendingFalse is set whenever hadElse is false, so once this test passes the dereference
    // below is valid.
    if (block.hadElse)
        fail(std::string(elseIf ? "ElseIf" : "Else") + " after Else");
    // Each finished branch ends with a jump to End If, and the previous condition's false jump
    // then lands on this branch.
    block.exits.push_back(jumpStatement(Op::Jump));
    aim(*block.pendingFalse, here());
    block.pendingFalse.reset();
    if (elseIf) {
        block.pendingFalse = conditionStatement(Op::JumpIfFalse);
        expectKeyword(Keyword::Then);
    } else {
        block.hadElse = true;
    }
}

void TScriptParser::endIf()
{
    const Block& block = openBlock(BlockKind::If, "End If");
    // Without an Else, the last condition's false jump lands at End If.
    if (block.pendingFalse)
        aim(*block.pendingFalse, here());
    aimExits(block);
    m_blocks.pop_back();
}

void TScriptParser::checkAssignable(const TScriptToken& name)
{
    // Errors are reported at the name's line. Constants, keywords and builtins cannot be assigned.
    if (isTaken(name.text))
        throw TScriptSyntaxError(name.line, "cannot assign to " + shownSource(name.text));
}

void TScriptParser::recordAssignment(const TScriptToken& name)
{
    // Only the first assignment of each name per scope is kept, compared in lowercase. finish uses
    // these to create implicit variables and to report errors at the first assignment's line.
    if (scope().assigned.insert(asciiLower(name.text)).second)
        scope().assignments.push_back({std::string(name.text), name.line});
}

void TScriptParser::parseFor()
{
    const int line = current().line;
    const bool each = acceptKeyword(Keyword::Each);
    const TScriptToken& variable = expectName("a loop variable");
    checkAssignable(variable);
    if (isEngineName(variable.text))
        fail(shownSource(variable.text) + " is an operation of the report engine, not a variable");
    recordAssignment(variable);
    const uint32_t name = nameIndex(variable.text);
    // Each For gets its own loop number within its body. During a procedure's parsing that body is
    // always procedures.back().
    const uint32_t loop = m_scope == 0 ? m_program.loops++ : m_program.procedures.back().loops++;
    m_writer.beginStatement(line);
    // A For Each leaves the collection on the stack; a For leaves the start, the end and the step,
    // with 1 pushed when no Step is given.
    if (each) {
        expectKeyword(Keyword::In);
        parseExpression();
    } else {
        expect(Kind::Equal, "'='");
        parseExpression();
        expectKeyword(Keyword::To);
        parseExpression();
        if (acceptKeyword(Keyword::Step))
            parseExpression();
        else
            m_writer.addLong(1);
    }
    // The jump of the start op is kept in exits and so is aimed past Next once Next is parsed.
    // block.start is the body's first code, where each Next jumps back to.
    const size_t toEnd = m_writer.addLoop(each ? Op::ForEachStart : Op::ForStart, name, loop);
    m_writer.endStatement();
    Block& block = m_blocks.emplace_back(each ? BlockKind::ForEach : BlockKind::For, line);
    block.start = here();
    block.exits.push_back(toEnd);
    block.variable = name;
    block.loop = loop;
}

void TScriptParser::parseNext()
{
    // The choice between the two kinds affects only which error message openBlock gives.
    if (!m_blocks.empty() && m_blocks.back().kind == BlockKind::ForEach)
        openBlock(BlockKind::ForEach, "Next");
    else
        openBlock(BlockKind::For, "Next");
    const Block block = m_blocks.back();
    if (current().kind == Kind::Name) {
        const TScriptToken& variable = advance();
        // The name after Next is optional, but when it is given it must match the loop variable,
        // compared in lowercase.
        if (asciiLower(variable.text) != m_program.names[block.variable].key)
            throw TScriptSyntaxError(variable.line, "Next " + shownSource(variable.text) + " does not match the For of "
                                                        + m_program.names[block.variable].text);
    }
    m_writer.beginStatement(current().line);
    aim(m_writer.addLoop(block.kind == BlockKind::ForEach ? Op::ForEachNext : Op::ForNext, block.variable,
                         block.loop),
        block.start);
    m_writer.endStatement();
    aimExits(block);
    m_blocks.pop_back();
}

void TScriptParser::parseDo()
{
    // block.start lies before the condition, so each jump back from Loop tests the condition
    // again. Do While exits on false and Do Until exits on true; both exits are aimed past Loop.
    Block& block = m_blocks.emplace_back(BlockKind::Do, current().line);
    block.start = here();
    if (acceptKeyword(Keyword::While))
        block.exits.push_back(conditionStatement(Op::JumpIfFalse));
    else if (acceptKeyword(Keyword::Until))
        block.exits.push_back(conditionStatement(Op::JumpIfTrue));
}

void TScriptParser::parseLoop()
{
    const Block block = openBlock(BlockKind::Do, "Loop");
    // Loop While jumps back on true and Loop Until on false; a bare Loop always jumps back.
    if (acceptKeyword(Keyword::While))
        aim(conditionStatement(Op::JumpIfTrue), block.start);
    else if (acceptKeyword(Keyword::Until))
        aim(conditionStatement(Op::JumpIfFalse), block.start);
    else
        aim(jumpStatement(Op::Jump), block.start);
    aimExits(block);
    m_blocks.pop_back();
}

void TScriptParser::parseExit()
{
    // Called inside a statement the caller has begun: the jump is its code.
    BlockKind wanted;
    if (acceptKeyword(Keyword::For))
        wanted = BlockKind::For;
    else if (acceptKeyword(Keyword::Do))
        wanted = BlockKind::Do;
    else if (acceptKeyword(Keyword::Sub))
        wanted = BlockKind::Sub;
    else if (acceptKeyword(Keyword::Function))
        wanted = BlockKind::Function;
    else
        fail("expected For, Do, Sub or Function after Exit, found " + current().describe());
    // The search goes from the innermost block outward, and Exit For also matches For Each. It
    // stops at the procedure boundary, so Exit Sub inside a Function fails.
    for (auto block = m_blocks.rbegin(); block != m_blocks.rend(); ++block) {
        const bool matches = block->kind == wanted || (wanted == BlockKind::For && block->kind == BlockKind::ForEach);
        if (matches) {
            block->exits.push_back(m_writer.addJump(Op::Jump));
            return;
        }
        if (block->kind == BlockKind::Sub || block->kind == BlockKind::Function)
            break;
    }
    // Indexed by BlockKind. wanted is never If or ForEach, so the empty entries are never shown.
    static constexpr const char* kNames[] = {"", "For", "", "Do", "Sub", "Function"};
    fail(std::string("Exit ") + kNames[static_cast<int>(wanted)] + " outside a "
         + kNames[static_cast<int>(wanted)]);
}

void TScriptParser::finish()
{
    if (!m_blocks.empty()) {
        // Of all unclosed blocks, only the innermost is reported.
        const Block& open = m_blocks.back();
        throw TScriptSyntaxError(open.line, std::string(openingOf(open.kind)) + " without " + closingOf(open.kind));
    }
    checkDeclarations();
    // The script's own variables: given on the command line, declared, then
    // assigned (without Option Explicit an assignment declares).
    std::unordered_set<std::string> globals;
    Scope& top = m_scopes[0];
    // Top-level slots are numbered in this order: the predefined names first, then declared
    // variables, then, without Option Explicit, names assigned without a declaration, in order of
    // first assignment.
    std::vector<std::string> topSlots;
    for (const std::string& name : m_predefined)
        topSlots.push_back(asciiLower(name));
    topSlots.insert(topSlots.end(), top.variables.begin(), top.variables.end());
    top.variables = std::move(topSlots);
    globals.insert(top.variables.begin(), top.variables.end());
    if (!m_program.optionExplicit)
        for (const Assignment& assignment : top.assignments)
            if (!isEngineName(assignment.name) && globals.insert(asciiLower(assignment.name)).second)
                top.variables.push_back(asciiLower(assignment.name));
    std::vector<std::unordered_map<std::string, uint32_t>> slotMaps;
    slotMaps.push_back(placeVariables(0, m_program, globals));
    m_program.declarations = top.declarations;
    // Procedure i is placed with scope i + 1, matching the order in which parseProcedure pushed
    // them, and each slot map is kept at that same index.
    for (size_t i = 0; i < m_program.procedures.size(); ++i)
        slotMaps.push_back(placeVariables(static_cast<uint32_t>(i + 1), m_program.procedures[i], globals));
    for (Name& name : m_program.names)
        resolve(name, slotMaps);

    struct Fault {
        int line;
        std::string message;
    };
    std::optional<Fault> first;
    // The fault with the lowest line wins; when two share a line, the one noted first is kept.
    auto note = [&](int line, std::string message) {
        if (!first || line < first->line)
            first = Fault{line, std::move(message)};
    };
    for (size_t index = 0; index < m_scopes.size(); ++index) {
        const Scope& scope = m_scopes[index];
        for (const Assignment& assignment : scope.assignments) {
            const std::string key = asciiLower(assignment.name);
            // Assigning to a Sub or Function's name fails, except inside the Function itself,
            // where the name is its result. Under Option Explicit, an assignment must also find a
            // declaration or a global.
            if (m_procedures.contains(key) && key != scope.procedure)
                note(assignment.line, "cannot assign to " + shownSource(assignment.name) + ", a Sub or Function");
            else if (m_program.optionExplicit && !isEngineName(assignment.name) && !scope.declared.contains(key)
                     && !globals.contains(key))
                note(assignment.line, "variable is undefined: " + shownSource(assignment.name));
        }
    }
    for (const Name& name : m_program.names) {
        // Without Option Explicit, a name that resolves to nothing stays Unknown and raises no
        // error here.
        if (name.kind != NameKind::Unknown || !m_program.optionExplicit)
            continue;
        note(name.line, name.called ? "no Sub, Function or engine operation named " + shownSource(name.text)
                                    : "variable is undefined: " + shownSource(name.text));
    }
    if (first)
        throw TScriptSyntaxError(first->line, first->message);
}

std::unordered_map<std::string, uint32_t> TScriptParser::placeVariables(uint32_t scopeIndex, script::Body& body,
                                                                        const std::unordered_set<std::string>& globals)
{
    Scope& scope = m_scopes[scopeIndex];
    // In a Sub or Function, a name assigned without a declaration is a local
    // variable unless the script has a variable of that name.
    if (scopeIndex != 0 && !m_program.optionExplicit)
        for (const Assignment& assignment : scope.assignments) {
            const std::string key = asciiLower(assignment.name);
            if (!isEngineName(assignment.name) && !globals.contains(key) && !m_procedures.contains(key)
                && scope.declared.insert(key).second)
                scope.variables.push_back(key);
        }
    std::unordered_map<std::string, uint32_t> slotOf;
    // A name's slot is its position in variables: parameters, then the Function result, then
    // declared variables, then implicit ones.
    for (uint32_t slot = 0; slot < scope.variables.size(); ++slot)
        slotOf.emplace(scope.variables[slot], slot);
    body.locals = static_cast<uint32_t>(scope.variables.size());
    for (const Declaration& declaration : scope.declarations)
        if (declaration.upperBound)
            body.arrays.emplace_back(slotOf.at(asciiLower(declaration.name)), *declaration.upperBound);
    return slotOf;
}

void TScriptParser::resolve(Name& name, const std::vector<std::unordered_map<std::string, uint32_t>>& slotMaps) const
{
    const std::unordered_map<std::string, uint32_t>& own = slotMaps[name.scope];
    // Locals exist only in procedures, so scope 0 goes straight to the globals. The order of
    // precedence is local, global, procedure, builtin and then engine operation; a name matching
    // none stays Unknown.
    if (const auto local = own.find(name.key); name.scope != 0 && local != own.end()) {
        name.kind = NameKind::Local;
        name.slot = local->second;
    } else if (const auto global = slotMaps[0].find(name.key); global != slotMaps[0].end()) {
        name.kind = NameKind::Global;
        name.slot = global->second;
    } else if (const auto procedure = m_procedures.find(name.key); procedure != m_procedures.end()) {
        name.kind = NameKind::Procedure;
        name.slot = procedure->second;
    } else if (name.builtin) {
        name.kind = NameKind::Builtin;
    } else if (name.dispatchId) {
        name.kind = NameKind::Engine;
    }
}

void TScriptParser::checkDeclarations() const
{
    // A variable of an engine's name could be assigned only through the
    // engine, and would hide the operation when read; a Sub's would hide the Sub.
    for (const Scope& scope : m_scopes)
        for (const Declaration& declaration : scope.declarations) {
            // Parameters are declarations too, and a procedure defined further down the script
            // still counts, since this runs after every line is read.
            if (isEngineName(declaration.name))
                throw TScriptSyntaxError(declaration.line,
                                         shownSource(declaration.name) + " is an operation of the report engine");
            if (m_procedures.contains(asciiLower(declaration.name)))
                throw TScriptSyntaxError(declaration.line, "name redefined: " + shownSource(declaration.name));
        }
}

void TScriptParser::parseStatement()
{
    const TScriptToken& first = current();
    // Print leaves count values on the stack and takes the count as its operand.
    if (acceptKeyword(Keyword::Print)) {
        uint32_t count = 0;
        do {
            parseExpression();
            ++count;
        } while (accept(Kind::Comma));
        m_writer.add(Op::Print, count);
        return;
    }
    if (acceptKeyword(Keyword::Answer)) {
        parseExpression();
        m_writer.add(Op::Answer);
        return;
    }
    if (acceptKeyword(Keyword::ReDim)) {
        parseReDim();
        return;
    }
    if (acceptKeyword(Keyword::Call)) {
        parseCallStatement(expectName("a Sub or operation to call"));
        // A call statement's result is discarded with Drop.
        m_writer.add(Op::Drop);
        return;
    }
    if (first.kind != Kind::Name || isReserved(first))
        fail("expected a statement, found " + first.describe());
    advance();
    if (accept(Kind::Equal)) {
        parseAssignment(first);
        return;
    }
    // A constant followed by = has already gone to parseAssignment, where checkAssignable rejects
    // it; followed by anything else, it fails here.
    if (findConstant(first.text) || findScriptConstant(first.text))
        fail("expected a statement, found " + first.describe());
    // a(i) = v is told apart from the call a(i) only by the = after the matching parenthesis.
    if (current().kind == Kind::LeftParen && parenthesesBeforeEqual()) {
        parseItemAssignment(first);
        return;
    }
    parseCallStatement(first);
    m_writer.add(Op::Drop);
}

void TScriptParser::parseAssignment(const TScriptToken& name)
{
    checkAssignable(name);
    recordAssignment(name);
    // The value is computed before Assign writes it to the name.
    parseExpression();
    m_writer.add(Op::Assign, nameIndex(name.text));
}

void TScriptParser::parseItemAssignment(const TScriptToken& name)
{
    expect(Kind::LeftParen, "'('");
    uint32_t count = 0;
    do {
        // The indexes are pushed first and the value last, and count gives the number of indexes.
        parseExpression();
        ++count;
    } while (accept(Kind::Comma));
    expect(Kind::RightParen, "')'");
    expect(Kind::Equal, "'='");
    parseExpression();
    m_writer.add(Op::AssignItem, nameIndex(name.text), count);
}

void TScriptParser::parseReDim()
{
    const bool preserve = acceptKeyword(Keyword::Preserve);
    const TScriptToken& name = expectName("an array's name");
    checkAssignable(name);
    if (isEngineName(name.text))
        fail(shownSource(name.text) + " is an operation of the report engine, not a variable");
    recordAssignment(name);
    expect(Kind::LeftParen, "'('");
    parseExpression();
    expect(Kind::RightParen, "')' (arrays have one dimension)");
    // The operand is 1 for Preserve and 0 otherwise; the new upper bound is on the stack.
    m_writer.add(Op::ReDim, nameIndex(name.text), preserve ? 1 : 0);
}

void TScriptParser::parseCallStatement(const TScriptToken& name)
{
    uint32_t count = 0;
    // Parentheses count as the call's own only when they close the statement: f(a, b) has two
    // arguments, while f (a) + 1 has the single argument (a) + 1.
    if (current().kind == Kind::LeftParen && parenthesesEndStatement()) {
        advance();
        count = parseArguments(Kind::RightParen);
        expect(Kind::RightParen, "')'");
    } else if (!current().isEndOfStatement() && !atKeyword(Keyword::Else)) {
        count = parseArguments(Kind::EndOfLine);
    }
    m_writer.addCall(callIndex(name.text), count);
}

size_t TScriptParser::closingParenthesis() const
{
    // Expects the current token to be '('. Returns the matching ')' within the statement, or
    // m_tokens.size() when the parenthesis is not closed.
    int depth = 0;
    for (size_t i = m_pos; i < m_tokens.size() && !m_tokens[i].isEndOfStatement(); ++i) {
        if (m_tokens[i].kind == Kind::LeftParen)
            ++depth;
        else if (m_tokens[i].kind == Kind::RightParen && --depth == 0)
            return i;
    }
    return m_tokens.size();
}

bool TScriptParser::parenthesesEndStatement() const
{
    const size_t closing = closingParenthesis();
    // Unclosed: read them as the call's own so the error names the missing ')'.
    return closing == m_tokens.size() || m_tokens[closing + 1].isEndOfStatement()
        || m_tokens[closing + 1].keyword == Keyword::Else;
}

bool TScriptParser::parenthesesBeforeEqual() const
{
    const size_t closing = closingParenthesis();
    // An unclosed parenthesis is not read as an item assignment.
    return closing < m_tokens.size() && m_tokens[closing + 1].kind == Kind::Equal;
}

uint32_t TScriptParser::parseArguments(Kind terminator)
{
    // Outside parentheses, Else ends an argument too, so that an argument can end a single-line
    // If's then-statement.
    auto endsSlot = [terminator](const TScriptToken& token) {
        return token.kind == Kind::Comma || token.kind == terminator || token.isEndOfStatement()
            || (terminator != Kind::RightParen && token.keyword == Keyword::Else);
    };
    // f() has no arguments and emits nothing, while f(1, , 3) has three arguments, the middle one
    // Missing.
    if (terminator == Kind::RightParen && current().kind == Kind::RightParen)
        return 0;
    uint32_t count = 0;
    do {
        ++count;
        if (endsSlot(current())) {
            m_writer.add(Op::Missing);
        } else if (isLiteral(current()) && endsSlot(next())) {
            writeLiteral(advance());
        } else if (current().kind == Kind::Name && !isTaken(current().text) && endsSlot(next())) {
            // A bare variable name is passed by reference: what the
            // operation writes back into the argument lands in the variable.
            m_writer.add(Op::Reference, nameIndex(advance().text));
        } else {
            parseExpression();
        }
    } while (accept(Kind::Comma));
    return count;
}

TScriptParser::TNesting::TNesting(TScriptParser& parser)
    : m_parser(parser)
{
    // Not and unary minus take a level of their own, since they recurse without going through
    // parseExpression, so - - - 1 also counts toward the limit.
    if (++m_parser.m_depth > kDeepestNesting)
        m_parser.fail("expression nested more than " + std::to_string(kDeepestNesting) + " levels deep");
}

void TScriptParser::parseExpression()
{
    const TNesting nesting(*this);
    // A lone literal, the commonest argument, needs none of the operator levels.
    const Kind after = next().kind;
    // The short path applies only when the token after the literal ends the value.
    const bool lone = after == Kind::Comma || after == Kind::RightParen || next().isEndOfStatement();
    if (lone && isLiteral(current()))
        writeLiteral(advance());
    else
        parseOr();
}

// The levels run from the loosest to the tightest: Or, And, Not, comparisons, &, + and -, Mod, \,
// * and /, unary minus. So a + b Mod c is a + (b Mod c). Each loop emits its operator after both
// operands, which makes 1 - 2 - 3 equal to (1 - 2) - 3.
void TScriptParser::parseOr()
{
    parseAnd();
    while (acceptKeyword(Keyword::Or)) {
        parseAnd();
        m_writer.add(Op::Binary, static_cast<uint32_t>(BinaryOperator::Or));
    }
}

void TScriptParser::parseAnd()
{
    parseNot();
    while (acceptKeyword(Keyword::And)) {
        parseNot();
        m_writer.add(Op::Binary, static_cast<uint32_t>(BinaryOperator::And));
    }
}

void TScriptParser::parseNot()
{
    // Not applies to a whole comparison, so Not a = b is Not (a = b), and Not Not x is accepted.
    if (acceptKeyword(Keyword::Not)) {
        const TNesting nesting(*this);
        parseNot();
        m_writer.add(Op::Unary, static_cast<uint32_t>(UnaryOperator::Not));
        return;
    }
    parseComparison();
}

void TScriptParser::parseComparison()
{
    parseConcatenation();
    // Comparisons chain from the left, so a < b < c compares (a < b) with c.
    while (std::optional<BinaryOperator> op = comparisonOperator(current().kind)) {
        advance();
        parseConcatenation();
        m_writer.add(Op::Binary, static_cast<uint32_t>(*op));
    }
}

void TScriptParser::parseConcatenation()
{
    parseAdditive();
    while (accept(Kind::Ampersand)) {
        parseAdditive();
        m_writer.add(Op::Binary, static_cast<uint32_t>(BinaryOperator::Concatenate));
    }
}

void TScriptParser::parseAdditive()
{
    parseModulo();
    for (;;) {
        BinaryOperator op;
        if (accept(Kind::Plus))
            op = BinaryOperator::Add;
        else if (accept(Kind::Minus))
            op = BinaryOperator::Subtract;
        else
            return;
        parseModulo();
        m_writer.add(Op::Binary, static_cast<uint32_t>(op));
    }
}

void TScriptParser::parseModulo()
{
    parseIntegerDivision();
    while (acceptKeyword(Keyword::Mod)) {
        parseIntegerDivision();
        m_writer.add(Op::Binary, static_cast<uint32_t>(BinaryOperator::Modulo));
    }
}

void TScriptParser::parseIntegerDivision()
{
    parseMultiplicative();
    while (accept(Kind::Backslash)) {
        parseMultiplicative();
        m_writer.add(Op::Binary, static_cast<uint32_t>(BinaryOperator::IntegerDivide));
    }
}

void TScriptParser::parseMultiplicative()
{
    parseUnary();
    for (;;) {
        BinaryOperator op;
        if (accept(Kind::Star))
            op = BinaryOperator::Multiply;
        else if (accept(Kind::Slash))
            op = BinaryOperator::Divide;
        else
            return;
        parseUnary();
        m_writer.add(Op::Binary, static_cast<uint32_t>(op));
    }
}

void TScriptParser::parseUnary()
{
    // Unary minus binds tighter than *, so -2 * 3 is (-2) * 3.
    if (accept(Kind::Minus)) {
        const TNesting nesting(*this);
        parseUnary();
        m_writer.add(Op::Unary, static_cast<uint32_t>(UnaryOperator::Negate));
        return;
    }
    parsePrimary();
}

void TScriptParser::parsePrimary()
{
    // A primary is a literal, an expression in parentheses, or a name.
    const TScriptToken& token = current();
    if (isLiteral(token)) {
        writeLiteral(advance());
        return;
    }
    if (accept(Kind::LeftParen)) {
        parseExpression();
        expect(Kind::RightParen, "')'");
        return;
    }
    if (token.kind != Kind::Name || isReserved(token))
        fail("expected a value, found " + token.describe());
    advance();
    parseName(token);
}

void TScriptParser::writeLiteral(const TScriptToken& literal)
{
    if (literal.kind == Kind::String)
        m_writer.addQuotedText(literal.text, literal.doubledQuotes);
    else if (literal.isLong)
        m_writer.addLong(static_cast<int32_t>(literal.number));
    else
        m_writer.addDouble(literal.number);
}

void TScriptParser::parseName(const TScriptToken& name)
{
    std::optional<Variant> constant = findConstant(name.text);
    // A script constant is preferred when both are found.
    if (const Variant* own = findScriptConstant(name.text))
        constant = *own;
    if (constant) {
        // Constants are written into the code by value: each use appends its own entry to
        // m_program.values.
        m_writer.add(Op::Value, static_cast<uint32_t>(m_program.values.size()));
        m_program.values.push_back(std::move(*constant));
        return;
    }
    if (accept(Kind::LeftParen)) {
        const uint32_t count = parseArguments(Kind::RightParen);
        expect(Kind::RightParen, "')'");
        // With parentheses the name is called. Inside Function f, f(x) is the Function itself,
        // while a bare f reads the result slot.
        m_writer.addCall(callIndex(name.text), count);
        return;
    }
    // A builtin named without parentheses is called without arguments.
    if (findBuiltin(name.text))
        m_writer.addCall(nameIndex(name.text), 0);
    else
        m_writer.add(Op::Name, nameIndex(name.text));
}

} // namespace orv
