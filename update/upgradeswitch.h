#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace tavik {

// The upgrade folder is replaced whole: a new set is built in a staging
// folder beside it and the two folders change places, so that a kill or a
// power cut at any moment leaves either the whole old set or the whole new
// set under the upgrade folder's name. On Linux renameat2(RENAME_EXCHANGE)
// swaps them in one step. Where that is not available, a journal file is
// written and flushed before the first of two renames, and the next start
// finishes the switch from it. The names beside the real upgrade folder R:
// R.staging (the set being built, or the old set after a swap), R.previous
// (the old set between the two renames), R.journal and R.lock (held while a
// process installs, removes or recovers).

// The real folder that upgradeDir names: upgradeDir itself, or the folder a
// symbolic link there points to (also when that folder is missing just now).
std::filesystem::path realUpgradeFolder(const std::filesystem::path &upgradeDir);

// The staging folder beside the real upgrade folder.
std::filesystem::path upgradeStagingDir(const std::filesystem::path &upgradeDir);

enum class RecoveryAction {
    Nothing,  // no interrupted switch was found
    Finished, // an interrupted switch was completed: the new set is in place
    Undone,   // an interrupted install was undone: the old set is in place
    Busy,     // another process is installing just now; left alone
};

// Finishes or undoes an interrupted switch and removes what an interrupted
// install left beside the upgrade folder. Start-up calls it before anything
// reads the set or creates the upgrade folder.
RecoveryAction recoverUpgradeFolder(const std::filesystem::path &upgradeDir);

// One replacement of the upgrade folder's set.
class UpgradeSwitch final
{
public:
    explicit UpgradeSwitch(const std::filesystem::path &upgradeDir);
    ~UpgradeSwitch(); // an uncommitted staging folder is removed

    UpgradeSwitch(const UpgradeSwitch &) = delete;
    UpgradeSwitch &operator=(const UpgradeSwitch &) = delete;

    // Takes the lock, recovers an interrupted switch and makes an empty
    // staging folder. False, with a reason, when any of it fails.
    bool begin(std::string &error);

    const std::filesystem::path &staging() const { return staging_; }

    // Flushes the staging folder and puts it in place of the upgrade
    // folder; the old set is removed afterwards.
    bool commit(std::string &error);

private:
    std::filesystem::path real_;
    std::filesystem::path staging_;
    int lock_ = -1;
    bool committed_ = false;
};

// Removes the installed upgrade: everything in the upgrade folder, folders
// included, except the folder "package", whose entries are removed. version.txt
// goes first, so that an interrupted removal leaves a set that start-up no
// longer takes. Returns the entries that could not be removed.
std::vector<std::filesystem::path> removeInstalledUpgrade(const std::filesystem::path &upgradeDir);

} // namespace tavik
