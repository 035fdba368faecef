#pragma once

#include "update/archive.h"
#include "update/fetch.h"
#include "update/upgradeswitch.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace tavik {

// upgradeDir/trcx-zevuv-current-<code>.zip
std::filesystem::path upgradeArchivePath(const std::filesystem::path &upgradeDir, const std::string &databaseCode);

// How a command of the upgrade dialog ended. The windows map each to its
// message in one table; the reason says what went wrong, in a few English
// words, for the text after the message.
enum class UpgradeStatus {
    Installed,      // the new set is in place
    NoNewDatabase,  // the server has no newer set: no request was made
    DownloadFailed, // the archive could not be fetched; nothing changed
    Cancelled,      // the user cancelled; nothing changed
    FileFailed,     // the chosen file could not be read, or the archive not stored
    InstallFailed,  // the archive is damaged or its set would not load; nothing changed
};

struct UpgradeOutcome
{
    UpgradeStatus status = UpgradeStatus::InstallFailed;
    std::string reason;
    // RestartNeeded afterwards: the dialog's close then ends the program.
    bool restartNeeded = false;
};

// The steps of an install that the progress reports name.
enum class UpgradeStep { Storing, Unpacking, Checking, Switching };

// Told the step and how far it is (done of total; total 0 when unknown).
// Returning false cancels the command before the set is switched.
using UpgradeProgress = std::function<bool(UpgradeStep step, std::uint64_t done, std::uint64_t total)>;

struct UpgradeOptions
{
    ArchiveLimits limits;
    UpgradeProgress progress;
};

// Installs the archive into upgradeDir, all or nothing: the archive is
// stored as upgradeDir's archive for databaseCode in a staging folder, its
// entries are unpacked and verified beside it, the set is checked as
// start-up would load it, and only then does the staging folder take the
// upgrade folder's place (see UpgradeSwitch). The installed set is then
// exactly the archive's content, the stored archive and the folder "package".
// On failure the installed set is as it was.
UpgradeOutcome installArchiveFromFile(const std::filesystem::path &source, const std::filesystem::path &upgradeDir,
                                      const std::string &databaseCode, const UpgradeOptions &options = {});

// Downloads baseUrl + "trcx-zevuv-current-<code>.zip" and installs it as
// above. Without a newer database on the server no request is made. A
// failed or cancelled download leaves everything as it was.
UpgradeOutcome downloadAndInstall(const std::string &baseUrl, bool newDatabaseAvailable,
                                  const std::filesystem::path &upgradeDir, const std::string &databaseCode,
                                  const FetchOptions &fetchOptions = archiveFetchOptions(),
                                  const UpgradeOptions &options = {});

// Removes the installed upgrade (see removeInstalledUpgrade) and returns the
// entries that could not be removed.
std::vector<std::filesystem::path> removeUpgrade(const std::filesystem::path &upgradeDir);

// What the archive would install, checked before anything is unpacked: an
// entry named like the stored archive (in any letter case) is refused.
// Empty when the names are fine, else the reason.
std::string checkArchiveNames(const std::filesystem::path &archive, const std::string &storedName);

} // namespace tavik
