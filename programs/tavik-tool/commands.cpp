#include "commands.h"

#include "catalogue/datasheetboxes.h"
#include "catalogue/discovery.h"
#include "catalogue/parametersearch.h"
#include "catalogue/sort.h"
#include "catalogue/typesearch.h"
#include "text/textconversion.h"

#include <ostream>

namespace tavik::tool {

namespace {

// Writes a cell so that every row stays one line of TAB-separated cells: a
// TAB, CR or LF in it is written as \t, \r or \n, and a backslash as \\.
void printCell(std::ostream &out, const std::string &text)
{
    for (char c : text) {
        switch (c) {
        case '\t':
            out << "\\t";
            break;
        case '\r':
            out << "\\r";
            break;
        case '\n':
            out << "\\n";
            break;
        case '\\':
            out << "\\\\";
            break;
        default:
            out << c;
        }
    }
}

void printTable(std::ostream &out, const ComponentTable &table)
{
    for (int row = 0; row < table.rowCount(); ++row) {
        for (int column = 0; column < table.columnCount(); ++column) {
            if (column > 0)
                out << '\t';
            printCell(out, table.cell(column, row));
        }
        out << '\n';
    }
}

// Sorts the table by the column given on the command line, as the sort
// dialog does; false, with a note on err, for a column the table lacks.
bool sortByColumn(ToolContext &context, ComponentTable &table, const std::string &column)
{
    const auto index = parseNumber(column);
    if (!index || *index < 0 || *index >= table.columnCount() || !sortRowsByColumn(table, static_cast<int>(*index))) {
        context.err << "tavik-tool: no column " << column << '\n';
        return false;
    }
    return true;
}

// A bound of the parameter search: a whole number in the range of the
// dialog's number fields.
std::optional<int> searchBound(const std::string &text)
{
    const auto value = parseNumber(text);
    if (!value || *value < 0 || *value > 1000000)
        return std::nullopt;
    return static_cast<int>(*value);
}

} // namespace

int typesCommand(ToolContext &context, const Arguments &args)
{
    if (!args.empty())
        return UsageError;
    const CatalogueDiscovery found = context.discover();
    if (!found.anyFileFound || found.databaseFiles.empty()) {
        context.fail("frmmain.message10");
        return Failure;
    }
    for (const std::string &item : found.typeList)
        context.out << item << '\n';
    return Success;
}

namespace {

// "table TITLE" and "sort TITLE COLUMN": a category's table, for sort
// sorted by the column first.
int printCategory(ToolContext &context, const Arguments &args, bool sorted)
{
    if (args.size() != (sorted ? 2U : 1U))
        return UsageError;
    auto table = context.loadTable(args[0]);
    if (!table || (sorted && !sortByColumn(context, *table, args[1])))
        return Failure;
    printTable(context.out, *table);
    return Success;
}

} // namespace

int tableCommand(ToolContext &context, const Arguments &args)
{
    return printCategory(context, args, false);
}

int sortCommand(ToolContext &context, const Arguments &args)
{
    return printCategory(context, args, true);
}

int findCommand(ToolContext &context, const Arguments &args)
{
    if (args.size() != 2)
        return UsageError;
    const auto table = context.loadTable(args[0]);
    if (!table)
        return Failure;
    const auto row = findTypeRow(*table, args[1]);
    if (!row) {
        context.fail("frmmain.message26");
        return Failure;
    }
    context.out << *row << '\n';
    return Success;
}

int searchCommand(ToolContext &context, const Arguments &args)
{
    if (args.size() != 4 && args.size() != 7 && args.size() != 10)
        return UsageError;
    std::vector<ParameterCriterion> criteria;
    for (std::size_t i = 1; i < args.size(); i += 3) {
        const auto minimum = searchBound(args[i + 1]);
        const auto maximum = searchBound(args[i + 2]);
        if (!minimum || !maximum)
            return UsageError;
        criteria.push_back({args[i], *minimum, *maximum});
    }
    const auto table = context.loadTable(args[0]);
    if (!table)
        return Failure;
    const ParameterSearchResult result = searchParameters(*table, std::move(criteria));
    if (result.names.empty()) {
        context.fail("frmparsearch.message09");
        return Failure;
    }
    for (const std::string &name : result.names) {
        printCell(context.out, name);
        context.out << '\n';
    }
    return Success;
}

int showCommand(ToolContext &context, const Arguments &args)
{
    if (args.size() != 2 && !(args.size() == 4 && args[2] == "--sort"))
        return UsageError;
    auto table = context.loadTable(args[0]);
    if (!table || (args.size() == 4 && !sortByColumn(context, *table, args[3])))
        return Failure;
    const auto row = dataRow(context, *table, args[1]);
    if (!row)
        return Failure;
    // The boxes hold ISO-8859-2 text; it is printed in the program's 8-bit form.
    auto print = [&context](const std::vector<std::string> &lines) {
        for (const std::string &line : lines)
            context.out << (context.state.Utf8Mode ? reencodeAccentLettersToUtf8(line) : line) << '\n';
    };
    print(pinoutBoxLines(table->pinout(*row)));
    context.out << "-\n";
    print(descriptionBoxLines(table->description(*row)));
    return Success;
}

int messagesCommand(ToolContext &context, const Arguments &args)
{
    if (!args.empty())
        return UsageError;
    for (const auto &entry : context.state.messages.entries())
        context.out << entry.key << '\t' << entry.currentText << '\n';
    return Success;
}

} // namespace tavik::tool
