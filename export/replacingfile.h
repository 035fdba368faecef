#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace tavik {

// Writes a file so that it appears only when complete: the bytes go into a
// temporary file in the target's folder, which commit() renames over the
// target. Until then the target keeps what it held; a writer that is dropped
// or fails on the way removes its temporary file.
class ReplacingFile final
{
public:
    explicit ReplacingFile(std::filesystem::path target);
    ~ReplacingFile();

    ReplacingFile(const ReplacingFile &) = delete;
    ReplacingFile &operator=(const ReplacingFile &) = delete;

    // Creates the temporary file. False (with a reason in *error) when the
    // folder cannot take it.
    bool open(std::string *error = nullptr);

    // Appends bytes; false on a failed write, after which only the
    // destructor is left to do anything.
    bool write(std::string_view bytes, std::string *error = nullptr);

    // Flushes the temporary file to the disk and renames it over the target.
    bool commit(std::string *error = nullptr);

private:
    void discard();

    std::filesystem::path target_;
    std::filesystem::path temporary_;
    int descriptor_ = -1;
    bool failed_ = false;
};

// Writes the whole content through a ReplacingFile.
bool replaceFileContent(const std::filesystem::path &target, std::string_view content, std::string *error = nullptr);

} // namespace tavik
