/*
 * Reads a folder once into a set of names, leaving out . and .. and any symbolic link whose target
 * is missing.
 */
#include "ExistingFiles.h"

#include <dirent.h>
#include <string_view>
#include <sys/stat.h>

namespace orv::batch {

TExistingFiles::TExistingFiles(const std::string& folder)
{
    DIR* listing = opendir(folder.c_str());
    if (!listing)
        return;
    while (const dirent* entry = readdir(listing)) {
        const std::string_view name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        struct stat target;
        // fstatat with no flags follows links, so for a link or an entry of unknown type a failing
        // call means nothing is there, and the name is left out.
        if ((entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN)
            && fstatat(dirfd(listing), entry->d_name, &target, 0) != 0)
            continue;
        m_names.emplace(name);
    }
    closedir(listing);
}

} // namespace orv::batch
