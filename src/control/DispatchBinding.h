/*
 * Turns a pointer to an IOrvReportEngine member function into a DispatchEntry whose call closure
 * takes a vector of Variant arguments. entry pads the argument list with missing markers up to the
 * member's arity. callWith then expands an index sequence so that argument converts each slot with
 * its ParamDecl, and the member's return value is wrapped in a Variant, or an empty Variant is
 * returned for a void member. MemberTraits supplies the arity, parameter types and result type at
 * compile time, and also writes each ParamDecl's variant type and by-reference flag. method,
 * getter and putter fix the invoke kind, and for properties also the parameter list.
 */
#pragma once

// Binds typed interface operations into dispatch entries: converts each
// Variant argument to the parameter's C++ type, supplies defaults for omitted
// arguments, and wraps the result in a Variant.

#include "control/Dispatch.h"
#include "control/OrvReportEngine.h"

#include <stdexcept>
#include <tuple>
#include <type_traits>
#include <utility>

namespace orv::dispatch {

// For an arithmetic T, a Variant that already holds exactly T is returned as it is, with no
// conversion. Otherwise the Variant's own converter for T runs, and argument catches an
// EngineError from it to add context. A Variant target gets the value itself. Any other T fails to
// compile, because the dependent static_assert fires only when that branch is instantiated.
template <class T>
T convertTo(const Variant& value)
{
    if constexpr (std::is_arithmetic_v<T>)
        if (const T* held = value.ifHolds<T>())
            return *held;
    if constexpr (std::is_same_v<T, float>)
        return value.toSingle();
    else if constexpr (std::is_same_v<T, double>)
        return value.toDouble();
    else if constexpr (std::is_same_v<T, int32_t>)
        return value.toInt32();
    else if constexpr (std::is_same_v<T, int16_t>)
        return value.toInt16();
    else if constexpr (std::is_same_v<T, uint8_t>)
        return value.toByte();
    else if constexpr (std::is_same_v<T, bool>)
        return value.toBool();
    else if constexpr (std::is_same_v<T, Currency>)
        return value.toCurrency();
    else if constexpr (std::is_same_v<T, std::string>)
        return value.toString();
    else if constexpr (std::is_same_v<T, Variant>)
        return value;
    else
        static_assert(sizeof(T) == 0, "unsupported interface parameter type");
}

// The variant type that carries a parameter or result type; Empty for a
// variant (any value) and for no result.
template <class T>
constexpr VarType varTypeOf()
{
    using U = std::remove_cvref_t<T>;
    // Variant, void and any type not listed all give Empty, so describe marks Variant parameters
    // as Empty, and entry marks a void result as Empty while also setting hasResult to false.
    if constexpr (std::is_same_v<U, float>)
        return VarType::R4;
    else if constexpr (std::is_same_v<U, double>)
        return VarType::R8;
    else if constexpr (std::is_same_v<U, int32_t>)
        return VarType::I4;
    else if constexpr (std::is_same_v<U, int16_t>)
        return VarType::I2;
    else if constexpr (std::is_same_v<U, uint8_t>)
        return VarType::UI1;
    else if constexpr (std::is_same_v<U, bool>)
        return VarType::Bool;
    else if constexpr (std::is_same_v<U, Currency>)
        return VarType::CY;
    else if constexpr (std::is_same_v<U, std::string>)
        return VarType::BSTR;
    else
        return VarType::Empty;
}

// A by-reference Variant parameter binds to the caller's argument itself;
// every other parameter receives a converted copy.
template <class Param>
using Bound = std::conditional_t<std::is_same_v<Param, Variant&>, Variant&, std::remove_cvref_t<Param>>;

// A by-reference Variant parameter gets the slot args[index] itself, so the member can write back
// into the caller's list, as ChartSaveToMetafile does with its file name. For any other parameter,
// a missing argument takes the declared default converted to T. An optional one takes T{} (0,
// false or an empty string), or for a Variant the missing marker itself. A required one throws
// DISP_E_PARAMNOTFOUND. index must be below args.size(), which the padding in entry's closure
// ensures.
template <class Param>
Bound<Param> argument(std::vector<Variant>& args, size_t index, const ParamDecl& decl, const std::string& operation)
{
    using T = std::remove_cvref_t<Param>;
    if constexpr (std::is_same_v<Param, Variant&>) {
        return args[index];
    } else {
        const Variant& value = args[index];
        if (value.isMissing()) {
            switch (decl.presence) {
            case ParamDecl::Presence::Defaulted:
                return convertTo<T>(decl.defaultValue);
            case ParamDecl::Presence::Optional:
                if constexpr (std::is_same_v<T, Variant>)
                    return value;
                else
                    return T{};
            case ParamDecl::Presence::Required:
                break;
            }
            // Reached only when the switch did not return, that is for Required or for any
            // presence value outside the three cases, since the switch has no default.
            throw EngineError(DISP_E_PARAMNOTFOUND, operation + ": argument " + decl.name + " is not optional");
        }
        // A conversion error keeps its status, and its message is prefixed with the operation and
        // parameter name, so a host can tell which argument failed.
        try {
            return convertTo<T>(value);
        } catch (const EngineError& e) {
            throw EngineError(e.status(), operation + ", argument " + decl.name + ": " + e.what());
        }
    }
}

template <class Member>
struct MemberTraits;
// Matches only non-const member functions of IOrvReportEngine; any other member pointer uses the
// undefined primary template and fails to compile.
template <class R, class... A>
struct MemberTraits<R (IOrvReportEngine::*)(A...)> {
    using Result = R;
    static constexpr size_t arity = sizeof...(A);
    template <size_t I>
    using Arg = std::tuple_element_t<I, std::tuple<A...>>;

    static void describe(std::vector<ParamDecl>& params)
    {
        describeEach(params, std::index_sequence_for<A...>{});
    }

private:
    // A comma-operator fold writes type and byReference into each ParamDecl in index order; params
    // must already hold arity elements, which entry checks before calling describe.
    template <size_t... I>
    static void describeEach(std::vector<ParamDecl>& params, std::index_sequence<I...>)
    {
        ((params[I].type = varTypeOf<Arg<I>>(), params[I].byReference = std::is_same_v<Arg<I>, Variant&>), ...);
    }
};

// The pack expansion produces one converted argument per index; C++ leaves the evaluation order of
// function arguments unspecified, so the conversions, and any exception one throws, may come in
// any order.
template <auto Member, size_t... I>
Variant callWith(IOrvReportEngine& engine, std::vector<Variant>& args, const std::vector<ParamDecl>& decls,
                 const std::string& operation, std::index_sequence<I...>)
{
    using Traits = MemberTraits<decltype(Member)>;
    if constexpr (std::is_void_v<typename Traits::Result>) {
        (engine.*Member)(argument<typename Traits::template Arg<I>>(args, I, decls[I], operation)...);
        return Variant();
    } else {
        return Variant((engine.*Member)(argument<typename Traits::template Arg<I>>(args, I, decls[I], operation)...));
    }
}

template <auto Member>
DispatchEntry entry(const char* name, int32_t dispId, InvokeKind kind, std::vector<ParamDecl> params)
{
    using Traits = MemberTraits<decltype(Member)>;
    DispatchEntry result;
    result.name = name;
    result.dispId = dispId;
    result.kind = kind;
    result.params = std::move(params);
    // A declaration list that does not have exactly one entry per C++ parameter is an error in
    // building the table, so it throws logic_error at construction rather than when the entry is
    // called.
    if (result.params.size() != Traits::arity)
        throw std::logic_error(std::string("Parameter list does not match the operation ") + name);
    Traits::describe(result.params);
    result.hasResult = !std::is_void_v<typename Traits::Result>;
    result.resultType = varTypeOf<typename Traits::Result>();
    std::string operation = name;
    // decls is copied after describe has filled in the types, so the closure holds the completed
    // declarations and does not depend on result.params later.
    std::vector<ParamDecl> decls = result.params;
    result.call = [operation, decls](IOrvReportEngine& engine, std::vector<Variant>& args) {
        // Short argument lists are padded with missing markers so that every parameter index is
        // valid; arguments beyond the arity stay in args and are never read.
        if (args.size() < Traits::arity)
            args.resize(Traits::arity, Variant::missing());
        return callWith<Member>(engine, args, decls, operation, std::make_index_sequence<Traits::arity>{});
    };
    return result;
}

template <auto Member>
DispatchEntry method(const char* name, int32_t dispId, std::vector<ParamDecl> params)
{
    return entry<Member>(name, dispId, InvokeMethod, std::move(params));
}

template <auto Getter>
DispatchEntry getter(const char* name, int32_t dispId)
{
    // Passing an empty list means the getter member must take no parameters, or entry throws.
    return entry<Getter>(name, dispId, InvokePropertyGet, {});
}

template <auto Putter>
DispatchEntry putter(const char* name, int32_t dispId)
{
    // The single declaration named value means the putter member must take exactly one parameter.
    return entry<Putter>(name, dispId, InvokePropertyPut, {ParamDecl{"value"}});
}

} // namespace orv::dispatch
