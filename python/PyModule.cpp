// The orvreport extension module: the engine's late-bound interface as a
// Python class. Attribute reads and writes and method calls all go through
// the dispatch table, so every operation the engine offers is here without a
// binding of its own.

#include "PyEngine.h"
#include "PyTables.h"
#include "PyVariant.h"
#include "Signatures.h"
#include <orvreport/Dispatch.h>
#include "control/CodeTables.h"
#include "platform/AsciiText.h"

#include <pybind11/pybind11.h>
#include <pybind11/eval.h>

#include <array>
#include <unordered_map>

namespace py = pybind11;
using namespace orv;
using namespace orv::python;

namespace {

// The table's entries by lower-cased name: method, property read, property write.
struct NamedOperation {
    // Each name holds at most one entry of each kind; a later entry of the same kind and
    // lower-cased name replaces an earlier one.
    const DispatchEntry* method = nullptr;
    const DispatchEntry* getter = nullptr;
    const DispatchEntry* putter = nullptr;
};

const NamedOperation* operationNamed(std::string_view name)
{
    // Built once on first use; the map is never changed after, so pointers into it stay valid for
    // the process.
    static const auto index = [] {
        std::unordered_map<std::string, NamedOperation> byName;
        for (const DispatchEntry& entry : TDispatchTable::instance().entries()) {
            // Any kind other than method or property read is filed as a property write.
            NamedOperation& named = byName[asciiLower(entry.name)];
            (entry.kind == InvokeMethod ? named.method
             : entry.kind == InvokePropertyGet ? named.getter
                                               : named.putter) = &entry;
        }
        return byName;
    }();
    // Lookup ignores ASCII case: "pagewidth" finds the same record as "PageWidth".
    auto found = index.find(asciiLower(name));
    return found == index.end() ? nullptr : &found->second;
}

// The same lookup keyed by the attribute's str object: names in code are
// interned, so a read of r.PageWidth costs one dict probe. Only names that
// exist are kept, and at most a bounded number of spellings.
const NamedOperation* operationNamed(PyObject* name)
{
    // The cache maps str objects to record addresses stored as Python ints and is never freed.
    static PyObject* cache = PyDict_New();
    // A null result with an error set means the lookup failed, not a miss; callers tell the two
    // apart with PyErr_Occurred.
    if (PyObject* hit = PyDict_GetItemWithError(cache, name))
        return static_cast<const NamedOperation*>(PyLong_AsVoidPtr(hit));
    if (PyErr_Occurred())
        return nullptr;
    Py_ssize_t length = 0;
    const char* text = PyUnicode_AsUTF8AndSize(name, &length);
    // A name that cannot be read as UTF-8 returns null with the Python error left set.
    if (!text)
        return nullptr;
    const NamedOperation* named = operationNamed(std::string_view(text, length));
    // Unknown names are never cached, and the 4096 cap bounds how many spellings of known names
    // are kept.
    if (named && PyDict_Size(cache) < 4096) {
        py::object address = py::reinterpret_steal<py::object>(PyLong_FromVoidPtr(const_cast<NamedOperation*>(named)));
        // A cache write that fails is cleared and the lookup result is still returned.
        if (!address || PyDict_SetItem(cache, name, address.ptr()) != 0)
            PyErr_Clear();
    }
    return named;
}

// Set once during module initialisation and held by an extra reference.
PyObject* engineErrorType = nullptr;

// EngineError(status, message) from the engine's failure.
[[noreturn]] void raiseEngineError(const EngineError& error)
{
    py::object type = py::reinterpret_borrow<py::object>(engineErrorType);
    // The status is converted to uint32_t so Python sees it unsigned, as the class's format string
    // expects.
    PyErr_SetObject(engineErrorType, type(static_cast<uint32_t>(error.status()), error.what()).ptr());
    throw py::error_already_set();
}

// A method of one engine, as r.AddText gives it: positional arguments in
// declaration order, keywords by parameter name (any case), None or a
// left-out argument counts as omitted. With by-reference parameters the call
// returns (result, final value of each by-reference argument).
class TOperation {
public:
    // Holding the engine object keeps the engine alive as long as the operation; the entry refers
    // into the process-wide dispatch table.
    TOperation(py::object engine, const DispatchEntry& entry) : m_engine(std::move(engine)), m_entry(entry) {}

    const DispatchEntry& entry() const { return m_entry; }
    py::object engine() const { return m_engine; }

    int traverse(visitproc visit, void* arg) const
    {
        Py_VISIT(m_engine.ptr());
        return 0;
    }
    // Dropping the engine to None breaks a cycle; a later call then fails when None is cast to an
    // engine.
    void clearReferences() { m_engine = py::none(); }

    py::object call(py::args positional, py::kwargs keywords)
    {
        const std::vector<ParamDecl>& params = m_entry.params;
        if (positional.size() > params.size())
            throw py::type_error(m_entry.name + "() takes at most " + std::to_string(params.size())
                                 + " argument(s) (" + std::to_string(positional.size()) + " given)");
        // Every argument starts missing, and an explicit None leaves it missing.
        std::vector<Variant> args(params.size(), Variant::missing());
        std::vector<bool> given(params.size(), false);
        auto place = [&](size_t index, py::handle value) {
            // A second value for the same parameter, positional or keyword, raises TypeError.
            if (given[index])
                throw py::type_error(m_entry.name + "() got multiple values for argument '" + params[index].name + "'");
            given[index] = true;
            if (!value.is_none())
                args[index] = toVariant(value);
        };
        for (size_t i = 0; i < positional.size(); ++i)
            place(i, positional[i]);
        for (auto [key, value] : keywords) {
            const std::string name = key.cast<std::string>();
            size_t index = 0;
            // A keyword matches the declared name or its Python spelling, either ignoring ASCII
            // case, found by a linear scan.
            while (index < params.size() && !equalsIgnoringAsciiCase(params[index].name, name)
                   && !equalsIgnoringAsciiCase(pythonName(params[index].name), name))
                ++index;
            if (index == params.size())
                throw py::type_error(m_entry.name + "() got an unexpected keyword argument '" + name + "'");
            place(index, value);
        }
        // By-reference parameters escape the required check, so they may be left out.
        for (size_t i = 0; i < params.size(); ++i)
            if (params[i].presence == ParamDecl::Presence::Required && !params[i].byReference && args[i].isMissing())
                throw py::type_error(m_entry.name + "() missing required argument '" + params[i].name + "'");

        TPythonEngine& engine = m_engine.cast<TPythonEngine&>();
        Variant result;
        try {
            result = engine.invoke(m_entry, args);
        } catch (const EngineError& e) {
            raiseEngineError(e);
        }
        py::object value = toPython(result);
        py::list byReference;
        for (size_t i = 0; i < params.size(); ++i)
            if (params[i].byReference)
                byReference.append(toPython(args[i].isMissing() ? Variant() : args[i]));
        if (byReference.empty())
            return value;
        // With one by-reference parameter the call returns (result, final value).
        byReference.insert(0, value);
        return py::tuple(byReference);
    }

private:
    py::object m_engine;
    const DispatchEntry& m_entry;
};

// The C++ object of a pybind11 instance, or null before it is constructed.
template <class T>
T* constructedValue(PyObject* self)
{
    // Assumes self is a pybind11 instance of a class bound with T.
    auto valueAndHolder = reinterpret_cast<py::detail::instance*>(self)->get_value_and_holder();
    return valueAndHolder.holder_constructed() ? valueAndHolder.template value_ptr<T>() : nullptr;
}

// Instances that hold Python objects take part in garbage collection: a
// handler that refers to its engine (r.on("OnPageClick", lambda p: r.GotoPage(p)),
// or r.on("OnPaint", r.NewPage)) makes a cycle that reference counting alone
// never frees, and the engine would live on with its widget and pages.
template <class T>
void collectCycles(PyHeapTypeObject* heapType)
{
    PyTypeObject* type = &heapType->ht_type;
    // The collector flag is added at type setup, before any instance exists.
    type->tp_flags |= Py_TPFLAGS_HAVE_GC;
    type->tp_traverse = [](PyObject* self, visitproc visit, void* arg) {
        // Heap type instances hold a reference to their type, so the type is visited too.
        Py_VISIT(Py_TYPE(self));
        const T* value = constructedValue<T>(self);
        return value ? value->traverse(visit, arg) : 0;
    };
    type->tp_clear = [](PyObject* self) {
        if (T* value = constructedValue<T>(self))
            value->clearReferences();
        return 0;
    };
    // Untracked before the C++ destructor runs: it may run handlers, and
    // they a collection that must not visit a half-destroyed object.
    type->tp_dealloc = [](PyObject* self) {
        PyObject_GC_UnTrack(self);
        py::detail::pybind11_object_dealloc(self);
    };
}

TPythonEngine& engineOf(PyObject* self)
{
    // The cast raises if self is not an Engine.
    return py::handle(self).cast<TPythonEngine&>();
}

Variant invokeOrRaise(TPythonEngine& engine, const DispatchEntry& entry, std::vector<Variant>& args)
{
    try {
        return engine.invoke(entry, args);
    } catch (const EngineError& e) {
        // raiseEngineError never returns, so no return follows.
        raiseEngineError(e);
    }
}

// Attribute reads: the engine's operations first (any case), then the
// Python members (on, show, close ...).
PyObject* engineGetAttr(PyObject* self, PyObject* name)
{
    // Engine operations shadow Python members of the same name in any case.
    const NamedOperation* named = operationNamed(name);
    if (!named)
        return PyErr_Occurred() ? nullptr : PyObject_GenericGetAttr(self, name);
    try {
        if (named->method)
            return py::cast(TOperation(py::reinterpret_borrow<py::object>(self), *named->method)).release().ptr();
        if (!named->getter) {
            // Only a property write exists under this name.
            PyErr_Format(PyExc_AttributeError, "%s can only be written", named->putter->name.c_str());
            return nullptr;
        }
        std::vector<Variant> none;
        // Property reads take no arguments.
        return toPython(invokeOrRaise(engineOf(self), *named->getter, none)).release().ptr();
    } catch (py::error_already_set& e) {
        // This is a raw type slot, so C++ exceptions must become Python errors here and the slot
        // returns null.
        e.restore();
    } catch (const py::builtin_exception& e) {
        e.set_error();
    } catch (const std::exception& e) {
        PyErr_SetString(PyExc_RuntimeError, e.what());
    }
    return nullptr;
}

int engineSetAttr(PyObject* self, PyObject* name, PyObject* value)
{
    const NamedOperation* named = operationNamed(name);
    if (!named)
        return PyErr_Occurred() ? -1 : PyObject_GenericSetAttr(self, name, value);
    // A null value means the attribute is being deleted.
    if (!value) {
        PyErr_Format(PyExc_AttributeError, "engine operations cannot be deleted");
        return -1;
    }
    if (!named->putter) {
        PyErr_Format(PyExc_AttributeError, "%s is read-only",
                     (named->getter ? named->getter : named->method)->name.c_str());
        return -1;
    }
    try {
        // The value is the property write's single argument.
        std::vector<Variant> args{toVariant(value)};
        invokeOrRaise(engineOf(self), *named->putter, args);
        return 0;
    } catch (py::error_already_set& e) {
        e.restore();
    } catch (const py::builtin_exception& e) {
        e.set_error();
    } catch (const std::exception& e) {
        PyErr_SetString(PyExc_RuntimeError, e.what());
    }
    return -1;
}

// The table's operations as the package's Python layer describes them:
// (name, "method" | "get" | "put", docstring, result annotation,
//  [(parameter, annotation, required, default or None, by reference)]).
py::list operationRecords()
{
    static const char* const kinds[] = {"method", "get", "put"};
    py::list records;
    for (const DispatchEntry& entry : TDispatchTable::instance().entries()) {
        py::list params;
        for (const ParamDecl& param : entry.params)
            params.append(py::make_tuple(pythonName(param.name), parameterType(param),
                                         param.presence == ParamDecl::Presence::Required,
                                         param.presence == ParamDecl::Presence::Defaulted
                                             ? toPython(param.defaultValue)
                                             : py::none(),
                                         param.byReference));
        // Entry kinds other than method and property read are reported as "put", matching
        // operationNamed.
        const char* kind = entry.kind == InvokeMethod ? kinds[0] : entry.kind == InvokePropertyGet ? kinds[1] : kinds[2];
        records.append(py::make_tuple(entry.name, kind, operationDoc(entry),
                                      entry.kind == InvokeMethod ? resultType(entry) : propertyType(entry), params));
    }
    return records;
}

// The named code families: (class name, docstring, [(member, value)]).
py::list codeFamilyRecords()
{
    py::list records;
    for (const TCodeConstants& constants : codeConstants()) {
        py::list members;
        for (const auto& [name, value] : constants.members)
            members.append(py::make_tuple(name, value));
        records.append(py::make_tuple(constants.symbol, constants.doc, members));
    }
    return records;
}

} // namespace

PYBIND11_MODULE(_orvreport, module)
{
    module.doc() = "The report engine's extension module; the orvreport package wraps it.";
    // Set at build time from ORV_PACKAGE_VERSION.
    module.attr("__version__") = ORV_PACKAGE_VERSION;
    module.def("_operations", &operationRecords);
    module.def("_code_families", &codeFamilyRecords);

    py::object builtins = py::module_::import("builtins");
    py::dict scope;
    scope["RuntimeError"] = builtins.attr("RuntimeError");
    // The class is defined in scope, which supplies RuntimeError as its base.
    py::exec(R"py(
class EngineError(RuntimeError):
    """A failure the report engine reported: status is its automation status
    (an unsigned 32-bit code such as 0x8000FFFF), message its text."""

    def __init__(self, status, message):
        super().__init__(message)
        self.status = status
        self.message = message

    def __str__(self):
        return f"{self.message} (status 0x{self.status:08X})"
)py", scope);
    py::object errorType = scope["EngineError"];
    // The module is set so the class shows as orvreport.EngineError.
    errorType.attr("__module__") = "orvreport";
    // The extra reference keeps the class alive for raiseEngineError's raw pointer.
    engineErrorType = errorType.inc_ref().ptr();
    module.attr("EngineError") = errorType;

    // The names are copied once into an immutable tuple.
    py::tuple events(TLateBoundEventSink::eventNames().size());
    for (size_t i = 0; i < TLateBoundEventSink::eventNames().size(); ++i)
        events[i] = py::str(TLateBoundEventSink::eventNames()[i]);
    module.attr("EVENTS") = events;

    py::class_<TOperation>(module, "Operation", py::custom_type_setup(collectCycles<TOperation>),
                           "One operation of an engine, ready to call.")
        .def("__call__", &TOperation::call)
        .def_property_readonly("name", [](const TOperation& op) { return op.entry().name; })
        .def_property_readonly("__self__", &TOperation::engine)
        .def_property_readonly("__doc__", [](const TOperation& op) {
            return methodSignature(op.entry()) + "\n\n" + operationDoc(op.entry());
        })
        .def("__repr__", [](const TOperation& op) { return "<orvreport operation " + methodSignature(op.entry()) + ">"; });

    // The attribute slots are replaced so reads and writes reach the dispatch table before the
    // generic lookup.
    py::class_<TPythonEngine>(module, "Engine", py::custom_type_setup([](PyHeapTypeObject* heapType) {
                                  collectCycles<TPythonEngine>(heapType);
                                  heapType->ht_type.tp_getattro = engineGetAttr;
                                  heapType->ht_type.tp_setattro = engineSetAttr;
                              }),
                              "A report engine. Its operations are attributes: properties read and written "
                              "by name, methods called with positional or keyword arguments.")
        .def(py::init<bool>(), py::arg("window") = false)
        .def("__enter__", [](py::object self) { return self; })
        .def("__exit__", [](TPythonEngine& engine, py::args) { engine.close(); })
        .def(
            "on",
            [](py::object self, const std::string& event, py::object handler) -> py::object {
                TPythonEngine& engine = self.cast<TPythonEngine&>();
                // The thread and closed checks run before the event name is validated.
                engine.checkUsable();
                // An empty canonical name means the engine has no such event.
                const std::string name = TPythonEventSink::canonicalName(event);
                if (name.empty())
                    throw py::value_error("orvreport: the engine has no event named " + event);
                if (handler.is_none()) // used as a decorator: @r.on("OnPageClick")
                    return py::cpp_function([self, name](py::object fn) {
                        self.cast<TPythonEngine&>().events().connect(name, fn);
                        return fn;
                    });
                // Only non-None handlers are checked for callability.
                if (!PyCallable_Check(handler.ptr()))
                    throw py::type_error("orvreport: an event handler must be callable");
                engine.events().connect(name, handler);
                return handler;
            },
            py::arg("event"), py::arg("handler") = py::none(),
            "Calls handler(*arguments) whenever the event fires; without a handler, returns a decorator.")
        .def(
            "off",
            [](TPythonEngine& engine, const std::string& event, py::object handler) {
                engine.checkUsable();
                return engine.events().disconnect(TPythonEventSink::canonicalName(event), handler);
            },
            py::arg("event"), py::arg("handler") = py::none(),
            "Removes a handler (all of the event's without one); False when there was none.")
        .def("_page_png", &TPythonEngine::pagePng, py::arg("page"), py::arg("dpi"),
             "Page `page` as a PNG image of `dpi` pixels per inch (see page_images).")
        .def("show", &TPythonEngine::show, py::arg("wait") = false,
             "Shows the engine in a window; with wait=True, until the user closes it.")
        .def("close", &TPythonEngine::close, "Destroys the control now; later use raises RuntimeError.")
        .def_property_readonly("closed", &TPythonEngine::closed)
        .def("add_table", &addTable, py::arg("rows"), py::arg("columns") = py::none(), py::kw_only(),
             py::arg("name") = "table", py::arg("x") = 0.5f, py::arg("y") = 1.0f, py::arg("width") = 7.5f,
             py::arg("bottom") = 0.0f, py::arg("continue_y") = 0.0f, py::arg("footer") = py::none(),
             py::arg("styles") = py::none(),
             "Places a table through TableBegin .. TableEnd: rows are sequences of cells or dicts keyed by column "
             "header; columns are headers or (header, width, alignment) tuples (alignment 0 .. 4 or 'left', "
             "'right', 'centre', 'justified', 'decimal'), the first dict's keys when omitted; footer holds totals "
             "rows; styles maps a part number to TableStyle's keyword arguments. Returns the position below the "
             "table on its last page, which becomes the draw page.")
        .def(
            "_fire",
            [](TPythonEngine& engine, const std::string& event, py::args values) {
                // Rejects unknown events the same way as on before converting any argument.
                engine.checkUsable();
                const std::string name = TPythonEventSink::canonicalName(event);
                if (name.empty())
                    throw py::value_error("orvreport: the engine has no event named " + event);
                std::vector<Variant> args;
                for (py::handle value : values)
                    args.push_back(toVariant(value));
                py::list after;
                // The values come back after the handlers had the chance to change them.
                for (const Variant& value : engine.fire(name, std::move(args)))
                    after.append(toPython(value));
                return after;
            },
            py::arg("event"),
            "Delivers an event to this engine's handlers as the control does; returns the arguments as the "
            "handlers left them.")
        .def("__dir__", [](py::object self) {
            // object.__dir__ gives the Python members; the set drops names shared with the
            // operations.
            py::set names(py::module_::import("builtins").attr("object").attr("__dir__")(self));
            for (const DispatchEntry& entry : TDispatchTable::instance().entries())
                names.add(py::str(entry.name));
            return py::list(names);
        });
}
