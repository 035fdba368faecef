#include "export/replacingfile.h"

#include <cerrno>
#include <cstring>
#include <random>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace tavik {

namespace {

void setError(std::string *error, const std::string &what, int code)
{
    if (error)
        *error = what + ": " + std::strerror(code);
}

std::string randomSuffix()
{
    static constexpr char Digits[] = "0123456789abcdef";
    std::random_device device;
    std::uniform_int_distribution<int> digit(0, 15);
    std::string suffix;
    for (int i = 0; i < 8; ++i)
        suffix += Digits[digit(device)];
    return suffix;
}

} // namespace

ReplacingFile::ReplacingFile(fs::path target)
    : target_(std::move(target))
{
}

ReplacingFile::~ReplacingFile()
{
    discard();
}

bool ReplacingFile::open(std::string *error)
{
    if (descriptor_ >= 0 || failed_) {
        if (error)
            *error = "already opened";
        return false;
    }
    const fs::path folder = target_.has_parent_path() ? target_.parent_path() : fs::path(".");
    const std::string name = target_.filename().string();
    if (name.empty() || name == "." || name == "..") {
        failed_ = true;
        if (error)
            *error = "not a file name: " + target_.string();
        return false;
    }

    // An existing file keeps its permissions; a new one gets the usual
    // permissions that the process's umask leaves.
    struct stat existing
    {
    };
    const bool replacesFile = ::stat(target_.c_str(), &existing) == 0 && S_ISREG(existing.st_mode);

    // A name in the target's own folder, so that the rename cannot cross file
    // systems; O_EXCL makes sure that no other file is taken over.
    for (int attempt = 0; attempt < 32; ++attempt) {
        fs::path candidate = folder / ("." + name + ".tmp-" + randomSuffix());
        const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            descriptor_ = fd;
            temporary_ = std::move(candidate);
            if (replacesFile)
                static_cast<void>(::fchmod(descriptor_, existing.st_mode & 07777));
            return true;
        }
        if (errno != EEXIST) {
            failed_ = true;
            setError(error, "cannot create a file in " + folder.string(), errno);
            return false;
        }
    }
    failed_ = true;
    if (error)
        *error = "no free temporary name in " + folder.string();
    return false;
}

bool ReplacingFile::write(std::string_view bytes, std::string *error)
{
    if (descriptor_ < 0 || failed_) {
        if (error)
            *error = "not open";
        return false;
    }
    while (!bytes.empty()) {
        const ssize_t written = ::write(descriptor_, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            failed_ = true;
            setError(error, "cannot write " + temporary_.string(), errno);
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

bool ReplacingFile::commit(std::string *error)
{
    if (descriptor_ < 0 || failed_) {
        if (error)
            *error = "not open";
        return false;
    }
    if (::fsync(descriptor_) != 0) {
        failed_ = true;
        setError(error, "cannot write " + temporary_.string(), errno);
        discard();
        return false;
    }
    const int fd = std::exchange(descriptor_, -1);
    if (::close(fd) != 0) {
        failed_ = true;
        setError(error, "cannot write " + temporary_.string(), errno);
        discard();
        return false;
    }
    if (::rename(temporary_.c_str(), target_.c_str()) != 0) {
        failed_ = true;
        setError(error, "cannot replace " + target_.string(), errno);
        discard();
        return false;
    }
    temporary_.clear();
    return true;
}

void ReplacingFile::discard()
{
    if (descriptor_ >= 0)
        ::close(std::exchange(descriptor_, -1));
    if (!temporary_.empty()) {
        ::unlink(temporary_.c_str());
        temporary_.clear();
    }
}

bool replaceFileContent(const fs::path &target, std::string_view content, std::string *error)
{
    ReplacingFile file(target);
    return file.open(error) && file.write(content, error) && file.commit(error);
}

} // namespace tavik
