#pragma once

#include <string>
#include <vector>

namespace tavik {

// The columns of the component table: the three fixed ones, then one column
// per parameter from FirstParameterColumn on.
inline constexpr int TypeNameColumn = 0;
inline constexpr int FunctionColumn = 1;
inline constexpr int PackageColumn = 2;
inline constexpr int FirstParameterColumn = 3;

// The component grid's data: row 0 holds the column titles, rows 1 and up
// one component each; column 0 is the type name, 1 the function, 2 the
// package, 3 and up the parameters. Every row also carries the component's
// pin-out and description texts, so that they move with the row.
class ComponentTable final
{
public:
    struct Row
    {
        std::vector<std::string> cells;
        std::string pinout;      // " label:\tfunction\r\n" per pin, as read
        std::string description; // as read from the catalogue, not converted
    };

    // A table of the given size with empty cells; by default the title row only.
    ComponentTable()
        : ComponentTable(3, 1)
    {
    }
    ComponentTable(int columns, int rows);

    int rowCount() const { return static_cast<int>(rows_.size()); }
    int columnCount() const { return columns_; }

    // Out-of-range cells read as empty.
    const std::string &cell(int column, int row) const;
    void setCell(int column, int row, std::string text);

    const std::string &pinout(int row) const;
    const std::string &description(int row) const;
    Row &row(int row) { return rows_[static_cast<std::size_t>(row)]; }
    const Row &row(int row) const { return rows_[static_cast<std::size_t>(row)]; }

    // Exchanges two whole rows (cells and texts) without copying any text.
    void swapRows(int a, int b);

    // Adds a row of empty cells and returns its index.
    int appendRow();

private:
    int columns_;
    std::vector<Row> rows_;
};

} // namespace tavik
