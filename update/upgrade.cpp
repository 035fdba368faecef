/*
 * Turns an archive, local or downloaded, into the installed catalogue set. Both install functions
 * begin an UpgradeSwitch, write the archive into its staging folder through a ReplacingFile and
 * hand over to a shared routine that checks the entry names, unpacks, checks the set and commits.
 * The switch must have begun before anything is written, because begin takes the lock and empties
 * the staging folder. A return before the commit leaves the clean-up to the switch's destructor,
 * which removes the staging folder.
 */
#include "update/upgrade.h"

#include "export/replacingfile.h"
#include "update/setcheck.h"

#include <array>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace tavik {

namespace {

// The restart flag follows from the status alone, so callers choose just a status and a reason:
// Installed and DownloadFailed give true, Cancelled gives false.
UpgradeOutcome outcome(UpgradeStatus status, std::string reason = {})
{
    // A failed download may have been under way when the dialog was told
    // that the folder could change; every other failure changes nothing.
    const bool restart = status == UpgradeStatus::Installed || status == UpgradeStatus::DownloadFailed;
    return {status, std::move(reason), restart};
}

// Changes the letters A to Z only, whatever the locale; the bytes of UTF-8 characters beyond ASCII
// pass unaltered.
std::string lowerAscii(std::string text)
{
    for (char &c : text) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

// Without a progress callback the answer is true, which means go on. The test comes first because
// calling an empty std::function throws.
bool report(const UpgradeOptions &options, UpgradeStep step, std::uint64_t done, std::uint64_t total)
{
    return !options.progress || options.progress(step, done, total);
}

// Copies source into the stored archive through the safe writer.
UpgradeOutcome storeCopy(const fs::path &source, const fs::path &stored, const UpgradeOptions &options)
{
    const std::string name = source.string();
    struct stat info
    {
    };
    const int fd = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return outcome(UpgradeStatus::FileFailed, "cannot open " + name + ": " + std::strerror(errno));
    // Closes the descriptor on every return below, including a cancel in the middle of the copy.
    struct Closer
    {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    // fstat asks about the open descriptor, not the path, so the file that is checked is the one
    // that is read, even if the name is given to another file meanwhile.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
        return outcome(UpgradeStatus::FileFailed, name + " is not a regular file");
    if (info.st_size == 0)
        return outcome(UpgradeStatus::FileFailed, name + " is empty");

    ReplacingFile out(stored);
    std::string error;
    if (!out.open(&error))
        return outcome(UpgradeStatus::FileFailed, error);
    // This is the size at opening. The loop reads to the real end, so a file that grows meanwhile
    // can report more done than total.
    const auto total = static_cast<std::uint64_t>(info.st_size);
    std::uint64_t copied = 0;
    std::vector<char> buffer(256 * 1024);
    for (;;) {
        const ssize_t count = ::read(fd, buffer.data(), buffer.size());
        if (count < 0) {
            // A signal interrupted the read before it delivered a byte, so it is simply repeated.
            if (errno == EINTR)
                continue;
            return outcome(UpgradeStatus::FileFailed, "cannot read " + name + ": " + std::strerror(errno));
        }
        if (count == 0)
            break;
        if (!out.write(std::string_view(buffer.data(), static_cast<std::size_t>(count)), &error))
            return outcome(UpgradeStatus::FileFailed, error);
        copied += static_cast<std::uint64_t>(count);
        // Asked after each block of at most 256 KiB, so a cancel takes effect within one block and
        // before the commit.
        if (!report(options, UpgradeStep::Storing, copied, total))
            return outcome(UpgradeStatus::Cancelled);
    }
    // The file can have been truncated after fstat saw a size above zero, so the bytes really
    // copied are counted too.
    if (copied == 0)
        return outcome(UpgradeStatus::FileFailed, name + " is empty");
    if (!out.commit(&error))
        return outcome(UpgradeStatus::FileFailed, error);
    return outcome(UpgradeStatus::Installed);
}

// Unpacks the stored archive in the staging folder, checks the set and
// switches it in.
UpgradeOutcome installStaged(UpgradeSwitch &change, const fs::path &stored, const UpgradeOptions &options)
{
    const fs::path &staging = change.staging();
    // The archive lies in the folder it is unpacked into, so an entry of the same name would land
    // on the file being read. This must therefore come before the extraction.
    const std::string names = checkArchiveNames(stored, stored.filename().string());
    if (!names.empty())
        return outcome(UpgradeStatus::InstallFailed, names);

    const ArchiveExtraction extraction =
        extractArchive(stored, staging, {}, options.limits, [&options](std::uint64_t done, std::uint64_t total) {
            return report(options, UpgradeStep::Unpacking, done, total);
        });
    // Looked at before complete, so that a user's cancel is not reported as a damaged archive.
    if (extraction.cancelled)
        return outcome(UpgradeStatus::Cancelled);
    if (!extraction.complete) {
        std::string reason = extraction.entry.empty() ? "the archive: " : "entry '" + extraction.entry + "': ";
        return outcome(UpgradeStatus::InstallFailed, reason + extraction.reason);
    }
    if (extraction.unpacked <= 0)
        return outcome(UpgradeStatus::InstallFailed, "the archive holds no entries");

    std::error_code error;
    // Gives the set its package folder when the archive brought none; an existing one stays as it
    // is.
    fs::create_directory(staging / "package", error);
    if (!report(options, UpgradeStep::Checking, 0, 0))
        return outcome(UpgradeStatus::Cancelled);
    // The first blocking finding ends the install. Its file name and text form the reason, with
    // "the set" standing in for an empty file name.
    for (const SetFinding &finding : checkCatalogueSet(staging, {}, SetCheckDepth::Loadable)) {
        if (finding.blocking)
            return outcome(UpgradeStatus::InstallFailed,
                           (finding.file.empty() ? std::string("the set") : finding.file) + " " + finding.what);
    }
    // The last chance to cancel: the commit below asks no one.
    if (!report(options, UpgradeStep::Switching, 0, 0))
        return outcome(UpgradeStatus::Cancelled);
    std::string reason;
    if (!change.commit(reason))
        return outcome(UpgradeStatus::InstallFailed, reason);
    return outcome(UpgradeStatus::Installed);
}

} // namespace

// For the code "07" the file name is trcx-zevuv-current-07.zip. Installs pass the staging folder
// here, and the archive reaches the upgrade folder when the folders change places.
fs::path upgradeArchivePath(const fs::path &upgradeDir, const std::string &databaseCode)
{
    return upgradeDir / ("trcx-zevuv-current-" + databaseCode + ".zip");
}

std::string checkArchiveNames(const fs::path &archive, const std::string &storedName)
{
    std::string error;
    const auto names = archiveEntryNames(archive, &error);
    if (!names)
        return "the archive: " + error;
    const std::string stored = lowerAscii(storedName);
    for (const std::string &name : *names) {
        std::string root = name;
        // Leading "./" pairs and one closing slash are dropped, so "././a.zip/" is compared as
        // "a.zip". The size test leaves a bare "./" alone; it ends as "." and matches no archive
        // name. An entry in a subfolder keeps its path and so does not match.
        while (root.size() > 2 && root.compare(0, 2, "./") == 0)
            root.erase(0, 2);
        if (!root.empty() && root.back() == '/')
            root.pop_back();
        if (lowerAscii(root) == stored)
            return "entry '" + name + "': it has the name of the stored archive";
    }
    return {};
}

UpgradeOutcome installArchiveFromFile(const fs::path &source, const fs::path &upgradeDir,
                                      const std::string &databaseCode, const UpgradeOptions &options)
{
    UpgradeSwitch change(upgradeDir);
    std::string error;
    if (!change.begin(error))
        return outcome(UpgradeStatus::FileFailed, error);
    const fs::path stored = upgradeArchivePath(change.staging(), databaseCode);
    // The chosen file may be the stored archive itself: it is read from the
    // installed set and written into the new one, never onto itself.
    const UpgradeOutcome copied = storeCopy(source, stored, options);
    // Installed from storeCopy means only that the archive is stored; any other status ends the
    // command here.
    if (copied.status != UpgradeStatus::Installed)
        return copied;
    return installStaged(change, stored, options);
}

UpgradeOutcome downloadAndInstall(const std::string &baseUrl, bool newDatabaseAvailable, const fs::path &upgradeDir,
                                  const std::string &databaseCode, const FetchOptions &fetchOptions,
                                  const UpgradeOptions &options)
{
    if (!newDatabaseAvailable || baseUrl.empty())
        return outcome(UpgradeStatus::NoNewDatabase);
    UpgradeSwitch change(upgradeDir);
    std::string error;
    if (!change.begin(error))
        return outcome(UpgradeStatus::FileFailed, error);
    const fs::path stored = upgradeArchivePath(change.staging(), databaseCode);
    {
        // The block ends the writer's life before installStaged opens the archive for reading.
        ReplacingFile out(stored);
        if (!out.open(&error))
            return outcome(UpgradeStatus::FileFailed, error);
        std::string writeError;
        // The name is appended without a separator, so baseUrl has to end with a slash. A failed
        // write leaves its reason in writeError.
        const FetchResult fetched = FetchUrlToSink(
            baseUrl + stored.filename().string(),
            [&out, &writeError](std::string_view bytes) { return out.write(bytes, &writeError); }, fetchOptions);
        if (fetched.status == FetchStatus::Cancelled)
            return outcome(UpgradeStatus::Cancelled);
        if (fetched.status == FetchStatus::WriteFailed)
            return outcome(UpgradeStatus::FileFailed, writeError);
        // Cancels and write errors were sorted out above, so what remains counts as
        // DownloadFailed, the one failure that asks for a restart.
        if (!fetched.ok())
            return outcome(UpgradeStatus::DownloadFailed, describeFetchFailure(fetched, fetchOptions));
        if (!out.commit(&error))
            return outcome(UpgradeStatus::FileFailed, error);
    }
    return installStaged(change, stored, options);
}

// No staging folder is involved: entries are deleted in place, so a failure is listed, not rolled
// back.
std::vector<fs::path> removeUpgrade(const fs::path &upgradeDir)
{
    return removeInstalledUpgrade(upgradeDir);
}

} // namespace tavik
