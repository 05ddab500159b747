/*
 * Each run is a child process whose stdout and stderr share one pipe. The parent drains it to the
 * end before reaping the child, so a result holds the complete output and an exit code that also
 * tells crashes apart. Folder helpers give runs their own data or content directories, and the
 * build list supplies level scenes to parameterised tests.
 */
#include "e2e/Run.h"

#include "platform/content/ContentLibrary.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>

namespace tethrix::e2e {

std::vector<std::string> RunResult::LinesStartingWith(const std::string& prefix) const {
    std::vector<std::string> out;
    std::istringstream in(output);
    // An empty prefix matches every line, which splits the whole output into lines.
    for (std::string line; std::getline(in, line);)
        if (line.rfind(prefix, 0) == 0) out.push_back(line);
    return out;
}

RunResult RunTethrix(const std::vector<std::string>& args) {
    RunResult result;
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return result;
    pid_t pid = fork();
    if (pid == 0) {
        dup2(pipeFds[1], STDOUT_FILENO);
        dup2(pipeFds[1], STDERR_FILENO);
        close(pipeFds[0]);
        close(pipeFds[1]);
        std::vector<char*> argv;
        std::string binary = TETHRIX_BINARY;
        argv.push_back(binary.data());
        std::vector<std::string> copy = args;
        for (auto& a : copy) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(binary.c_str(), argv.data());
        _exit(127);
    }
    // While the parent held its own write end open, read would never report end of file and the
    // loop below would hang.
    close(pipeFds[1]);
    char buffer[4096];
    ssize_t n;
    while ((n = read(pipeFds[0], buffer, sizeof buffer)) > 0) result.output.append(buffer, static_cast<std::size_t>(n));
    close(pipeFds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    // Death by a signal becomes 128 plus its number, so an abort (signal 6) gives 134 and can't
    // pass for an ordinary exit code.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return result;
}

std::filesystem::path FreshFolder(const std::string& name) {
    const char* tmp = std::getenv("TMPDIR");
    // The process id keeps test processes running side by side apart; reusing a name within one
    // process wipes the earlier folder.
    auto dir = std::filesystem::path(tmp ? tmp : "/tmp") / ("tethrix-e2e-" + std::to_string(getpid())) / name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

std::filesystem::path CopyOfContent(const std::string& name) {
    auto dir = FreshFolder(name);
    std::filesystem::copy(TETHRIX_CONTENT_DIR, dir, std::filesystem::copy_options::recursive);
    return dir;
}

std::vector<std::string> ShippedLevelScenes() {
    std::vector<platform::ContentError> errors;
    auto list = platform::ContentLibrary(TETHRIX_CONTENT_DIR).ReadBuildList(errors);
    std::vector<std::string> scenes;
    // The first entry is the start-up scene; the check for an empty list keeps the range from
    // starting past its end.
    if (list) scenes.assign(list->scenes.begin() + (list->scenes.empty() ? 0 : 1), list->scenes.end());
    return scenes;
}

std::string SceneName(const std::string& scene) { return std::filesystem::path(scene).stem().string(); }

}  // namespace tethrix::e2e
