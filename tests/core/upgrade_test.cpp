#include "app/folders.h"
#include "testhttpserver.h"
#include "testsupport.h"
#include "update/upgrade.h"
#include "update/upgradeswitch.h"
#include "updatetesting.h"

#include <gtest/gtest.h>

#include <iostream>
#include <map>
#include <sstream>

#include <sys/wait.h>
#include <unistd.h>

using namespace tavik;
using namespace tavik::testing;
namespace fs = std::filesystem;

namespace {

// Every entry below root with its content ("<dir>" for folders, "-> target" for links).
std::map<std::string, std::string> snapshot(const fs::path &root)
{
    std::map<std::string, std::string> tree;
    for (const auto &entry : fs::recursive_directory_iterator(root)) {
        const std::string name = entry.path().lexically_relative(root).generic_string();
        if (entry.is_symlink())
            tree[name] = "-> " + fs::read_symlink(entry.path()).string();
        else if (entry.is_directory())
            tree[name] = "<dir>";
        else
            tree[name] = readFile(entry.path());
    }
    return tree;
}

std::string catalogue(const std::string &title)
{
    return catalogueXml(title, {"Ic"}, componentXml("T1", title, "TO-92", {}, "", {"1"}));
}

// A user data folder with an installed upgrade set, and archives to install.
class UpgradeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        fs::create_directories(upgradeDir / "package");
        writeFile(upgradeDir / "version.txt", "231015-en\r\n");
        writeFile(upgradeDir / "bjt.trcx", catalogue("old"));
        writeFile(upgradeDir / "dropped.trcx", catalogue("dropped"));
        writeFile(upgradeDir / "old" / "inner.txt", "an earlier upgrade's subfolder");
        writeFile(upgradeDir / "package" / "to-92.png", "old picture");
        writeFile(upgradeDir / "package" / "old-only.png", "old only");
        writeFile(stored, "earlier archive");

        writeFile(dir / "set" / "version.txt", "231016-en\r\n");
        writeFile(dir / "set" / "bjt.trcx", catalogue("new"));
        writeFile(dir / "set" / "fet.trcx", catalogue("new fet"));
        writeFile(dir / "set" / "package" / "to-92.png", "new picture");
        ASSERT_TRUE(zipFolder(dir / "set", good));
    }

    // The installed set is the archive's content, the stored archive and
    // the package folder: nothing of the earlier set stays.
    void expectNewSetInstalled()
    {
        EXPECT_EQ(snapshot(upgradeDir),
                  (std::map<std::string, std::string>{{"version.txt", "231016-en\r\n"},
                                                      {"bjt.trcx", catalogue("new")},
                                                      {"fet.trcx", catalogue("new fet")},
                                                      {"package", "<dir>"},
                                                      {"package/to-92.png", "new picture"},
                                                      {"trcx-zevuv-current-en.zip", readFile(good)}}));
        EXPECT_EQ(folderEntries(userDataDir), (std::vector<std::string>{"zevuv", "zevuv.lock"}));
    }

    TempDir dir;
    const fs::path userDataDir = dir / "tavik";
    const fs::path upgradeDir = upgradeFolder(userDataDir);
    const fs::path stored = upgradeArchivePath(upgradeDir, "en");
    const fs::path good = dir / "good.zip";
};

TEST_F(UpgradeTest, InstallReplacesTheWholeSet)
{
    EXPECT_EQ(upgradeStagingDir(upgradeDir), userDataDir / "zevuv.staging");
    for (int round = 0; round < 2; ++round) { // the same archive again
        const UpgradeOutcome outcome = installArchiveFromFile(good, upgradeDir, "en");
        EXPECT_EQ(outcome.status, UpgradeStatus::Installed) << outcome.reason;
        EXPECT_TRUE(outcome.restartNeeded);
        expectNewSetInstalled();
    }
    // The stored archive itself, chosen again: read, never copied onto itself.
    EXPECT_EQ(installArchiveFromFile(stored, upgradeDir, "en").status, UpgradeStatus::Installed);
    expectNewSetInstalled();
}

TEST_F(UpgradeTest, ALinkedUpgradeFolderKeepsItsLink)
{
    // The user keeps the upgrade on another disk, linked into place.
    fs::rename(upgradeDir, dir / "elsewhere");
    fs::create_directory_symlink(dir / "elsewhere", upgradeDir);
    const UpgradeOutcome outcome = installArchiveFromFile(good, upgradeDir, "en");
    EXPECT_EQ(outcome.status, UpgradeStatus::Installed) << outcome.reason;
    EXPECT_TRUE(fs::is_symlink(upgradeDir));
    EXPECT_EQ(fs::read_symlink(upgradeDir), dir / "elsewhere");
    EXPECT_EQ(readFile(dir / "elsewhere" / "version.txt"), "231016-en\r\n");
    EXPECT_FALSE(fs::exists(dir / "elsewhere" / "dropped.trcx"));
    EXPECT_FALSE(fs::exists(dir / "elsewhere.staging"));
    EXPECT_TRUE(removeUpgrade(upgradeDir).empty());
    EXPECT_TRUE(fs::is_symlink(upgradeDir));
    EXPECT_EQ(folderEntries(dir / "elsewhere"), std::vector<std::string>{"package"});
}

// Each archive is refused with a reason that names what is wrong, and the
// installed set stays exactly as it was.
TEST_F(UpgradeTest, ArchivesWhoseSetWouldNotLoadAreRefused)
{
    const auto setWith = [&](const std::string &name, const std::map<std::string, std::string> &files) {
        const fs::path folder = dir / ("set-" + name);
        for (const auto &[file, content] : files)
            writeFile(folder / file, content);
        const fs::path archive = dir / (name + ".zip");
        EXPECT_TRUE(zipFolder(folder, archive));
        return archive;
    };
    const std::string ok = catalogue("fine");
    // 20,000 titles and 50,000 comments before one component: a table of
    // 10^9 cells from a file of half a megabyte, were every position and
    // column stored. The table stores what the file holds, so the set loads
    // and installs.
    std::string hostile = "<catalogue><header><dscr>Wide</dscr>";
    for (int n = 0; n < 20000; ++n)
        hostile += "<prmt>p</prmt>";
    hostile += "</header>";
    for (int n = 0; n < 50000; ++n)
        hostile += "<!---->";
    hostile += "<component><cpnm>X</cpnm></component></catalogue>";
    writeFile(dir / "not-a-zip.zip", "<html>404</html>\n");
    ASSERT_TRUE(makeHostileZip(dir / "bad-crc.zip", "bad-crc"));
    ASSERT_TRUE(makeHostileZip(dir / "parent.zip", "parent"));
    ASSERT_TRUE(makeHostileZip(dir / "huge.zip", "huge-declared"));
    ASSERT_TRUE(makeHostileZip(dir / "bzip2.zip", "bzip2"));
    const struct
    {
        fs::path archive;
        std::string reason; // a part of the reason
    } cases[] = {
        {setWith("no-version", {{"bjt.trcx", ok}}), "version.txt is missing or unreadable"},
        {setWith("empty-version", {{"version.txt", "\r\n"}, {"bjt.trcx", ok}}), "version.txt first line is empty"},
        {setWith("junk-version", {{"version.txt", std::string(100, '9') + "\n"}, {"bjt.trcx", ok}}),
         "version.txt first line is empty, too long"},
        {setWith("no-catalogue", {{"version.txt", "231016-en\n"}}), "holds no catalogue file"},
        {setWith("broken", {{"version.txt", "231016-en\n"}, {"bjt.trcx", ok}, {"bad.trcx", "<catalogue><header>"}}),
         "bad.trcx cannot be read"},
        {setWith("named-like-archive",
                 {{"version.txt", "231016-en\n"}, {"bjt.trcx", ok}, {"TRCX-zevuv-current-EN.zip", "x"}}),
         "it has the name of the stored archive"},
        {dir / "bad-crc.zip", "entry 'second.txt': its data are damaged"},
        {dir / "parent.zip", "entry '../evil.txt': its path leads outside the folder"},
        {dir / "huge.zip", "more than"},
        {dir / "bzip2.zip", "entry 'packed.txt': its compression method bzip2 is not supported"},
        {dir / "not-a-zip.zip", "not a zip archive"},
    };
    const auto before = snapshot(userDataDir);
    for (const auto &c : cases) {
        const UpgradeOutcome outcome = installArchiveFromFile(c.archive, upgradeDir, "en");
        EXPECT_EQ(outcome.status, UpgradeStatus::InstallFailed) << c.archive;
        EXPECT_FALSE(outcome.restartNeeded) << c.archive;
        EXPECT_NE(outcome.reason.find(c.reason), std::string::npos) << c.archive << ": " << outcome.reason;
        auto after = snapshot(userDataDir);
        after.erase("zevuv.lock");
        EXPECT_EQ(after, before) << c.archive;
    }
    EXPECT_FALSE(fs::exists(dir / "evil.txt"));

    const fs::path wide = setWith("wide", {{"version.txt", "231016-en\n"}, {"wide.trcx", hostile}});
    const UpgradeOutcome outcome = installArchiveFromFile(wide, upgradeDir, "en");
    EXPECT_EQ(outcome.status, UpgradeStatus::Installed) << outcome.reason;
    EXPECT_EQ(readFile(upgradeDir / "wide.trcx"), hostile);
}

TEST_F(UpgradeTest, FilesThatCannotBeReadAreNamedWithTheReason)
{
    writeFile(dir / "empty.zip", "");
    fs::create_directories(dir / "folder.zip");
    fs::copy_file(good, dir / "locked.zip");
    fs::permissions(dir / "locked.zip", fs::perms::none);
    const bool asRoot = geteuid() == 0; // root reads whatever the permissions say
    const struct
    {
        fs::path source;
        std::string reason;
    } cases[] = {
        {dir / "missing.zip", "No such file or directory"},
        {dir / "empty.zip", "is empty"},
        {dir / "folder.zip", "is not a regular file"},
        {dir / "locked.zip", "Permission denied"},
    };
    const auto before = snapshot(userDataDir);
    for (const auto &c : cases) {
        if (asRoot && c.reason == "Permission denied")
            continue;
        const UpgradeOutcome outcome = installArchiveFromFile(c.source, upgradeDir, "en");
        EXPECT_EQ(outcome.status, UpgradeStatus::FileFailed) << c.source;
        EXPECT_FALSE(outcome.restartNeeded) << c.source;
        EXPECT_NE(outcome.reason.find(c.reason), std::string::npos) << c.source << ": " << outcome.reason;
        auto after = snapshot(userDataDir);
        after.erase("zevuv.lock");
        EXPECT_EQ(after, before) << c.source;
    }
}

TEST_F(UpgradeTest, CancelAtAnyStepChangesNothing)
{
    const auto before = snapshot(userDataDir);
    for (const UpgradeStep cancelAt :
         {UpgradeStep::Storing, UpgradeStep::Unpacking, UpgradeStep::Checking, UpgradeStep::Switching}) {
        UpgradeOptions options;
        options.progress = [cancelAt](UpgradeStep step, std::uint64_t, std::uint64_t) { return step != cancelAt; };
        const UpgradeOutcome outcome = installArchiveFromFile(good, upgradeDir, "en", options);
        EXPECT_EQ(outcome.status, UpgradeStatus::Cancelled) << static_cast<int>(cancelAt);
        EXPECT_FALSE(outcome.restartNeeded);
        auto after = snapshot(userDataDir);
        after.erase("zevuv.lock");
        EXPECT_EQ(after, before) << static_cast<int>(cancelAt);
    }
}

TEST_F(UpgradeTest, RemoveTakesEverythingButThePackageFolderAndNeverFollowsLinks)
{
    writeFile(upgradeDir / ".hidden", "h");
    fs::create_directories(upgradeDir / "other" / "inner");
    writeFile(upgradeDir / "other" / "inner" / "f.txt", "in a folder");
    fs::create_directories(upgradeDir / "package" / "sub");
    writeFile(upgradeDir / "package" / "sub" / "x.png", "x");
    fs::create_directories(dir / "outside");
    writeFile(dir / "outside" / "target.txt", "outside");
    fs::create_symlink(dir / "outside" / "target.txt", upgradeDir / "file-link");
    fs::create_directory_symlink(dir / "outside", upgradeDir / "folder-link");
    fs::create_directory_symlink(dir / "outside", upgradeDir / "package" / "folder-link");
    writeFile(programVersionMarkerPath(userDataDir), "1.0\r\n");

    EXPECT_TRUE(removeUpgrade(upgradeDir).empty());
    EXPECT_EQ(snapshot(upgradeDir), (std::map<std::string, std::string>{{"package", "<dir>"}}));
    EXPECT_EQ(readFile(dir / "outside" / "target.txt"), "outside");
    EXPECT_EQ(readFile(programVersionMarkerPath(userDataDir)), "1.0\r\n");
    EXPECT_TRUE(removeUpgrade(upgradeDir).empty()); // nothing left to remove
}

namespace {

// A read-only folder stops a removal only for an unprivileged user: root
// removes its entries anyway. Run as root, the removal runs in a child that
// has become the unprivileged user "nobody" and owns the test's folders.
std::vector<fs::path> removeUpgradeUnprivileged(const fs::path &testDir, const fs::path &upgradeDir)
{
    if (geteuid() != 0)
        return removeUpgrade(upgradeDir);
    constexpr uid_t Nobody = 65534;
    for (const fs::directory_entry &entry : fs::recursive_directory_iterator(testDir))
        EXPECT_EQ(lchown(entry.path().c_str(), Nobody, Nobody), 0) << entry.path();
    EXPECT_EQ(chown(testDir.c_str(), Nobody, Nobody), 0);
    int channel[2];
    if (pipe(channel) != 0) {
        ADD_FAILURE() << "no pipe";
        return {};
    }
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        if (setgid(Nobody) != 0 || setuid(Nobody) != 0)
            _exit(2);
        std::string report;
        for (const fs::path &failure : removeUpgrade(upgradeDir))
            report += failure.string() + '\n';
        const bool written = write(channel[1], report.data(), report.size()) == static_cast<ssize_t>(report.size());
        _exit(written ? 0 : 3);
    }
    close(channel[1]);
    std::string report;
    char buffer[512];
    for (ssize_t got; (got = read(channel[0], buffer, sizeof buffer)) > 0;)
        report.append(buffer, static_cast<std::size_t>(got));
    close(channel[0]);
    int status = 0;
    EXPECT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;
    std::vector<fs::path> failures;
    std::istringstream lines(report);
    for (std::string line; std::getline(lines, line);)
        failures.emplace_back(line);
    return failures;
}

} // namespace

TEST_F(UpgradeTest, RemoveReportsOnlyWhatItCouldNotRemove)
{
    fs::create_directories(upgradeDir / "locked");
    writeFile(upgradeDir / "locked" / "stuck.txt", "stuck");
    fs::permissions(upgradeDir / "locked", fs::perms::owner_read | fs::perms::owner_exec);
    const std::vector<fs::path> failures = removeUpgradeUnprivileged(dir.path(), upgradeDir);
    fs::permissions(upgradeDir / "locked", fs::perms::owner_all);
    EXPECT_EQ(failures, std::vector<fs::path>{upgradeDir / "locked" / "stuck.txt"});
    EXPECT_EQ(snapshot(upgradeDir), (std::map<std::string, std::string>{
                                        {"locked", "<dir>"}, {"locked/stuck.txt", "stuck"}, {"package", "<dir>"}}));
}

TEST_F(UpgradeTest, RemoveTakesAwayALinkedPackageFolderNotItsContents)
{
    fs::remove_all(upgradeDir / "package");
    fs::create_directories(dir / "pictures");
    writeFile(dir / "pictures" / "to-92.png", "someone else's picture");
    fs::create_directory_symlink(dir / "pictures", upgradeDir / "package");
    EXPECT_TRUE(removeUpgrade(upgradeDir).empty());
    EXPECT_FALSE(fs::exists(fs::symlink_status(upgradeDir / "package")));
    EXPECT_EQ(readFile(dir / "pictures" / "to-92.png"), "someone else's picture");
    EXPECT_FALSE(fs::exists(upgradeDir / "version.txt"));
}

// What an interrupted switch leaves beside the upgrade folder, and what the
// next start makes of it: always one whole set under the folder's name.
TEST_F(UpgradeTest, RecoveryFinishesOrUndoesAnInterruptedSwitch)
{
    const fs::path staging = userDataDir / "zevuv.staging";
    const fs::path previous = userDataDir / "zevuv.previous";
    const fs::path journal = userDataDir / "zevuv.journal";
    const auto oldSet = snapshot(upgradeDir);
    const auto makeNewSet = [&](const fs::path &folder) {
        fs::create_directories(folder / "package");
        writeFile(folder / "version.txt", "231016-en\r\n");
        writeFile(folder / "bjt.trcx", catalogue("new"));
    };
    std::map<std::string, std::string> newSet{
        {"version.txt", "231016-en\r\n"}, {"bjt.trcx", catalogue("new")}, {"package", "<dir>"}};

    // A kill while the staging folder was filled: the old set stays.
    makeNewSet(staging);
    EXPECT_EQ(recoverUpgradeFolder(upgradeDir), RecoveryAction::Undone);
    EXPECT_EQ(snapshot(upgradeDir), oldSet);

    // After the journal, before the first rename: the old set stays.
    makeNewSet(staging);
    writeFile(journal, "switching\n");
    EXPECT_EQ(recoverUpgradeFolder(upgradeDir), RecoveryAction::Undone);
    EXPECT_EQ(snapshot(upgradeDir), oldSet);

    // Between the two renames: the upgrade folder is missing; the new set is put in place.
    makeNewSet(staging);
    writeFile(journal, "switching\n");
    fs::rename(upgradeDir, previous);
    EXPECT_EQ(recoverUpgradeFolder(upgradeDir), RecoveryAction::Finished);
    EXPECT_EQ(snapshot(upgradeDir), newSet);

    // After the second rename, before the old set was removed.
    fs::rename(upgradeDir, previous);
    makeNewSet(upgradeDir);
    writeFile(journal, "switching\n");
    EXPECT_EQ(recoverUpgradeFolder(upgradeDir), RecoveryAction::Finished);
    EXPECT_EQ(snapshot(upgradeDir), newSet);

    // The earlier program's backups of replaced files are put back.
    writeFile(previous / "bjt.trcx", catalogue("old"));
    EXPECT_EQ(recoverUpgradeFolder(upgradeDir), RecoveryAction::Undone);
    EXPECT_EQ(readFile(upgradeDir / "bjt.trcx"), catalogue("old"));

    for (const fs::path &left : {staging, previous, journal})
        EXPECT_FALSE(fs::exists(left)) << left;
    EXPECT_EQ(recoverUpgradeFolder(upgradeDir), RecoveryAction::Nothing);
}

TEST_F(UpgradeTest, DownloadAndInstallAsTheDialogDoes)
{
    TempDir served;
    fs::copy_file(good, served / "trcx-zevuv-current-en.zip");
    writeFile(served / "trcx-zevuv-current-hu.zip", "<html>not an archive</html>\n");
    TestHttpServer http(served.path(), {"--drip-seconds", "30"});
    ASSERT_TRUE(http.running());
    const auto before = snapshot(userDataDir);
    const auto unchanged = [&](const std::string &what) {
        auto after = snapshot(userDataDir);
        after.erase("zevuv.lock");
        EXPECT_EQ(after, before) << what;
    };

    // No newer database announced: no request, nothing changes.
    UpgradeOutcome outcome = downloadAndInstall(http.url(), false, upgradeDir, "en");
    EXPECT_EQ(outcome.status, UpgradeStatus::NoNewDatabase);
    EXPECT_FALSE(outcome.restartNeeded);

    // A failed fetch changes nothing and says why.
    FetchOptions small = archiveFetchOptions();
    small.maxBodyBytes = 100;
    FetchOptions dripping = archiveFetchOptions();
    dripping.lowSpeedLimit = 1024;
    dripping.lowSpeedTime = std::chrono::seconds(1);
    const struct
    {
        std::string base;
        FetchOptions options;
        std::string reason;
    } failures[] = {
        {http.url("_404/"), archiveFetchOptions(), "HTTP status 404"},
        {http.url("_500/"), archiveFetchOptions(), "HTTP status 500"},
        {"http://127.0.0.1:1/", archiveFetchOptions(), "cannot be reached"},
        {http.url("_tofile/"), archiveFetchOptions(), "redirect was refused"},
        {http.url(), small, "larger than 100 bytes"},
        {http.url("_drip/"), dripping, "less than 1024 bytes a second for 1 s"},
        {http.url("_short/"), archiveFetchOptions(), "the transfer failed"},
    };
    for (const auto &c : failures) {
        outcome = downloadAndInstall(c.base, true, upgradeDir, "en", c.options);
        EXPECT_EQ(outcome.status, UpgradeStatus::DownloadFailed) << c.base;
        EXPECT_TRUE(outcome.restartNeeded) << c.base;
        EXPECT_NE(outcome.reason.find(c.reason), std::string::npos) << c.base << ": " << outcome.reason;
        unchanged(c.base);
    }

    // Cancelled while the bytes drip in: at once, and nothing stays behind.
    FetchOptions cancelled = archiveFetchOptions();
    const auto started = std::chrono::steady_clock::now();
    cancelled.progress = [&](std::uint64_t, std::uint64_t) {
        return std::chrono::steady_clock::now() - started < std::chrono::milliseconds(500);
    };
    outcome = downloadAndInstall(http.url("_drip/"), true, upgradeDir, "en", cancelled);
    EXPECT_EQ(outcome.status, UpgradeStatus::Cancelled);
    EXPECT_FALSE(outcome.restartNeeded);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(3));
    unchanged("cancelled");

    // Something that is no archive is not installed.
    outcome = downloadAndInstall(http.url(), true, upgradeDir, "hu");
    EXPECT_EQ(outcome.status, UpgradeStatus::InstallFailed);
    EXPECT_FALSE(outcome.restartNeeded);
    unchanged("no archive");

    outcome = downloadAndInstall(http.url(), true, upgradeDir, "en");
    EXPECT_EQ(outcome.status, UpgradeStatus::Installed) << outcome.reason;
    EXPECT_TRUE(outcome.restartNeeded);
    expectNewSetInstalled();
}

} // namespace

namespace {

// One table of archives made by the tools that catalogue maintainers use:
// each either installs the set whole, or is refused with a reason that names
// the compression method the program cannot unpack. A row is left out only
// when its tool is not installed.
TEST(UpgradeArchiveTools, ArchivesFromTheToolsPeopleUse)
{
    TempDir dir;
    const fs::path set = dir / "set";
    writeFile(set / "version.txt", "261230-en\r\n");
    writeFile(set / "bjt.trcx", catalogue("made by a tool"));
    std::string picture;
    for (int n = 0; n < 5000; ++n)
        picture += std::to_string(n * 7919 % 104729) + ' ';
    writeFile(set / "package" / "to-92.png", picture);
    writeFile(set / "package" / "more" / "sot-23.png", "small");

    const std::string python = R"(python3 -c '
import os, sys, zipfile
streaming = sys.argv[1] == "stream"
with zipfile.ZipFile(sys.stdout.buffer if streaming else sys.argv[2], "w", zipfile.ZIP_DEFLATED) as z:
    for top, dirs, files in sorted(os.walk(".")):
        for f in sorted(files):
            path = os.path.join(top, f)[2:]
            with open(path, "rb") as source, z.open(path, "w", force_zip64=not streaming) as target:
                target.write(source.read())
')";
    const struct
    {
        const char *name;
        const char *tool;    // the program the row needs
        std::string command; // run in the set's folder; OUT is the archive
        std::string refused; // empty: installs; else the method named in the reason
    } cases[] = {
        {"Info-ZIP", "zip", "zip -q -r OUT .", ""},
        {"Info-ZIP, zip64 fields", "zip", "zip -q -r -fz OUT .", ""},
        {"Info-ZIP, stored", "zip", "zip -q -r -0 OUT .", ""},
        {"7-Zip", "7z", "7z a -tzip -bd -bso0 OUT .", ""},
        {"7-Zip, Deflate64", "7z", "7z a -tzip -mm=Deflate64 -bd -bso0 OUT .", "Deflate64"},
        {"7-Zip, bzip2", "7z", "7z a -tzip -mm=BZip2 -bd -bso0 OUT .", "bzip2"},
        {"7-Zip, LZMA", "7z", "7z a -tzip -mm=LZMA -bd -bso0 OUT .", "LZMA"},
        {"bsdtar", "bsdtar", "bsdtar --format zip -cf OUT *", ""},
        {"jar", "jar", "jar --create --file OUT --no-manifest .", ""},
        {"Python, zip64 entries", "python3", python + " file OUT", ""},
        {"Python, streamed (data descriptors)", "python3", python + " stream | cat > OUT", ""},
    };
    int made = 0;
    for (const auto &c : cases) {
        if (!run(std::string("command -v ") + c.tool + " >/dev/null 2>&1")) {
            std::cout << "[ SKIPPED  ] " << c.name << ": " << c.tool << " is not installed\n";
            continue;
        }
        const fs::path archive = dir / (std::to_string(made++) + ".zip");
        std::string command = c.command;
        command.replace(command.find("OUT"), 3, quoted(archive));
        ASSERT_TRUE(run("cd " + quoted(set) + " && " + command)) << c.name;

        const fs::path upgradeDir = dir / ("user" + std::to_string(made)) / "zevuv";
        fs::create_directories(upgradeDir / "package");
        const UpgradeOutcome outcome = installArchiveFromFile(archive, upgradeDir, "en");
        if (c.refused.empty()) {
            EXPECT_EQ(outcome.status, UpgradeStatus::Installed) << c.name << ": " << outcome.reason;
            auto installed = snapshot(upgradeDir);
            installed.erase("trcx-zevuv-current-en.zip");
            EXPECT_EQ(installed, snapshot(set)) << c.name;
        } else {
            EXPECT_EQ(outcome.status, UpgradeStatus::InstallFailed) << c.name;
            EXPECT_NE(outcome.reason.find("compression method " + c.refused + " is not supported"), std::string::npos)
                << c.name << ": " << outcome.reason;
            EXPECT_EQ(folderEntries(upgradeDir), std::vector<std::string>{"package"}) << c.name;
        }
    }
}

} // namespace
