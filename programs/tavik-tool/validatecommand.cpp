#include "validatecommand.h"

#include "app/folders.h"
#include "catalogue/catalogue.h"
#include "catalogue/discovery.h"
#include "catalogue/numberreading.h"
#include "export/datasheet.h"

#include <fstream>
#include <ostream>
#include <regex>
#include <set>

namespace tavik::tool {

namespace {

// A cell that reads as 0 although it is no written zero: a fraction, a unit,
// a range or a word, which the parameter search would take as 0.
bool readsAsZeroWrongly(const std::string &cell)
{
    if (cell.empty() || readCellNumber(cell) != 0)
        return false;
    return cell.find_first_not_of(" \t+-0") != std::string::npos;
}

// The picture names of the packages that the set's maintainer lists in
// "nopicture.txt", one package name a line: packages known to have no
// picture (no model to draw it from), which are no fault of the set.
std::set<std::string> packagesWithoutPicture(const std::filesystem::path &dir)
{
    std::set<std::string> names;
    std::ifstream in(dir / "nopicture.txt", std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty())
            names.insert(packagePictureName(line));
    }
    return names;
}

} // namespace

int validateCommand(ToolContext &context, const Arguments &args)
{
    if (!args.empty())
        return UsageError;
    const std::filesystem::path &dir = context.state.folders.databaseDir;
    int findings = 0;
    auto report = [&](const std::string &file, const std::string &component, const std::string &what) {
        context.out << file << '\t' << component << '\t' << what << '\n';
        ++findings;
    };

    // Six digits of version, one separator, two characters of code.
    const auto version = readFirstLine(dir / "version.txt");
    if (!version)
        report("version.txt", "", "is missing or unreadable");
    else if (!std::regex_match(*version, std::regex("[0-9]{6}[^\\s][^\\s]{2}")))
        report("version.txt", "", "first line '" + *version + "' is not six digits, a separator and a code");

    const CatalogueDiscovery found = discoverCatalogues(dir, false);
    if (!found.anyFileFound)
        report(dir.string(), "", "holds no catalogue file");
    for (const UnreadableCatalogue &file : found.unreadable)
        report(file.fileName, "", "cannot be read: " + file.reason);

    std::set<std::string> packagesChecked = packagesWithoutPicture(dir);
    for (const DatabaseFile &file : found.databaseFiles) {
        const auto path = dir / file.FileName;
        for (const CatalogueFinding &finding : checkCatalogueStructure(path))
            report(file.FileName, finding.component, finding.what);
        const auto table = loadComponentTable(path, fixedColumnTitles(context.state.messages), false);
        if (!table)
            continue;
        // The parameter search reads the leftmost column of a title only.
        std::set<std::string> titles;
        for (int column = FirstParameterColumn; column < table->columnCount(); ++column) {
            if (!titles.insert(table->cell(column, 0)).second)
                report(file.FileName, "", "parameter title '" + table->cell(column, 0) + "' appears twice");
        }
        for (int row = 1; row < table->rowCount(); ++row) {
            const std::string &name = table->cell(TypeNameColumn, row);
            if (name.empty())
                continue; // no component in this row; the structure check names it
            const std::string &package = table->cell(PackageColumn, row);
            const std::string picture = packagePictureName(package);
            if (!package.empty() && packagesChecked.insert(picture).second && !folderHolds(dir / "package", picture))
                report(file.FileName, name, "package '" + package + "' has no picture");
            for (int column = FirstParameterColumn; column < table->columnCount(); ++column) {
                const std::string &cell = table->cell(column, row);
                if (readsAsZeroWrongly(cell))
                    report(file.FileName, name, "'" + table->cell(column, 0) + "' value '" + cell + "' reads as 0");
            }
        }
    }
    return findings == 0 ? Success : Failure;
}

} // namespace tavik::tool
