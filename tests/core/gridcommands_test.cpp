// Column sizing, the help viewer lookup and the catalogue set's code.

#include "catalogue/columnsizing.h"
#include "catalogue/databaseversion.h"
#include "catalogue/searchpath.h"
#include "testsupport.h"

#include <gtest/gtest.h>

#include <map>

namespace tavik {
namespace {

using namespace testing;

ComponentTable tableOf(const std::vector<std::vector<std::string>> &rows)
{
    ComponentTable table(static_cast<int>(rows.front().size()), static_cast<int>(rows.size()));
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (std::size_t c = 0; c < rows[r].size(); ++c)
            table.setCell(static_cast<int>(c), static_cast<int>(r), rows[r][c]);
    return table;
}

TEST(AutoColumnWidths, WidestTextPlusMarginAndDefaultForEmptyColumns)
{
    // Width of a text: 10 pixels per character.
    std::map<std::string, int> calls;
    const auto measure = [&](const std::string &text) {
        ++calls[text];
        return static_cast<int>(text.size()) * 10;
    };
    const ComponentTable table = tableOf({
        {"Type", "Function", "", "Vceo [V]"},
        {"BC547", "NPN", "", "45"},
        {"BC547", "NPN", "", "45"},
        {"2N3055", "NPN power", "", "60"},
    });
    EXPECT_EQ(autoColumnWidths(table, measure), (std::vector<int>{68, 98, 64, 88}));
    // Each distinct text is measured once, however often it occurs.
    for (const auto &[text, count] : calls)
        EXPECT_EQ(count, 1) << text;
    EXPECT_EQ(calls.count(""), 0u);
}

TEST(AutoColumnWidths, OnlyStoredCellsAreMeasured)
{
    // 5,000 columns and 5,000 rows with three texts: three measurements.
    ComponentTable table(5000, 5000);
    table.setCell(0, 0, "Type");
    table.setCell(4999, 0, "Last");
    table.setCell(4999, 4999, "x");
    int calls = 0;
    const std::vector<int> widths = autoColumnWidths(table, [&](const std::string &text) {
        ++calls;
        return static_cast<int>(text.size()) * 10;
    });
    EXPECT_EQ(calls, 3);
    ASSERT_EQ(widths.size(), 5000u);
    EXPECT_EQ(widths[0], 48);
    EXPECT_EQ(widths[1], DefaultColumnWidth);
    EXPECT_EQ(widths[4999], 48);
}

TEST(ComponentTableStorage, EmptyCellsAreNotStoredAndReadAsEmpty)
{
    ComponentTable table(6, 3);
    table.setCell(4, 1, "x");
    table.setCell(1, 1, "y");
    EXPECT_EQ(table.rowCells(1).size(), 5u);
    table.setCell(4, 1, "");
    EXPECT_EQ(table.rowCells(1).size(), 2u); // shrinks to its last text
    table.setCell(5, 2, "");
    EXPECT_TRUE(table.rowCells(2).empty());
    for (auto [column, row] : {std::pair{6, 1}, {-1, 1}, {1, 3}, {1, -1}}) {
        table.setCell(column, row, "outside");
        EXPECT_EQ(table.cell(column, row), "") << column << "," << row;
    }
    EXPECT_EQ(table.description(2), "");
    EXPECT_EQ(table.pinout(7), "");

    // Copies are deep; swapping moves cells and texts together.
    table.row(2).description = "two";
    ComponentTable copy = table;
    copy.setCell(1, 1, "changed");
    copy.swapRows(1, 2);
    EXPECT_EQ(table.cell(1, 1), "y");
    EXPECT_EQ(copy.cell(1, 2), "changed");
    EXPECT_EQ(copy.description(1), "two");
    EXPECT_TRUE(copy.rowCells(1).empty());
}

TEST(AutoFillWidths, SpreadsTheWidthWithTheRestToTheLastColumn)
{
    struct Case
    {
        int width;
        int columns;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {486, 7, {69, 69, 69, 69, 69, 69, 72}}, {486, 1, {486}}, {5, 3, {1, 1, 3}}, {-20, 2, {0, 0}}, {486, 0, {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(autoFillWidths(c.width, c.columns), c.expected) << c.width << "/" << c.columns;
}

TEST(FindExecutableOnPath, FirstExecutableFileAlongAbsoluteFolders)
{
    TempDir dir;
    const auto makeProgram = [](const std::filesystem::path &file, bool executable) {
        writeFile(file, "#!/bin/sh\n");
        std::filesystem::permissions(file, executable ? std::filesystem::perms::owner_all
                                                      : std::filesystem::perms::owner_read);
    };
    makeProgram(dir / "plain/viewer", false);                   // not executable
    std::filesystem::create_directories(dir / "folder/viewer"); // a folder of that name
    makeProgram(dir / "first/viewer", true);
    makeProgram(dir / "second/viewer", true);
    const std::string plain = (dir / "plain").string();
    const std::string folder = (dir / "folder").string();
    const std::string first = (dir / "first").string();
    const std::string second = (dir / "second").string();

    EXPECT_EQ(findExecutableOnPath("viewer", plain + ":" + folder + ":" + first + ":" + second), dir / "first/viewer");
    EXPECT_EQ(findExecutableOnPath("viewer", second + ":" + first), dir / "second/viewer");
    EXPECT_EQ(findExecutableOnPath("viewer", plain + ":" + folder), std::nullopt);
    EXPECT_EQ(findExecutableOnPath("viewer", ""), std::nullopt);
    EXPECT_EQ(findExecutableOnPath("first/viewer", dir.path().string()), std::nullopt);

    // Empty and relative entries stand for the current folder: never searched.
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(dir / "first");
    EXPECT_EQ(findExecutableOnPath("viewer", "::.:" + plain), std::nullopt);
    std::filesystem::current_path(before);
}

TEST(DatabaseCode, LastTwoCharactersOfTheVersionLine)
{
    EXPECT_EQ(databaseCodeOf("261215-en"), "en");
    EXPECT_EQ(databaseCodeOf("hu"), "hu");
    EXPECT_EQ(databaseCodeOf("x"), "");
    EXPECT_EQ(databaseCodeOf(""), "");
}

} // namespace
} // namespace tavik
