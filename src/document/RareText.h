#pragma once

#include <memory>
#include <string>

namespace orv {

// A text that most records leave empty (a field's picture string): held
// behind one pointer, so that a record without one pays 8 bytes for it
// instead of a whole string's 32. Copies copy the text.
class TRareText {
public:
    TRareText() = default;
    TRareText(std::string text) { assign(std::move(text)); }
    TRareText(const TRareText& other) { assign(other.str()); }
    TRareText(TRareText&&) noexcept = default;
    TRareText& operator=(const TRareText& other)
    {
        if (this != &other)
            assign(other.str());
        return *this;
    }
    TRareText& operator=(TRareText&&) noexcept = default;
    TRareText& operator=(std::string text)
    {
        assign(std::move(text));
        return *this;
    }

    const std::string& str() const { return m_text ? *m_text : none(); }
    operator const std::string&() const { return str(); }
    bool empty() const { return !m_text; }

    friend bool operator==(const TRareText& a, const TRareText& b) { return a.str() == b.str(); }
    friend bool operator==(const TRareText& a, const std::string& b) { return a.str() == b; }

private:
    static const std::string& none()
    {
        static const std::string empty;
        return empty;
    }
    void assign(std::string text)
    {
        if (text.empty())
            m_text.reset();
        else
            m_text = std::make_unique<std::string>(std::move(text));
    }

    std::unique_ptr<std::string> m_text;
};

} // namespace orv
