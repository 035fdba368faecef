#include "app/folders.h"

#include "app/language.h"
#include "text/textconversion.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace tavik {

fs::path executableFolder()
{
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec)
        return fs::current_path(ec);
    return exe.parent_path();
}

fs::path homeFolder()
{
    // As the platform does: $HOME, else the password database's entry. Only
    // an absolute folder counts; a relative one would depend on the folder
    // the program was started in.
    if (const char *home = std::getenv("HOME"); home && fs::path(home).is_absolute())
        return home;
    if (const passwd *entry = getpwuid(getuid()); entry && entry->pw_dir && fs::path(entry->pw_dir).is_absolute())
        return entry->pw_dir;
    return {};
}

fs::path userDataFolder(const fs::path &profileDir, const char *xdgDataHome)
{
    if (xdgDataHome && *xdgDataHome && fs::path(xdgDataHome).is_absolute())
        return fs::path(xdgDataHome) / "tavik";
    if (!profileDir.is_absolute())
        return {}; // no home folder: no user data folder at all
    return profileDir / ".local" / "share" / "tavik";
}

fs::path upgradeFolder(const fs::path &userDataDir)
{
    if (userDataDir.empty())
        return {};
    return userDataDir / "zevuv";
}

void createUserFolders(const fs::path &userDataDir, const fs::path &upgradeDir)
{
    if (userDataDir.empty() || upgradeDir.empty())
        return;
    // The data home (~/.local/share) may be missing on a fresh account.
    std::error_code parentError;
    fs::create_directories(userDataDir.parent_path(), parentError);
    for (const fs::path &folder : {userDataDir.parent_path(), userDataDir, upgradeDir, upgradeDir / "package"}) {
        std::error_code ec;
        fs::create_directory(folder, ec);
    }
}

bool folderHolds(const fs::path &folder, const std::string &name)
{
    std::error_code ec;
    return fs::is_regular_file(folder / name, ec);
}

fs::path chooseHelpFile(const fs::path &programDir, const std::string &languageCode)
{
    const fs::path helpDir = programDir / "help";
    const std::string name = "tavik_" + languageCode + ".html";
    if (folderHolds(helpDir, name))
        return helpDir / name;
    return helpDir / "tavik_en.html";
}

fs::path chooseLibraryDir(const fs::path &programDir, const std::string &languageCode)
{
    const fs::path candidate = programDir / "library" / ("library_" + languageCode);
    if (folderHolds(candidate, "version.txt"))
        return candidate;
    return programDir / "library" / "library_en";
}

fs::path chooseDatabaseDir(const fs::path &libraryDir, const fs::path &upgradeDir)
{
    return !upgradeDir.empty() && folderHolds(upgradeDir, "version.txt") ? upgradeDir : libraryDir;
}

fs::path messageCatalogueFile(const fs::path &programDir, const LanguageChoice &language)
{
    return programDir / "message" / ("tavik_" + language.languageCode + (language.utf8Mode ? ".UTF-8.mo" : ".mo"));
}

fs::path programVersionMarkerPath(const fs::path &userDataDir)
{
    if (userDataDir.empty())
        return {};
    return userDataDir / "zevuv_prog_version.txt";
}

} // namespace tavik
