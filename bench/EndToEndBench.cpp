// The whole report, end to end, against its peers in one run: each
// contender runs in a process of its own (orvreport-endtoend, `orvreport
// run`, ReportLab's canvas, the plain C libharu program of plain_haru.c), in
// alternating rounds, and the medians of wall time, whole-process processor
// time and peak memory are compared. Then one-page documents a second the
// same way. Then the build at 10,000 and
// 100,000 pages of 10 lines: memory per text object, the save's peak over
// the built report, and time a page at both sizes.
//
// ORV_BENCH_ROUNDS (default 5) and ORV_BENCH_PAGES (default 1000) change
// the rounds and the size of the first comparison.
//
//   build-rel/bench/orvreport-bench --benchmark_filter='EndToEnd|OnePage'
// needs a Release build with the Python module, ReportLab and libharu.
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

struct ChildRun {
    double wallSeconds = 0;
    double cpuSeconds = 0; // the whole process's, start-up included: user and system
    double peakMegabytes = 0;
    std::map<std::string, double> figures; // the "name value" lines it printed
    bool succeeded = false;
};

// Runs a program to its end, its output read into `figures`.
ChildRun runChild(const std::vector<std::string>& command)
{
    ChildRun run;
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    std::vector<char*> argv;
    for (const std::string& word : command)
        argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);

    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    std::string output;
    char buffer[4096];
    for (ssize_t got; spawned == 0 && (got = read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        output.append(buffer, static_cast<size_t>(got));
    close(pipeEnds[0]);
    if (spawned != 0)
        return run;
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    run.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.peakMegabytes = static_cast<double>(usage.ru_maxrss) / 1024;
    run.cpuSeconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                     static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    run.succeeded = WIFEXITED(status) && WEXITSTATUS(status) == 0;

    size_t from = 0;
    while (from < output.size()) {
        size_t end = output.find('\n', from);
        if (end == std::string::npos)
            end = output.size();
        const std::string line = output.substr(from, end - from);
        const size_t space = line.rfind(' ');
        if (space != std::string::npos)
            run.figures[line.substr(0, space)] = std::atof(line.c_str() + space + 1);
        from = end + 1;
    }
    return run;
}

int setting(const char* variable, int fallback)
{
    const char* value = std::getenv(variable);
    return value && *value ? std::atoi(value) : fallback;
}

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

struct Contender {
    std::string name;
    std::vector<std::string> command;
    std::string output; // the file it writes
    std::vector<double> wall, work, peak, cpu;
};

double fileBytes(const std::string& path)
{
    struct stat status {};
    return stat(path.c_str(), &status) == 0 ? static_cast<double>(status.st_size) : 0;
}

} // namespace

// The 1,000-page report of 60 lines and 20 shapes a page.
static void BM_EndToEndAgainstPeers(benchmark::State& state)
{
    const int rounds = setting("ORV_BENCH_ROUNDS", 5);
    const std::string pages = std::to_string(setting("ORV_BENCH_PAGES", 1000));
    QTemporaryDir dir;
    const std::string base = dir.path().toStdString() + "/";
    const std::string script = base + "report.orv";
    if (!runChild({ORV_ENDTOEND, "script", pages, "60", script}).succeeded) {
        state.SkipWithError("cannot write the script");
        return;
    }
    std::vector<Contender> contenders = {
        {"api", {ORV_ENDTOEND, "api", pages, "60", base + "api.pdf"}, base + "api.pdf"},
        // The script saves to its own name with the PDF extension.
        {"script", {ORV_SCRIPT_HOST, "run", script}, base + "report.PDF"},
        {"reportlab", {"/usr/bin/python3", ORV_SOURCE_DIR "/bench/reportlab_report.py", pages, "60", base + "rl.pdf"},
         base + "rl.pdf"},
#ifdef ORV_PLAIN_HARU
        {"libharu", {ORV_PLAIN_HARU, "report", pages, "60", base + "haru.pdf"}, base + "haru.pdf"},
#endif
    };
    for (auto _ : state) {
        for (int round = 0; round < rounds; ++round) {
            for (Contender& contender : contenders) {
                // Written anew, not over the last round's file (which ext4
                // would flush to disk on close).
                std::remove(contender.output.c_str());
                const ChildRun run = runChild(contender.command);
                if (!run.succeeded) {
                    state.SkipWithError(("the " + contender.name + " run failed").c_str());
                    return;
                }
                contender.wall.push_back(run.wallSeconds);
                // The script host's work is its whole run; the others report theirs.
                contender.work.push_back(run.figures.count("seconds") ? run.figures.at("seconds") : run.wallSeconds);
                contender.peak.push_back(run.peakMegabytes);
                contender.cpu.push_back(run.cpuSeconds);
            }
        }
    }
    std::map<std::string, double> wall, work, peak, cpu;
    for (const Contender& contender : contenders) {
        wall[contender.name] = median(contender.wall);
        work[contender.name] = median(contender.work);
        peak[contender.name] = median(contender.peak);
        cpu[contender.name] = median(contender.cpu);
        state.counters[contender.name + " cpu s"] = cpu[contender.name];
        state.counters[contender.name + " s"] = work[contender.name];
        state.counters[contender.name + " wall s"] = wall[contender.name];
        state.counters[contender.name + " MB"] = peak[contender.name];
    }
    // Targets: api/reportlab <= 0.8, script/api wall <= 1.3, script/api MB <= 1.5.
    state.counters["api/reportlab"] = work["api"] / work["reportlab"];
    // Against the plain libharu program, whole processes (targets: api 1.3, script 1.5).
    if (cpu.count("libharu")) {
        state.counters["api/libharu cpu"] = cpu["api"] / cpu["libharu"];
        state.counters["script/libharu cpu"] = cpu["script"] / cpu["libharu"];
        state.counters["api/libharu file"] = fileBytes(base + "api.pdf") / fileBytes(base + "haru.pdf");
    }
    state.counters["api KB"] = fileBytes(base + "api.pdf") / 1024;
    state.counters["script/api wall"] = wall["script"] / wall["api"];
    state.counters["script/api MB"] = peak["script"] / peak["api"];
}
BENCHMARK(BM_EndToEndAgainstPeers)->Unit(benchmark::kSecond)->Iterations(1);

// One-page documents (a title, 20 lines, a box) a second of whole-process
// processor time, start-up included: ORV_BENCH_DOCS documents (default
// 2,000, a short run of a batch) a process through the C++ API (one engine
// cleared between documents), the Python module, ReportLab and the plain
// libharu program, and ORV_BENCH_PROCESSES script-host processes of one
// document each. Each round also runs every many-document contender for a
// single document: its start-up ("start ms"), and the rate once started
// ("started docs/s": the other documents over the processor time they
// added). Targets: python/reportlab at least 3, api/libharu at least 1.
static void BM_OnePageDocuments(benchmark::State& state)
{
    const int rounds = setting("ORV_BENCH_ROUNDS", 5);
    const int documents = setting("ORV_BENCH_DOCS", 2000);
    const int processes = setting("ORV_BENCH_PROCESSES", 10);
    QTemporaryDir dir;
    const std::string base = dir.path().toStdString();
    const std::string script = base + "/onepage.orv";
    if (!runChild({ORV_ENDTOEND, "onepage-script", script}).succeeded) {
        state.SkipWithError("cannot write the script");
        return;
    }
    setenv("PYTHONPATH", ORV_PYTHON_DIR, 1);
    const std::string count = std::to_string(documents);
    struct Peer {
        std::string name;
        std::vector<std::string> command;
        int runs;      // processes a round
        int documents; // documents a process
        std::vector<double> rates, startups, startedRates;
    };
    std::vector<Peer> peers = {
        {"api", {ORV_ENDTOEND, "onepage", count, base}, 1, documents, {}, {}, {}},
        {"python", {"/usr/bin/python3", ORV_SOURCE_DIR "/bench/python/onepage.py", count, base}, 1, documents, {}, {}, {}},
        {"script", {ORV_SCRIPT_HOST, "run", script}, processes, 1, {}, {}, {}},
        {"reportlab", {"/usr/bin/python3", ORV_SOURCE_DIR "/bench/reportlab_onepage.py", count, base}, 1, documents, {}, {}, {}},
#ifdef ORV_PLAIN_HARU
        {"libharu", {ORV_PLAIN_HARU, "onepage", count, base}, 1, documents, {}, {}, {}},
#endif
    };
    // Every document goes to a file of its own in a fresh folder: a file
    // written over an existing one makes ext4 flush it to disk on close,
    // which would measure the disk.
    int folders = 0;
    auto processorSeconds = [&](std::vector<std::string> command, const std::string& documentCount) {
        const std::string folder = base + "/" + std::to_string(++folders);
        mkdir(folder.c_str(), 0700);
        std::replace(command.begin(), command.end(), base, folder);
        std::replace(command.begin(), command.end(), count, documentCount);
        std::remove((script + ".pdf").c_str());
        const ChildRun child = runChild(command);
        std::filesystem::remove_all(folder);
        return child.succeeded ? std::optional<double>(child.cpuSeconds) : std::nullopt;
    };
    for (auto _ : state) {
        for (int round = 0; round < rounds; ++round) {
            for (Peer& peer : peers) {
                double cpu = 0;
                for (int run = 0; run < peer.runs; ++run) {
                    const std::optional<double> seconds = processorSeconds(peer.command, count);
                    if (!seconds) {
                        state.SkipWithError(("the " + peer.name + " run failed").c_str());
                        return;
                    }
                    cpu += *seconds;
                }
                peer.rates.push_back(peer.runs * peer.documents / cpu);
                if (peer.documents == 1)
                    continue;
                const std::optional<double> startup = processorSeconds(peer.command, "1");
                if (!startup) {
                    state.SkipWithError(("the one-document " + peer.name + " run failed").c_str());
                    return;
                }
                peer.startups.push_back(*startup);
                peer.startedRates.push_back((peer.documents - 1) / std::max(1e-6, cpu - *startup));
            }
        }
    }
    std::map<std::string, double> rate, started;
    for (const Peer& peer : peers) {
        state.counters[peer.name + " docs/s"] = rate[peer.name] = median(peer.rates);
        if (peer.startups.empty())
            continue;
        state.counters[peer.name + " start ms"] = median(peer.startups) * 1000;
        state.counters[peer.name + " started docs/s"] = started[peer.name] = median(peer.startedRates);
    }
    state.counters["python/reportlab"] = rate["python"] / rate["reportlab"];
    state.counters["python/reportlab started"] = started["python"] / started["reportlab"];
    state.counters["api/reportlab"] = rate["api"] / rate["reportlab"];
    if (rate.count("libharu")) {
        state.counters["api/libharu"] = rate["api"] / rate["libharu"];
        state.counters["api/libharu started"] = started["api"] / started["libharu"];
    }
}
BENCHMARK(BM_OnePageDocuments)->Unit(benchmark::kSecond)->Iterations(1);

// 10,000 and 100,000 pages of 10 text lines, built through the API and
// saved. Targets: at most 250 bytes per object beyond its text, the
// save's peak within 50 MB of the built report, a page's build time at
// 100,000 pages within 10 % of that at 10,000.
static void BM_HundredThousandPages(benchmark::State& state)
{
    QTemporaryDir dir;
    const std::string out = dir.path().toStdString() + "/big.pdf";
    ChildRun small, large;
    for (auto _ : state) {
        small = runChild({ORV_ENDTOEND, "api", "10000", "10", out, "--text-only"});
        large = runChild({ORV_ENDTOEND, "api", "100000", "10", out, "--text-only"});
    }
    if (!small.succeeded || !large.succeeded) {
        state.SkipWithError("a run failed");
        return;
    }
    state.counters["bytes/object beyond text"] =
        large.figures["bytes per object"] - large.figures["text bytes per object"];
    state.counters["after build MB"] = large.figures["after build MB"];
    state.counters["save peak over build MB"] = large.figures["peak MB"] - large.figures["after build MB"];
    state.counters["build s"] = large.figures["build"];
    state.counters["save s"] = large.figures["save"];
    state.counters["page time 100k/10k"] =
        (large.figures["build"] / 100000) / (small.figures["build"] / 10000);
    // The same in processor time, which other work on the machine does not stretch.
    state.counters["page cpu 100k/10k"] =
        (large.figures["build cpu"] / 100000) / (small.figures["build cpu"] / 10000);
    state.counters["save page cpu 100k/10k"] =
        (large.figures["save cpu"] / 100000) / (small.figures["save cpu"] / 10000);
    state.counters["last/first tenth"] = large.figures["last tenth s/page"] / large.figures["first tenth s/page"];
}
BENCHMARK(BM_HundredThousandPages)->Unit(benchmark::kSecond)->Iterations(1);
