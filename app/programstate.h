#pragma once

#include "app/folders.h"
#include "catalogue/catalogue.h"
#include "catalogue/componenttable.h"
#include "catalogue/discovery.h"
#include "text/messages.h"

#include <optional>
#include <string>
#include <vector>

namespace tavik {

// What the program is started with; the program entry reads it from the
// process, tests build their own.
struct StartupEnvironment
{
    std::filesystem::path programDir;
    std::filesystem::path profileDir;
    std::string xdgDataHome;    // empty when unset
    const char *lang = nullptr; // nullptr when LANG is unset
    std::string firstArgument;  // empty when none

    static StartupEnvironment fromProcess(int argc, char **argv);
};

// The program-wide state, owned by the main window for the whole run.
struct ProgramState
{
    Folders folders;
    std::string LanguageCode;
    bool Utf8Mode = false;
    MessageTable messages;

    std::vector<DatabaseFile> DatabaseFiles;
    bool MissingFiles = false;
    ComponentTable table; // the grid's data with the per-row texts

    std::string DatabaseVersion;
    std::string DatabaseCode;
    bool OfflineMode = false;
    bool NewDatabaseAvailable = false;
    std::string firstArgument;
};

// The first start-up steps that need no window: the folders (creating the
// user's data folders), the language with its message catalogue, the help
// file, the library folder and the catalogue folder.
void prepareProgramState(ProgramState &state, const StartupEnvironment &environment);

// The fixed column titles in the current language.
FixedColumnTitles fixedColumnTitles(const MessageTable &messages);

// The component table of the catalogue file fileName in the catalogue folder,
// with the fixed column titles in the current language: what choosing a type
// list item shows, in the window and in tavik-tool. Discovery has already
// matched the item to its file (CatalogueDiscovery::typeListFiles). On a file
// that cannot be read, nullopt with the reason in *error when error is given.
std::optional<ComponentTable> openCatalogue(const ProgramState &state, const std::string &fileName,
                                            std::string *error = nullptr);

// The message for a catalogue file that cannot be read or parsed: it names
// the file (frmmain.message49) and gives the reader's reason after it. The
// file name is expected in the program's 8-bit form.
std::string unreadableCatalogueMessage(const MessageTable &messages, const std::string &fileName,
                                       const std::string &reason);

} // namespace tavik
