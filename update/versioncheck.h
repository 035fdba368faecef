#pragma once

#include "update/fetch.h"

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tavik {

struct DatabaseCheckResult
{
    bool newDatabase = false;  // becomes NewDatabaseAvailable
    bool offline = false;      // the server's file could not be fetched or examined
    std::string offlineReason; // why, in a few English words
};

struct ProgramCheckResult
{
    bool announce = false;     // tell the user now (the marker was updated)
    bool statusNote = false;   // the server's version differs from ours
    std::string serverVersion; // empty when the server's line is no plausible version
};

// Asks baseUrl + "version.txt" whether a newer catalogue set with the code of
// databaseVersion (its last two characters) exists.
DatabaseCheckResult CheckDatabaseVersion(const std::string &baseUrl, const std::string &databaseVersion,
                                         const FetchOptions &options = {});

// Examines the lines of the server's "version.txt": line 2 is dropped, line 1
// is never looked at, empty lines are skipped, the first of the remaining
// lines that ends in the installed code decides.
DatabaseCheckResult examineDatabaseVersionLines(std::vector<std::string> lines, const std::string &databaseVersion);

// Asks baseUrl + "prog_version.txt" for the program version on its third
// line; compares it with programVersion and with the version stored in the
// marker file, which is rewritten when the user is to be told and
// updateMarker is true. A third line that is no plausible version line
// (isPlausibleVersionLine) announces nothing and is not stored.
ProgramCheckResult CheckProgramVersion(const std::string &baseUrl, const std::filesystem::path &markerPath,
                                       std::string_view programVersion, const FetchOptions &options = {},
                                       bool updateMarker = true);

// The decision on the fetched lines of "prog_version.txt"; updates the marker
// when updateMarker is true.
ProgramCheckResult examineProgramVersionLines(std::vector<std::string> lines, const std::filesystem::path &markerPath,
                                              std::string_view programVersion, bool updateMarker = true);

// What the start-up's online steps found.
struct OnlineCheckResult
{
    bool offlineMode = false;          // becomes OfflineMode
    std::string offlineReason;         // why the check went offline (empty for "-o" or no server)
    bool newDatabaseAvailable = false; // becomes NewDatabaseAvailable; tell the user
    ProgramCheckResult program;        // announce: tell the user; statusNote: the status bar note
};

// The start-up's online steps in their order: OfflineMode from the first
// command-line argument ("-o" or "--offline", exactly); unless offline, the
// database check, which may switch to offline; then, unless offline by now,
// the program check. An empty baseUrl means there is no update server: no
// request is made and the result is offline. afterDatabaseCheck, when given,
// is told the database check's outcome before the program check runs (start-up
// shows its message there). With updateMarker false the marker file is only
// read: the result says what a start would announce.
OnlineCheckResult runOnlineChecks(const std::string &firstArgument, const std::string &baseUrl,
                                  const std::string &databaseVersion, const std::filesystem::path &markerPath,
                                  std::string_view programVersion, const FetchOptions &options = {},
                                  const std::function<void(const OnlineCheckResult &)> &afterDatabaseCheck = {},
                                  bool updateMarker = true);

// The version number of a version line: characters 7 to 9 removed, the rest
// read as a whole signed 32-bit number (leading blanks and tabs and a sign
// allowed); anything else counts as 0.
long versionNumber(std::string line);

} // namespace tavik
