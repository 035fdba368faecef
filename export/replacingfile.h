#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace tavik {

// Writes a file so that it appears only when complete, and is the one way the
// program writes its files. On Linux the bytes go into an unnamed file in the
// target's folder (O_TMPFILE), which commit() names and renames over the
// target: a process killed on the way leaves nothing behind. Where the file
// system has no unnamed files, the bytes go into a hidden temporary file
// ".NAME.tmp-XXXXXXXX" beside the target instead, and the next such write of
// the same target removes the leftovers of an earlier, killed write. Until
// commit() the target keeps what it held; a writer that is dropped or fails on
// the way removes its temporary file.
class ReplacingFile final
{
public:
    enum class Method {
        Automatic,      // an unnamed file where the system has them, else a named one
        NamedTemporary, // always a named temporary file (for systems without unnamed files)
    };

    // Fills buffer with up to size bytes; returns the count, 0 at the end of
    // the source, a negative value on a read error.
    using Source = std::function<std::ptrdiff_t(char *buffer, std::size_t size)>;

    explicit ReplacingFile(std::filesystem::path target, Method method = Method::Automatic);
    ~ReplacingFile();

    ReplacingFile(const ReplacingFile &) = delete;
    ReplacingFile &operator=(const ReplacingFile &) = delete;

    // Creates the temporary file. False (with a reason in *error) when the
    // target has no file name ("dir/") or the folder cannot take the file.
    bool open(std::string *error = nullptr);

    // Appends bytes; false on a failed write, after which only the
    // destructor is left to do anything.
    bool write(std::string_view bytes, std::string *error = nullptr);

    // Appends everything source gives until its end: the program's one copy
    // loop. False on a read or write error.
    bool writeFrom(const Source &source, std::string *error = nullptr);

    // Appends the bytes of a file, unchanged.
    bool writeFromFile(const std::filesystem::path &source, std::string *error = nullptr);

    // Bytes written so far.
    std::uint64_t size() const { return size_; }

    // Flushes the file to the disk, gives it its name and renames it over the
    // target.
    bool commit(std::string *error = nullptr);

    // The name prefix of this target's temporary files (".NAME.tmp-").
    static std::string temporaryPrefix(const std::filesystem::path &target);

private:
    void discard();
    bool openNamed(const std::filesystem::path &folder, std::string *error);
    bool nameUnnamedFile(std::string *error);

    std::filesystem::path target_;
    Method method_;
    std::filesystem::path temporary_; // empty while the file has no name
    int descriptor_ = -1;
    bool failed_ = false;
    std::uint64_t size_ = 0;
};

// Writes the whole content through a ReplacingFile.
bool replaceFileContent(const std::filesystem::path &target, std::string_view content, std::string *error = nullptr);

} // namespace tavik
