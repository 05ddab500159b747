#pragma once
// Records every log line while alive; keeps the console quiet unless asked.

#include "platform/log/Log.h"

#include <string>
#include <vector>

namespace tethrix::testing {

class LogCapture {
public:
    explicit LogCapture(bool console = false);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& Lines() const { return lines_; }
    /// Lines at warning level or above.
    const std::vector<std::string>& Problems() const { return problems_; }
    bool Contains(const std::string& line) const;
    int Count(const std::string& line) const;
    /// Lines that start with `prefix`.
    std::vector<std::string> StartingWith(const std::string& prefix) const;
    void Clear();

private:
    int sink_;
    std::vector<std::string> lines_;
    std::vector<std::string> problems_;
};

}  // namespace tethrix::testing
