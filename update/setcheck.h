#pragma once

#include "catalogue/catalogue.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace tavik {

// A problem found in a catalogue set: the file (relative to the set's
// folder), the component's type name (empty for the file itself) and what is
// wrong. A blocking finding means that the program cannot start into the set
// as it is, so that an upgrade that holds it is not installed.
struct SetFinding
{
    std::string file;
    std::string component;
    std::string what;
    bool blocking = false;
};

enum class SetCheckDepth {
    Loadable, // only what keeps the program from showing the set (the blocking findings)
    Full,     // also what a catalogue maintainer should mend (pictures, numbers, titles)
};

// Checks the catalogue set in folder, as start-up and the main window read
// it: version.txt with a plausible first line, at least one catalogue file,
// every catalogue's table loadable as the window loads it; with Full,
// also the form of the version line, the structure of every component, the
// package pictures and the numbers that the parameter search would misread.
// Findings come in the order: version.txt, unreadable files, then file by file.
std::vector<SetFinding> checkCatalogueSet(const std::filesystem::path &folder, const FixedColumnTitles &titles,
                                          SetCheckDepth depth);

// True when any finding is blocking.
bool hasBlockingFinding(const std::vector<SetFinding> &findings);

// A version line that may be shown and stored: 1 to 64 bytes, no control
// characters.
bool isPlausibleVersionLine(const std::string &line);

} // namespace tavik
