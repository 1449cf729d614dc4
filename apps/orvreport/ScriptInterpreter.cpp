/*
 * Executes a compiled Program on a stack machine. run prepares the globals and the top frame, then
 * runBody reads statements one at a time and hands each to execute. execute pushes and pops the
 * value stack and returns where to continue. A failing statement is caught in runBody, reported,
 * and skipped, so the rest of the script still runs. A name acts according to its kind: variables
 * live in the globals or the current frame, while Subs and Functions run through callProcedure in
 * a new frame with a nested runBody. Builtins are called directly, and everything else goes
 * through the engine's dispatch table. The stack, the current frame, the statement count and the
 * stopped flag are shared across all nested bodies.
 */
#include "ScriptInterpreter.h"

#include "ScriptMessageText.h"

#include <orvreport/Dispatch.h>
#include "platform/ScriptedUiServices.h"

namespace orv {

using namespace script;

namespace {

// Returned by execute when control simply moves on to the following statement, rather than to a
// jump target.
constexpr size_t kNextStatement = std::string_view::npos;
// VB's "Out of stack space" run-time error.
constexpr HResult kOutOfStackSpace = 0x800A001C;
// The script was stopped (E_ABORT).
constexpr HResult kStopped = 0x80004004;

[[noreturn]] void notAnArray(const Name& name)
{
    throw EngineError(DISP_E_TYPEMISMATCH, "Type mismatch: " + shownSource(name.text) + " is not an array");
}

// The item an index names, checked against the array's bounds.
size_t itemIndex(const Name& name, const std::vector<Value>& items, const Value& index)
{
    // Arrays start at 0 and hold upper bound + 1 items. With Dim a(2), the indexes 0 to 2 work,
    // and a(3) or a(-1) fails, giving the upper bound as 2.
    const int32_t at = index.variant().toInt32();
    if (at < 0 || static_cast<size_t>(at) >= items.size())
        throw EngineError(kSubscriptOutOfRange, "Subscript out of range: " + shownSource(name.text) + "("
                                                    + std::to_string(at) + "), its upper bound is "
                                                    + std::to_string(static_cast<int64_t>(items.size()) - 1));
    return static_cast<size_t>(at);
}

// For example, an upper bound of 2 gives three Empty values; checkArrayBound runs first and
// decides which bounds are accepted.
std::vector<Value> emptyItems(int32_t upperBound)
{
    checkArrayBound(upperBound);
    return std::vector<Value>(static_cast<size_t>(upperBound + 1));
}

} // namespace

TScriptInterpreter::TScriptInterpreter(IOrvReportEngine& engine, TScriptedUiServices& ui, std::ostream& out)
    : m_engine(engine), m_ui(ui), m_out(out)
{
}

// Clearing the line table makes statementText rebuild it for the new source; the interpreter keeps
// only a view, so the source must outlive the run.
void TScriptInterpreter::reportFailuresTo(std::ostream& err, std::string scriptName, std::string_view source)
{
    m_err = &err;
    m_scriptName = std::move(scriptName);
    m_source = source;
    m_lineStarts.clear();
}

// Predefined values fill the first global slots by position, and any beyond the slot count are
// ignored. Declared arrays are then created empty in their slots. The top frame lives on this
// function's stack, so m_frame is valid only during the run. The result is false if any statement
// failed or the limit stopped the script.
bool TScriptInterpreter::run(const Program& program, const std::vector<Variant>& predefined)
{
    m_program = &program;
    m_globals.assign(program.locals, Value());
    for (size_t i = 0; i < predefined.size() && i < m_globals.size(); ++i)
        m_globals[i] = predefined[i];
    for (const auto& [slot, upperBound] : program.arrays)
        m_globals[slot] = Value(emptyItems(upperBound));
    Frame top;
    top.loops.resize(program.loops);
    m_frame = &top;
    m_allRan = true;
    m_stopped = false;
    m_statementsRun = 0;
    runBody(program);
    m_frame = nullptr;
    return m_allRan;
}

// Used for the script's own body and, recursively, for each Sub and Function, so the statement
// count and the stopped flag cover every level of nesting.
void TScriptInterpreter::runBody(const Body& body)
{
    TScriptCodeReader reader(body.code);
    while (!reader.atEnd() && !m_stopped) {
        const size_t here = reader.position();
        const std::string_view code = reader.nextStatement();
        // With a limit of 100, the 101st statement run anywhere stops the whole script and is
        // reported once.
        if (m_statementLimit != 0 && ++m_statementsRun > m_statementLimit) {
            m_stopped = true;
            m_allRan = false;
            reportFailure(EngineError(kStopped, "Script stopped: it ran " + std::to_string(m_statementLimit)
                                                    + " statements, the limit (orvreport --max-statements)"),
                          reader.line());
            return;
        }
        // Values a failing statement left on the stack are removed, so they cannot leak into the
        // next statement.
        const size_t base = m_stack.size();
        size_t target = kNextStatement;
        try {
            target = runTrapped([&] { return execute(code); });
        } catch (const EngineError& e) {
            m_stack.resize(base);
            // The nested runBody has already reported the limit, and callProcedure threw only to
            // unwind the statements that called it.
            if (m_stopped) // the limit was reached in a Sub or Function this statement called
                return;
            m_allRan = false;
            reportFailure(e, reader.line());
            // Chooses where to go after the failure, so that a failing If or loop header skips its
            // body.
            target = failedStatementTarget(code, here);
        }
        if (target != kNextStatement)
            reader.seek(target);
    }
}

// Decodes the whole statement to find its last instruction, which is the only place a jump can be.
// For example, If x / 0 Then ends in JumpIfFalse with a target past the branch, so the branch is
// skipped; a ForNext target lies behind the statement, so the loop is left.
size_t TScriptInterpreter::failedStatementTarget(std::string_view code, size_t here) const
{
    // A condition or loop start that fails counts as false: its forward
    // jump (past the branch or the loop) is taken; a loop's jump back is not.
    TScriptCodeReader reader(code);
    Instruction last;
    while (!reader.atEnd())
        last = reader.next();
    switch (last.op) {
    case Op::JumpIfFalse:
    case Op::JumpIfTrue:
    case Op::ForStart:
    case Op::ForEachStart:
        return last.target > here ? last.target : kNextStatement;
    default:
        return kNextStatement;
    }
}

// Every failure prints an "error" line on the output. The location and statement text go to err
// only when reportFailuresTo was called.
void TScriptInterpreter::reportFailure(const EngineError& error, int line)
{
    // The message may quote text the script gave the engine; it stays one line.
    const std::string message = printableMessage(error.what());
    m_out << "error " << error.statusText() << ' ' << message << '\n';
    if (m_err)
        *m_err << m_scriptName << ':' << line << ": " << message << " -- " << shownSource(statementText(line)) << '\n';
}

std::string_view TScriptInterpreter::statementText(int line)
{
    if (m_lineStarts.empty()) {
        // Lines end as the lexer ends them: \r\n, \r or \n.
        m_lineStarts.push_back(m_source.starts_with("\xEF\xBB\xBF") ? 3 : 0);
        for (size_t i = 0; i < m_source.size(); ++i) {
            if (m_source[i] == '\r' && i + 1 < m_source.size() && m_source[i + 1] == '\n')
                ++i;
            if (m_source[i] == '\r' || m_source[i] == '\n')
                m_lineStarts.push_back(i + 1);
        }
    }
    if (line < 1 || static_cast<size_t>(line) > m_lineStarts.size())
        return {};
    std::string_view text = m_source.substr(m_lineStarts[line - 1]);
    text = text.substr(0, text.find_first_of("\r\n"));
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Empty and Null print only their type name, an Error prints only its text, Bytes print only their
// count, and every other value prints its type name followed by its text.
std::string TScriptInterpreter::printedText(const Variant& value)
{
    switch (value.type()) {
    case VarType::Empty:
    case VarType::Null:
        return value.typeName();
    case VarType::Error:
        return value.toString();
    case VarType::Bytes:
        return "Bytes " + std::to_string(value.bytes().size());
    default:
        return value.typeName() + ' ' + value.toString();
    }
}

// Runs one statement's instructions and returns the body offset to continue at, or kNextStatement.
// Any instruction may throw EngineError, which leaves the rest of the statement unrun.
size_t TScriptInterpreter::execute(std::string_view code)
{
    const Program& program = *m_program;
    TScriptCodeReader reader(code);
    while (!reader.atEnd()) {
        const Instruction instruction = reader.next();
        switch (instruction.op) {
        case Op::Long:
            push(Variant(instruction.integer));
            break;
        case Op::Double:
            push(Variant(instruction.real));
            break;
        case Op::Text:
            push(Variant(std::string(instruction.text)));
            break;
        case Op::Value:
            push(program.values[instruction.index]);
            break;
        case Op::Missing:
            push(Variant::missing());
            break;
        case Op::Name:
            push(valueOf(program.names[instruction.index]));
            break;
        case Op::Reference: {
            const Name& name = program.names[instruction.index];
            m_stack.emplace_back(valueOf(name), &name);
            break;
        }
        case Op::Call:
            call(program.names[instruction.index], instruction.arguments);
            break;
        case Op::Unary:
            // The result is no longer the variable itself, so the reference is cleared; an
            // operation given an expression never writes back.
            m_stack.back().value =
                applyUnary(static_cast<UnaryOperator>(instruction.index), m_stack.back().value.variant());
            m_stack.back().reference = nullptr;
            break;
        case Op::Binary: {
            const Value right = pop();
            m_stack.back().value = applyBinary(static_cast<BinaryOperator>(instruction.index),
                                               m_stack.back().value.variant(), right.variant());
            m_stack.back().reference = nullptr;
            break;
        }
        case Op::Drop:
            pop();
            break;
        case Op::Assign:
            assign(program.names[instruction.index], pop());
            break;
        case Op::AssignItem:
            assignItem(program.names[instruction.index], instruction.arguments);
            break;
        case Op::ReDim:
            redimension(program.names[instruction.index], instruction.arguments != 0);
            break;
        case Op::Print: {
            // Every value was computed before any is printed, so a failing
            // one prints nothing but the error.
            const size_t first = m_stack.size() - instruction.index;
            for (size_t i = first; i < m_stack.size(); ++i)
                m_stack[i].value.variant();
            for (size_t i = first; i < m_stack.size(); ++i)
                m_out << printedText(m_stack[i].value.scalar) << '\n';
            m_stack.resize(first);
            break;
        }
        case Op::Answer:
            m_ui.queueAnswer(pop().variant().toString());
            break;
        case Op::Jump:
            return instruction.target;
        case Op::JumpIfFalse:
            if (!popCondition())
                return instruction.target;
            break;
        case Op::JumpIfTrue:
            if (popCondition())
                return instruction.target;
            break;
        case Op::ForStart:
            if (!startFor(program.names[instruction.index], m_frame->loops[instruction.arguments]))
                return instruction.target;
            break;
        case Op::ForNext:
            if (stepFor(program.names[instruction.index], m_frame->loops[instruction.arguments]))
                return instruction.target;
            break;
        // Stores the array in the loop's state and starts at item 0, then falls through so that
        // the first item is taken by the same code as every later one.
        case Op::ForEachStart: {
            Loop& loop = m_frame->loops[instruction.arguments];
            loop.limitOrItems = pop();
            if (!loop.limitOrItems.isArray())
                throw EngineError(DISP_E_TYPEMISMATCH, "Type mismatch: For Each needs an array");
            loop.next = 0;
            [[fallthrough]];
        }
        case Op::ForEachNext: {
            Loop& loop = m_frame->loops[instruction.arguments];
            const std::vector<Value>& items = *loop.limitOrItems.array;
            // An empty array makes the start jump past the loop, while the last Next falls through
            // to the statement after it.
            if (loop.next >= items.size())
                return instruction.op == Op::ForEachStart ? instruction.target : kNextStatement;
            assign(program.names[instruction.index], items[loop.next++]);
            if (instruction.op == Op::ForEachNext)
                return instruction.target;
            break;
        }
        }
    }
    return kNextStatement;
}

// Start, limit and step were pushed in that order, so they come off in reverse. Both the limit and
// the step are converted before the variable is assigned, so a non-number fails with the variable
// untouched. A step of 0 counts as upward. For example, For i = 1 To 3 Step -1 gives 1 >= 3, which
// is false, so the loop is skipped.
bool TScriptInterpreter::startFor(const Name& name, Loop& loop)
{
    loop.step = pop().variant();
    loop.limitOrItems = pop();
    const Value start = pop();
    loop.limitOrItems.variant().toDouble(); // each must be a number
    loop.step.toDouble();
    assign(name, start);
    const double at = start.variant().toDouble();
    return loop.step.toDouble() >= 0 ? at <= loop.limitOrItems.scalar.toDouble()
                                     : at >= loop.limitOrItems.scalar.toDouble();
}

// Uses the variable's current value, so changes the body makes to it count. The addition goes
// through applyBinary, so the variable's type follows the + operator. With i = 3, step 1 and limit
// 3, the next value is 4, which is not within the limit, so the loop falls through.
bool TScriptInterpreter::stepFor(const Name& name, Loop& loop)
{
    // The variable as the loop's body left it, one step on.
    const Value next = applyBinary(BinaryOperator::Add, valueOf(name).variant(), loop.step);
    assign(name, next);
    const double at = next.variant().toDouble();
    return loop.step.toDouble() >= 0 ? at <= loop.limitOrItems.scalar.toDouble()
                                     : at >= loop.limitOrItems.scalar.toDouble();
}

// A Null condition counts as false, so it neither fails nor takes the true branch.
bool TScriptInterpreter::popCondition()
{
    const Value condition = pop();
    const Variant& value = condition.variant();
    return !value.isNull() && value.toBool();
}

// The arguments are the top argumentCount stack entries, the first at index first. A variable with
// arguments is read as an array item. Subs, Functions and builtins receive whole Values, arrays
// included. Engine names, and names nothing resolved, get scalar Variants in the reused
// m_arguments, and an unknown name fails inside invoke.
void TScriptInterpreter::call(const Name& name, uint32_t argumentCount)
{
    const size_t first = m_stack.size() - argumentCount;
    switch (name.kind) {
    case NameKind::Global:
    case NameKind::Local: {
        const Value& array = variable(name);
        if (!array.isArray())
            notAnArray(name);
        if (argumentCount != 1)
            throw EngineError(kSubscriptOutOfRange, "Subscript out of range: arrays have one dimension");
        Value item = (*array.array)[itemIndex(name, *array.array, m_stack[first].value)];
        m_stack.resize(first);
        push(std::move(item));
        return;
    }
    case NameKind::Procedure:
    case NameKind::Builtin: {
        std::vector<Value> arguments;
        arguments.reserve(argumentCount);
        for (size_t i = first; i < m_stack.size(); ++i)
            arguments.push_back(std::move(m_stack[i].value));
        m_stack.resize(first);
        push(name.kind == NameKind::Builtin ? name.builtin->call(arguments)
                                            : callProcedure(m_program->procedures[name.slot], arguments));
        return;
    }
    case NameKind::Engine:
    case NameKind::Unknown:
        break;
    }
    m_arguments.clear();
    m_arguments.reserve(argumentCount);
    for (size_t i = first; i < m_stack.size(); ++i) {
        m_stack[i].value.variant(); // an array cannot be passed to the engine
        m_arguments.push_back(std::move(m_stack[i].value.scalar));
    }
    // The engine may change m_arguments in place, and those changes are what the reference loop
    // below copies back.
    Variant result = invoke(name, InvokeMethod | InvokePropertyGet, m_arguments);
    // Variables passed by reference take back what the operation left in their argument.
    for (size_t i = 0; i < argumentCount; ++i)
        if (const Name* reference = m_stack[first + i].reference)
            if (Value* variable = findVariable(*reference))
                *variable = std::move(m_arguments[i]);
    m_stack.resize(first);
    push(std::move(result));
}

// The argument count must match exactly, and no argument may be omitted. The nesting depth is
// capped at kDeepestCalls. Parameters fill the first local slots, and a Function's result is read
// from the next slot. The frame lives on the C++ stack and m_frame is restored afterwards. runBody
// catches statement failures itself, so the restore also runs when statements inside failed.
Value TScriptInterpreter::callProcedure(const Procedure& procedure, std::vector<Value>& arguments)
{
    if (arguments.size() != procedure.parameters)
        throw EngineError(DISP_E_BADPARAMCOUNT, procedure.name + " takes " + std::to_string(procedure.parameters)
                                                    + " argument(s), not " + std::to_string(arguments.size()));
    for (size_t i = 0; i < arguments.size(); ++i)
        if (!arguments[i].isArray() && arguments[i].scalar.isMissing())
            throw EngineError(DISP_E_PARAMNOTFOUND,
                              procedure.name + ": argument " + std::to_string(i + 1) + " is not optional");
    if (m_depth >= kDeepestCalls)
        throw EngineError(kOutOfStackSpace, "Out of stack space: Sub and Function calls nested more than "
                                                + std::to_string(kDeepestCalls) + " deep");
    Frame frame;
    frame.locals.resize(procedure.locals);
    std::move(arguments.begin(), arguments.end(), frame.locals.begin());
    for (const auto& [slot, upperBound] : procedure.arrays)
        frame.locals[slot] = Value(emptyItems(upperBound));
    frame.loops.resize(procedure.loops);

    Frame* const caller = m_frame;
    m_frame = &frame;
    ++m_depth;
    runBody(procedure);
    --m_depth;
    m_frame = caller;
    if (m_stopped) // unwinds the calling statements without reporting them
        throw EngineError(kStopped, "Script stopped");
    return procedure.isFunction ? std::move(frame.locals[procedure.parameters]) : Value();
}

Value TScriptInterpreter::pop()
{
    Value value = std::move(m_stack.back().value);
    m_stack.pop_back();
    return value;
}

// A variable is read directly; otherwise the name is called with no arguments, so a bare Function
// name runs the Function. Anything else is an engine property get or method call, which fails for
// a name the engine lacks.
Value TScriptInterpreter::valueOf(const Name& name)
{
    if (const Value* variable = findVariable(name))
        return *variable;
    if (name.kind == NameKind::Procedure || name.kind == NameKind::Builtin) {
        std::vector<Value> noArguments;
        return name.kind == NameKind::Builtin ? name.builtin->call(noArguments)
                                              : callProcedure(m_program->procedures[name.slot], noArguments);
    }
    std::vector<Variant> noArgs;
    return invoke(name, InvokeMethod | InvokePropertyGet, noArgs);
}

Value* TScriptInterpreter::findVariable(const Name& name)
{
    switch (name.kind) {
    case NameKind::Global:
        return &m_globals[name.slot];
    case NameKind::Local:
        return &m_frame->locals[name.slot];
    default:
        return nullptr;
    }
}

// Its callers all index or redimension arrays, so a name that is not a variable is reported as not
// being an array.
Value& TScriptInterpreter::variable(const Name& name)
{
    Value* variable = findVariable(name);
    if (!variable)
        notAnArray(name);
    return *variable;
}

void TScriptInterpreter::assign(const Name& name, Value value)
{
    // A name the engine knows is always written through the engine, so
    // that writing a read-only property fails instead of hiding it
    // behind a variable.
    if (name.kind == NameKind::Engine) {
        m_arguments.assign(1, value.variant());
        invoke(name, InvokePropertyPut, m_arguments);
        return;
    }
    Value* variable = findVariable(name);
    if (!variable)
        throw EngineError(DISP_E_MEMBERNOTFOUND, "cannot assign to " + shownSource(name.text));
    *variable = std::move(value);
}

// The stack holds the indexes with the value on top, so the value is popped before the index
// position is computed.
void TScriptInterpreter::assignItem(const Name& name, uint32_t indexCount)
{
    Value value = pop();
    const size_t first = m_stack.size() - indexCount;
    Value& array = variable(name);
    if (!array.isArray())
        notAnArray(name);
    if (indexCount != 1)
        throw EngineError(kSubscriptOutOfRange, "Subscript out of range: arrays have one dimension");
    std::vector<Value>& items = array.ownItems();
    items[itemIndex(name, items, m_stack[first].value)] = std::move(value);
    m_stack.resize(first);
}

// The bound is checked before the variable is looked up. ReDim Preserve a(5) on a three-item array
// resizes it to six items and keeps the first three. Without Preserve, or on a non-array, the
// variable becomes a fresh array of Empty items.
void TScriptInterpreter::redimension(const Name& name, bool keepItems)
{
    const int32_t upperBound = pop().variant().toInt32();
    checkArrayBound(upperBound);
    Value& array = variable(name);
    if (keepItems && array.isArray()) {
        array.ownItems().resize(static_cast<size_t>(upperBound + 1));
        return;
    }
    array = Value(emptyItems(upperBound));
}

// Every engine call and property access passes through here; only names given a dispatch id when
// the script was read reach the dispatch table.
Variant TScriptInterpreter::invoke(const Name& name, unsigned kinds, std::vector<Variant>& args)
{
    // A name the engine lacks fails as the dispatch table reports one, the
    // name shown as messages show script text.
    if (!name.dispatchId)
        throw EngineError(DISP_E_UNKNOWNNAME,
                          "Unknown name: the report engine has no operation named " + shownSource(name.text));
    return TDispatchTable::instance().invoke(m_engine, *name.dispatchId, kinds, args);
}

} // namespace orv
