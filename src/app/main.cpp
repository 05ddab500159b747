// tethrix: the game's entry point.

#include "app/CommandLine.h"
#include "app/GameRunner.h"

#include <cstdio>
#include <string>
#include <vector>

// An exit code of 2 means a command line that did not parse. That test comes first, so a bad
// argument beside a help request still fails.
int main(int argc, char** argv) {
    using namespace tethrix::app;
    std::vector<std::string> args(argv + 1, argv + argc);
    ParseResult parsed = ParseCommandLine(args);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "tethrix: %s\n", parsed.error.c_str());
        return 2;
    }
    const Options& o = parsed.options;
    // Help wins when both help and version are asked for.
    if (o.help) {
        std::fputs(UsageText().c_str(), stdout);
        return 0;
    }
    if (o.version) {
        std::printf("tethrix %s\n", TETHRIX_VERSION);
        return 0;
    }
    return RunGame(o);
}
