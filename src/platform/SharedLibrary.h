#pragma once

#include <string>
#include <type_traits>

namespace orv {

// A shared library opened when a feature first needs it instead of linked:
// a linked library is loaded, with every library it brings along, by each
// process at its start, whether it ever prints or not (libcups and the
// thirty libraries it needs took a fifth of a report process's start-up).
// The library stays open for the rest of the process.
class TSharedLibrary {
public:
    explicit TSharedLibrary(const char* soname);
    TSharedLibrary(const TSharedLibrary&) = delete;
    TSharedLibrary& operator=(const TSharedLibrary&) = delete;

    bool loaded() const { return m_handle != nullptr; }
    // Why the library or a function of it could not be had, e.g.
    // "Cannot load libcups.so.2: libcups.so.2: cannot open shared object file".
    const std::string& error() const { return m_error; }

    // The named function; null (and error() says which) when it is missing.
    template <class Function>
    Function* function(const char* name)
    {
        return reinterpret_cast<Function*>(address(name));
    }

private:
    void* address(const char* name);

    std::string m_soname;
    void* m_handle = nullptr;
    std::string m_error;
};

// A library's function table: LIST(X) names each function as X(prefix,
// name), and a struct with the members LIST(ORV_LIBRARY_FUNCTION) and a
// std::string error holds it, each member typed by the function's own
// declaration (X(curl_, easy_init) is the member easy_init pointing to
// curl_easy_init). ORV_LOAD_LIBRARY(Table, LIST, soname) opens the library
// and fills a Table; its error says what was missing, empty when nothing.
#define ORV_LIBRARY_FUNCTION(prefix, name) decltype(&::prefix##name) name = nullptr;
#define ORV_LIBRARY_LOOK_UP(prefix, name) \
    table.name = library.function<std::remove_pointer_t<decltype(table.name)>>(#prefix #name);
#define ORV_LOAD_LIBRARY(Table, LIST, soname) \
    [] {                                      \
        static TSharedLibrary library(soname); \
        Table table;                          \
        LIST(ORV_LIBRARY_LOOK_UP)             \
        table.error = library.error();        \
        return table;                         \
    }()

} // namespace orv
