/*
 * Collects log lines through a sink registered with Log, from construction to destruction, and
 * answers queries on the copies it keeps.
 */
#include "support/LogCapture.h"

#include <algorithm>

namespace tethrix::testing {

using platform::Log;
using platform::LogLevel;

LogCapture::LogCapture(bool console) {
    Log::SetConsole(console);
    // The sink holds this object's address, so the object must stay in place until the destructor
    // removes the sink.
    sink_ = Log::AddSink([this](LogLevel level, std::string_view line) {
        lines_.emplace_back(line);
        // A line at warning level or above is kept in both lists, so Lines stays complete and in
        // order.
        if (level >= LogLevel::Warning) problems_.emplace_back(line);
    });
}

LogCapture::~LogCapture() {
    Log::RemoveSink(sink_);
    // Turns the console on whatever its state was before this capture.
    Log::SetConsole(true);
}

bool LogCapture::Contains(const std::string& line) const { return Count(line) > 0; }

int LogCapture::Count(const std::string& line) const {
    return static_cast<int>(std::count(lines_.begin(), lines_.end(), line));
}

std::vector<std::string> LogCapture::StartingWith(const std::string& prefix) const {
    std::vector<std::string> out;
    // Searching backwards from position 0 can match only at the start of the line, so this is a
    // prefix test that does not scan the rest.
    for (auto& l : lines_)
        if (l.rfind(prefix, 0) == 0) out.push_back(l);
    return out;
}

void LogCapture::Clear() {
    lines_.clear();
    problems_.clear();
}

}  // namespace tethrix::testing
