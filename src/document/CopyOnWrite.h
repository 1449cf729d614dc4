#pragma once

#include <memory>

namespace orv {

// Settings that nearly every holder leaves at their defaults (a page's
// watermark): all holders share one default record, and a holder gets a
// record of its own only when it changes one. Reads go through ->, changes
// through edit().
template <typename T>
class TCopyOnWrite {
public:
    TCopyOnWrite() : m_value(defaults()) {}

    const T& operator*() const { return *m_value; }
    const T* operator->() const { return m_value.get(); }

    T& edit()
    {
        if (m_value.use_count() > 1)
            m_value = std::make_shared<T>(*m_value);
        return const_cast<T&>(*m_value);
    }

private:
    static const std::shared_ptr<const T>& defaults()
    {
        static const std::shared_ptr<const T> shared = std::make_shared<const T>();
        return shared;
    }

    std::shared_ptr<const T> m_value;
};

} // namespace orv
