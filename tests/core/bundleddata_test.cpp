// Checks on the catalogue sets, package pictures and message catalogues as
// they are staged in the build folder, read with the program's own readers:
// what a user relies on when starting the program on its bundled data.

#include "app/folders.h"
#include "app/mofile.h"
#include "catalogue/catalogue.h"
#include "catalogue/discovery.h"
#include "catalogue/numberreading.h"
#include "catalogue/textconversion.h"
#include "testsupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

using namespace tavik;
namespace fs = std::filesystem;

namespace {

const fs::path StagedDir = TAVIK_BINARY_DIR;
const FixedColumnTitles Titles{"Type", "Function", "Package"};

// Full pin names each set may use.
const std::map<std::string, std::set<std::string>> PinNames = {
    {"en", {"Emitter", "Base", "Collector", "Gate", "Drain", "Source"}},
    {"hu", {"Emitter", "B`azis", "Kollektor", "Kapu", "Nyel\"o", "Forr`as"}},
};

fs::path setDir(const std::string &code)
{
    return StagedDir / "library" / ("library_" + code);
}

std::vector<fs::path> catalogueFiles(const fs::path &dir)
{
    std::vector<fs::path> files;
    for (const auto &entry : fs::directory_iterator(dir))
        if (entry.path().extension() == ".trcx")
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

ComponentTable loadTable(const fs::path &file)
{
    std::string error;
    auto table = loadComponentTable(file, Titles, true, &error);
    EXPECT_TRUE(table) << file << ": " << error;
    return table ? *table : ComponentTable{};
}

bool isPlainAscii(const std::string &text)
{
    return std::all_of(text.begin(), text.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte < 128 && (byte >= 32 || c == '\n' || c == '\r' || c == '\t');
    });
}

// "name:\tfunction" of every pin line, parsed from the stored pin-out text.
std::vector<std::string> pinFunctions(const std::string &pinout)
{
    std::vector<std::string> functions;
    std::size_t start = 0;
    while (start < pinout.size()) {
        std::size_t end = pinout.find("\r\n", start);
        if (end == std::string::npos)
            end = pinout.size();
        const std::string line = pinout.substr(start, end - start);
        const std::size_t tab = line.find(":\t");
        functions.push_back(tab == std::string::npos ? line : line.substr(tab + 2));
        start = end + 2;
    }
    return functions;
}

class BundledSet : public ::testing::TestWithParam<std::string>
{
};

TEST_P(BundledSet, VersionFileHasSixDigitsSeparatorAndItsCode)
{
    const auto line = readFirstLine(setDir(GetParam()) / "version.txt");
    ASSERT_TRUE(line);
    ASSERT_EQ(line->size(), 9u) << *line;
    for (int i = 0; i < 6; ++i)
        EXPECT_TRUE(std::isdigit(static_cast<unsigned char>((*line)[i]))) << *line;
    EXPECT_FALSE(std::isalnum(static_cast<unsigned char>((*line)[6]))) << *line;
    EXPECT_EQ(line->substr(7), GetParam());
}

TEST_P(BundledSet, EveryCategoryIsListedOnceWithoutUnreadableFiles)
{
    const CatalogueDiscovery found = discoverCatalogues(setDir(GetParam()), true);
    EXPECT_TRUE(found.unreadable.empty());
    EXPECT_EQ(found.databaseFiles.size(), catalogueFiles(setDir(GetParam())).size());
    EXPECT_GE(found.databaseFiles.size(), 7u);
    std::set<std::string> distinct(found.typeList.begin(), found.typeList.end());
    EXPECT_EQ(distinct.size(), found.typeList.size()) << "two categories share a title";
    for (const std::string &title : found.typeList) {
        EXPECT_FALSE(title.empty());
        EXPECT_EQ(title.find('`'), std::string::npos) << "unconverted escape in " << title;
    }
}

TEST_P(BundledSet, EveryCatalogueFileIsSoundForTheUser)
{
    const fs::path dir = setDir(GetParam());
    const std::set<std::string> &pinNames = PinNames.at(GetParam());
    const auto files = catalogueFiles(dir);
    ASSERT_FALSE(files.empty());
    for (const fs::path &file : files) {
        SCOPED_TRACE(file.filename().string());
        for (const CatalogueFinding &finding : checkCatalogueStructure(file))
            ADD_FAILURE() << finding.component << ": " << finding.what;

        const auto titles = readCatalogueTitles(file);
        ASSERT_TRUE(titles);
        EXPECT_EQ(titles->size(), 1u);
        EXPECT_TRUE(isPlainAscii(tavik::testing::readFile(file))) << "catalogue files are plain ASCII";

        const ComponentTable table = loadTable(file);
        const int components = table.rowCount() - 1;
        EXPECT_GE(components, 18);
        EXPECT_LE(components, 60);
        ASSERT_GT(table.columnCount(), 3) << "no parameter columns";

        std::set<std::string> parameterTitles;
        for (int column = 3; column < table.columnCount(); ++column) {
            const std::string &title = table.cell(column, 0);
            EXPECT_FALSE(title.empty());
            EXPECT_TRUE(parameterTitles.insert(title).second) << "title twice: " << title;
        }

        std::set<std::string> names;
        for (int row = 1; row < table.rowCount(); ++row) {
            const std::string &name = table.cell(0, row);
            SCOPED_TRACE(name);
            EXPECT_FALSE(name.empty()) << "row " << row << " is no component";
            EXPECT_TRUE(names.insert(name).second) << "type listed twice";
            EXPECT_FALSE(table.cell(1, row).empty());

            const std::string &package = table.cell(2, row);
            ASSERT_FALSE(package.empty());
            EXPECT_TRUE(fs::is_regular_file(packagePicturePath(dir, package))) << "no picture for " << package;

            for (int column = 3; column < table.columnCount(); ++column) {
                // Whole numbers as the parameter search reads them, written
                // plainly (no sign, no leading zeros, no unit).
                const std::string &value = table.cell(column, row);
                EXPECT_EQ(std::to_string(readCellNumber(value)), value) << table.cell(column, 0);
            }

            const std::vector<std::string> pins = pinFunctions(table.pinout(row));
            EXPECT_GE(pins.size(), 3u);
            for (const std::string &pin : pins)
                EXPECT_TRUE(pinNames.count(pin)) << "pin name " << pin;

            const std::string &description = table.description(row);
            EXPECT_TRUE(isPlainAscii(description));
            EXPECT_NE(description.find("http"), std::string::npos) << "no datasheet address";
            EXPECT_NE(description.find('\n'), std::string::npos) << "description of one line";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, BundledSet, ::testing::Values("en", "hu"));

// The two sets describe the same parts: same files, names, packages, pin
// order and values; only the texts differ.
TEST(BundledSets, HungarianSetHasTheEnglishComponents)
{
    const auto english = catalogueFiles(setDir("en"));
    const auto hungarian = catalogueFiles(setDir("hu"));
    ASSERT_EQ(english.size(), hungarian.size());
    const std::map<std::string, std::string> pinTranslation = {
        {"Emitter", "Emitter"}, {"Base", "B`azis"},   {"Collector", "Kollektor"},
        {"Gate", "Kapu"},       {"Drain", "Nyel\"o"}, {"Source", "Forr`as"},
    };
    for (std::size_t i = 0; i < english.size(); ++i) {
        SCOPED_TRACE(english[i].filename().string());
        ASSERT_EQ(english[i].filename(), hungarian[i].filename());
        const ComponentTable en = loadTable(english[i]);
        const ComponentTable hu = loadTable(hungarian[i]);
        ASSERT_EQ(en.rowCount(), hu.rowCount());
        ASSERT_EQ(en.columnCount(), hu.columnCount());
        for (int row = 1; row < en.rowCount(); ++row) {
            SCOPED_TRACE(en.cell(0, row));
            EXPECT_EQ(en.cell(0, row), hu.cell(0, row));
            EXPECT_EQ(en.cell(2, row), hu.cell(2, row));
            for (int column = 3; column < en.columnCount(); ++column)
                EXPECT_EQ(en.cell(column, row), hu.cell(column, row)) << en.cell(column, 0);
            const auto enPins = pinFunctions(en.pinout(row));
            const auto huPins = pinFunctions(hu.pinout(row));
            ASSERT_EQ(enPins.size(), huPins.size());
            for (std::size_t pin = 0; pin < enPins.size(); ++pin)
                EXPECT_EQ(pinTranslation.at(enPins[pin]), huPins[pin]);
        }
    }
}

// English texts hold no accent escape by accident (a colon before "O", for
// instance, would turn into a letter); the Hungarian texts use the escapes.
TEST(BundledSets, AccentEscapesOnlyWhereMeant)
{
    auto countEscapes = [](const std::string &text) {
        int count = 0;
        for (std::size_t i = 0; i + 1 < text.size(); ++i)
            for (const AccentEscape &escape : AccentEscapeTable)
                if (text[i] == escape.escape[0] && text[i + 1] == escape.escape[1])
                    ++count;
        return count;
    };
    int hungarianEscapes = 0;
    for (const std::string code : {"en", "hu"}) {
        for (const fs::path &file : catalogueFiles(setDir(code))) {
            const ComponentTable table = loadTable(file);
            for (int row = 1; row < table.rowCount(); ++row) {
                const int escapes = countEscapes(table.description(row)) + countEscapes(table.pinout(row));
                if (code == "en")
                    EXPECT_EQ(escapes, 0) << file.filename() << " " << table.cell(0, row);
                else
                    hungarianEscapes += escapes;
                const std::string shown = CatalogueTextConversion(table.description(row), true);
                EXPECT_EQ(shown.find('`'), std::string::npos) << file.filename() << " " << table.cell(0, row);
            }
        }
    }
    EXPECT_GT(hungarianEscapes, 100);
}

// Both message catalogues built from po/hu.po load and translate, each in
// its own encoding.
TEST(BundledMessages, HungarianCataloguesTranslateInTheirEncodings)
{
    struct Case
    {
        const char *file;
        std::string file_menu; // translation of "&File"
    };
    const Case cases[] = {
        {"tavik_hu.UTF-8.mo", "&F\xc3\xa1jl"},
        {"tavik_hu.mo", "&F\xe1jl"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        const auto catalogue = MoCatalogue::load(StagedDir / "message" / c.file);
        ASSERT_TRUE(catalogue);
        const auto translated = catalogue->translate("&File");
        ASSERT_TRUE(translated);
        EXPECT_EQ(std::string(*translated), c.file_menu);
        EXPECT_TRUE(catalogue->translate("Parameter search"));
        EXPECT_FALSE(catalogue->translate("no such message"));
    }
}

} // namespace
