/*
 * Sends each line to the console and to the registered sinks, and counts warnings and errors. The
 * console and verbose switches affect only the console: sinks and the problem count still get
 * everything. No lock guards the shared state.
 */
#include "platform/log/Log.h"

#include <cstdio>
#include <utility>
#include <vector>

namespace tethrix::platform {
namespace {

struct LogState {
    std::vector<std::pair<int, Log::Sink>> sinks;
    int nextId = 1;
    bool console = true;
    bool verbose = false;
    int problems = 0;
};

LogState& State() {
    // Built on first use, so static initialisers in other source files can already log.
    static LogState state;
    return state;
}

}  // namespace

void Log::Write(LogLevel level, std::string_view line) {
    LogState& s = State();
    if (level >= LogLevel::Warning) ++s.problems;
    if (s.console && (level != LogLevel::Debug || s.verbose)) {
        const char* prefix = level == LogLevel::Warning ? "warning: " : level == LogLevel::Error ? "error: " : "";
        // The explicit length is needed because a string_view may lack a terminating null.
        std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(line.size()), line.data());
    }
    // A sink may remove itself while the line is delivered.
    auto sinks = s.sinks;
    for (auto& [id, sink] : sinks) sink(level, line);
}

int Log::AddSink(Sink sink) {
    LogState& s = State();
    s.sinks.emplace_back(s.nextId, std::move(sink));
    // Ids only go up and are not reused, so removing an old id twice cannot drop a newer sink.
    return s.nextId++;
}

void Log::RemoveSink(int id) {
    auto& sinks = State().sinks;
    std::erase_if(sinks, [id](const auto& entry) { return entry.first == id; });
}

void Log::SetConsole(bool on) { State().console = on; }
void Log::SetVerbose(bool on) { State().verbose = on; }
int Log::ProblemCount() { return State().problems; }
void Log::ResetProblemCount() { State().problems = 0; }

}  // namespace tethrix::platform
