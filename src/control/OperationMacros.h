#pragma once

// The machinery that turns the rows of Operations.def into C++ (the
// interface's declarations, the engine's and the widget's, the dispatch rows,
// the bodies of stored and reserved settings) and the list of events of
// Events.h into the sinks and relays. Each row lists its parameters as
//
//   Req(type, name)           a parameter every call passes
//   Opt(type, name)           may be left out: 0, false or the missing marker
//   Def(type, name, value)    may be left out: value
//   Ref(name), OptRef(name)   a Variant the operation writes back (a file name)
//
// ORV_PARAMS(Mode, elements...) pastes Mode onto each element's kind
// (ORV_DECLARE_ + Opt -> ORV_DECLARE_Opt(type, name)) and joins what the
// element macros give with commas. Element kinds are never macros
// themselves, so they take no names from a host's macro space.

#include "control/Variant.h"

#include <string>
#include <type_traits>

namespace orv {

// How a value of type T is passed in: text and variants by reference to
// const, numbers, currency and switches by value.
template <class T>
using In = std::conditional_t<std::is_same_v<T, std::string> || std::is_same_v<T, Variant>, const T&, T>;

// The value a left-out optional parameter takes in a C++ call: 0, false,
// an empty currency, or the missing marker for a variant.
template <class T>
T omitted()
{
    if constexpr (std::is_same_v<T, Variant>)
        return T::missing();
    else
        return T{};
}

// A temporary Variant as the writable argument of an operation that writes
// a name back, for callers that do not want the name.
inline Variant& writable(Variant&& value) { return value; }

} // namespace orv

#define ORV_COUNT(...) ORV_COUNT_(__VA_ARGS__, 24, 23, 22, 21, 20, 19, 18, 17, 16, 15, 14, 13, 12, 11, 10, 9, 8, 7, \
                                  6, 5, 4, 3, 2, 1, 0)
#define ORV_COUNT_(_1, _2, _3, _4, _5, _6, _7, _8, _9, _10, _11, _12, _13, _14, _15, _16, _17, _18, _19, _20, _21,  \
                   _22, _23, _24, n, ...)                                                                           \
    n
#define ORV_CAT(a, b) ORV_CAT_(a, b)
#define ORV_CAT_(a, b) a##b

#define ORV_ELEMENT(mode, element) ORV_##mode##_##element
#define ORV_EACH(mode, ...) ORV_CAT(ORV_EACH_, ORV_COUNT(__VA_ARGS__))(mode, __VA_ARGS__)
#define ORV_EACH_1(m, a) ORV_ELEMENT(m, a)
#define ORV_EACH_2(m, a, ...) ORV_ELEMENT(m, a) ORV_EACH_1(m, __VA_ARGS__)
#define ORV_EACH_3(m, a, ...) ORV_ELEMENT(m, a) ORV_EACH_2(m, __VA_ARGS__)
#define ORV_EACH_4(m, a, ...) ORV_ELEMENT(m, a) ORV_EACH_3(m, __VA_ARGS__)
#define ORV_EACH_5(m, a, ...) ORV_ELEMENT(m, a) ORV_EACH_4(m, __VA_ARGS__)
#define ORV_EACH_6(m, a, ...) ORV_ELEMENT(m, a) ORV_EACH_5(m, __VA_ARGS__)
#define ORV_EACH_7(m, a, ...) ORV_ELEMENT(m, a) ORV_EACH_6(m, __VA_ARGS__)
#define ORV_EACH_8(m, a, ...) ORV_ELEMENT(m, a) ORV_EACH_7(m, __VA_ARGS__)
#define ORV_EACH_9(m, a, ...) ORV_ELEMENT(m, a) ORV_EACH_8(m, __VA_ARGS__)
#define ORV_EACH_10(m, a, ...) ORV_ELEMENT(m, a) ORV_EACH_9(m, __VA_ARGS__)
#define ORV_EACH_11(m, a, ...) ORV_ELEMENT(m, a) ORV_EACH_10(m, __VA_ARGS__)
#define ORV_EACH_12(m, a, ...) ORV_ELEMENT(m, a) ORV_EACH_11(m, __VA_ARGS__)
#define ORV_EACH_13(m, a, ...) ORV_ELEMENT(m, a) ORV_EACH_12(m, __VA_ARGS__)
#define ORV_EACH_14(m, a, ...) ORV_ELEMENT(m, a) ORV_EACH_13(m, __VA_ARGS__)
#define ORV_EACH_15(m, a, ...) ORV_ELEMENT(m, a) ORV_EACH_14(m, __VA_ARGS__)
#define ORV_EACH_16(m, a, ...) ORV_ELEMENT(m, a) ORV_EACH_15(m, __VA_ARGS__)
#define ORV_EACH_17(m, a, ...) ORV_ELEMENT(m, a) ORV_EACH_16(m, __VA_ARGS__)
#define ORV_EACH_18(m, a, ...) ORV_ELEMENT(m, a) ORV_EACH_17(m, __VA_ARGS__)
#define ORV_EACH_19(m, a, ...) ORV_ELEMENT(m, a) ORV_EACH_18(m, __VA_ARGS__)
#define ORV_EACH_20(m, a, ...) ORV_ELEMENT(m, a) ORV_EACH_19(m, __VA_ARGS__)
#define ORV_EACH_21(m, a, ...) ORV_ELEMENT(m, a) ORV_EACH_20(m, __VA_ARGS__)
#define ORV_EACH_22(m, a, ...) ORV_ELEMENT(m, a) ORV_EACH_21(m, __VA_ARGS__)
#define ORV_EACH_23(m, a, ...) ORV_ELEMENT(m, a) ORV_EACH_22(m, __VA_ARGS__)
#define ORV_EACH_24(m, a, ...) ORV_ELEMENT(m, a) ORV_EACH_23(m, __VA_ARGS__)

// Every element gives ", text"; the first comma goes.
#define ORV_DROP_FIRST(...) ORV_DROP_FIRST_(__VA_ARGS__)
#define ORV_DROP_FIRST_(first, ...) __VA_ARGS__
#define ORV_PARAMS(mode, ...) __VA_OPT__(ORV_DROP_FIRST(ORV_EACH(mode, __VA_ARGS__)))

// A declaration's parameters, with the defaults a C++ call may leave out.
#define ORV_DECLARE_Req(T, name) , ::orv::In<T> name
#define ORV_DECLARE_Opt(T, name) , ::orv::In<T> name = ::orv::omitted<T>()
#define ORV_DECLARE_Def(T, name, value) , ::orv::In<T> name = T{value}
#define ORV_DECLARE_Ref(name) , ::orv::Variant& name
#define ORV_DECLARE_OptRef(name) , ::orv::Variant& name

// The same for the overload that takes the written-back name as a temporary.
#define ORV_TEMPORARY_Req ORV_DECLARE_Req
#define ORV_TEMPORARY_Opt ORV_DECLARE_Opt
#define ORV_TEMPORARY_Def ORV_DECLARE_Def
#define ORV_TEMPORARY_Ref(name) , const ::orv::Variant& name
#define ORV_TEMPORARY_OptRef(name) , const ::orv::Variant& name = ::orv::Variant::missing()

// A definition's parameters: no defaults.
#define ORV_DEFINE_Req(T, name) , ::orv::In<T> name
#define ORV_DEFINE_Opt(T, name) , ::orv::In<T> name
#define ORV_DEFINE_Def(T, name, value) , ::orv::In<T> name
#define ORV_DEFINE_Ref(name) , ::orv::Variant& name
#define ORV_DEFINE_OptRef(name) , ::orv::Variant& name

// The parameter types alone, to pick an overload.
#define ORV_TYPES_Req(T, name) , ::orv::In<T>
#define ORV_TYPES_Opt(T, name) , ::orv::In<T>
#define ORV_TYPES_Def(T, name, value) , ::orv::In<T>
#define ORV_TYPES_Ref(name) , ::orv::Variant&
#define ORV_TYPES_OptRef(name) , ::orv::Variant&

// The arguments that pass the parameters on.
#define ORV_ARGS_Req(T, name) , name
#define ORV_ARGS_Opt(T, name) , name
#define ORV_ARGS_Def(T, name, value) , name
#define ORV_ARGS_Ref(name) , name
#define ORV_ARGS_OptRef(name) , name

// The arguments of the temporaries overload: the name copied into a
// writable temporary.
#define ORV_COPY_Req ORV_ARGS_Req
#define ORV_COPY_Opt ORV_ARGS_Opt
#define ORV_COPY_Def ORV_ARGS_Def
#define ORV_COPY_Ref(name) , ::orv::writable(::orv::Variant(name))
#define ORV_COPY_OptRef(name) , ::orv::writable(::orv::Variant(name))

// What late binding knows of each parameter: its name, whether a call may
// leave it out, and the value it then takes.
#define ORV_DECL_Req(T, name) , ::orv::ParamDecl{#name, ::orv::ParamDecl::Presence::Required}
#define ORV_DECL_Opt(T, name) , ::orv::ParamDecl{#name, ::orv::ParamDecl::Presence::Optional}
#define ORV_DECL_Def(T, name, value) , ::orv::ParamDecl{#name, ::orv::ParamDecl::Presence::Defaulted, ::orv::Variant(value)}
#define ORV_DECL_Ref(name) , ::orv::ParamDecl{#name, ::orv::ParamDecl::Presence::Required}
#define ORV_DECL_OptRef(name) , ::orv::ParamDecl{#name, ::orv::ParamDecl::Presence::Optional}

// The pure virtual declarations of IOrvReportEngine; an operation that
// writes a name back also gets an overload for temporaries.
#define ORV_INTERFACE_METHOD(R, Name, Id, Doc, ...) virtual R Name(ORV_PARAMS(DECLARE, __VA_ARGS__)) = 0;
#define ORV_INTERFACE_WRITEBACK(R, Name, Id, Doc, ...)                                                         \
    virtual R Name(ORV_PARAMS(DECLARE, __VA_ARGS__)) = 0;                                                       \
    R Name(ORV_PARAMS(TEMPORARY, __VA_ARGS__)) { return Name(ORV_PARAMS(COPY, __VA_ARGS__)); }
#define ORV_INTERFACE_READONLY(T, Name, Id, Doc) virtual T get_##Name() = 0;
#define ORV_INTERFACE_PROPERTY_AS(T, PutT, Name, Id, Doc) \
    virtual T get_##Name() = 0;                           \
    virtual void put_##Name(::orv::In<PutT> value) = 0;

// The same operations declared again in a class that implements the
// interface; the overload for temporaries stays visible beside the override.
#define ORV_OVERRIDE_METHOD(R, Name, Id, Doc, ...) R Name(ORV_PARAMS(DECLARE, __VA_ARGS__)) override;
#define ORV_OVERRIDE_WRITEBACK(R, Name, Id, Doc, ...)                 \
    R Name(ORV_PARAMS(DECLARE, __VA_ARGS__)) override;                 \
    using IOrvReportEngine::Name;
#define ORV_OVERRIDE_READONLY(T, Name, Id, Doc) T get_##Name() override;
#define ORV_OVERRIDE_PROPERTY_AS(T, PutT, Name, Id, Doc) \
    T get_##Name() override;                             \
    void put_##Name(::orv::In<PutT> value) override;

// --- events (Events.h) ---------------------------------------------------------

// The sink's handler: types only, as the empty default ignores them.
#define ORV_SINKTYPES_Long(name) , int32_t
#define ORV_SINKTYPES_Single(name) , float
#define ORV_SINKTYPES_Text(name) , const std::string&
#define ORV_SINKTYPES_KeyCode(name) , int16_t&
// The same, named, for sinks that use them.
#define ORV_SINKPARAMS_Long(name) , int32_t name
#define ORV_SINKPARAMS_Single(name) , float name
#define ORV_SINKPARAMS_Text(name) , const std::string& name
#define ORV_SINKPARAMS_KeyCode(name) , int16_t& name
// The arguments as variants, for late-bound sinks.
#define ORV_VARIANTS_Long(name) , ::orv::Variant(name)
#define ORV_VARIANTS_Single(name) , ::orv::Variant(name)
#define ORV_VARIANTS_Text(name) , ::orv::Variant(name)
#define ORV_VARIANTS_KeyCode(name) , ::orv::Variant(name)
// What a late-bound sink writes back: the key, from its place in the list.
#define ORV_ARGSBACK_Long(name) ++place;
#define ORV_ARGSBACK_Single(name) ++place;
#define ORV_ARGSBACK_Text(name) ++place;
#define ORV_ARGSBACK_KeyCode(name) name = args.at(place++).toInt16();
// The Qt signal's arguments from the handler's: text as QString.
#define ORV_SIGNALARGS_Long(name) , name
#define ORV_SIGNALARGS_Single(name) , name
#define ORV_SIGNALARGS_Text(name) , QString::fromStdString(name)
#define ORV_SIGNALARGS_KeyCode(name) , name

