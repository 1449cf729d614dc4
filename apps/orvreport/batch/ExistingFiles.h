#pragma once

#include <string>
#include <unordered_set>

namespace orv::batch {

// The names in a folder, read once: a run of many rows asks whether each
// row's document exists with one read of the folder, not one look-up a row.
// A symbolic link counts when what it points to exists, as a look-up finds.
class TExistingFiles {
public:
    TExistingFiles() = default; // a folder just made: nothing
    // An unreadable folder lists nothing.
    explicit TExistingFiles(const std::string& folder);

    bool contains(const std::string& name) const { return m_names.contains(name); }

private:
    std::unordered_set<std::string> m_names;
};

} // namespace orv::batch
