#pragma once

#include "update/archive.h"
#include "update/fetch.h"

#include <filesystem>
#include <string>
#include <vector>

namespace tavik {

// upgradeDir/trcx-zevuv-current-<code>.zip
std::filesystem::path upgradeArchivePath(const std::filesystem::path &upgradeDir, const std::string &databaseCode);

// The staging folder beside the upgrade folder: "<upgradeDir>.staging".
std::filesystem::path upgradeStagingDir(const std::filesystem::path &upgradeDir);

// Installs the archive into upgradeDir, all or nothing: the archive is
// unpacked into the staging folder and only when every entry was unpacked and
// verified are the files moved into upgradeDir. Files that they replace are
// kept aside until every move has succeeded and put back otherwise, so on
// failure upgradeDir is as it was. The staging folder is removed either way.
bool InstallUpgradeArchive(const std::filesystem::path &archive, const std::filesystem::path &upgradeDir,
                           const ArchiveLimits &limits = {});

enum class CopyResult {
    Copied,
    AlreadyInPlace, // the source is the stored archive itself; nothing was copied
    Failed,         // unreadable, empty or not a regular file, or the copy could not be written
};

// Copies source, whole and unchanged, to archivePath through a temporary
// file beside it; an earlier archive is replaced only by a complete copy.
CopyResult copyUpgradeArchive(const std::filesystem::path &source, const std::filesystem::path &archivePath);

enum class DownloadResult {
    Downloaded,
    FetchFailed, // connection, transfer, error status or size limit
    WriteFailed, // the temporary file could not be created or written
};

// Downloads url into a temporary file beside archivePath, which replaces
// archivePath only when the download is complete.
DownloadResult downloadUpgradeArchive(const std::string &url, const std::filesystem::path &archivePath,
                                      const FetchOptions &options);

// Removes the installed upgrade: every entry of upgradeDir/package, then
// every entry of upgradeDir except the folder "package". Only files are
// deleted; a symbolic link is removed itself, never what it points to. A
// folder is not removed and is returned among the failures, as is every
// entry that could not be deleted, in the order they were met.
std::vector<std::filesystem::path> removeUpgrade(const std::filesystem::path &upgradeDir);

// The result of one command of the upgrade dialog: the message to show
// (a message table key, empty for none) and RestartNeeded afterwards.
struct UpgradeOutcome
{
    std::string messageKey;
    bool restartNeeded = false;
};

// Installs an archive that the user picked, as "Install and upgrade from
// file" does: source is stored as upgradeDir/trcx-zevuv-current-<code>.zip
// (not copied when it is that file already) and installed from there.
// "Datafile is installed." and restart; "File read/write error!" or
// "Install error!" without restart.
UpgradeOutcome installArchiveFromFile(const std::filesystem::path &source, const std::filesystem::path &upgradeDir,
                                      const std::string &databaseCode, const ArchiveLimits &limits = {});

// Downloads baseUrl + "trcx-zevuv-current-<code>.zip" and installs it, as
// "Install and upgrade from internet" does. Without a newer database on the
// server no request is made ("There is no new version of database!"). A
// failed fetch is "Download error!" and leaves the stored archive as it was.
UpgradeOutcome downloadAndInstall(const std::string &baseUrl, bool newDatabaseAvailable,
                                  const std::filesystem::path &upgradeDir, const std::string &databaseCode,
                                  const FetchOptions &options = archiveFetchOptions(),
                                  const ArchiveLimits &limits = {});

} // namespace tavik
