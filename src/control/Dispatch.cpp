/*
 * Maps operation names to dispatch ids and routes late-bound calls to the typed engine. add fills
 * three structures together: the entry vector, a lower-cased name-to-id map, and, per id, three
 * entry indexes for method, get and put. Invoking by name resolves the id through idOfName. find
 * then picks the entry for the requested kinds, invoke checks the argument count and passes the
 * arguments to that entry's call.
 */
#include "control/Dispatch.h"

#include "platform/AsciiText.h"

#include <stdexcept>

namespace orv {

namespace {

// Position in the per-id index array: method 0, get 1, and anything else, including put, slot 2.
int kindSlot(InvokeKind kind)
{
    return kind == InvokeMethod ? 0 : kind == InvokePropertyGet ? 1 : 2;
}

// Put wins over method over read, so kinds 3 (method or get) gives "called".
const char* kindText(unsigned kinds)
{
    if (kinds & InvokePropertyPut)
        return "written";
    if (kinds & InvokeMethod)
        return "called";
    return "read";
}

} // namespace

const TDispatchTable& TDispatchTable::instance()
{
    // Built once, on first use, by the private constructor.
    static const TDispatchTable table;
    return table;
}

void TDispatchTable::add(DispatchEntry entry, const char* family, const char* doc)
{
    entry.family = family;
    entry.doc = doc;
    const std::string key = asciiLower(entry.name);
    // try_emplace keeps an existing id, so registering "Version" as a get and then "version" as a
    // put with the same id passes: the name maps to that id, and only the put slot is empty.
    auto [named, freshName] = m_idsByName.try_emplace(key, entry.dispId);
    auto [slots, freshId] = m_entriesById.try_emplace(entry.dispId, std::array<int, 3>{-1, -1, -1});
    int& slot = slots->second[kindSlot(entry.kind)];
    // One name, one id; and no two names share an id or a kind twice.
    if (named->second != entry.dispId || (freshName && !freshId) || slot != -1)
        throw std::logic_error("Dispatch table conflict at " + entry.name);
    // The index is taken before push_back, so it is the new entry's position.
    slot = static_cast<int>(m_entries.size());
    m_entries.push_back(std::move(entry));
}

std::optional<int32_t> TDispatchTable::lookUp(std::string_view name) const
{
    auto it = m_idsByName.find(asciiLower(name));
    if (it == m_idsByName.end())
        return std::nullopt;
    return it->second;
}

int32_t TDispatchTable::idOfName(std::string_view name) const
{
    if (std::optional<int32_t> id = lookUp(name))
        return *id;
    throw EngineError(DISP_E_UNKNOWNNAME, "Unknown name: the report engine has no operation named "
                                              + std::string(name));
}

bool TDispatchTable::has(std::string_view name, unsigned kinds) const
{
    std::optional<int32_t> id = lookUp(name);
    // True only when the name is known and an entry of one of the given kinds exists.
    return id && find(*id, kinds);
}

const DispatchEntry* TDispatchTable::find(int32_t dispId, unsigned kinds) const
{
    auto slots = m_entriesById.find(dispId);
    if (slots == m_entriesById.end())
        return nullptr;
    // A put is only ever a put; a call that may be a method or a read takes
    // the method when there is one.
    for (InvokeKind kind : {InvokePropertyPut, InvokeMethod, InvokePropertyGet}) {
        const int index = slots->second[kindSlot(kind)];
        if ((kinds & kind) && index >= 0)
            return &m_entries[index];
    }
    return nullptr;
}

Variant TDispatchTable::invoke(IOrvReportEngine& engine, std::string_view name, unsigned kinds,
                               std::vector<Variant>& args) const
{
    return invoke(engine, idOfName(name), kinds, args);
}

Variant TDispatchTable::invoke(IOrvReportEngine& engine, int32_t dispId, unsigned kinds,
                               std::vector<Variant>& args) const
{
    const DispatchEntry* entry = find(dispId, kinds);
    if (!entry) {
        // Retried with every kind to tell an unknown id apart from a known operation invoked the
        // wrong way.
        const DispatchEntry* named = find(dispId, InvokeMethod | InvokePropertyGet | InvokePropertyPut);
        if (!named)
            throw EngineError(DISP_E_MEMBERNOTFOUND, "No operation has dispatch id " + std::to_string(dispId));
        throw EngineError(DISP_E_MEMBERNOTFOUND, named->name + " cannot be " + kindText(kinds));
    }
    // Fewer arguments than declared pass; only extras fail, e.g. 3 arguments for 2 parameters.
    if (args.size() > entry->params.size())
        throw EngineError(DISP_E_BADPARAMCOUNT, entry->name + " takes at most "
                                                    + std::to_string(entry->params.size()) + " argument(s), not "
                                                    + std::to_string(args.size()));
    return entry->call(engine, args);
}

} // namespace orv
