#pragma once
// Runs the tethrix binary and collects what it printed.

#include <filesystem>
#include <string>
#include <vector>

namespace tethrix::e2e {

struct RunResult {
    int exitCode = -1;
    std::string output;  ///< stdout and stderr together
    bool Printed(const std::string& text) const { return output.find(text) != std::string::npos; }
    std::vector<std::string> LinesStartingWith(const std::string& prefix) const;
};

/// Runs the game with `args` (no shell: each argument is passed as it is).
RunResult RunTethrix(const std::vector<std::string>& args);

/// A fresh empty folder under the test's temporary directory.
std::filesystem::path FreshFolder(const std::string& name);

/// A copy of the bundled content folder, for tests that damage it.
std::filesystem::path CopyOfContent(const std::string& name);

/// Every level scene of the bundled build list (all but the start-up scene), as
/// content paths ("scenes/level01.json"); read when the tests are listed.
std::vector<std::string> ShippedLevelScenes();
/// "level01" for "scenes/level01.json".
std::string SceneName(const std::string& scene);

}  // namespace tethrix::e2e
