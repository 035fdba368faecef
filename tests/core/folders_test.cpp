#include "app/folders.h"
#include "app/programstate.h"
#include "catalogue/packagepicture.h"
#include "testsupport.h"
#include "update/upgrade.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace tavik;
using namespace tavik::testing;
namespace fs = std::filesystem;

namespace {

TEST(Folders, UserFoldersAreCreatedAndAgainWithoutComplaint)
{
    TempDir dir;
    const fs::path userData = userDataFolder(dir / "home", nullptr);
    EXPECT_EQ(userData, dir / "home" / ".local" / "share" / "tavik");
    EXPECT_EQ(userDataFolder(dir / "home", "/xdg/data"), fs::path("/xdg/data/tavik"));
    EXPECT_EQ(userDataFolder(dir / "home", "relative/data"), userData); // not absolute: ignored
    EXPECT_EQ(userDataFolder(dir / "home", ""), userData);

    const fs::path upgrade = upgradeFolder(userData);
    EXPECT_EQ(upgrade, userData / "zevuv");
    for (int start = 0; start < 2; ++start) {
        createUserFolders(userData, upgrade);
        EXPECT_TRUE(fs::is_directory(upgrade / "package"));
    }
    EXPECT_EQ(programVersionMarkerPath(userData), userData / "zevuv_prog_version.txt");
    EXPECT_EQ(upgradeArchivePath(upgrade, "en"), upgrade / "trcx-zevuv-current-en.zip");
}

TEST(Folders, PackagePicturePathStaysInThePackageFolder)
{
    struct Case
    {
        const char *package;
        const char *path; // nullptr: no picture
    };
    const Case cases[] = {
        {"TO-92", "/db/package/to-92.png"},
        {"SOT23", "/db/package/sot23.png"},
        {"", "/db/package/.png"},
        {"T\xd6-3", "/db/package/t\xd6-3.png"}, // only A-Z are lower-cased
        {"a..b", nullptr},
        {"..", nullptr},
        {"../../etc/x", nullptr},
        {"sub/TO-92", nullptr},
        {"/etc/passwd", nullptr},
        {"/", nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.package);
        const auto path = packagePicturePath("/db", c.package);
        if (c.path) {
            ASSERT_TRUE(path);
            EXPECT_EQ(*path, fs::path(c.path));
            EXPECT_EQ(packagePictureName(c.package), path->filename().string());
        } else {
            EXPECT_FALSE(path);
            EXPECT_FALSE(packagePictureName(c.package));
        }
    }
    EXPECT_FALSE(packagePicturePath("/db", std::string("to\0-92", 6)));
}

TEST(Folders, ACreationFailureIsPassedOver)
{
    TempDir dir;
    writeFile(dir / "blocked", "a file where a folder should be");
    createUserFolders(dir / "blocked" / "tavik", dir / "blocked" / "tavik" / "zevuv");
    EXPECT_FALSE(fs::exists(dir / "blocked" / "tavik"));
}

TEST(Folders, ChoicesOfHelpLibraryAndDatabase)
{
    TempDir dir;
    const fs::path program = dir / "program";
    writeFile(program / "help" / "tavik_en.html", "en");
    writeFile(program / "help" / "tavik_hu.html", "hu");
    writeFile(program / "library" / "library_en" / "version.txt", "261215-en\n");
    fs::create_directories(program / "library" / "library_de"); // no version.txt
    writeFile(program / "library" / "library_hu" / "version.txt", "261215-hu\n");

    EXPECT_EQ(chooseHelpFile(program, "hu"), program / "help" / "tavik_hu.html");
    EXPECT_EQ(chooseHelpFile(program, "de"), program / "help" / "tavik_en.html");
    EXPECT_EQ(chooseLibraryDir(program, "hu"), program / "library" / "library_hu");
    EXPECT_EQ(chooseLibraryDir(program, "de"), program / "library" / "library_en");
    EXPECT_EQ(chooseLibraryDir(program, "c"), program / "library" / "library_en");

    const fs::path upgrade = dir / "upgrade";
    fs::create_directories(upgrade);
    EXPECT_EQ(chooseDatabaseDir(program / "library" / "library_en", upgrade), program / "library" / "library_en");
    fs::create_directory(upgrade / "version.txt"); // a folder does not count
    EXPECT_EQ(chooseDatabaseDir(program / "library" / "library_en", upgrade), program / "library" / "library_en");
    fs::remove(upgrade / "version.txt");
    writeFile(upgrade / "version.txt", "261216-en\n");
    EXPECT_EQ(chooseDatabaseDir(program / "library" / "library_en", upgrade), upgrade);
}

TEST(Folders, WithoutAHomeFolderThereIsNoUserDataFolder)
{
    TempDir dir;
    EXPECT_EQ(userDataFolder("", nullptr), fs::path());
    EXPECT_EQ(userDataFolder("relative/home", ""), fs::path());
    EXPECT_EQ(userDataFolder("", "/xdg/data"), fs::path("/xdg/data/tavik")); // its own absolute place
    EXPECT_EQ(upgradeFolder(fs::path()), fs::path());
    EXPECT_EQ(programVersionMarkerPath(fs::path()), fs::path());

    // Started in a folder of its own: nothing is created or read there.
    const fs::path started = dir / "started-here";
    fs::create_directories(started);
    writeFile(started / "version.txt", "261216-xx\n"); // would pass for an upgrade
    const fs::path before = fs::current_path();
    fs::current_path(started);
    StartupEnvironment environment;
    environment.programDir = dir / "program";
    ProgramState state;
    prepareProgramState(state, environment);
    fs::current_path(before);
    EXPECT_TRUE(state.folders.userDataDir.empty());
    EXPECT_TRUE(state.folders.upgradeDir.empty());
    EXPECT_EQ(state.folders.databaseDir, dir / "program" / "library" / "library_en");
    EXPECT_EQ(folderEntries(started), std::vector<std::string>{"version.txt"});
}

TEST(Folders, HomeFolderIsAbsoluteOrFromThePasswordFile)
{
    const char *saved = std::getenv("HOME");
    const std::string savedHome = saved ? saved : "";
    for (const char *home : {"relative/home", ""}) {
        setenv("HOME", home, 1);
        const fs::path found = homeFolder();
        EXPECT_TRUE(found.empty() || found.is_absolute()) << found;
    }
    unsetenv("HOME");
    const fs::path found = homeFolder();
    EXPECT_TRUE(found.empty() || found.is_absolute()) << found;
    setenv("HOME", "/absolute/home", 1);
    EXPECT_EQ(homeFolder(), fs::path("/absolute/home"));
    if (saved)
        setenv("HOME", savedHome.c_str(), 1);
    else
        unsetenv("HOME");
}

TEST(Folders, ProgramStateTakesThemTogether)
{
    TempDir dir;
    writeFile(dir / "program" / "library" / "library_hu" / "version.txt", "261215-hu\n");
    StartupEnvironment environment;
    environment.programDir = dir / "program";
    environment.profileDir = dir / "home";
    environment.lang = "hu_HU.UTF-8";
    environment.firstArgument = "-o";
    ProgramState state;
    prepareProgramState(state, environment);
    EXPECT_EQ(state.LanguageCode, "hu");
    EXPECT_TRUE(state.Utf8Mode);
    EXPECT_EQ(state.folders.userDataDir, dir / "home" / ".local" / "share" / "tavik");
    EXPECT_TRUE(fs::is_directory(state.folders.upgradeDir / "package"));
    EXPECT_EQ(state.folders.helpFile, dir / "program" / "help" / "tavik_en.html");
    EXPECT_EQ(state.folders.databaseDir, dir / "program" / "library" / "library_hu");
    EXPECT_EQ(state.firstArgument, "-o");
}

} // namespace
