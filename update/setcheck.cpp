#include "update/setcheck.h"

#include "catalogue/discovery.h"
#include "catalogue/numberreading.h"
#include "catalogue/packagepicture.h"
#include "export/datasheet.h"

#include <fstream>
#include <regex>
#include <set>

namespace fs = std::filesystem;

namespace tavik {

namespace {

// A cell that reads as 0 although it is no written zero: a fraction, a unit,
// a range or a word, which the parameter search would take as 0.
bool readsAsZeroWrongly(const std::string &cell)
{
    if (cell.empty() || readCellNumber(cell) != 0)
        return false;
    return cell.find_first_not_of(" \t+-0") != std::string::npos;
}

bool folderHoldsFile(const fs::path &folder, const std::string &name)
{
    std::error_code error;
    return fs::is_regular_file(folder / name, error);
}

// The picture names of the packages that the set's maintainer lists in
// "nopicture.txt", one package name a line: packages known to have no
// picture (no model to draw it from), which are no fault of the set.
std::set<std::string> packagesWithoutPicture(const fs::path &dir)
{
    std::set<std::string> names;
    std::ifstream in(dir / "nopicture.txt", std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (const std::optional<std::string> name = packagePictureName(line))
            names.insert(*name);
    }
    return names;
}

} // namespace

bool isPlausibleVersionLine(const std::string &line)
{
    if (line.empty() || line.size() > 64)
        return false;
    for (const char c : line) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f)
            return false;
    }
    return true;
}

bool hasBlockingFinding(const std::vector<SetFinding> &findings)
{
    for (const SetFinding &finding : findings) {
        if (finding.blocking)
            return true;
    }
    return false;
}

std::vector<SetFinding> checkCatalogueSet(const fs::path &dir, const FixedColumnTitles &fixedTitles,
                                          SetCheckDepth depth)
{
    const bool full = depth == SetCheckDepth::Full;
    std::vector<SetFinding> findings;
    auto report = [&](const std::string &file, const std::string &component, const std::string &what, bool blocking) {
        findings.push_back({file, component, what, blocking});
    };

    // Six digits of version, one separator, two characters of code.
    const auto version = readFirstLine(dir / "version.txt");
    if (!version)
        report("version.txt", "", "is missing or unreadable", true);
    else if (!isPlausibleVersionLine(*version))
        report("version.txt", "", "first line is empty, too long or holds control characters", true);
    else if (full && !std::regex_match(*version, std::regex("[0-9]{6}[^\\s][^\\s]{2}")))
        report("version.txt", "", "first line '" + *version + "' is not six digits, a separator and a code", false);

    const CatalogueDiscovery found = discoverCatalogues(dir, false);
    if (!found.anyFileFound)
        report(full ? dir.string() : std::string(), "", "holds no catalogue file", true);
    for (const UnreadableCatalogue &file : found.unreadable)
        report(file.fileName, "", "cannot be read: " + file.reason, true);

    std::set<std::string> packagesChecked = full ? packagesWithoutPicture(dir) : std::set<std::string>{};
    for (const DatabaseFile &file : found.databaseFiles) {
        const auto path = dir / file.FileName;
        // The table as the window would load it: a file that is read in
        // proportion to its size still fails when the memory runs out.
        std::string error;
        const auto table = loadComponentTable(path, fixedTitles, false, &error);
        if (!table) {
            report(file.FileName, "", "cannot be read: " + error, true);
            continue;
        }
        if (!full)
            continue;
        for (const CatalogueFinding &finding : checkCatalogueStructure(path))
            report(file.FileName, finding.component, finding.what, false);
        // The parameter search reads the leftmost column of a title only.
        std::set<std::string> titles;
        for (int column = FirstParameterColumn; column < table->columnCount(); ++column) {
            if (!titles.insert(table->cell(column, 0)).second)
                report(file.FileName, "", "parameter title '" + table->cell(column, 0) + "' appears twice", false);
        }
        for (int row = 1; row < table->rowCount(); ++row) {
            const std::string &name = table->cell(TypeNameColumn, row);
            if (name.empty())
                continue; // no component in this row; the structure check names it
            const std::string &package = table->cell(PackageColumn, row);
            const std::optional<fs::path> picture = packagePicturePath(dir, package);
            if (!picture)
                report(file.FileName, name, "package '" + package + "' is no picture file name; no picture is shown",
                       false);
            else if (!package.empty() && packagesChecked.insert(picture->filename().string()).second &&
                     !folderHoldsFile(picture->parent_path(), picture->filename().string()))
                report(file.FileName, name, "package '" + package + "' has no picture", false);
            for (int column = FirstParameterColumn; column < table->columnCount(); ++column) {
                const std::string &cell = table->cell(column, row);
                if (readsAsZeroWrongly(cell))
                    report(file.FileName, name, "'" + table->cell(column, 0) + "' value '" + cell + "' reads as 0",
                           false);
            }
        }
    }
    return findings;
}

} // namespace tavik
