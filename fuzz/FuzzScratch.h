#pragma once
// Where the fuzz targets write their files: a RAM file system when there is
// one, where the store's fsync costs nothing, else the temporary folder.

#include <filesystem>

inline std::filesystem::path ScratchFolder() {
    std::error_code ec;
    if (std::filesystem::is_directory("/dev/shm", ec)) return "/dev/shm";
    return std::filesystem::temp_directory_path();
}
