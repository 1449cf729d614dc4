/*
 * Converts values both ways between Python objects and the engine's Variant. toVariant tests
 * Python types in a fixed order and returns at the first that matches; toPython maps each VarType
 * back to a Python object. Decimal carries the engine's currency both ways, with the Decimal type
 * looked up once and cached.
 */
#include "PyVariant.h"

#include <charconv>
#include <cstdlib>
#include <limits>
#include <string>

namespace py = pybind11;

namespace orv::python {

namespace {

// decimal.Decimal, imported once and kept for the life of the process.
PyObject* decimalType()
{
    // The released reference is owned by the static and never dropped, so the cached pointer stays
    // valid on every later call.
    static PyObject* type = py::object(py::module_::import("decimal").attr("Decimal")).release().ptr();
    return type;
}

Variant integerVariant(py::handle value)
{
    int overflow = 0;
    // On a value outside long long, this returns -1 with overflow set and no Python error. So the
    // error test comes first and the overflow test second: 2**63 raises the "too large"
    // value_error.
    const long long number = PyLong_AsLongLongAndOverflow(value.ptr(), &overflow);
    if (number == -1 && PyErr_Occurred())
        throw py::error_already_set();
    if (overflow != 0)
        throw py::value_error("orvreport: the integer " + py::repr(value).cast<std::string>()
                              + " is too large for the engine");
    // For example, 3_000_000_000 is outside int32_t and becomes the Double 3e9.
    if (number >= std::numeric_limits<int32_t>::min() && number <= std::numeric_limits<int32_t>::max())
        return static_cast<int32_t>(number);
    // Wider integers travel as Double; the engine refuses them with an
    // overflow where it wants a Long.
    return static_cast<double>(number);
}

Variant currencyVariant(py::handle value)
{
    // Ten-thousandths, rounded half to even as the engine's currency does.
    py::object scaled = value.attr("scaleb")(4).attr("to_integral_value")(py::arg("rounding") = "ROUND_HALF_EVEN");
    int overflow = 0;
    // Decimal("1.23456") scales to 12345.6 and rounds to 12346. A tie such as Decimal("0.00005")
    // gives 0.5, which rounds to 0 under half-even.
    const long long tenThousandths = PyLong_AsLongLongAndOverflow(py::int_(scaled).ptr(), &overflow);
    if (overflow != 0)
        throw py::value_error("orvreport: " + py::str(value).cast<std::string>() + " is out of the currency range");
    return Currency{tenThousandths};
}

py::object singleToPython(float value)
{
    // One byte is kept back from to_chars for the terminating NUL that strtod needs.
    char text[32];
    auto [end, ec] = std::to_chars(text, text + sizeof text - 1, value);
    if (ec != std::errc())
        return py::float_(static_cast<double>(value));
    *end = '\0';
    // The shortest text that reproduces the float is parsed as a double, so 0.1f reaches Python as
    // 0.1 rather than 0.10000000149011612. If formatting fails, the plain widened value is
    // returned.
    return py::float_(std::strtod(text, nullptr));
}

} // namespace

Variant toVariant(py::handle value)
{
    // Order matters: bool is tested before int because Python's bool is an int subclass, and
    // Decimal before __float__ because Decimal has __float__.
    if (value.is_none())
        return Variant::null();
    if (PyBool_Check(value.ptr()))
        return value.ptr() == Py_True;
    if (PyLong_Check(value.ptr()))
        return integerVariant(value);
    if (PyFloat_Check(value.ptr()))
        return PyFloat_AS_DOUBLE(value.ptr());
    if (PyUnicode_Check(value.ptr()))
        return value.cast<std::string>();
    // PyObject_IsInstance returns -1 on error, and only 1 counts as a match.
    if (PyObject_IsInstance(value.ptr(), decimalType()) == 1)
        return currencyVariant(value);
    if (PyBytes_Check(value.ptr()) || PyByteArray_Check(value.ptr()) || PyMemoryView_Check(value.ptr())) {
        const std::string raw = py::bytes(py::reinterpret_borrow<py::object>(value));
        return Variant::Bytes(raw.begin(), raw.end());
    }
    // Other numbers (numpy's, fractions) by what they say they are.
    if (PyIndex_Check(value.ptr()))
        return integerVariant(py::reinterpret_steal<py::object>(PyNumber_Index(value.ptr())));
    // Objects without __index__ but with __float__ become Double through Python's float().
    if (PyObject_HasAttrString(value.ptr(), "__float__"))
        return py::float_(py::reinterpret_borrow<py::object>(value)).cast<double>();
    // A path (pathlib.Path, os.DirEntry) is its file name, decoded as the
    // file system encodes names.
    if (PyObject_HasAttrString(value.ptr(), "__fspath__")) {
        // PyOS_FSPath yields str or bytes. Bytes are decoded with the file system's default
        // encoding before the cast to std::string.
        py::object path = py::reinterpret_steal<py::object>(PyOS_FSPath(value.ptr()));
        if (!path)
            throw py::error_already_set();
        if (PyBytes_Check(path.ptr()))
            path = py::reinterpret_steal<py::object>(
                PyUnicode_DecodeFSDefaultAndSize(PyBytes_AS_STRING(path.ptr()), PyBytes_GET_SIZE(path.ptr())));
        if (!path)
            throw py::error_already_set();
        return path.cast<std::string>();
    }
    // Every other type raises type_error naming the Python type.
    throw py::type_error("orvreport: a " + std::string(Py_TYPE(value.ptr())->tp_name)
                         + " cannot be passed to the engine");
}

py::object toPython(const Variant& value)
{
    switch (value.type()) {
    case VarType::Empty:
    case VarType::Null:
        return py::none();
    case VarType::I2:
    case VarType::I4:
    case VarType::UI1:
        return py::int_(value.toInt32());
    case VarType::R4:
        return singleToPython(value.toSingle());
    case VarType::R8:
        return py::float_(value.toDouble());
    // The stored ten-thousandths are scaled back exactly: 12346 becomes Decimal(12346).scaleb(-4),
    // which is Decimal("1.2346").
    case VarType::CY: {
        py::object decimal = py::reinterpret_borrow<py::object>(decimalType());
        return decimal(value.toCurrency().scaled).attr("scaleb")(-4);
    }
    case VarType::BSTR:
        return py::str(value.toString());
    case VarType::Bool:
        return py::bool_(value.toBool());
    case VarType::Error:
        // An Error variant reaches Python as its bare error code.
        return py::int_(value.errorCode());
    case VarType::Bytes: {
        const Variant::Bytes& bytes = value.bytes();
        return py::bytes(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }
    }
    // Reached only for a VarType the switch does not name.
    return py::none();
}

} // namespace orv::python
