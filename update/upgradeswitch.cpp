#include "update/upgradeswitch.h"

#include "update/foldertree.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <initializer_list>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace tavik {

namespace {

fs::path beside(const fs::path &real, const char *suffix)
{
    fs::path result = real;
    result += suffix;
    return result;
}

bool present(const fs::path &path)
{
    std::error_code error;
    const auto status = fs::symlink_status(path, error);
    return fs::exists(status) || fs::is_symlink(status);
}

bool isRealFolder(const fs::path &path)
{
    std::error_code error;
    return fs::is_directory(fs::symlink_status(path, error));
}

std::string reasonOf(const std::string &what, int code)
{
    return what + ": " + std::strerror(code);
}

// An exclusive lock on R.lock; -1 when it cannot be had (busy set then).
int takeLock(const fs::path &real, bool &busy)
{
    busy = false;
    const fs::path path = beside(real, ".lock");
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0)
        return -1;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        busy = errno == EWOULDBLOCK;
        ::close(fd);
        return -1;
    }
    return fd;
}

void releaseLock(int &fd)
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

bool renamePath(const fs::path &from, const fs::path &to)
{
    return std::rename(from.c_str(), to.c_str()) == 0;
}

// The old program moved files one by one and kept the ones it replaced in
// R.previous: they are put back, so that a crash of that program loses none
// of the old set.
void restoreLegacyBackups(const fs::path &previous, const fs::path &real)
{
    std::error_code error;
    std::vector<fs::path> files;
    for (fs::recursive_directory_iterator it(previous, error), end; !error && it != end; it.increment(error)) {
        if (!isRealFolder(it->path()))
            files.push_back(it->path());
    }
    for (const fs::path &file : files) {
        const fs::path destination = real / file.lexically_relative(previous);
        fs::create_directories(destination.parent_path(), error);
        if (!isRealFolder(destination))
            renamePath(file, destination);
    }
}

// What a switch leaves beside the upgrade folder once the set under its name
// is whole: the other sets' folders go first, the journal (when there is
// one) last, so that a kill in between leaves what the recovery reads alike.
void removeLeftovers(const fs::path &parent, std::initializer_list<fs::path> folders, const fs::path &journal)
{
    flushFolder(parent);
    for (const fs::path &folder : folders)
        removeTree(folder);
    if (!journal.empty()) {
        std::error_code ignored;
        fs::remove(journal, ignored);
    }
    flushFolder(parent);
}

// The recovery itself; the caller holds the lock.
RecoveryAction recoverLocked(const fs::path &real)
{
    const fs::path staging = beside(real, ".staging");
    const fs::path previous = beside(real, ".previous");
    const fs::path journal = beside(real, ".journal");
    const fs::path parent = real.parent_path();
    RecoveryAction action = RecoveryAction::Nothing;

    if (present(journal)) {
        // The staging folder was complete and flushed when the journal was
        // written. Between the two renames the upgrade folder is missing:
        // the new set is put in place.
        if (!present(real)) {
            if (isRealFolder(staging) && renamePath(staging, real))
                action = RecoveryAction::Finished;
            else if (isRealFolder(previous) && renamePath(previous, real))
                action = RecoveryAction::Undone;
        } else {
            action = present(previous) ? RecoveryAction::Finished : RecoveryAction::Undone;
        }
        removeLeftovers(parent, {staging, previous}, journal);
        return action;
    }

    if (present(previous)) {
        if (!present(real))
            renamePath(previous, real);
        else
            restoreLegacyBackups(previous, real);
        removeTree(previous);
        action = RecoveryAction::Undone;
    }
    if (present(staging)) {
        // Either a set that was never switched in or, after a swap, the old
        // set: the upgrade folder holds a whole set in both cases.
        removeTree(staging);
        if (action == RecoveryAction::Nothing)
            action = RecoveryAction::Undone;
    }
    if (action != RecoveryAction::Nothing)
        flushFolder(parent);
    return action;
}

enum class SwitchMethod { Exchange, Journal };

// TAVIK_UPGRADE_SWITCH=journal makes the journal the way on Linux too, so that
// both ways can be tried on one machine.
SwitchMethod preferredMethod()
{
    const char *choice = std::getenv("TAVIK_UPGRADE_SWITCH");
    return choice && std::strcmp(choice, "journal") == 0 ? SwitchMethod::Journal : SwitchMethod::Exchange;
}

bool exchange(const fs::path &a, const fs::path &b, int &code)
{
#if defined(__linux__) && defined(RENAME_EXCHANGE)
    if (::renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE) == 0)
        return true;
    code = errno;
#else
    (void)a;
    (void)b;
    code = ENOSYS;
#endif
    return false;
}

bool writeJournal(const fs::path &journal)
{
    const int fd = ::open(journal.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0)
        return false;
    static constexpr char Text[] = "switching the upgrade folder\n";
    const bool ok = ::write(fd, Text, sizeof Text - 1) == static_cast<ssize_t>(sizeof Text - 1) && ::fsync(fd) == 0;
    ::close(fd);
    return ok && flushFolder(journal.parent_path());
}

} // namespace

fs::path realUpgradeFolder(const fs::path &upgradeDir)
{
    std::error_code error;
    fs::path path = upgradeDir;
    if (!path.has_filename())
        path = path.parent_path();
    // Follow links one by one (a chain ends after a few), so that a link to a
    // folder that is missing between the two renames still names it.
    for (int hops = 0; hops < 8 && fs::is_symlink(fs::symlink_status(path, error)); ++hops) {
        const fs::path target = fs::read_symlink(path, error);
        if (error)
            break;
        path = target.is_absolute() ? target : path.parent_path() / target;
        path = path.lexically_normal();
    }
    // The parent's own links are resolved so that the names beside it are stable.
    const fs::path parent = fs::weakly_canonical(path.parent_path(), error);
    return error ? path : parent / path.filename();
}

fs::path upgradeStagingDir(const fs::path &upgradeDir)
{
    return beside(realUpgradeFolder(upgradeDir), ".staging");
}

RecoveryAction recoverUpgradeFolder(const fs::path &upgradeDir)
{
    const fs::path real = realUpgradeFolder(upgradeDir);
    const fs::path parent = real.parent_path();
    if (!present(beside(real, ".journal")) && !present(beside(real, ".staging")) && !present(beside(real, ".previous")))
        return RecoveryAction::Nothing; // the usual case costs three look-ups
    bool busy = false;
    int lock = takeLock(real, busy);
    if (lock < 0)
        return busy ? RecoveryAction::Busy : RecoveryAction::Nothing;
    const RecoveryAction action = recoverLocked(real);
    releaseLock(lock);
    (void)parent;
    return action;
}

UpgradeSwitch::UpgradeSwitch(const fs::path &upgradeDir)
    : real_(realUpgradeFolder(upgradeDir))
    , staging_(beside(real_, ".staging"))
{
}

UpgradeSwitch::~UpgradeSwitch()
{
    if (lock_ >= 0 && !committed_)
        removeTree(staging_);
    releaseLock(lock_);
}

bool UpgradeSwitch::begin(std::string &error)
{
    if (!isRealFolder(real_)) {
        error = "the upgrade folder " + real_.string() + " is not a folder";
        return false;
    }
    bool busy = false;
    lock_ = takeLock(real_, busy);
    if (lock_ < 0) {
        error = busy ? "another upgrade is being installed or removed just now"
                     : reasonOf("cannot lock " + beside(real_, ".lock").string(), errno);
        return false;
    }
    recoverLocked(real_);
    std::error_code code;
    if (!removeTree(staging_) || !fs::create_directory(staging_, code) || code) {
        error = "cannot make the folder " + staging_.string() + (code ? ": " + code.message() : std::string());
        return false;
    }
    return true;
}

bool UpgradeSwitch::commit(std::string &error)
{
    if (lock_ < 0) {
        error = "the install has not begun";
        return false;
    }
    const fs::path parent = real_.parent_path();
    if (!flushTree(staging_)) {
        error = "the new files cannot be flushed to the disk";
        return false;
    }
    int code = 0;
    if (preferredMethod() == SwitchMethod::Exchange && exchange(staging_, real_, code)) {
        committed_ = true;
        removeLeftovers(parent, {staging_}, {}); // the old set now
        return true;
    }
    if (code != 0 && code != EINVAL && code != ENOSYS && code != ENOTSUP && code != EOPNOTSUPP) {
        error = reasonOf("cannot switch the folders", code);
        return false;
    }

    const fs::path previous = beside(real_, ".previous");
    const fs::path journal = beside(real_, ".journal");
    if (!removeTree(previous) || !writeJournal(journal)) {
        error = "cannot write the journal " + journal.string();
        return false;
    }
    if (!renamePath(real_, previous)) {
        error = reasonOf("cannot move the upgrade folder aside", errno);
        std::error_code ignored;
        fs::remove(journal, ignored);
        return false;
    }
    flushFolder(parent);
    if (!renamePath(staging_, real_)) {
        error = reasonOf("cannot move the new set into place", errno);
        renamePath(previous, real_);
        std::error_code ignored;
        fs::remove(journal, ignored);
        flushFolder(parent);
        return false;
    }
    committed_ = true;
    removeLeftovers(parent, {previous}, journal);
    return true;
}

std::vector<fs::path> removeInstalledUpgrade(const fs::path &upgradeDir)
{
    std::vector<fs::path> failures;
    const fs::path real = realUpgradeFolder(upgradeDir);
    bool busy = false;
    int lock = takeLock(real, busy);
    if (lock >= 0)
        recoverLocked(real);
    // Without the set's version.txt start-up takes the bundled set, whatever
    // else is left.
    removeTree(real / "version.txt", &failures);
    const fs::path package = real / "package";
    if (isRealFolder(package))
        removeEntries(package, {}, &failures);
    removeEntries(
        real, [&](const std::string &name) { return name == "package" && isRealFolder(package); }, &failures);
    flushFolder(real);
    releaseLock(lock);
    return failures;
}

} // namespace tavik
