#include "export/replacingfile.h"

#include <cerrno>
#include <cstring>
#include <functional>
#include <optional>
#include <random>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace tavik {

namespace {

constexpr std::size_t SuffixLength = 8;

bool setError(std::string *error, const std::string &what, int code)
{
    if (error)
        *error = what + ": " + std::strerror(code);
    return false;
}

std::string randomSuffix()
{
    static constexpr char Digits[] = "0123456789abcdef";
    std::random_device device;
    std::uniform_int_distribution<int> digit(0, 15);
    std::string suffix;
    for (std::size_t i = 0; i < SuffixLength; ++i)
        suffix += Digits[digit(device)];
    return suffix;
}

fs::path folderOf(const fs::path &target)
{
    return target.has_parent_path() ? target.parent_path() : fs::path(".");
}

// Gives a new file a free name in folder: take creates or links it under a
// candidate (prefix and a random suffix) and fails with errno set; up to 32
// candidates are tried while the failure is an existing name. The name taken,
// or nothing with error set (failure and the reason, or no free name).
std::optional<fs::path> takeFreeName(const fs::path &folder, const std::string &prefix, const std::string &failure,
                                     const std::function<bool(const fs::path &)> &take, std::string *error)
{
    for (int attempt = 0; attempt < 32; ++attempt) {
        fs::path candidate = folder / (prefix + randomSuffix());
        if (take(candidate))
            return candidate;
        if (errno != EEXIST) {
            setError(error, failure, errno);
            return std::nullopt;
        }
    }
    if (error)
        *error = "no free temporary name in " + folder.string();
    return std::nullopt;
}

// Removes what an earlier write of the same target left when it was killed
// between creating its temporary file and renaming it: regular files of this
// user named by temporaryPrefix and eight hexadecimal digits.
void removeStaleTemporaries(const fs::path &folder, const std::string &prefix)
{
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() != prefix.size() + SuffixLength || name.compare(0, prefix.size(), prefix) != 0 ||
            name.find_first_not_of("0123456789abcdef", prefix.size()) != std::string::npos)
            continue;
        struct stat info
        {
        };
        if (::lstat(it->path().c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid())
            ::unlink(it->path().c_str());
    }
}

} // namespace

ReplacingFile::ReplacingFile(fs::path target, Method method)
    : target_(std::move(target))
    , method_(method)
{
}

ReplacingFile::~ReplacingFile()
{
    discard();
}

std::string ReplacingFile::temporaryPrefix(const fs::path &target)
{
    return "." + target.filename().string() + ".tmp-";
}

bool ReplacingFile::open(std::string *error)
{
    if (descriptor_ >= 0 || failed_) {
        if (error)
            *error = "already opened";
        return false;
    }
    const fs::path folder = folderOf(target_);
    const std::string name = target_.filename().string();
    if (name.empty() || name == "." || name == "..") {
        failed_ = true;
        if (error)
            *error = "not a file name: " + target_.string();
        return false;
    }

#ifdef O_TMPFILE
    if (method_ == Method::Automatic) {
        const int fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
        if (fd >= 0) {
            descriptor_ = fd;
        } else if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
            failed_ = true;
            return setError(error, "cannot create a file in " + folder.string(), errno);
        }
    }
#endif
    if (descriptor_ < 0 && !openNamed(folder, error)) {
        failed_ = true;
        return false;
    }

    // An existing file keeps its permissions; a new one gets the usual
    // permissions that the process's umask leaves.
    struct stat existing
    {
    };
    if (::stat(target_.c_str(), &existing) == 0 && S_ISREG(existing.st_mode))
        static_cast<void>(::fchmod(descriptor_, existing.st_mode & 07777));
    return true;
}

bool ReplacingFile::openNamed(const fs::path &folder, std::string *error)
{
    // Only this way leaves files behind when killed, so only this way looks
    // for them (an unnamed file's folder is never read, which keeps writing
    // many files into one folder linear).
    removeStaleTemporaries(folder, temporaryPrefix(target_));
    // A name in the target's own folder, so that the rename cannot cross file
    // systems; O_EXCL makes sure that no other file is taken over.
    int fd = -1;
    std::optional<fs::path> taken = takeFreeName(
        folder, temporaryPrefix(target_), "cannot create a file in " + folder.string(),
        [&fd](const fs::path &candidate) {
            fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            return fd >= 0;
        },
        error);
    if (!taken)
        return false;
    descriptor_ = fd;
    temporary_ = std::move(*taken);
    return true;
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
            return setError(error, "cannot write " + target_.string(), errno);
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
        size_ += static_cast<std::uint64_t>(written);
    }
    return true;
}

bool ReplacingFile::writeFrom(const Source &source, std::string *error)
{
    std::vector<char> buffer(64 * 1024);
    for (;;) {
        const std::ptrdiff_t count = source(buffer.data(), buffer.size());
        if (count < 0) {
            failed_ = true;
            if (error)
                *error = "cannot read the source of " + target_.string();
            return false;
        }
        if (count == 0)
            return true;
        if (!write(std::string_view(buffer.data(), static_cast<std::size_t>(count)), error))
            return false;
    }
}

bool ReplacingFile::writeFromFile(const fs::path &source, std::string *error)
{
    const int fd = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        failed_ = true;
        return setError(error, "cannot read " + source.string(), errno);
    }
    const bool copied = writeFrom(
        [fd](char *buffer, std::size_t size) -> std::ptrdiff_t {
            for (;;) {
                const ssize_t count = ::read(fd, buffer, size);
                if (count >= 0 || errno != EINTR)
                    return count;
            }
        },
        error);
    ::close(fd);
    return copied;
}

bool ReplacingFile::nameUnnamedFile(std::string *error)
{
    // linkat through /proc needs no privilege, unlike AT_EMPTY_PATH.
    const std::string self = "/proc/self/fd/" + std::to_string(descriptor_);
    const fs::path folder = folderOf(target_);
    std::optional<fs::path> taken = takeFreeName(
        folder, temporaryPrefix(target_), "cannot create " + target_.string(),
        [&self](const fs::path &candidate) {
            return ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, candidate.c_str(), AT_SYMLINK_FOLLOW) == 0;
        },
        error);
    if (!taken)
        return false;
    temporary_ = std::move(*taken);
    return true;
}

bool ReplacingFile::commit(std::string *error)
{
    if (descriptor_ < 0 || failed_) {
        if (error)
            *error = "not open";
        return false;
    }
    const auto failWith = [&](const std::string &what, int code) {
        failed_ = true;
        setError(error, what, code);
        discard();
        return false;
    };
    if (::fsync(descriptor_) != 0)
        return failWith("cannot write " + target_.string(), errno);
    if (temporary_.empty() && !nameUnnamedFile(error)) {
        failed_ = true;
        discard();
        return false;
    }
    if (::close(std::exchange(descriptor_, -1)) != 0)
        return failWith("cannot write " + target_.string(), errno);
    if (::rename(temporary_.c_str(), target_.c_str()) != 0)
        return failWith("cannot replace " + target_.string(), errno);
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
