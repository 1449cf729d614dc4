#pragma once

#include "ScriptCode.h"
#include "ScriptLexer.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace orv {

// The report engine's dispatch id of an operation of this name (any case),
// nothing when the engine has none; a script may neither declare nor
// assign such a name as a variable.
std::optional<int32_t> engineOperationId(std::string_view name);

// Compiles a script in one reading, a line at a time: each statement is
// written as code (ScriptCode.h) as it is parsed, so that no line's tokens
// outlive it and no trees are built. Blocks (If, For, Do, Sub, Function)
// become jumps between statements, their targets filled in when the block
// closes. Names are resolved when the whole script has been read, since a
// Sub may be called above its definition. The whole script is checked
// before any of it runs: the first fault throws TScriptSyntaxError with its
// line; so does, under Option Explicit, the first use of an unknown name.
class TScriptParser {
public:
    // `predefined` names global variables set before the script runs (the
    // first slots of the globals, in this order).
    static script::Program parse(std::string_view source, const std::vector<std::string>& predefined = {});
    // Whether a script could have a variable of this name: a name that is
    // neither a keyword, a builtin, a constant nor an engine operation.
    static bool isVariableName(std::string_view name);

private:
    using Kind = TScriptToken::Kind;
    using Keyword = TScriptKeyword;

    enum class BlockKind { If, For, ForEach, Do, Sub, Function };
    // An open block: where its loop starts and the jumps still to be aimed.
    struct Block {
        Block(BlockKind kind, int line) : kind(kind), line(line) {}
        BlockKind kind;
        int line;
        size_t start = 0;                   // a loop's first statement
        std::vector<size_t> exits;          // jumps to the statement after the block
        std::optional<size_t> pendingFalse; // an If's jump to its next branch
        bool hadElse = false;
        uint32_t variable = 0; // a For's variable (name index)
        uint32_t loop = 0;     // a For's loop state
    };

    struct Assignment {
        std::string name;
        int line;
    };

    // Looks names up by their text without making a string of it.
    struct TextHash {
        using is_transparent = void;
        size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };

    // The script's own statements, or one Sub or Function.
    struct Scope {
        std::unordered_map<std::string, uint32_t, TextHash, std::equal_to<>> nameIndexes; // by spelling
        std::unordered_map<std::string, Variant> constants;    // by lower case
        std::vector<std::string> variables;                    // declared variables by slot (lower case)
        std::unordered_set<std::string> declared;              // the same, to look up
        std::vector<script::Declaration> declarations;
        // The first assignment of each name (by lower case): only it can be the first fault.
        std::vector<Assignment> assignments;
        std::unordered_set<std::string> assigned;
        std::string procedure; // the Sub or Function's name in lower case; empty for the script's own
    };

    explicit TScriptParser(std::string_view source);

    void parseLine();
    bool parseBlockStatement();
    void parseOption();
    void parseDeclarations();
    void parseConstants();
    void parseProcedure(bool isFunction);
    void endProcedure(bool isFunction);
    void parseIf();
    void parseElse(bool elseIf);
    void endIf();
    void parseFor();
    void parseNext();
    void parseDo();
    void parseLoop();
    void parseExit();
    void parseSimpleStatement();
    void parseStatement();
    void parseAssignment(const TScriptToken& name);
    void parseItemAssignment(const TScriptToken& name);
    void parseReDim();
    void parseCallStatement(const TScriptToken& name);
    // Writes the arguments up to the terminator; returns their count.
    uint32_t parseArguments(Kind terminator);
    void parseExpression();
    void parseOr();
    void parseAnd();
    void parseNot();
    void parseComparison();
    void parseConcatenation();
    void parseAdditive();
    void parseModulo();
    void parseIntegerDivision();
    void parseMultiplicative();
    void parseUnary();
    void parsePrimary();
    void parseName(const TScriptToken& name);
    static bool isLiteral(const TScriptToken& token)
    {
        return token.kind == Kind::Number || token.kind == Kind::String;
    }
    void writeLiteral(const TScriptToken& literal);
    Variant parseConstantValue();

    // Statements of one jump, or of a condition and a jump; return where to aim it.
    size_t jumpStatement(script::Op op);
    size_t conditionStatement(script::Op op);
    size_t here() const { return m_writer.size(); }
    void aim(size_t jump, size_t target) { m_writer.setTarget(jump, target); }
    void aimExits(const Block& block);
    Block& openBlock(BlockKind kind, const char* closing);
    static const char* openingOf(BlockKind kind);
    static const char* closingOf(BlockKind kind);

    // Names the parser meets: interned in the current scope, or for a call of
    // the Function being defined (recursion), in the script's own scope.
    uint32_t nameIndex(std::string_view name, bool called = false);
    uint32_t callIndex(std::string_view name);
    // A name an assignment (or a loop, ReDim) may write; remembered for Option Explicit.
    void checkAssignable(const TScriptToken& name);
    void recordAssignment(const TScriptToken& name);
    void declare(const TScriptToken& name, std::optional<int32_t> upperBound = std::nullopt);
    const Variant* findScriptConstant(std::string_view name) const;
    bool isTaken(std::string_view name) const;

    // When the script has been read: gives every variable its slot and every
    // name its meaning, then checks what Option Explicit asks.
    void finish();
    // Gives the scope's variables their slots; returns the slot of each name.
    std::unordered_map<std::string, uint32_t> placeVariables(uint32_t scopeIndex, script::Body& body,
                                                             const std::unordered_set<std::string>& globals);
    void resolve(script::Name& name, const std::vector<std::unordered_map<std::string, uint32_t>>& slotMaps) const;
    void checkDeclarations() const;

    // True when the parentheses opening at the current token close at the
    // end of the statement, as in `Name(a, b)`; or before an `=`, as in `a(i) = 1`.
    bool parenthesesEndStatement() const;
    bool parenthesesBeforeEqual() const;
    size_t closingParenthesis() const;

    Scope& scope() { return m_scopes[m_scope]; }
    const TScriptToken& current() const { return m_tokens[m_pos]; }
    const TScriptToken& next() const { return m_tokens[std::min(m_pos + 1, m_tokens.size() - 1)]; }
    const TScriptToken& advance() { return m_tokens[m_pos++]; }
    bool accept(Kind kind)
    {
        if (current().kind != kind)
            return false;
        ++m_pos;
        return true;
    }
    bool atKeyword(Keyword keyword) const { return current().keyword == keyword; }
    bool acceptKeyword(Keyword keyword)
    {
        if (!atKeyword(keyword))
            return false;
        ++m_pos;
        return true;
    }
    static bool isReserved(const TScriptToken& name)
    {
        return name.keyword != Keyword::None && name.keyword != Keyword::Explicit;
    }
    void expect(Kind kind, const char* what);
    void expectKeyword(Keyword keyword);
    const TScriptToken& expectName(const char* what);
    [[noreturn]] void fail(const std::string& message) const;

    // Parentheses, arguments and unary operators nest; every level costs
    // stack while the script is parsed, so a script may nest only so deep.
    // Chains of binary operators do not nest; blocks are kept on a list.
    static constexpr size_t kDeepestNesting = 200;
    class TNesting {
    public:
        explicit TNesting(TScriptParser& parser);
        ~TNesting() { --m_parser.m_depth; }
        TNesting(const TNesting&) = delete;
        TNesting& operator=(const TNesting&) = delete;

    private:
        TScriptParser& m_parser;
    };

    TScriptLexer m_lexer;
    std::vector<TScriptToken> m_tokens; // the line being parsed
    size_t m_pos = 0;
    size_t m_depth = 0;
    script::Program m_program;
    script::TScriptCodeWriter m_writer;
    bool m_readAnything = false; // a statement or a declaration
    std::vector<std::string> m_predefined;
    std::vector<Scope> m_scopes;
    uint32_t m_scope = 0;
    uint32_t m_lastName = 0; // the name nameIndex gave last
    std::vector<Block> m_blocks;
    std::unordered_map<std::string, uint32_t> m_procedures; // by lower case
};

} // namespace orv
