#pragma once
// The engine's log. Game lines are plain text at Info; Debug lines are kept
// out of the console unless verbose output is on. Sinks let tests and tools
// read every line.

#include <fmt/format.h>

#include <functional>
#include <string>
#include <string_view>

namespace tethrix::platform {

enum class LogLevel { Debug, Info, Warning, Error };

class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Write(LogLevel level, std::string_view line);
    static void Debug(std::string_view line) { Write(LogLevel::Debug, line); }
    static void Info(std::string_view line) { Write(LogLevel::Info, line); }
    static void Warning(std::string_view line) { Write(LogLevel::Warning, line); }
    static void Error(std::string_view line) { Write(LogLevel::Error, line); }

    /// Adds a sink that sees every line; returns an id for RemoveSink.
    static int AddSink(Sink sink);
    static void RemoveSink(int id);
    /// Console output: off for tests that only capture, on by default.
    static void SetConsole(bool on);
    /// Debug lines reach the console only when verbose.
    static void SetVerbose(bool on);
    /// Warnings and errors written since the counter was last reset.
    static int ProblemCount();
    static void ResetProblemCount();
};

/// Positional formatting in the game's style: Format("Hit {0} with {1} damage", a, b).
template <class... Args>
std::string Format(fmt::format_string<Args...> f, Args&&... args) {
    return fmt::format(f, std::forward<Args>(args)...);
}

}  // namespace tethrix::platform
