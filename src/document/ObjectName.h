/*
 * Keeps a name in a 16-byte array whose last byte gives the layout: a value 0..15 is the length of
 * bytes held in place, and 0xFF means the array starts with a heap pointer followed by a 32-bit
 * length. Copies go through assign, which picks the layout by size. view reads whichever layout
 * the tag names. The destructor frees the heap block only when the tag says kOnHeap.
 */
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>

namespace orv {

// The name of a report object in 16 bytes, half a std::string: a report of
// millions of objects keeps one each, and names are mostly short ("t",
// "title", "total"). Up to 15 bytes are kept in place, longer names on the
// heap.
class TObjectName {
public:
    TObjectName() = default;
    TObjectName(std::string_view name) { assign(name); }
    TObjectName(const std::string& name) : TObjectName(std::string_view(name)) {}
    TObjectName(const char* name) : TObjectName(std::string_view(name)) {}
    TObjectName(const TObjectName& other) { assign(other.view()); }
    // Taking the bytes takes the heap pointer too; zeroing the source leaves it an empty in-place
    // name, so only one destructor frees the block.
    TObjectName(TObjectName&& other) noexcept : m_bytes(other.m_bytes) { other.m_bytes = {}; }
    TObjectName& operator=(const TObjectName& other)
    {
        if (this != &other) {
            // Copy then swap: if the copy's allocation throws, this name is left unchanged, and
            // its old heap block leaves with the copy.
            TObjectName copy(other);
            swap(copy);
        }
        return *this;
    }
    TObjectName& operator=(TObjectName&& other) noexcept
    {
        // The source receives this name's old bytes and frees any heap block among them when it is
        // destroyed.
        swap(other);
        return *this;
    }
    ~TObjectName()
    {
        if (onHeap())
            delete[] heapData();
    }

    std::string_view view() const
    {
        return onHeap() ? std::string_view(heapData(), heapSize())
                        : std::string_view(m_bytes.data(), static_cast<unsigned char>(m_bytes[kTag]));
    }
    operator std::string_view() const { return view(); }
    std::string str() const { return std::string(view()); }
    // Heap names carry tag 0xFF, so a zero tag only ever means an in-place empty name.
    bool empty() const { return m_bytes[kTag] == 0; }

    friend bool operator==(const TObjectName& a, const TObjectName& b) { return a.view() == b.view(); }
    friend bool operator==(const TObjectName& a, std::string_view b) { return a.view() == b; }
    friend bool operator==(const TObjectName& a, const std::string& b) { return a.view() == b; }
    friend bool operator==(const TObjectName& a, const char* b) { return a.view() == b; }

private:
    static constexpr size_t kTag = 15; // the byte that holds the length in place, or kOnHeap
    static constexpr unsigned char kOnHeap = 0xFF;

    bool onHeap() const { return static_cast<unsigned char>(m_bytes[kTag]) == kOnHeap; }
    char* heapData() const
    {
        char* data = nullptr;
        // memcpy reads the pointer out of the char array without a misaligned or aliasing access.
        std::memcpy(&data, m_bytes.data(), sizeof data);
        return data;
    }
    uint32_t heapSize() const
    {
        uint32_t size = 0;
        // The length follows the pointer: 8 + 4 = 12 bytes on a 64-bit build, short of the tag at
        // byte 15.
        std::memcpy(&size, m_bytes.data() + sizeof(char*), sizeof size);
        return size;
    }
    void assign(std::string_view name)
    {
        // Example: "title" (5 bytes) stays in place with tag 5, while a 20-byte name goes to the
        // heap.
        if (name.size() <= kTag) {
            std::memcpy(m_bytes.data(), name.data(), name.size());
            m_bytes[kTag] = static_cast<char>(name.size());
            return;
        }
        if (name.size() > UINT32_MAX)
            throw std::length_error("An object name is longer than 4 GB");
        // The heap copy has no terminator; view always passes the stored length.
        char* data = new char[name.size()];
        std::memcpy(data, name.data(), name.size());
        const auto size = static_cast<uint32_t>(name.size());
        std::memcpy(m_bytes.data(), &data, sizeof data);
        std::memcpy(m_bytes.data() + sizeof data, &size, sizeof size);
        m_bytes[kTag] = static_cast<char>(kOnHeap);
    }
    void swap(TObjectName& other) noexcept { std::swap(m_bytes, other.m_bytes); }

    std::array<char, 16> m_bytes{};
};

} // namespace orv
