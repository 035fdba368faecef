/*
 * Unpacks zip archives through minizip and lists their entry names. extractArchive() first walks
 * the whole directory to check the limits, then walks it again and takes each matching entry
 * through readEntryInfo(), refusal() and unpackEntry(), stopping at the first failure. The minizip
 * handle carries a current entry on which the helpers act, so an entry must be read and closed
 * before the walk moves on. Entries unpacked before a failure stay on disk and in the count.
 */
#include "update/archive.h"

#include "export/replacingfile.h"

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

// Lets a unique_ptr close the archive on every way out of a function, early returns included.
struct ArchiveCloser
{
    void operator()(void *file) const { unzClose(file); }
};
using ArchiveHandle = std::unique_ptr<void, ArchiveCloser>;

bool startsWithLocalHeader(const fs::path &archive)
{
    std::ifstream in(archive, std::ios::binary);
    // The four bytes must stand at the very start, so an archive with other data in front is
    // refused, and so is an empty one, which begins with its end record. A file shorter than four
    // bytes fails the read.
    std::array<char, 4> magic{};
    if (!in.read(magic.data(), magic.size()))
        return false;
    return magic == std::array<char, 4>{'P', 'K', 3, 4};
}

// The current entry's directory record. Some minizip releases leave the
// sizes at 0xFFFFFFFF when the record keeps the real ones in a zip64 extra
// field (Info-ZIP's "zip -fz" and many other tools write them so); those are
// taken from the extra field here.
int currentEntryInfo(unzFile file, unz_file_info64 &info, char *name, uLong nameSize)
{
    constexpr std::uint64_t Escape = 0xFFFFFFFFu;
    int status = unzGetCurrentFileInfo64(file, &info, name, nameSize, nullptr, 0, nullptr, 0);
    if (status != UNZ_OK || (info.uncompressed_size != Escape && info.compressed_size != Escape))
        return status;
    // The first call has filled in size_file_extra, which gives the buffer's size for the second
    // one.
    std::vector<char> extra(info.size_file_extra);
    status =
        unzGetCurrentFileInfo64(file, &info, nullptr, 0, extra.data(), static_cast<uLong>(extra.size()), nullptr, 0);
    if (status != UNZ_OK)
        return status;
    const auto *bytes = reinterpret_cast<const unsigned char *>(extra.data());
    const std::size_t length = std::min<std::size_t>(info.size_file_extra, extra.size());
    // Zip numbers are little-endian; putting them together byte by byte works on any host order
    // and alignment.
    const auto read16 = [bytes](std::size_t at) { return static_cast<unsigned>(bytes[at] | bytes[at + 1] << 8); };
    const auto read64 = [bytes](std::size_t at) {
        std::uint64_t value = 0;
        for (int n = 7; n >= 0; --n)
            value = value << 8 | bytes[at + static_cast<std::size_t>(n)];
        return value;
    };
    // The extra field is a chain of blocks, each with a two-byte id, a two-byte size and its data.
    // A block of size 16 at offset 0 ends at 20, where the next begins. One that claims to reach
    // past the field ends the search.
    for (std::size_t at = 0; at + 4 <= length;) {
        const unsigned id = read16(at);
        const std::size_t size = read16(at + 2);
        const std::size_t end = at + 4 + size;
        if (end > length)
            break;
        if (id == 0x0001) {
            // The zip64 fields come in this order, each only when its
            // record field holds the escape value.
            std::size_t field = at + 4;
            // Pointers, so that the values are written back into info. A size that is not escaped
            // takes no room in the block: with both escaped they are read at at + 4 and at + 12,
            // with only the compressed size escaped it is at at + 4.
            for (ZPOS64_T *value : {&info.uncompressed_size, &info.compressed_size}) {
                if (*value != Escape)
                    continue;
                if (field + 8 > end)
                    break;
                *value = read64(field);
                field += 8;
            }
            break;
        }
        at = end;
    }
    return status;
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
    if (currentEntryInfo(file, entry.info, name.data(), name.size()) != UNZ_OK)
        return false;
    // The length test must come first: minizip ends the name with a NUL only when it is shorter
    // than the buffer, and strlen() needs that NUL.
    const std::size_t length = entry.info.size_filename;
    // A name that fills the field completely or holds a NUL is not taken.
    entry.nameFits = length < name.size() && std::strlen(name.data()) == length;
    // A name that does not fit is kept cut off, for messages and listings; nameFits tells the two
    // apart.
    entry.name.assign(name.data(), std::min(length, name.size()));
    return true;
}

bool isSymbolicLinkOrSpecial(const unz_file_info64 &info)
{
    // The upper byte of "version made by" is the host system: 0x031E gives 3.
    const unsigned long host = info.version >> 8;
    if (host != 3 && host != 19) // Unix and macOS keep a file mode in the upper half
        return false;
    // A link with mode 0xA1FF has 0xA1FF in the upper half of external_fa, and masking leaves
    // 0xA000, the link type. Type 0 means that no file type was recorded, and the entry is treated
    // like a regular one.
    const unsigned long type = (info.external_fa >> 16) & S_IFMT;
    return type != 0 && type != S_IFREG && type != S_IFDIR;
}

// Why an entry is not unpacked at all; empty when it may be.
std::string refusal(const EntryInfo &entry)
{
    const auto &info = entry.info;
    // Comes before the path check, which would otherwise judge only the cut-off part of a long
    // name.
    if (!entry.nameFits)
        return "its name is too long or holds a NUL";
    if (!isSafeEntryName(entry.name))
        return "its path leads outside the folder";
    if (isSymbolicLinkOrSpecial(info))
        return "it is a symbolic link or a special file";
    // Bit 0 of the general purpose flags marks encrypted data.
    if ((info.flag & 1) != 0)
        return "it is encrypted";
    if (info.compression_method != 0 && info.compression_method != Z_DEFLATED)
        return "its compression method " + compressionMethodName(info.compression_method) + " is not supported";
    return {};
}

// Creates the folders of relative below target; none of them may be a
// symbolic link or a file.
bool prepareFolders(const fs::path &target, const fs::path &relativeFolder)
{
    fs::path folder = target;
    for (const auto &part : relativeFolder) {
        // A trailing slash gives an empty last part: "a/b/" yields "a", "b" and "".
        if (part.empty() || part == ".")
            continue;
        folder /= part;
        std::error_code error;
        // symlink_status() looks at the link itself; status() would follow it and report a linked
        // folder as an ordinary one. Testing each level before going deeper keeps the path below
        // target.
        const auto status = fs::symlink_status(folder, error);
        if (fs::is_symlink(status))
            return false;
        if (fs::exists(status)) {
            if (!fs::is_directory(status))
                return false;
            continue;
        }
        // create_directory() also returns false, without an error, when the folder has come into
        // being since the test above; that too counts as a failure.
        if (!fs::create_directory(folder, error) || error)
            return false;
    }
    return true;
}

// Reads the open entry into destination, checking every read, the byte count
// and the CRC; the file appears only when all of them hold.
bool copyEntryData(unzFile file, const unz_file_info64 &info, const fs::path &destination)
{
    ReplacingFile out(destination);
    if (!out.open())
        return false;
    std::uint64_t total = 0;
    uLong crc = crc32(0L, Z_NULL, 0);
    const bool read = out.writeFrom([&](char *buffer, std::size_t size) -> std::ptrdiff_t {
        const int count = unzReadCurrentFile(file, buffer, static_cast<unsigned>(size));
        // Zero is the end of the data and a negative count is a minizip error; both are passed on
        // as they are.
        if (count <= 0)
            return count;
        total += static_cast<std::uint64_t>(count);
        // withinLimits() added up declared sizes only, so an entry must not deliver more than it
        // declared. One that declares 10 bytes is stopped at the first block that takes the total
        // past 10.
        if (total > info.uncompressed_size)
            return -1;
        crc = crc32(crc, reinterpret_cast<const Bytef *>(buffer), static_cast<uInt>(count));
        return count;
    });
    // commit() stands last so that it runs only after the other tests have passed. The size
    // comparison here catches data that end too soon.
    return read && total == info.uncompressed_size && crc == info.crc && out.commit();
}

// Unpacks one entry; on failure returns what went wrong.
std::string unpackEntry(unzFile file, const EntryInfo &entry, const fs::path &target)
{
    const std::string folderRefused = "a folder on its path is a symbolic link or a file, or cannot be made";
    const fs::path relative = fs::path(entry.name).relative_path();
    // back() needs a non-empty name, which refusal() has ensured through isSafeEntryName().
    const bool isFolder = entry.name.back() == '/';
    if (isFolder)
        return prepareFolders(target, relative) ? std::string() : folderRefused;
    if (!prepareFolders(target, relative.parent_path()))
        return folderRefused;

    const fs::path destination = target / relative;
    std::error_code error;
    const auto status = fs::symlink_status(destination, error);
    if (fs::is_directory(status))
        return "a folder of the same name is in the way";
    // Replace an existing file or link by a new file; never write through a link.
    if (fs::exists(status) || fs::is_symlink(status)) {
        // remove() deletes a link itself and leaves what it points to alone.
        if (!fs::remove(destination, error))
            return "the file it replaces cannot be removed";
    }

    if (unzOpenCurrentFile(file) != UNZ_OK)
        return "its data cannot be read";
    bool ok = copyEntryData(file, entry.info, destination);
    // Needed after a failed copy too, since the entry was opened. Its status counts as well,
    // because minizip reports a CRC mismatch on closing.
    if (unzCloseCurrentFile(file) != UNZ_OK)
        ok = false;
    if (!ok) {
        // The file may already be in place when only the closing failed, so it is taken away
        // again.
        fs::remove(destination, error);
        return "its data are damaged (size or CRC check failed) or cannot be written";
    }
    return {};
}

// Walks the central directory once: the entry count and the declared sizes
// must stay within the limits.
bool withinLimits(unzFile file, const ArchiveLimits &limits, bool &readable)
{
    // Two answers go back: false with readable set means too large, false with readable unset
    // means that the directory is broken. The caller words its reason accordingly.
    readable = false;
    unz_global_info64 global{};
    if (unzGetGlobalInfo64(file, &global) != UNZ_OK)
        return false;
    readable = true;
    // Turns down a large declared count before any entry is visited; the walk below then keeps its
    // own count.
    if (global.number_entry > limits.maxEntries)
        return false;
    std::uint64_t total = 0;
    std::uint64_t entries = 0;
    int status = unzGoToFirstFile(file);
    while (status == UNZ_OK) {
        unz_file_info64 info{};
        if (currentEntryInfo(file, info, nullptr, 0) != UNZ_OK) {
            readable = false;
            return false;
        }
        // Subtracting avoids the overflow that total + size could have, and total never exceeds
        // the limit. With a limit of 100 and 70 used, an entry of 30 passes and one of 31 does
        // not. Entries that the pattern will skip count too.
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

// Serves messages only; refusal() decides what is unpacked. A number without a case, such as 20,
// becomes "method 20".
std::string compressionMethodName(unsigned long method)
{
    switch (method) {
    case 0:
        return "stored";
    case 1:
        return "Shrink";
    case 6:
        return "Implode";
    case 8:
        return "Deflate";
    case 9:
        return "Deflate64";
    case 12:
        return "bzip2";
    case 14:
        return "LZMA";
    case 18:
        return "IBM TERSE";
    case 19:
        return "IBM LZ77";
    case 93:
        return "Zstandard";
    case 95:
        return "XZ";
    case 96:
        return "JPEG";
    case 97:
        return "WavPack";
    case 98:
        return "PPMd";
    case 99:
        return "AES encryption";
    default:
        return "method " + std::to_string(method);
    }
}

bool isSafeEntryName(const std::string &name)
{
    // Backslashes are refused outright, because some systems read them as separators and the split
    // below knows only "/".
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
        // Compares whole parts, so "a/../b" is refused while "a..b" passes.
        if (name.compare(start, end - start, "..") == 0)
            return false;
        // For a last part this gives size + 1, which ends the loop.
        start = end + 1;
    }
    return true;
}

ArchiveExtraction extractArchive(const fs::path &archive, const fs::path &target, const std::string &pattern,
                                 const ArchiveLimits &limits, const ArchiveProgress &progress)
{
    ArchiveExtraction result;
    // Set in advance for the returns up to the readable test; it is cleared once unpacking can
    // begin.
    result.reason = "it is not a zip archive or its directory cannot be read";
    std::error_code error;
    if (archive.empty() || target.empty() || !fs::is_directory(target, error)) {
        result.reason = "no archive or no target folder";
        return result;
    }
    if (!startsWithLocalHeader(archive))
        return result;
    ArchiveHandle handle(unzOpen64(archive.c_str()));
    if (!handle)
        return result;
    unzFile file = handle.get();

    bool readable = false;
    const bool fits = withinLimits(file, limits, readable);
    if (!readable)
        return result;
    // From here on the count is meaningful; earlier returns leave the value that ArchiveExtraction
    // starts with.
    result.unpacked = 0;
    if (!fits) {
        result.reason = "it holds more than " + std::to_string(limits.maxEntries) + " entries or more than " +
                        std::to_string(limits.maxTotalBytes) + " bytes unpacked";
        return result;
    }
    unz_global_info64 global{};
    unzGetGlobalInfo64(file, &global);
    result.reason.clear();

    std::uint64_t done = 0;
    int status = unzGoToFirstFile(file);
    while (status == UNZ_OK) {
        // Asked before each entry, matching or not. With three entries it sees 0, 1 and 2, and
        // gets no final call with 3.
        if (progress && !progress(done, global.number_entry)) {
            result.cancelled = true;
            result.reason = "cancelled";
            return result;
        }
        EntryInfo entry;
        if (!readEntryInfo(file, entry)) {
            result.reason = "an entry of its directory cannot be read";
            return result;
        }
        const bool matches =
            pattern.empty() || (entry.nameFits && fnmatch(pattern.c_str(), entry.name.c_str(), 0) == 0);
        if (matches) {
            // Stays set when the entry fails, so the caller can name the culprit.
            result.entry = entry.name;
            result.reason = refusal(entry);
            if (result.reason.empty())
                result.reason = unpackEntry(file, entry, target);
            if (!result.reason.empty())
                return result;
            ++result.unpacked;
        }
        ++done;
        status = unzGoToNextFile(file);
    }
    result.complete = status == UNZ_END_OF_LIST_OF_FILE;
    if (result.complete) {
        // Still holds the last entry unpacked, which must not look like the cause of anything.
        result.entry.clear();
        result.reason.clear();
    } else {
        result.entry.clear();
        result.reason = "its directory ends early";
    }
    return result;
}

std::optional<std::vector<std::string>> archiveEntryNames(const fs::path &archive, std::string *error)
{
    const auto fail = [error](const char *reason) -> std::optional<std::vector<std::string>> {
        if (error)
            *error = reason;
        return std::nullopt;
    };
    if (!startsWithLocalHeader(archive))
        return fail("it is not a zip archive");
    ArchiveHandle handle(unzOpen64(archive.c_str()));
    if (!handle)
        return fail("its directory cannot be read");
    std::vector<std::string> names;
    int status = unzGoToFirstFile(handle.get());
    while (status == UNZ_OK) {
        EntryInfo entry;
        if (!readEntryInfo(handle.get(), entry))
            return fail("an entry of its directory cannot be read");
        // Names are listed as stored, without the tests of refusal(), and may be cut off.
        names.push_back(entry.name);
        status = unzGoToNextFile(handle.get());
    }
    // A walk that stops for another reason gives no list at all rather than a partial one.
    if (status != UNZ_END_OF_LIST_OF_FILE)
        return fail("its directory cannot be read");
    return names;
}

int ExtractArchive(const fs::path &archive, const fs::path &target, const std::string &pattern,
                   const ArchiveLimits &limits)
{
    // Passes on the count alone, so a run that stopped midway shows only as a smaller number.
    return extractArchive(archive, target, pattern, limits).unpacked;
}

} // namespace tavik
