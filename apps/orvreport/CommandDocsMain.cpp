// orvreport-cli-docs VERSION MANPAGE COMPLETION: writes orvreport(1) and the
// bash completion from the command table, at build time.

#include "CommandTable.h"

#include <fstream>
#include <iostream>

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::cerr << "usage: orvreport-cli-docs VERSION MANPAGE COMPLETION\n";
        return 2;
    }
    std::ofstream manPage(argv[2]);
    orv::cli::writeManPage(manPage, argv[1]);
    std::ofstream completion(argv[3]);
    orv::cli::writeBashCompletion(completion);
    manPage.close();
    completion.close();
    if (!manPage || !completion) {
        std::cerr << "orvreport-cli-docs: cannot write " << argv[2] << " or " << argv[3] << '\n';
        return 1;
    }
    return 0;
}
