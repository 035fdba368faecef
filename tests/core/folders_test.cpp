#include "app/folders.h"
#include "app/programstate.h"
#include "testsupport.h"
#include "update/upgrade.h"

#include <gtest/gtest.h>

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
    EXPECT_EQ(packagePicturePath("/db", "TO-92"), fs::path("/db/package/to-92.png"));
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
