#include "app/programstate.h"

#include "app/language.h"
#include "catalogue/catalogue.h"
#include "text/mofile.h"
#include "update/upgradeswitch.h"

#include <cstdlib>

namespace tavik {

StartupEnvironment StartupEnvironment::fromProcess(int argc, char **argv)
{
    StartupEnvironment environment;
    environment.programDir = executableFolder();
    environment.profileDir = homeFolder();
    if (const char *xdg = std::getenv("XDG_DATA_HOME"))
        environment.xdgDataHome = xdg;
    environment.lang = std::getenv("LANG");
    if (argc > 1 && argv[1])
        environment.firstArgument = argv[1];
    return environment;
}

void prepareProgramState(ProgramState &state, const StartupEnvironment &environment)
{
    Folders &folders = state.folders;
    folders.programDir = environment.programDir;
    folders.profileDir = environment.profileDir;
    folders.userDataDir = userDataFolder(folders.profileDir, environment.xdgDataHome.c_str());
    folders.upgradeDir = upgradeFolder(folders.userDataDir);
    // An upgrade interrupted by a kill or a power cut is finished or undone
    // before the folders are made and before anything reads the set.
    recoverUpgradeFolder(folders.upgradeDir);
    createUserFolders(folders.userDataDir, folders.upgradeDir);

    const LanguageChoice language = chooseLanguage(environment.lang);
    state.LanguageCode = language.languageCode;
    state.Utf8Mode = language.utf8Mode;
    if (auto catalogue = MoCatalogue::load(messageCatalogueFile(folders.programDir, language)))
        state.messages.apply(*catalogue);

    folders.helpFile = chooseHelpFile(folders.programDir, state.LanguageCode);
    folders.libraryDir = chooseLibraryDir(folders.programDir, state.LanguageCode);
    folders.databaseDir = chooseDatabaseDir(folders.libraryDir, folders.upgradeDir);
    state.firstArgument = environment.firstArgument;
}

FixedColumnTitles fixedColumnTitles(const MessageTable &messages)
{
    return {messages.text("frmmain.message11"), messages.text("frmmain.message31"), messages.text("frmmain.message02")};
}

std::optional<ComponentTable> openCatalogue(const ProgramState &state, const std::string &fileName, std::string *error)
{
    return loadComponentTable(state.folders.databaseDir / fileName, fixedColumnTitles(state.messages), state.Utf8Mode,
                              error);
}

std::string unreadableCatalogueMessage(const MessageTable &messages, const std::string &fileName,
                                       const std::string &reason)
{
    std::string text = messages.text("frmmain.message49");
    if (const std::size_t at = text.find("%1"); at != std::string::npos)
        text.replace(at, 2, fileName);
    else // a translation without the place of the name still names it
        text = fileName + ": " + text;
    return text + ' ' + reason;
}

} // namespace tavik
