#include "update/foldertree.h"

#include <fcntl.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace tavik {

namespace {

bool isRealFolder(const fs::path &path)
{
    std::error_code error;
    return fs::is_directory(fs::symlink_status(path, error));
}

std::vector<fs::path> entriesOf(const fs::path &folder)
{
    std::vector<fs::path> entries;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        entries.push_back(it->path());
    return entries;
}

bool flushPath(const fs::path &path, int flags)
{
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

} // namespace

bool removeTree(const fs::path &path, std::vector<fs::path> *failures)
{
    std::error_code error;
    const auto status = fs::symlink_status(path, error);
    if (!fs::exists(status) && !fs::is_symlink(status))
        return true;
    if (fs::is_directory(status) && !removeEntries(path, {}, failures))
        return false;
    if (!fs::remove(path, error) || error) {
        if (failures)
            failures->push_back(path);
        return false;
    }
    return true;
}

bool removeEntries(const fs::path &folder, const std::function<bool(const std::string &)> &keep,
                   std::vector<fs::path> *failures)
{
    bool ok = true;
    for (const fs::path &entry : entriesOf(folder)) {
        if (keep && keep(entry.filename().string()))
            continue;
        ok = removeTree(entry, failures) && ok;
    }
    return ok;
}

bool flushTree(const fs::path &root)
{
#ifdef __linux__
    // One call commits everything written to the file system, which costs
    // far less than one flush per file for a set of thousands.
    const int fd = ::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        const bool ok = ::syncfs(fd) == 0;
        ::close(fd);
        if (ok)
            return true;
    }
#endif
    bool ok = true;
    for (const fs::path &entry : entriesOf(root)) {
        if (isRealFolder(entry))
            ok = flushTree(entry) && ok;
        else if (fs::is_regular_file(fs::symlink_status(entry)))
            ok = flushPath(entry, O_RDONLY) && ok;
    }
    return flushFolder(root) && ok;
}

bool flushFolder(const fs::path &folder)
{
    return flushPath(folder, O_RDONLY | O_DIRECTORY);
}

} // namespace tavik
