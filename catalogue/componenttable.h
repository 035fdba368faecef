#pragma once

#include <memory>
#include <span>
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
//
// The table holds only the cells that have text: a row stores its cells up
// to its last non-empty one, and a row without any cell or text (a comment's
// position in the catalogue, a row never written) costs one pointer. Every
// cell outside what is stored reads as empty, so the table costs what the
// catalogue holds, not rows times columns.
class ComponentTable final
{
public:
    struct Row
    {
        std::vector<std::string> cells; // columns 0 to size-1; never ends in an empty cell after setCell
        std::string pinout;             // " label:\tfunction\r\n" per pin, as read
        std::string description;        // as read from the catalogue, not converted
    };

    // A table of the given size with empty cells; by default the title row only.
    ComponentTable()
        : ComponentTable(3, 1)
    {
    }
    ComponentTable(int columns, int rows);
    ComponentTable(const ComponentTable &other);
    ComponentTable &operator=(const ComponentTable &other);
    ComponentTable(ComponentTable &&) noexcept = default;
    ComponentTable &operator=(ComponentTable &&) noexcept = default;
    ~ComponentTable() = default;

    int rowCount() const { return static_cast<int>(rows_.size()); }
    int columnCount() const { return columns_; }

    // Out-of-range cells read as empty and are not written.
    const std::string &cell(int column, int row) const;
    void setCell(int column, int row, std::string text);

    // The stored cells of a row, from column 0: every cell after them is
    // empty. Code that visits every cell visits these.
    std::span<const std::string> rowCells(int row) const;

    const std::string &pinout(int row) const;
    const std::string &description(int row) const;
    // The writable row gets its storage on first use.
    Row &row(int row);
    const Row &row(int row) const;

    // Same size, same cells, pin-outs and descriptions.
    bool operator==(const ComponentTable &other) const;

    // Exchanges two whole rows (cells and texts) without copying any text.
    void swapRows(int a, int b);

    // Adds a row of empty cells and returns its index.
    int appendRow();

    // Changes the number of columns; the cells past a smaller count are
    // dropped.
    void setColumnCount(int columns);

    // Room for this many rows, so that a load grows the table once.
    void reserveRows(int rows) { rows_.reserve(static_cast<std::size_t>(rows)); }

private:
    int columns_;
    std::vector<std::unique_ptr<Row>> rows_;
};

} // namespace tavik
