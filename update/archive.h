#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tavik {

// Caps that stop a hostile archive (a "zip bomb") before anything is written.
struct ArchiveLimits
{
    std::uint64_t maxTotalBytes = 1024ull * 1024 * 1024; // sum of the entries' unpacked sizes
    std::uint64_t maxEntries = 100000;
};

// Entry names of this many bytes or more are refused.
inline constexpr std::size_t ArchiveNameFieldSize = 1024;

struct ArchiveExtraction
{
    // Entries unpacked until the first failure; negative when the archive
    // could not be read at all (no zip header, damaged directory, empty
    // archive or target name, target not a folder).
    int unpacked = -1;
    // True when every matching entry was unpacked and verified.
    bool complete = false;
    // When not complete: the entry that failed (empty for the archive as a
    // whole) and what is wrong with it, in a few English words.
    std::string entry;
    std::string reason;
    // The progress callback abandoned the extraction.
    bool cancelled = false;
};

// Told how many of the archive's entries were handled so far, of how many;
// returning false stops the extraction before the next entry.
using ArchiveProgress = std::function<bool(std::uint64_t done, std::uint64_t total)>;

// The name of a zip compression method ("Deflate64", "bzip2", "LZMA", ...),
// "method N" for one without a well-known name.
std::string compressionMethodName(unsigned long method);

// Unpacks the entries of a zip archive whose names match pattern (a shell
// wildcard; empty matches all) below target, in archive order. Folders are
// created as needed and existing files replaced. An entry is refused, and
// extraction stops there without writing it, when its name is absolute, has
// a drive letter, a backslash, a ".." component, a NUL or does not fit the
// name field, when it is a symbolic link, encrypted or stored with a method
// other than stored or deflated, or when a folder on its way below target is
// a symbolic link or a file. Every entry's data are read in full and checked
// against the declared size and CRC; a file that fails is deleted. An archive
// over the limits is refused whole: nothing is written and the count is 0.
ArchiveExtraction extractArchive(const std::filesystem::path &archive, const std::filesystem::path &target,
                                 const std::string &pattern = {}, const ArchiveLimits &limits = {},
                                 const ArchiveProgress &progress = {});

// The names of the archive's entries in archive order; nullopt (with a reason
// in *error) when its directory cannot be read.
std::optional<std::vector<std::string>> archiveEntryNames(const std::filesystem::path &archive,
                                                          std::string *error = nullptr);

// The count of extractArchive: entries unpacked until the first failure,
// negative for an unreadable archive.
int ExtractArchive(const std::filesystem::path &archive, const std::filesystem::path &target,
                   const std::string &pattern = {}, const ArchiveLimits &limits = {});

// True when the entry name may be unpacked below a folder: relative, no drive
// letter, no backslash, no ".." component, not empty.
bool isSafeEntryName(const std::string &name);

} // namespace tavik
