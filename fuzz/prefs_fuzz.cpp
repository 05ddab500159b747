// Any bytes as preferences.json. Loading must neither crash, hang nor leak, and
// what the store then writes must load again cleanly and be written back the
// same, byte for byte: nothing is lost or changed on the way through.

#include "FuzzScratch.h"
#include "platform/log/Log.h"
#include "platform/prefs/PreferencesStore.h"

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;
using tethrix::platform::Log;
using tethrix::platform::PreferencesStore;

namespace {

fs::path gFolder;

void RemoveFolder() { fs::remove_all(gFolder); }

std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Log::SetConsole(false);
    gFolder = ScratchFolder() / ("tethrix-fuzz-prefs-" + std::to_string(::getpid()));
    std::atexit(RemoveFolder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fs::remove_all(gFolder);
    fs::create_directories(gFolder);
    const fs::path file = gFolder / PreferencesStore::kFileName;
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    std::string first;
    {
        PreferencesStore store(gFolder);
        store.SetInt("fuzz", 1);  // something to write, so the file is written in any case
        if (!store.Flush()) std::abort();
        first = Read(file);
    }
    Log::ResetProblemCount();
    PreferencesStore again(gFolder);
    if (Log::ProblemCount() != 0) std::abort();  // what was written is a good file
    again.SetInt("fuzz", 2);
    again.SetInt("fuzz", 1);
    if (!again.Flush() || Read(file) != first) std::abort();
    return 0;
}
