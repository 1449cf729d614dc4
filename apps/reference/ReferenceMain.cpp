// Writes docs/reference.md from the dispatch table and the code tables:
//   orvreport-reference OUTPUT.md
//   orvreport-reference --check COMMITTED.md OUTPUT.md
// The second form also writes OUTPUT.md and fails, showing the first
// difference, when the committed reference is not what the tables give.
#include "ReferenceMarkdown.h"
#include "TextDifference.h"

#include <fstream>
#include <iostream>
#include <sstream>
#include <string_view>

namespace {

bool writeFile(const char* path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    if (!out)
        std::cerr << "orvreport-reference: cannot write " << path << "\n";
    return static_cast<bool>(out);
}

std::string readFile(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

int main(int argc, char** argv)
{
    const bool check = argc == 4 && std::string_view(argv[1]) == "--check";
    if (argc != 2 && !check) {
        std::cerr << "usage: orvreport-reference OUTPUT.md\n"
                     "       orvreport-reference --check COMMITTED.md OUTPUT.md\n";
        return 2;
    }
    const std::string reference =
        orv::reference::referenceMarkdown(orv::TDispatchTable::instance().entries(), orv::codeFamilies());
    if (!writeFile(argv[argc - 1], reference))
        return 1;
    if (!check)
        return 0;
    if (const auto difference = orv::reference::firstDifference(reference, readFile(argv[2]))) {
        std::cerr << argv[2] << " differs from what the dispatch table and the code tables give (" << argv[3]
                  << "), first at " << *difference
                  << "\nRun cmake --build build --target reference and commit docs/reference.md.\n";
        return 1;
    }
    return 0;
}
