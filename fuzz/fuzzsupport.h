#pragma once

// Helpers of the fuzz targets: a private folder per process for the readers
// that take a file name, and writing the input into it.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace tavik::fuzzing {

inline const std::filesystem::path &workFolder()
{
    static const std::filesystem::path folder = [] {
        const auto path = std::filesystem::temp_directory_path() / ("tavik-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(path);
        return path;
    }();
    return folder;
}

inline std::filesystem::path writeInput(const std::string &name, const std::uint8_t *data, std::size_t size)
{
    const auto file = workFolder() / name;
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char *>(data), static_cast<std::streamsize>(size));
    return file;
}

} // namespace tavik::fuzzing
