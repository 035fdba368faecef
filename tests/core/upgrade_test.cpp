#include "app/folders.h"
#include "testhttpserver.h"
#include "testsupport.h"
#include "update/upgrade.h"
#include "updatetesting.h"

#include <gtest/gtest.h>

#include <map>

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

// A user data folder with an installed upgrade set, and archives to install.
class UpgradeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        fs::create_directories(upgradeDir / "package");
        writeFile(upgradeDir / "version.txt", "231015-en\r\n");
        writeFile(upgradeDir / "bjt.trcx", "old catalogue");
        writeFile(upgradeDir / "package" / "to-92.png", "old picture");

        writeFile(dir / "set" / "version.txt", "231016-en\r\n");
        writeFile(dir / "set" / "bjt.trcx", "new catalogue");
        writeFile(dir / "set" / "fet.trcx", "new fet catalogue");
        writeFile(dir / "set" / "package" / "to-92.png", "new picture");
        ASSERT_TRUE(zipFolder(dir / "set", good));
    }

    void expectNewSetInstalled()
    {
        EXPECT_EQ(readFile(upgradeDir / "version.txt"), "231016-en\r\n");
        EXPECT_EQ(readFile(upgradeDir / "bjt.trcx"), "new catalogue");
        EXPECT_EQ(readFile(upgradeDir / "fet.trcx"), "new fet catalogue");
        EXPECT_EQ(readFile(upgradeDir / "package" / "to-92.png"), "new picture");
        EXPECT_FALSE(fs::exists(upgradeStagingDir(upgradeDir)));
    }

    TempDir dir;
    const fs::path userDataDir = dir / "tavik";
    const fs::path upgradeDir = upgradeFolder(userDataDir);
    const fs::path stored = upgradeArchivePath(upgradeDir, "en");
    const fs::path good = dir / "good.zip";
};

TEST_F(UpgradeTest, InstallReplacesTheSetThroughTheStagingFolder)
{
    EXPECT_EQ(upgradeStagingDir(upgradeDir), userDataDir / "zevuv.staging");
    EXPECT_TRUE(InstallUpgradeArchive(good, upgradeDir));
    expectNewSetInstalled();
    EXPECT_TRUE(InstallUpgradeArchive(good, upgradeDir)); // the same archive again
    expectNewSetInstalled();
}

TEST_F(UpgradeTest, AFailedInstallLeavesTheInstalledSetAsItWas)
{
    // The second entry of "bad-crc" fails; the first alone would replace ok.txt.
    writeFile(upgradeDir / "ok.txt", "installed ok");
    writeFile(dir / "not-a-zip.zip", "<html>404</html>\n");
    ASSERT_TRUE(makeHostileZip(dir / "bad-crc.zip", "bad-crc"));
    ASSERT_TRUE(makeHostileZip(dir / "parent.zip", "parent"));
    ASSERT_TRUE(makeHostileZip(dir / "huge.zip", "huge-declared"));
    const auto before = snapshot(userDataDir);
    for (const char *archive : {"bad-crc.zip", "parent.zip", "huge.zip", "not-a-zip.zip", "missing.zip"}) {
        EXPECT_FALSE(InstallUpgradeArchive(dir / archive, upgradeDir)) << archive;
        EXPECT_EQ(snapshot(userDataDir), before) << archive;
    }
    EXPECT_FALSE(fs::exists(dir / "evil.txt"));
}

TEST_F(UpgradeTest, AFailedMoveIntoPlaceIsRolledBack)
{
    // "fet.trcx" is a folder in the installed set: the archive's file cannot
    // take its place, after the files before it were moved already.
    fs::create_directories(upgradeDir / "fet.trcx");
    const auto before = snapshot(userDataDir);
    EXPECT_FALSE(InstallUpgradeArchive(good, upgradeDir));
    EXPECT_EQ(snapshot(userDataDir), before);
}

TEST_F(UpgradeTest, InstallNeverWritesThroughALinkedPackageFolder)
{
    fs::remove_all(upgradeDir / "package");
    fs::create_directories(dir / "elsewhere");
    writeFile(dir / "elsewhere" / "to-92.png", "someone else's picture");
    fs::create_directory_symlink(dir / "elsewhere", upgradeDir / "package");
    EXPECT_FALSE(InstallUpgradeArchive(good, upgradeDir));
    EXPECT_EQ(readFile(dir / "elsewhere" / "to-92.png"), "someone else's picture");
    EXPECT_EQ(readFile(upgradeDir / "version.txt"), "231015-en\r\n");
}

TEST_F(UpgradeTest, InstallFromFileAsTheDialogDoes)
{
    writeFile(dir / "empty.zip", "");
    writeFile(dir / "text.txt", "not an archive\n");
    fs::create_directories(dir / "folder.zip");
    const struct
    {
        fs::path source;
        std::string messageKey;
        bool restartNeeded;
        std::string storedAfter; // the stored archive's content afterwards ("good": the good archive)
    } cases[] = {
        {dir / "missing.zip", "frmupgrade.message13", false, ""},
        {dir / "empty.zip", "frmupgrade.message13", false, ""},
        {dir / "folder.zip", "frmupgrade.message13", false, ""},
        {dir / "text.txt", "frmupgrade.message11", false, "not an archive\n"},
        {good, "frmupgrade.message10", true, "good"},
        {stored, "frmupgrade.message10", true, "good"},             // the stored archive itself
        {dir / "empty.zip", "frmupgrade.message13", false, "good"}, // an empty file never replaces it
    };
    for (const auto &c : cases) {
        const UpgradeOutcome outcome = installArchiveFromFile(c.source, upgradeDir, "en");
        EXPECT_EQ(outcome.messageKey, c.messageKey) << c.source;
        EXPECT_EQ(outcome.restartNeeded, c.restartNeeded) << c.source;
        EXPECT_EQ(readFile(stored), c.storedAfter == "good" ? readFile(good) : c.storedAfter) << c.source;
    }
    expectNewSetInstalled();
    // No temporary file is left beside the stored archive.
    for (const auto &entry : fs::directory_iterator(upgradeDir))
        EXPECT_EQ(entry.path().string().find(".copy"), std::string::npos) << entry.path();
}

TEST_F(UpgradeTest, RemoveDeletesFilesAndLinksButNeverFoldersOrLinkTargets)
{
    writeFile(upgradeDir / ".hidden", "h");
    writeFile(stored, "archive");
    fs::create_directories(upgradeDir / "other" / "inner");
    writeFile(upgradeDir / "other" / "inner" / "f.txt", "kept in a folder");
    fs::create_directories(upgradeDir / "package" / "sub");
    fs::create_directories(dir / "outside");
    writeFile(dir / "outside" / "target.txt", "outside");
    fs::create_symlink(dir / "outside" / "target.txt", upgradeDir / "file-link");
    fs::create_directory_symlink(dir / "outside", upgradeDir / "folder-link");
    fs::create_directory_symlink(dir / "outside", upgradeDir / "package" / "folder-link");
    writeFile(programVersionMarkerPath(userDataDir), "1.0\r\n");

    const std::vector<fs::path> failures = removeUpgrade(upgradeDir);
    std::set<fs::path> failed(failures.begin(), failures.end());
    EXPECT_EQ(failed, (std::set<fs::path>{upgradeDir / "package" / "sub", upgradeDir / "other"}));
    EXPECT_EQ(snapshot(upgradeDir), (std::map<std::string, std::string>{{"other", "<dir>"},
                                                                        {"other/inner", "<dir>"},
                                                                        {"other/inner/f.txt", "kept in a folder"},
                                                                        {"package", "<dir>"},
                                                                        {"package/sub", "<dir>"}}));
    EXPECT_EQ(readFile(dir / "outside" / "target.txt"), "outside");
    EXPECT_EQ(readFile(programVersionMarkerPath(userDataDir)), "1.0\r\n");

    // Nothing left to delete: no failure.
    fs::remove_all(upgradeDir / "other");
    fs::remove_all(upgradeDir / "package" / "sub");
    EXPECT_TRUE(removeUpgrade(upgradeDir).empty());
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

TEST_F(UpgradeTest, DownloadAndInstallAsTheDialogDoes)
{
    TempDir served;
    fs::copy_file(good, served / "trcx-zevuv-current-en.zip");
    writeFile(served / "trcx-zevuv-current-hu.zip", "<html>not an archive</html>\n");
    TestHttpServer http(served.path());
    ASSERT_TRUE(http.running());

    // No newer database announced: no request, nothing changes.
    UpgradeOutcome outcome = downloadAndInstall(http.url(), false, upgradeDir, "en");
    EXPECT_EQ(outcome.messageKey, "frmupgrade.message08");
    EXPECT_FALSE(outcome.restartNeeded);
    EXPECT_FALSE(fs::exists(stored));

    // A failed fetch keeps the stored archive.
    writeFile(stored, "earlier archive");
    for (const std::string &base :
         {http.url("_404/"), http.url("_500/"), std::string("http://127.0.0.1:1/"), http.url("_tofile/")}) {
        outcome = downloadAndInstall(base, true, upgradeDir, "en");
        EXPECT_EQ(outcome.messageKey, "frmupgrade.message09") << base;
        EXPECT_TRUE(outcome.restartNeeded) << base;
        EXPECT_EQ(readFile(stored), "earlier archive") << base;
    }
    // Over the size limit: a failed fetch as well.
    FetchOptions small = archiveFetchOptions();
    small.maxBodyBytes = 100;
    outcome = downloadAndInstall(http.url(), true, upgradeDir, "en", small);
    EXPECT_EQ(outcome.messageKey, "frmupgrade.message09");
    EXPECT_EQ(readFile(stored), "earlier archive");

    // Something that is no archive is stored, but not installed.
    outcome = downloadAndInstall(http.url(), true, upgradeDir, "hu");
    EXPECT_EQ(outcome.messageKey, "frmupgrade.message11");
    EXPECT_FALSE(outcome.restartNeeded);
    EXPECT_EQ(readFile(upgradeDir / "version.txt"), "231015-en\r\n");

    outcome = downloadAndInstall(http.url(), true, upgradeDir, "en");
    EXPECT_EQ(outcome.messageKey, "frmupgrade.message10");
    EXPECT_TRUE(outcome.restartNeeded);
    EXPECT_EQ(readFile(stored), readFile(good));
    expectNewSetInstalled();
    for (const auto &entry : fs::directory_iterator(upgradeDir))
        EXPECT_EQ(entry.path().string().find(".download"), std::string::npos) << entry.path();
}

} // namespace
