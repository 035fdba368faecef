#include "update/upgrade.h"

#include <algorithm>
#include <fstream>
#include <system_error>

namespace fs = std::filesystem;

namespace tavik {

namespace {

fs::path besideWithSuffix(const fs::path &path, const std::string &suffix)
{
    fs::path result = path;
    if (!result.has_filename())
        result = result.parent_path();
    result += suffix;
    return result;
}

bool isRealFolder(const fs::path &path)
{
    std::error_code error;
    return fs::is_directory(fs::symlink_status(path, error));
}

// One file moved into the upgrade folder, with what it replaced.
struct Move
{
    fs::path destination;
    fs::path backup; // empty when nothing was replaced
};

class Installer
{
public:
    Installer(const fs::path &staging, const fs::path &upgradeDir)
        : staging_(staging)
        , upgradeDir_(upgradeDir)
        , backupDir_(besideWithSuffix(upgradeDir, ".previous"))
    {
    }

    bool run()
    {
        std::error_code error;
        fs::remove_all(backupDir_, error);
        if (!fs::create_directory(backupDir_, error))
            return false;
        const bool ok = moveAll();
        if (!ok)
            rollBack();
        fs::remove_all(backupDir_, error);
        return ok;
    }

private:
    bool makeFolders(const fs::path &relativeFolder, const fs::path &base, bool record)
    {
        fs::path folder = base;
        for (const auto &part : relativeFolder) {
            folder /= part;
            std::error_code error;
            const auto status = fs::symlink_status(folder, error);
            if (fs::is_directory(status))
                continue;
            if (fs::exists(status) || fs::is_symlink(status))
                return false; // a file or a link where a folder belongs
            if (!fs::create_directory(folder, error))
                return false;
            if (record)
                createdFolders_.push_back(folder);
        }
        return true;
    }

    bool moveAll()
    {
        // The whole listing first: the moves take entries out of the staging folder.
        std::error_code error;
        std::vector<std::pair<fs::path, bool>> entries; // path, is a folder
        for (fs::recursive_directory_iterator it(staging_, error), end; !error && it != end; it.increment(error))
            entries.emplace_back(it->path(), isRealFolder(it->path()));
        if (error)
            return false;
        // In name order: a folder comes before its contents, and the outcome
        // does not depend on the order of the folder listing.
        std::sort(entries.begin(), entries.end());
        for (const auto &[path, isFolder] : entries) {
            const fs::path relative = path.lexically_relative(staging_);
            if (isFolder ? !makeFolders(relative, upgradeDir_, true) : !moveFile(path, relative))
                return false;
        }
        return true;
    }

    bool moveFile(const fs::path &source, const fs::path &relative)
    {
        std::error_code error;
        if (!makeFolders(relative.parent_path(), upgradeDir_, true))
            return false;
        Move move{upgradeDir_ / relative, {}};
        const auto status = fs::symlink_status(move.destination, error);
        if (fs::is_directory(status))
            return false;
        if (fs::exists(status) || fs::is_symlink(status)) {
            if (!makeFolders(relative.parent_path(), backupDir_, false))
                return false;
            move.backup = backupDir_ / relative;
            fs::rename(move.destination, move.backup, error);
            if (error)
                return false;
        }
        fs::rename(source, move.destination, error);
        if (error) {
            if (!move.backup.empty())
                fs::rename(move.backup, move.destination, error);
            return false;
        }
        moves_.push_back(move);
        return true;
    }

    void rollBack()
    {
        std::error_code error;
        for (auto it = moves_.rbegin(); it != moves_.rend(); ++it) {
            fs::remove(it->destination, error);
            if (!it->backup.empty())
                fs::rename(it->backup, it->destination, error);
        }
        for (auto it = createdFolders_.rbegin(); it != createdFolders_.rend(); ++it)
            fs::remove(*it, error); // only removes folders that are empty again
    }

    fs::path staging_;
    fs::path upgradeDir_;
    fs::path backupDir_;
    std::vector<Move> moves_;
    std::vector<fs::path> createdFolders_;
};

void removeEntriesOf(const fs::path &folder, bool keepPackage, std::vector<fs::path> &failures)
{
    std::error_code error;
    std::vector<fs::path> entries;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        entries.push_back(it->path());
    for (const auto &entry : entries) {
        if (keepPackage && entry.filename() == "package" && isRealFolder(entry))
            continue;
        if (isRealFolder(entry)) {
            failures.push_back(entry);
            continue;
        }
        // remove() deletes a symbolic link itself, not its target.
        if (!fs::remove(entry, error) || error)
            failures.push_back(entry);
    }
}

} // namespace

fs::path upgradeArchivePath(const fs::path &upgradeDir, const std::string &databaseCode)
{
    return upgradeDir / ("trcx-zevuv-current-" + databaseCode + ".zip");
}

fs::path upgradeStagingDir(const fs::path &upgradeDir)
{
    return besideWithSuffix(upgradeDir, ".staging");
}

bool InstallUpgradeArchive(const fs::path &archive, const fs::path &upgradeDir, const ArchiveLimits &limits)
{
    std::error_code error;
    if (!isRealFolder(upgradeDir))
        return false;
    const fs::path staging = upgradeStagingDir(upgradeDir);
    fs::remove_all(staging, error);
    if (!fs::create_directory(staging, error))
        return false;
    const ArchiveExtraction extraction = extractArchive(archive, staging, {}, limits);
    bool ok = extraction.complete && extraction.unpacked > 0;
    if (ok)
        ok = Installer(staging, upgradeDir).run();
    fs::remove_all(staging, error);
    return ok;
}

CopyResult copyUpgradeArchive(const fs::path &source, const fs::path &archivePath)
{
    std::error_code error;
    if (!fs::is_regular_file(source, error))
        return CopyResult::Failed;
    if (fs::equivalent(source, archivePath, error) && !error)
        return fs::file_size(source, error) > 0 && !error ? CopyResult::AlreadyInPlace : CopyResult::Failed;

    std::ifstream in(source, std::ios::binary);
    if (!in)
        return CopyResult::Failed;
    const fs::path temporary = besideWithSuffix(archivePath, ".copy");
    std::uint64_t copied = 0;
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out)
            return CopyResult::Failed;
        std::vector<char> buffer(64 * 1024);
        while (in) {
            in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
            const auto count = in.gcount();
            if (count > 0 && !out.write(buffer.data(), count))
                break;
            copied += static_cast<std::uint64_t>(count);
        }
        out.close();
        if (!in.eof() || in.bad() || !out || copied == 0) {
            fs::remove(temporary, error);
            return CopyResult::Failed;
        }
    }
    fs::rename(temporary, archivePath, error);
    if (error) {
        fs::remove(temporary, error);
        return CopyResult::Failed;
    }
    return CopyResult::Copied;
}

DownloadResult downloadUpgradeArchive(const std::string &url, const fs::path &archivePath, const FetchOptions &options)
{
    std::error_code error;
    const fs::path temporary = besideWithSuffix(archivePath, ".download");
    bool fetched = false;
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out)
            return DownloadResult::WriteFailed;
        fetched = FetchUrlToStream(url, out, options);
        out.close();
        if (fetched && !out) {
            fs::remove(temporary, error);
            return DownloadResult::WriteFailed;
        }
    }
    if (!fetched) {
        fs::remove(temporary, error);
        return DownloadResult::FetchFailed;
    }
    fs::rename(temporary, archivePath, error);
    if (error) {
        fs::remove(temporary, error);
        return DownloadResult::WriteFailed;
    }
    return DownloadResult::Downloaded;
}

std::vector<fs::path> removeUpgrade(const fs::path &upgradeDir)
{
    std::vector<fs::path> failures;
    const fs::path package = upgradeDir / "package";
    if (isRealFolder(package))
        removeEntriesOf(package, false, failures);
    removeEntriesOf(upgradeDir, true, failures);
    return failures;
}

UpgradeOutcome installArchiveFromFile(const fs::path &source, const fs::path &upgradeDir,
                                      const std::string &databaseCode, const ArchiveLimits &limits)
{
    const fs::path archive = upgradeArchivePath(upgradeDir, databaseCode);
    if (copyUpgradeArchive(source, archive) == CopyResult::Failed)
        return {"frmupgrade.message13", false};
    if (!InstallUpgradeArchive(archive, upgradeDir, limits))
        return {"frmupgrade.message11", false};
    return {"frmupgrade.message10", true};
}

UpgradeOutcome downloadAndInstall(const std::string &baseUrl, bool newDatabaseAvailable, const fs::path &upgradeDir,
                                  const std::string &databaseCode, const FetchOptions &options,
                                  const ArchiveLimits &limits)
{
    if (!newDatabaseAvailable || baseUrl.empty())
        return {"frmupgrade.message08", false};
    const fs::path archive = upgradeArchivePath(upgradeDir, databaseCode);
    switch (downloadUpgradeArchive(baseUrl + archive.filename().string(), archive, options)) {
    case DownloadResult::FetchFailed:
        return {"frmupgrade.message09", true};
    case DownloadResult::WriteFailed:
        return {"frmupgrade.message13", true};
    case DownloadResult::Downloaded:
        break;
    }
    if (!InstallUpgradeArchive(archive, upgradeDir, limits))
        return {"frmupgrade.message11", false};
    return {"frmupgrade.message10", true};
}

} // namespace tavik
