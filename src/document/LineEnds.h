#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace orv {

// The line ends of a laid-out text (1-based character indexes, 32 bits
// since one text may hold more than 32767 characters). Nearly every text
// makes a line or two: up to two are kept in the record itself, in the
// bytes of the heap pointer, so a report of many short texts spends no
// allocation on them; longer lists live on the heap.
class TLineEnds {
public:
    using value_type = int32_t;
    using iterator = int32_t*;
    using const_iterator = const int32_t*;

    TLineEnds() = default;
    TLineEnds(const TLineEnds& other) { assign(other.begin(), other.size()); }
    TLineEnds(TLineEnds&& other) noexcept { take(other); }
    TLineEnds& operator=(const TLineEnds& other)
    {
        if (this != &other) {
            clear();
            assign(other.begin(), other.size());
        }
        return *this;
    }
    TLineEnds& operator=(TLineEnds&& other) noexcept
    {
        if (this != &other) {
            release();
            take(other);
        }
        return *this;
    }
    ~TLineEnds() { release(); }

    size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    const int32_t* begin() const { return onHeap() ? m_heap : m_inline; }
    const int32_t* end() const { return begin() + m_size; }
    int32_t* begin() { return onHeap() ? m_heap : m_inline; }
    int32_t* end() { return begin() + m_size; }
    int32_t operator[](size_t i) const { return begin()[i]; }
    int32_t& operator[](size_t i) { return begin()[i]; }
    int32_t front() const { return *begin(); }
    int32_t back() const { return begin()[m_size - 1]; }

    void push_back(int32_t end)
    {
        if (m_size == m_capacity)
            grow();
        begin()[m_size++] = end;
    }
    // Empties the list; heap storage goes with it.
    void clear()
    {
        release();
        m_size = 0;
        m_capacity = kInline;
    }

    friend bool operator==(const TLineEnds& a, const TLineEnds& b)
    {
        return std::equal(a.begin(), a.end(), b.begin(), b.end());
    }
    friend bool operator==(const TLineEnds& a, const std::vector<int32_t>& b)
    {
        return std::equal(a.begin(), a.end(), b.begin(), b.end());
    }

private:
    static constexpr uint32_t kInline = 2;

    bool onHeap() const { return m_capacity > kInline; }
    void release()
    {
        if (onHeap())
            delete[] m_heap;
    }
    void take(TLineEnds& other)
    {
        std::memcpy(m_inline, other.m_inline, sizeof m_inline); // the pointer too, when on the heap
        m_size = other.m_size;
        m_capacity = other.m_capacity;
        other.m_size = 0;
        other.m_capacity = kInline;
    }
    void assign(const int32_t* ends, size_t count)
    {
        for (size_t i = 0; i < count; ++i)
            push_back(ends[i]);
    }
    void grow()
    {
        const uint32_t capacity = m_capacity * 2;
        auto* heap = new int32_t[capacity];
        std::copy(begin(), end(), heap);
        release();
        m_heap = heap;
        m_capacity = capacity;
    }

    union {
        int32_t m_inline[kInline] = {};
        int32_t* m_heap;
    };
    static_assert(sizeof(int32_t[kInline]) == sizeof(int32_t*), "the pointer and the inline ends share their bytes");
    uint32_t m_size = 0;
    uint32_t m_capacity = kInline;
};

} // namespace orv
