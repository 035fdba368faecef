#include "update/archive.h"

#include <minizip/unzip.h>
#include <zlib.h>

#include <array>
#include <cstring>
#include <fnmatch.h>
#include <fstream>
#include <memory>
#include <sys/stat.h>
#include <vector>

namespace fs = std::filesystem;

namespace tavik {

namespace {

struct ArchiveCloser
{
    void operator()(void *file) const { unzClose(file); }
};
using ArchiveHandle = std::unique_ptr<void, ArchiveCloser>;

bool startsWithLocalHeader(const fs::path &archive)
{
    std::ifstream in(archive, std::ios::binary);
    std::array<char, 4> magic{};
    if (!in.read(magic.data(), magic.size()))
        return false;
    return magic == std::array<char, 4>{'P', 'K', 3, 4};
}

struct EntryInfo
{
    unz_file_info64 info{};
    std::string name;
    bool nameFits = false;
};

bool readEntryInfo(unzFile file, EntryInfo &entry)
{
    std::array<char, ArchiveNameFieldSize> name{};
    if (unzGetCurrentFileInfo64(file, &entry.info, name.data(), name.size(), nullptr, 0, nullptr, 0) != UNZ_OK)
        return false;
    const std::size_t length = entry.info.size_filename;
    // A name that fills the field completely or holds a NUL is not taken.
    entry.nameFits = length < name.size() && std::strlen(name.data()) == length;
    entry.name.assign(name.data(), std::min(length, name.size()));
    return true;
}

bool isSymbolicLinkOrSpecial(const unz_file_info64 &info)
{
    const unsigned long host = info.version >> 8;
    if (host != 3 && host != 19) // Unix and macOS keep a file mode in the upper half
        return false;
    const unsigned long type = (info.external_fa >> 16) & S_IFMT;
    return type != 0 && type != S_IFREG && type != S_IFDIR;
}

bool entryRefused(const EntryInfo &entry)
{
    const auto &info = entry.info;
    return !entry.nameFits || !isSafeEntryName(entry.name) || isSymbolicLinkOrSpecial(info) || (info.flag & 1) != 0 ||
           (info.compression_method != 0 && info.compression_method != Z_DEFLATED);
}

// Creates the folders of relative below target; none of them may be a
// symbolic link or a file.
bool prepareFolders(const fs::path &target, const fs::path &relativeFolder)
{
    fs::path folder = target;
    for (const auto &part : relativeFolder) {
        if (part.empty() || part == ".")
            continue;
        folder /= part;
        std::error_code error;
        const auto status = fs::symlink_status(folder, error);
        if (fs::is_symlink(status))
            return false;
        if (fs::exists(status)) {
            if (!fs::is_directory(status))
                return false;
            continue;
        }
        if (!fs::create_directory(folder, error) || error)
            return false;
    }
    return true;
}

// Reads the open entry into destination, checking every read, the byte count
// and the CRC. The caller deletes the file when this fails.
bool copyEntryData(unzFile file, const unz_file_info64 &info, const fs::path &destination)
{
    std::ofstream out(destination, std::ios::binary | std::ios::trunc);
    if (!out)
        return false;
    std::vector<char> buffer(64 * 1024);
    std::uint64_t total = 0;
    uLong crc = crc32(0L, Z_NULL, 0);
    for (;;) {
        const int count = unzReadCurrentFile(file, buffer.data(), static_cast<unsigned>(buffer.size()));
        if (count < 0)
            return false;
        if (count == 0)
            break;
        total += static_cast<std::uint64_t>(count);
        if (total > info.uncompressed_size)
            return false;
        crc = crc32(crc, reinterpret_cast<const Bytef *>(buffer.data()), static_cast<uInt>(count));
        if (!out.write(buffer.data(), count))
            return false;
    }
    out.close();
    return out && total == info.uncompressed_size && crc == info.crc;
}

bool unpackEntry(unzFile file, const EntryInfo &entry, const fs::path &target)
{
    const fs::path relative = fs::path(entry.name).relative_path();
    const bool isFolder = entry.name.back() == '/';
    if (isFolder)
        return prepareFolders(target, relative);
    if (!prepareFolders(target, relative.parent_path()))
        return false;

    const fs::path destination = target / relative;
    std::error_code error;
    const auto status = fs::symlink_status(destination, error);
    if (fs::is_directory(status))
        return false;
    // Replace an existing file or link by a new file; never write through a link.
    if (fs::exists(status) || fs::is_symlink(status)) {
        if (!fs::remove(destination, error))
            return false;
    }

    if (unzOpenCurrentFile(file) != UNZ_OK)
        return false;
    bool ok = copyEntryData(file, entry.info, destination);
    if (unzCloseCurrentFile(file) != UNZ_OK)
        ok = false;
    if (!ok)
        fs::remove(destination, error);
    return ok;
}

// Walks the central directory once: the entry count and the declared sizes
// must stay within the limits.
bool withinLimits(unzFile file, const ArchiveLimits &limits, bool &readable)
{
    readable = false;
    unz_global_info64 global{};
    if (unzGetGlobalInfo64(file, &global) != UNZ_OK)
        return false;
    readable = true;
    if (global.number_entry > limits.maxEntries)
        return false;
    std::uint64_t total = 0;
    std::uint64_t entries = 0;
    int status = unzGoToFirstFile(file);
    while (status == UNZ_OK) {
        unz_file_info64 info{};
        if (unzGetCurrentFileInfo64(file, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) {
            readable = false;
            return false;
        }
        if (++entries > limits.maxEntries || info.uncompressed_size > limits.maxTotalBytes - total)
            return false;
        total += info.uncompressed_size;
        status = unzGoToNextFile(file);
    }
    if (status != UNZ_END_OF_LIST_OF_FILE)
        readable = false;
    return readable;
}

} // namespace

bool isSafeEntryName(const std::string &name)
{
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string::npos ||
        name.find('\0') != std::string::npos)
        return false;
    if (name.size() >= 2 && name[1] == ':' &&
        ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z')))
        return false;
    std::string::size_type start = 0;
    while (start <= name.size()) {
        auto end = name.find('/', start);
        if (end == std::string::npos)
            end = name.size();
        if (name.compare(start, end - start, "..") == 0)
            return false;
        start = end + 1;
    }
    return true;
}

ArchiveExtraction extractArchive(const fs::path &archive, const fs::path &target, const std::string &pattern,
                                 const ArchiveLimits &limits)
{
    ArchiveExtraction result;
    std::error_code error;
    if (archive.empty() || target.empty() || !fs::is_directory(target, error) || !startsWithLocalHeader(archive))
        return result;
    ArchiveHandle handle(unzOpen64(archive.c_str()));
    if (!handle)
        return result;
    unzFile file = handle.get();

    bool readable = false;
    const bool fits = withinLimits(file, limits, readable);
    if (!readable)
        return result;
    result.unpacked = 0;
    if (!fits)
        return result;

    int status = unzGoToFirstFile(file);
    while (status == UNZ_OK) {
        EntryInfo entry;
        if (!readEntryInfo(file, entry))
            return result;
        const bool matches =
            pattern.empty() || (entry.nameFits && fnmatch(pattern.c_str(), entry.name.c_str(), 0) == 0);
        if (matches) {
            if (entryRefused(entry) || !unpackEntry(file, entry, target))
                return result;
            ++result.unpacked;
        }
        status = unzGoToNextFile(file);
    }
    result.complete = status == UNZ_END_OF_LIST_OF_FILE;
    return result;
}

int ExtractArchive(const fs::path &archive, const fs::path &target, const std::string &pattern,
                   const ArchiveLimits &limits)
{
    return extractArchive(archive, target, pattern, limits).unpacked;
}

} // namespace tavik
