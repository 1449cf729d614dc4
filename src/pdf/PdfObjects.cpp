/*
 * Holds the object model documents are built from. Arrays and dictionaries own their values; a
 * reference to a numbered object is stored as a virtual object, which lookups resolve back to its
 * target. The cross-reference table owns every numbered object, and adding one gives it the next
 * entry number, which makes it indirect and so open to reference.
 */
#include "pdf/PdfObjects.h"

#include "pdf/PdfErrors.h"

#include <algorithm>

namespace orv {

// --- TPdfObject ---------------------------------------------------------------

void TPdfObject::assignNumber(int32_t n)
{
    m_number = n;
    // Zero and below leave the object direct; the table hands out numbers from 1.
    m_type = n > 0 ? TPdfObjectType::Indirect : TPdfObjectType::Direct;
}

// --- values -------------------------------------------------------------------

std::unique_ptr<TPdfVirtualObject> TPdfVirtualObject::createVirtual(TPdfObject& target)
{
    // Only a numbered object can be referenced; the virtual object takes its number and refers to
    // it, so the target must outlive it.
    if (target.objectType() != TPdfObjectType::Indirect)
        throw EPdfInvalidValue("internal error. wrong object.");
    return std::unique_ptr<TPdfVirtualObject>(new TPdfVirtualObject(target));
}

TPdfVirtualObject::TPdfVirtualObject(TPdfObject& target)
    : TPdfObject(TPdfObjectType::Virtual, target.objectNumber())
    , m_target(target)
{
}

// --- TPdfArray ----------------------------------------------------------------

void TPdfArray::add(std::unique_ptr<TPdfObject> item)
{
    if (!item)
        throw EPdfInvalidValue("internal error. wrong object.");
    m_items.push_back(std::move(item));
}

void TPdfArray::addReference(TPdfObject& indirect)
{
    m_items.push_back(TPdfVirtualObject::createVirtual(indirect));
}

TPdfObject& TPdfArray::item(int32_t i) const
{
    TPdfObject& element = *m_items.at(i);
    // A reference resolves to its target, so callers never see the virtual object; at() throws on
    // an index out of range.
    if (auto* reference = dynamic_cast<TPdfVirtualObject*>(&element))
        return reference->target();
    return element;
}

TPdfName* TPdfArray::findName(std::string_view name) const
{
    for (int32_t i = 0; i < count(); ++i)
        if (auto* element = dynamic_cast<TPdfName*>(&item(i)); element && element->value() == name)
            return element;
    return nullptr;
}

// --- TPdfDictionary -----------------------------------------------------------

void TPdfDictionary::add(std::string_view key, std::unique_ptr<TPdfObject> value)
{
    append(key, std::move(value), false);
}

void TPdfDictionary::addReference(std::string_view key, TPdfObject& indirect)
{
    append(key, TPdfVirtualObject::createVirtual(indirect), false);
}

void TPdfDictionary::addName(std::string_view key, std::string name)
{
    append(key, std::make_unique<TPdfName>(std::move(name)), false);
}

void TPdfDictionary::addHidden(std::string_view key, std::unique_ptr<TPdfObject> value)
{
    append(key, std::move(value), true);
}

void TPdfDictionary::append(std::string_view key, std::unique_ptr<TPdfObject> value, bool hidden)
{
    if (!value)
        throw EPdfInvalidValue("internal error. wrong object.");
    // Removing first keeps each key once; a key set again moves to the end of the order.
    remove(key);
    m_items.push_back(TPdfDictionaryElement{std::string(key), std::move(value), hidden});
}

void TPdfDictionary::remove(std::string_view key)
{
    auto found = std::find_if(m_items.begin(), m_items.end(), [&](const auto& e) { return e.key == key; });
    if (found != m_items.end())
        m_items.erase(found);
}

TPdfObject* TPdfDictionary::lookup(std::string_view key) const
{
    for (const auto& element : m_items) {
        if (element.key != key)
            continue;
        // The first entry with the key, resolved like array items; null when the key is absent.
        if (auto* reference = dynamic_cast<TPdfVirtualObject*>(element.value.get()))
            return &reference->target();
        return element.value.get();
    }
    return nullptr;
}

std::string TPdfDictionary::typeName() const
{
    const TPdfName* type = lookupAs<TPdfName>("Type");
    return type ? type->value() : std::string();
}

// --- TPdfStream ---------------------------------------------------------------

TPdfStream::TPdfStream()
    : TPdfObject(TPdfValueKind::Stream)
{
    // A new stream has Length 0 and an empty Filter array, so compressed() is false until
    // FlateDecode is added to it.
    m_attributes.add("Length", std::make_unique<TPdfNumber>(0));
    m_attributes.add("Filter", std::make_unique<TPdfArray>());
}

bool TPdfStream::compressed() const
{
    const TPdfArray* filters = m_attributes.lookupAs<TPdfArray>("Filter");
    return filters && filters->findName("FlateDecode");
}

// --- TPdfXref -----------------------------------------------------------------

TPdfXref::TPdfXref()
{
    // Entry 0 is the free head with generation 65535, so object numbers start at 1.
    m_entries.push_back(TPdfXrefEntry{'f', -1, 65535, nullptr});
}

TPdfObject& TPdfXref::addEntry(std::unique_ptr<TPdfObject> object)
{
    if (!object || object->objectType() != TPdfObjectType::Direct)
        throw EPdfInvalidOperation("AddObject --wrong object type.");
    // The number is the entry's index; the object stays on the heap, so the returned reference
    // survives later growth of the table.
    const int32_t number = count();
    object->assignNumber(number);
    m_entries.push_back(TPdfXrefEntry{'n', -1, object->generationNumber(), std::move(object)});
    return *m_entries.back().value;
}

int32_t TPdfXref::reservePacked(int32_t count)
{
    const int32_t first = this->count();
    // With 10 entries, reserving 3 adds entries 10 to 12, marked 'c' with no object, and returns
    // 10.
    m_entries.resize(m_entries.size() + static_cast<size_t>(count));
    for (int32_t n = first; n < this->count(); ++n)
        m_entries[static_cast<size_t>(n)].kind = 'c';
    return first;
}

TPdfObject* TPdfXref::objectAt(int32_t n) const
{
    // Null outside the table and for entries without an object, such as reserved ones and entry 0.
    return n >= 0 && n < count() ? m_entries[n].value.get() : nullptr;
}

} // namespace orv
