#pragma once

#include <filesystem>
#include <string>

namespace tavik {

struct LanguageChoice;

// The folders the program works with. Folder paths have no trailing separator;
// names are appended with operator/.
struct Folders
{
    std::filesystem::path programDir;  // folder of the executable
    std::filesystem::path profileDir;  // the user's home folder
    std::filesystem::path userDataDir; // $XDG_DATA_HOME/tavik
    std::filesystem::path upgradeDir;  // userDataDir/zevuv
    std::filesystem::path libraryDir;  // the installed catalogue set in use
    std::filesystem::path databaseDir; // upgradeDir or libraryDir
    std::filesystem::path helpFile;
};

// The folder of the running executable.
std::filesystem::path executableFolder();

// The user's home folder: $HOME when it is an absolute path, else the
// password database's entry when that is one, else empty.
std::filesystem::path homeFolder();

// $XDG_DATA_HOME/tavik when XDG_DATA_HOME holds an absolute path, else
// profileDir/.local/share/tavik; empty (no user data folder, so no upgrades
// and no remembered program version) when profileDir is no absolute path.
std::filesystem::path userDataFolder(const std::filesystem::path &profileDir, const char *xdgDataHome);

// userDataDir/zevuv; empty without a user data folder.
std::filesystem::path upgradeFolder(const std::filesystem::path &userDataDir);

// Creates userDataDir's parent, userDataDir, upgradeDir and upgradeDir/package,
// in this order; a folder that cannot be created is passed over. Without a
// user data folder nothing is created.
void createUserFolders(const std::filesystem::path &userDataDir, const std::filesystem::path &upgradeDir);

// True when a file (not a folder) named name exists directly in folder.
bool folderHolds(const std::filesystem::path &folder, const std::string &name);

// help/tavik_<code>.html when it exists, else help/tavik_en.html.
std::filesystem::path chooseHelpFile(const std::filesystem::path &programDir, const std::string &languageCode);

// library/library_<code> when it holds version.txt, else library/library_en.
std::filesystem::path chooseLibraryDir(const std::filesystem::path &programDir, const std::string &languageCode);

// The upgrade folder when there is one and it holds version.txt, else the
// library folder.
std::filesystem::path chooseDatabaseDir(const std::filesystem::path &libraryDir,
                                        const std::filesystem::path &upgradeDir);

// message/tavik_<code>.UTF-8.mo in UTF-8 mode, else message/tavik_<code>.mo.
std::filesystem::path messageCatalogueFile(const std::filesystem::path &programDir, const LanguageChoice &language);

// userDataDir/zevuv_prog_version.txt; empty without a user data folder.
std::filesystem::path programVersionMarkerPath(const std::filesystem::path &userDataDir);

} // namespace tavik
