#include "catalogue/catalogue.h"

#include "text/textconversion.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <new>

namespace fs = std::filesystem;

namespace tavik {

namespace {

// References are resolved by resolveCatalogueReferences, not by the parser:
// the parser would write a referenced accented letter as UTF-8 bytes, which
// no consumer of catalogue texts expects.
constexpr unsigned ParseOptions = (pugi::parse_default | pugi::parse_comments) & ~pugi::parse_escapes;

bool parseFile(const fs::path &file, pugi::xml_document &document, std::string *error)
{
    const auto fail = [error](std::string reason) {
        if (error)
            *error = std::move(reason);
        return false;
    };
    std::error_code ec;
    if (!fs::is_regular_file(file, ec))
        return fail("not a readable file");
    std::ifstream in(file, std::ios::binary);
    std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in && !in.eof())
        return fail("not a readable file");
    const pugi::xml_parse_result result = document.load_buffer(content.data(), content.size(), ParseOptions);
    if (!result) {
        // The line of the fault: one more than the line breaks before it.
        const auto offset = static_cast<std::size_t>(std::max<std::ptrdiff_t>(result.offset, 0));
        const auto end = content.begin() + static_cast<std::ptrdiff_t>(std::min(offset, content.size()));
        const auto line = std::count(content.begin(), end, '\n') + 1;
        return fail(std::string(result.description()) + ", line " + std::to_string(line));
    }
    if (!document.document_element())
        return fail("no root element");
    return true;
}

bool isElement(const pugi::xml_node &node, const char *name)
{
    return node.type() == pugi::node_element && std::strcmp(node.name(), name) == 0;
}

// The value of an element: the value of its first child node, with the
// references of a text resolved.
std::string valueOf(const pugi::xml_node &element)
{
    const pugi::xml_node first = element.first_child();
    if (first.type() == pugi::node_pcdata)
        return resolveCatalogueReferences(first.value());
    return first.value();
}

} // namespace

std::optional<std::vector<std::string>> readCatalogueTitles(const fs::path &file, std::string *error)
{
    pugi::xml_document document;
    if (!parseFile(file, document, error))
        return std::nullopt;
    std::vector<std::string> titles;
    for (const pugi::xml_node &child : document.document_element().children()) {
        if (!isElement(child, "header"))
            continue;
        for (const pugi::xml_node &item : child.children()) {
            if (isElement(item, "dscr"))
                titles.push_back(valueOf(item));
        }
    }
    return titles;
}

namespace {

ComponentTable buildComponentTable(const pugi::xml_node &root, const FixedColumnTitles &titles, bool utf8)
{
    std::vector<std::string> parameterTitles;
    int lastComponent = 0;
    int position = 0;
    for (const pugi::xml_node &child : root.children()) {
        if (isElement(child, "header")) {
            for (const pugi::xml_node &item : child.children()) {
                if (isElement(item, "prmt"))
                    parameterTitles.push_back(valueOf(item));
            }
        } else if (isElement(child, "component")) {
            lastComponent = position;
        }
        ++position;
    }

    // Rows without a component (comments, other nodes) and cells that no
    // value reaches are not stored, so the table grows with the components'
    // values, not with positions times titles.
    const int columns = FirstParameterColumn + static_cast<int>(parameterTitles.size());
    ComponentTable table(columns, lastComponent + 1);
    table.setCell(TypeNameColumn, 0, titles.type);
    table.setCell(FunctionColumn, 0, titles.function);
    table.setCell(PackageColumn, 0, titles.package);
    for (std::size_t n = 0; n < parameterTitles.size(); ++n)
        table.setCell(FirstParameterColumn + static_cast<int>(n), 0, std::move(parameterTitles[n]));
    parameterTitles = {};

    position = 0;
    for (const pugi::xml_node &child : root.children()) {
        const int p = position++;
        // Row 0 holds the column titles: a component at the root's position
        // 0 has no row and is not shown (validate names it).
        if (p == 0 || !isElement(child, "component"))
            continue;
        int parameter = 1;
        for (const pugi::xml_node &item : child.children()) {
            if (item.type() != pugi::node_element)
                continue;
            const char *name = item.name();
            if (std::strcmp(name, "cpnm") == 0) {
                table.setCell(TypeNameColumn, p, valueOf(item));
            } else if (std::strcmp(name, "cpds") == 0) {
                table.setCell(FunctionColumn, p, CatalogueTextConversion(valueOf(item), utf8));
            } else if (std::strcmp(name, "cppc") == 0) {
                table.setCell(PackageColumn, p, valueOf(item));
            } else if (std::strcmp(name, "cpld") == 0) {
                table.row(p).description = valueOf(item);
            } else if (std::strcmp(name, "cppn") == 0) {
                std::string &pinout = table.row(p).pinout;
                pinout += ' ';
                pinout += resolveCatalogueReferences(item.first_attribute().value());
                pinout += ":\t";
                pinout += valueOf(item);
                pinout += "\r\n";
            } else if (std::strcmp(name, "prmt") == 0) {
                // Values beyond the header's parameter titles have no column.
                table.setCell(FirstParameterColumn - 1 + parameter, p, valueOf(item));
                ++parameter;
            }
        }
    }
    return table;
}

} // namespace

std::optional<ComponentTable> loadComponentTable(const fs::path &file, const FixedColumnTitles &titles, bool utf8,
                                                 std::string *error)
{
    // A file too large for the memory left is a file that cannot be read,
    // not the end of the program.
    try {
        pugi::xml_document document;
        if (!parseFile(file, document, error))
            return std::nullopt;
        return buildComponentTable(document.document_element(), titles, utf8);
    } catch (const std::bad_alloc &) {
        if (error)
            *error = "not enough memory to read it";
        return std::nullopt;
    }
}

std::vector<CatalogueFinding> checkCatalogueStructure(const fs::path &file)
{
    std::vector<CatalogueFinding> findings;
    pugi::xml_document document;
    std::string error;
    if (!parseFile(file, document, &error)) {
        findings.push_back({"", "cannot be read: " + error});
        return findings;
    }
    int titles = 0;
    std::size_t parameters = 0;
    for (const pugi::xml_node &child : document.document_element().children()) {
        if (!isElement(child, "header"))
            continue;
        for (const pugi::xml_node &item : child.children()) {
            titles += isElement(item, "dscr");
            parameters += isElement(item, "prmt");
        }
    }
    if (titles != 1)
        findings.push_back({"", titles == 0 ? "has no title" : "has " + std::to_string(titles) + " titles"});

    int index = 0;
    const pugi::xml_node first = document.document_element().first_child();
    for (const pugi::xml_node &child : document.document_element().children()) {
        if (!isElement(child, "component"))
            continue;
        ++index;
        std::string name = valueOf(child.child("cpnm"));
        const std::string label = name.empty() ? "component #" + std::to_string(index) : name;
        if (child == first)
            findings.push_back({label, "stands first in the root, where the column titles belong, and is not shown"});
        if (name.empty())
            findings.push_back({label, "has no type name"});
        if (valueOf(child.child("cppc")).empty())
            findings.push_back({label, "has no package"});
        std::size_t values = 0;
        for (const pugi::xml_node &item : child.children())
            values += isElement(item, "prmt");
        if (values > parameters)
            findings.push_back({label, "has " + std::to_string(values) + " parameter values for " +
                                           std::to_string(parameters) + " parameter titles"});
    }
    return findings;
}

std::optional<std::string> readFirstLine(const fs::path &file)
{
    std::error_code ec;
    if (!fs::is_regular_file(file, ec))
        return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::string line;
    std::getline(in, line);
    if (in.bad())
        return std::nullopt;
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return line;
}

} // namespace tavik
