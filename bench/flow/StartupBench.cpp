// Start of the game binary to its first frame: runs the built tethrix headless
// with --frames 1 and times it from the spawn to its exit, which includes
// reading the content, loading the start-up scene and the first level, one
// frame and the way out. Goal: at most 500 ms (median).

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

// The exit status of one run, or -1 when it could not be started.
int RunOnce(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The game's log lines are not part of what is measured.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void BM_StartToFirstFrame(benchmark::State& state) {
    // A fresh data folder per run would time the first-install path only; one
    // folder kept across runs times what a returning player sees.
    const std::filesystem::path data = std::filesystem::temp_directory_path() / ("tethrix-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(data);
    const std::vector<std::string> args = {TETHRIX_BINARY, "--headless", "--frames", "1", "--data-dir", data.string()};
    for (auto _ : state) {
        if (RunOnce(args) != 0) {
            state.SkipWithError("tethrix did not run to its first frame");
            break;
        }
    }
    std::filesystem::remove_all(data);
}

BENCHMARK(BM_StartToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(5)->UseRealTime()->ReportAggregatesOnly(true);

}  // namespace
