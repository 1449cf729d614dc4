/*
 * Turns this process into a Celery worker: it picks the Python interpreter, exports this program's
 * path and the broker through the environment, builds celery's command line and replaces itself
 * with it through execv.
 */
#include "CeleryWorker.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <unistd.h>
#include <vector>

namespace orv::batch {

int execCeleryWorker(const std::string& broker, unsigned concurrency, std::ostream& err)
{
    const char* chosen = std::getenv("ORVREPORT_PYTHON");
    // ORVREPORT_PYTHON picks the interpreter when it is set and not empty; otherwise
    // /usr/bin/python3 is used.
    const std::string python = chosen && *chosen ? chosen : "/usr/bin/python3";
    std::error_code error;
    // The worker's processes start this program's batch workers, and the
    // app reads its broker from the environment.
    setenv("ORVREPORT_PROGRAM", std::filesystem::read_symlink("/proc/self/exe", error).c_str(), 1);
    setenv("ORVREPORT_BROKER", broker.c_str(), 1);
    std::vector<std::string> args{python, "-m", "celery", "-A", "orvreport.batch", "worker", "--pool", "prefork",
                                  "--loglevel", "INFO"};
    // A concurrency of 0 adds no --concurrency option.
    if (concurrency) {
        args.push_back("--concurrency");
        args.push_back(std::to_string(concurrency));
    }
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    // execv returns only when it fails, so reaching the next line means Python did not start.
    execv(python.c_str(), argv.data());
    err << "orvreport worker: cannot start " << python << ": " << std::strerror(errno) << '\n';
    return 2;
}

} // namespace orv::batch
