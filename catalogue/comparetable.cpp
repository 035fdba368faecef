#include "catalogue/comparetable.h"

#include "catalogue/pinverdict.h"
#include "catalogue/replacements.h"
#include "text/textconversion.h"

#include <algorithm>
#include <map>
#include <optional>

namespace tavik {

namespace {

void markBetter(CompareRow &row)
{
    if (row.direction == Direction::NotCompared)
        return;
    std::vector<std::optional<double>> values;
    for (const std::string &value : row.values)
        values.push_back(ratingValue(value));
    std::optional<double> best;
    bool differ = false;
    for (const auto &value : values) {
        if (!value)
            continue;
        if (best && *best != *value)
            differ = true;
        if (!best || (row.direction == Direction::AtLeast ? *value > *best : *value < *best))
            best = value;
    }
    if (!differ)
        return;
    for (const auto &value : values)
        row.better.push_back(value && *value == *best);
}

} // namespace

std::vector<CompareRow> compareComponents(const CatalogueSet &set, const std::vector<ComponentRef> &components,
                                          const CompareLabels &labels, bool utf8)
{
    std::vector<CompareRow> rows;
    auto fixedRow = [&](CompareRow::Kind kind, const std::string &label, int column) {
        CompareRow row{kind, label, {}, Direction::NotCompared, {}};
        for (const ComponentRef &ref : components)
            row.values.push_back(set.table(ref).cell(column, static_cast<int>(ref.row)));
        rows.push_back(std::move(row));
    };
    fixedRow(CompareRow::Kind::Type, labels.type, 0);
    {
        CompareRow row{CompareRow::Kind::Category, labels.category, {}, Direction::NotCompared, {}};
        for (const ComponentRef &ref : components)
            row.values.push_back(set.category(ref.category).item);
        rows.push_back(std::move(row));
    }
    fixedRow(CompareRow::Kind::Function, labels.function, 1);
    fixedRow(CompareRow::Kind::Package, labels.package, 2);
    if (components.empty())
        return rows;

    const ComponentTable &first = set.table(components.front());
    for (int column = FirstParameterColumn; column < first.columnCount(); ++column) {
        const std::string &title = first.cell(column, 0);
        CompareRow row{CompareRow::Kind::Parameter, title, {}, columnDirection(title), {}};
        bool shared = true;
        for (const ComponentRef &ref : components) {
            const ComponentTable &table = set.table(ref);
            int found = -1;
            for (int other = FirstParameterColumn; other < table.columnCount() && found < 0; ++other) {
                if (table.cell(other, 0) == title)
                    found = other;
            }
            if (found < 0) {
                shared = false;
                break;
            }
            row.values.push_back(table.cell(found, static_cast<int>(ref.row)));
        }
        if (!shared)
            continue;
        markBetter(row);
        rows.push_back(std::move(row));
    }

    std::vector<std::vector<Pin>> pins;
    std::vector<std::string> numbers;
    for (const ComponentRef &ref : components) {
        // The pin functions as the catalogue writes them, not as roles.
        std::vector<Pin> own;
        const std::string &pinout = set.table(ref).pinout(static_cast<int>(ref.row));
        std::size_t at = 0;
        while (at < pinout.size()) {
            std::size_t end = pinout.find('\n', at);
            if (end == std::string::npos)
                end = pinout.size();
            std::string line = pinout.substr(at, end - at);
            at = end + 1;
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            const std::size_t colon = line.find(":\t");
            if (colon == std::string::npos)
                continue;
            std::string number = line.substr(0, colon);
            number.erase(0, number.find_first_not_of(' '));
            own.push_back({number, CatalogueTextConversion(line.substr(colon + 2), utf8)});
            if (std::find(numbers.begin(), numbers.end(), number) == numbers.end())
                numbers.push_back(number);
        }
        pins.push_back(std::move(own));
    }
    std::stable_sort(numbers.begin(), numbers.end(),
                     [](const std::string &a, const std::string &b) { return pinNumberLess(a, b); });
    for (const std::string &number : numbers) {
        CompareRow row{CompareRow::Kind::Pin, labels.pin + " " + number, {}, Direction::NotCompared, {}};
        for (const std::vector<Pin> &own : pins) {
            const auto pin = std::find_if(own.begin(), own.end(), [&](const Pin &p) { return p.number == number; });
            row.values.push_back(pin != own.end() ? pin->role : std::string());
        }
        rows.push_back(std::move(row));
    }

    CompareRow description{CompareRow::Kind::Description, labels.description, {}, Direction::NotCompared, {}};
    for (const ComponentRef &ref : components)
        description.values.push_back(
            CatalogueTextConversion(set.table(ref).description(static_cast<int>(ref.row)), utf8));
    rows.push_back(std::move(description));
    return rows;
}

} // namespace tavik
