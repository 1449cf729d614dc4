/*
 * Parses the address lists a host types into display names and addresses, and checks addresses
 * against the syntax of SMTP paths. Parsing removes control characters, splits at separators
 * outside double quotes and takes a trailing "<...>" as the address. isMailbox splits at the last
 * "@" and accepts a local part of dot-atoms or a quoted string, and a domain of labels or a
 * bracketed literal.
 */
#include "mail/MailAddresses.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace orv {
namespace {

std::string withoutControlCharacters(std::string text)
{
    // Removes every byte below 0x20 and DEL, so CR, LF and tab never survive.
    text.erase(std::remove_if(text.begin(), text.end(),
                              [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; }),
               text.end());
    return text;
}

std::string trimmed(const std::string& text)
{
    // Only spaces and tabs are trimmed; text made only of them gives an empty string.
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

std::string unquoted(std::string name)
{
    // Only one outer pair of quotes is removed; backslashes inside stay as typed.
    if (name.size() >= 2 && name.front() == '"' && name.back() == '"')
        name = name.substr(1, name.size() - 2);
    return name;
}

// Splits at the `separators` outside double quotes, so a quoted name may
// hold one.
std::vector<std::string> splitOutsideQuotes(const std::string& list, std::string_view separators = ",")
{
    // Starts with one empty piece, so an empty list gives one empty piece and "a,,b" gives "a", ""
    // and "b". Quote characters stay in the pieces, and an unclosed quote keeps the rest of the
    // list in one piece.
    std::vector<std::string> pieces(1);
    bool quoted = false;
    for (char c : list) {
        if (c == '"')
            quoted = !quoted;
        if (!quoted && separators.find(c) != std::string_view::npos)
            pieces.emplace_back();
        else
            pieces.back() += c;
    }
    return pieces;
}

bool isAtomCharacter(unsigned char c)
{
    static constexpr std::string_view kSymbols = "!#$%&'*+-/=?^_`{|}~";
    // Bytes of 0x80 and above pass, so the bytes of UTF-8 letters count as atom characters.
    return std::isalnum(c) || c >= 0x80 || (c != 0 && kSymbols.find(char(c)) != std::string_view::npos);
}

// Atoms of `isPart` characters joined by single dots, none of them empty.
bool isDotted(std::string_view text, bool (*isPart)(std::string_view))
{
    size_t start = 0;
    while (true) {
        // Worked: in "a..b" the atom between the dots is empty and isPart refuses it, as it does
        // the empty atom before a leading dot or after a trailing one.
        const size_t dot = text.find('.', start);
        if (!isPart(text.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start)))
            return false;
        if (dot == std::string_view::npos)
            return true;
        start = dot + 1;
    }
}

bool isAtom(std::string_view atom)
{
    return !atom.empty() && std::all_of(atom.begin(), atom.end(), [](char c) { return isAtomCharacter(c); });
}

// A domain label: letters, digits and inner hyphens.
bool isLabel(std::string_view label)
{
    auto letterOrDigit = [](unsigned char c) { return std::isalnum(c) || c >= 0x80; };
    // Worked: "ex-ample" passes, while "-ex" and "ex-" fail on their first or last character.
    return !label.empty() && letterOrDigit(label.front()) && letterOrDigit(label.back()) &&
           std::all_of(label.begin(), label.end(), [&](unsigned char c) { return letterOrDigit(c) || c == '-'; });
}

bool isPrintable(unsigned char c) { return c >= 0x20 && c <= 0x7e; }

// "..." with printable ASCII inside; a quote or backslash only behind a
// backslash.
bool isQuotedString(std::string_view text)
{
    if (text.size() < 2 || text.front() != '"' || text.back() != '"')
        return false;
    for (size_t i = 1; i + 1 < text.size(); ++i) {
        const unsigned char c = text[i];
        // A backslash escapes the next character only when that character is printable and is not
        // the closing quote; otherwise the backslash itself is refused, so "a\" fails.
        if (c == '\\' && i + 2 < text.size() && isPrintable(text[i + 1]))
            ++i;
        else if (!isPrintable(c) || c == '"' || c == '\\')
            return false;
    }
    return true;
}

// "[...]" holding an IPv4 or tagged address: printable ASCII without
// spaces, brackets, backslashes or angle brackets.
bool isAddressLiteral(std::string_view text)
{
    static constexpr std::string_view kExcluded = " []\\<>";
    return text.size() > 2 && text.front() == '[' && text.back() == ']' &&
           std::all_of(text.begin() + 1, text.end() - 1, [](unsigned char c) {
               return isPrintable(c) && kExcluded.find(char(c)) == std::string_view::npos;
           });
}

} // namespace

bool isMailbox(const std::string& address)
{
    // The local part may quote an "@"; the domain never holds one.
    const size_t at = address.rfind('@');
    if (at == std::string::npos)
        return false;
    const std::string_view local = std::string_view(address).substr(0, at);
    const std::string_view domain = std::string_view(address).substr(at + 1);
    // Both limits are in bytes; UTF-8 letters count one per byte.
    return local.size() <= 64 && domain.size() <= 255 && (isDotted(local, isAtom) || isQuotedString(local)) &&
           (isDotted(domain, isLabel) || isAddressLiteral(domain));
}

bool isLocalMailbox(const std::string& address)
{
    // A bare name such as "root" passes as a dot-atom of at most 64 bytes. Text holding "@" passes
    // only as a full mailbox, since "@" is not an atom character.
    return isMailbox(address) || (address.size() <= 64 && isDotted(address, isAtom));
}

std::string notAMailboxMessage(const std::string& address)
{
    return "Not a valid e-mail address: \"" + address + "\"";
}

TMailAddress parseAddress(const std::string& entry)
{
    const std::string text = trimmed(withoutControlCharacters(entry));
    // Worked: "\"Doe, Jane\" <jane@x>" gives the name Doe, Jane and the address jane@x. Text that
    // does not end in ">" after a "<" becomes the whole address with an empty name.
    const size_t open = text.rfind('<');
    if (open != std::string::npos && text.back() == '>')
        return {unquoted(trimmed(text.substr(0, open))), trimmed(text.substr(open + 1, text.size() - open - 2))};
    return {{}, text};
}

std::vector<TMailAddress> parseAddressList(const std::string& list)
{
    std::vector<TMailAddress> addresses;
    for (const std::string& piece : splitOutsideQuotes(list)) {
        TMailAddress address = parseAddress(piece);
        // Entries with an empty address, such as blank pieces, are dropped.
        if (!address.address.empty())
            addresses.push_back(std::move(address));
    }
    return addresses;
}

std::vector<std::string> splitRecipientEntries(const std::string& list)
{
    // Both commas and semicolons split the list; pieces keep their spaces, and those blank after
    // trimming are dropped.
    std::vector<std::string> entries = splitOutsideQuotes(withoutControlCharacters(list), ",;");
    entries.erase(std::remove_if(entries.begin(), entries.end(),
                                 [](const std::string& entry) { return trimmed(entry).empty(); }),
                  entries.end());
    return entries;
}

} // namespace orv
