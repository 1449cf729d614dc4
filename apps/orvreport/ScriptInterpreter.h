#pragma once

#include "ScriptCode.h"
#include "ScriptLimits.h"
#include "ScriptValue.h"

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace orv {

class IOrvReportEngine;
class TScriptedUiServices;

// Runs compiled scripts against one engine through its late-bound
// interface, each statement's code on a stack of values. The script's
// variables live as long as the interpreter; a Sub or Function call gets a
// frame of its own for its parameters, variables and loops.
class TScriptInterpreter {
public:
    static constexpr uint64_t kDefaultStatementLimit = orv::kDefaultStatementLimit;
    // Sub and Function calls nest at most this deep: each level is a recursion
    // of the interpreter, some 4 KB of stack unoptimised and more under
    // AddressSanitizer, which must stay well inside the 8 MB main stack.
    static constexpr size_t kDeepestCalls = 250;

    TScriptInterpreter(IOrvReportEngine& engine, TScriptedUiServices& ui, std::ostream& out);

    // Failures are also reported on `err` as "SCRIPT:LINE: message -- statement",
    // the statement's text taken from the script's source.
    void reportFailuresTo(std::ostream& err, std::string scriptName, std::string_view source);
    // 0: no limit.
    void setStatementLimit(uint64_t statements) { m_statementLimit = statements; }

    // Declares the program's variables (Empty, or arrays), sets the first
    // ones to `predefined`, then runs its statements. A statement that fails
    // prints "error XXXXXXXX <message>" in its place, assigns nothing, and
    // the script goes on with the next statement (a failed condition counts
    // as false, leaving its loop); false when any statement failed or the
    // statement limit stopped the script.
    bool run(const script::Program& program, const std::vector<Variant>& predefined = {});

    // A value as the print statement shows it: "Long 3", "String Hello",
    // "Empty", "Error 5", "Bytes 1234".
    static std::string printedText(const Variant& value);

private:
    // A value on the stack, and the variable it came from when it is passed
    // by reference.
    struct Slot {
        explicit Slot(script::Value value, const script::Name* reference = nullptr)
            : value(std::move(value)), reference(reference)
        {
        }
        Slot() = default;
        explicit Slot(Variant&& scalar) : value(std::move(scalar)) {}

        script::Value value;
        const script::Name* reference = nullptr;
    };
    struct Loop {
        script::Value limitOrItems; // a For's limit, a For Each's array
        Variant step;
        size_t next = 0; // a For Each's next item
    };
    struct Frame {
        std::vector<script::Value> locals;
        std::vector<Loop> loops;
    };

    void runBody(const script::Body& body);
    // Runs one statement; returns where to go on, or npos for the next statement.
    size_t execute(std::string_view code);
    void reportFailure(const EngineError& error, int line);
    size_t failedStatementTarget(std::string_view code, size_t here) const;
    std::string_view statementText(int line);

    void call(const script::Name& name, uint32_t argumentCount);
    script::Value callProcedure(const script::Procedure& procedure, std::vector<script::Value>& arguments);
    void push(script::Value value) { m_stack.emplace_back(std::move(value)); }
    void push(Variant&& scalar) { m_stack.emplace_back(std::move(scalar)); }
    void push(const Variant& scalar) { m_stack.emplace_back(Variant(scalar)); }
    script::Value pop();
    bool popCondition();
    script::Value valueOf(const script::Name& name);
    script::Value* findVariable(const script::Name& name);
    script::Value& variable(const script::Name& name);
    void assign(const script::Name& name, script::Value value);
    void assignItem(const script::Name& name, uint32_t indexCount);
    void redimension(const script::Name& name, bool keepItems);
    bool startFor(const script::Name& name, Loop& loop);
    bool stepFor(const script::Name& name, Loop& loop);

    Variant invoke(const script::Name& name, unsigned kinds, std::vector<Variant>& args);

    IOrvReportEngine& m_engine;
    TScriptedUiServices& m_ui;
    std::ostream& m_out;
    std::ostream* m_err = nullptr;
    std::string m_scriptName;
    std::string_view m_source;
    std::vector<size_t> m_lineStarts; // of the source, found at the first failure

    const script::Program* m_program = nullptr;
    std::vector<script::Value> m_globals;
    Frame* m_frame = nullptr; // of the code running now
    size_t m_depth = 0; // of Sub and Function calls
    std::vector<Slot> m_stack;
    std::vector<Variant> m_arguments; // of the engine call being made
    uint64_t m_statementLimit = kDefaultStatementLimit;
    uint64_t m_statementsRun = 0;
    bool m_stopped = false;
    bool m_allRan = true;
};

} // namespace orv
