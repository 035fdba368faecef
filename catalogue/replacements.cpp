#include "catalogue/replacements.h"

#include "text/textconversion.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace tavik {

namespace {

// The ratio given to a zero against a non-zero value.
constexpr double FarRatio = 1e6;

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

int compareNames(const std::string &a, const std::string &b)
{
    const std::string x = asciiLower(a);
    const std::string y = asciiLower(b);
    if (x != y)
        return x < y ? -1 : 1;
    return a == b ? 0 : (a < b ? -1 : 1);
}

} // namespace

std::vector<SharedColumn> sharedColumns(const ComponentTable &original, const ComponentTable &candidate)
{
    std::vector<SharedColumn> shared;
    for (int column = FirstParameterColumn; column < original.columnCount(); ++column) {
        const std::string &title = original.cell(column, 0);
        for (int other = FirstParameterColumn; other < candidate.columnCount(); ++other) {
            if (candidate.cell(other, 0) == title) {
                shared.push_back({column, other, columnDirection(title)});
                break;
            }
        }
    }
    return shared;
}

std::optional<double> ratingValue(std::string_view cell)
{
    cell = trimmed(cell);
    if (!cell.empty() && cell.front() == '+')
        cell.remove_prefix(1);
    if (cell.empty())
        return std::nullopt;
    double value = 0;
    const auto [end, ec] = std::from_chars(cell.data(), cell.data() + cell.size(), value);
    if (ec != std::errc() || end != cell.data() + cell.size() || !std::isfinite(value))
        return std::nullopt;
    return std::fabs(value);
}

bool meetsRating(Direction direction, double original, double candidate)
{
    switch (direction) {
    case Direction::AtLeast:
        return std::fabs(candidate) >= std::fabs(original);
    case Direction::AtMost:
        return std::fabs(candidate) <= std::fabs(original);
    case Direction::NotCompared:
        break;
    }
    return true;
}

double overshootRatio(double original, double candidate)
{
    const double a = std::fabs(original);
    const double b = std::fabs(candidate);
    const double low = std::min(a, b);
    const double high = std::max(a, b);
    if (high == 0)
        return 1.0;
    if (low == 0)
        return FarRatio;
    return high / low;
}

namespace {

// A column compared with a candidate's category: the candidate's column, its
// direction and the original's value.
struct Compared
{
    int column;
    Direction direction;
    double value;
};

// Whether the original has a number in any column with a direction.
bool hasRatings(const ComponentTable &source, int sourceRow)
{
    for (int column = FirstParameterColumn; column < source.columnCount(); ++column) {
        if (columnDirection(source.cell(column, 0)) != Direction::NotCompared &&
            ratingValue(source.cell(column, sourceRow)).has_value())
            return true;
    }
    return false;
}

// The columns compared with a category: shared, with a direction, and filled
// with a number in the original.
std::vector<Compared> comparedColumns(const ComponentTable &source, int sourceRow, const ComponentTable &table)
{
    std::vector<Compared> compared;
    for (const SharedColumn &column : sharedColumns(source, table)) {
        if (column.direction == Direction::NotCompared)
            continue;
        if (const auto value = ratingValue(source.cell(column.originalColumn, sourceRow)))
            compared.push_back({column.candidateColumn, column.direction, *value});
    }
    return compared;
}

// How far a candidate row exceeds the original in the compared columns (the
// geometric mean of the ratios), or nothing when it falls short in any.
std::optional<double> overshootOf(const std::vector<Compared> &compared, const ComponentTable &table, int row)
{
    double logSum = 0;
    for (const Compared &column : compared) {
        const auto value = ratingValue(table.cell(column.column, row));
        if (!value || !meetsRating(column.direction, column.value, *value))
            return std::nullopt;
        logSum += std::log(overshootRatio(column.value, *value));
    }
    return std::exp(logSum / static_cast<double>(compared.size()));
}

// Drop-ins first, then the least overshoot, then by name.
void sortReplacements(const CatalogueSet &set, std::vector<Replacement> &candidates)
{
    std::sort(candidates.begin(), candidates.end(), [&](const Replacement &a, const Replacement &b) {
        if (a.pins.match != b.pins.match)
            return a.pins.match < b.pins.match;
        if (a.overshoot != b.overshoot)
            return a.overshoot < b.overshoot;
        if (const int byName = compareNames(set.typeName(a.component), set.typeName(b.component)); byName != 0)
            return byName < 0;
        if (a.component.category != b.component.category)
            return a.component.category < b.component.category;
        return a.component.row < b.component.row;
    });
}

} // namespace

ReplacementSearch findReplacements(const CatalogueSet &set, const ComponentRef &original)
{
    ReplacementSearch search;
    search.kind = set.kindOf(original);
    const ComponentTable &source = set.table(original);
    const int sourceRow = static_cast<int>(original.row);
    const std::vector<Pin> originalPins = readPins(source.pinout(sourceRow));
    if (!search.kind)
        search.refusal = ReplacementRefusal::UnknownKind;
    else if (originalPins.empty())
        search.refusal = ReplacementRefusal::NoPins;
    else if (!hasRatings(source, sourceRow))
        search.refusal = ReplacementRefusal::NoRatings;
    if (search.refusal != ReplacementRefusal::None)
        return search;

    const std::string &originalPackage = source.cell(PackageColumn, sourceRow);
    const std::uint8_t kind = set.kindCode(original);
    for (std::uint32_t category = 0; category < set.categoryCount(); ++category) {
        const ComponentTable &table = set.category(category).table;
        const std::vector<Compared> compared = comparedColumns(source, sourceRow, table);
        // Nothing would show that a part of a category sharing no rating
        // with the original is strong enough.
        if (compared.empty())
            continue;
        for (int row = 1; row < table.rowCount(); ++row) {
            const ComponentRef ref{category, static_cast<std::uint32_t>(row)};
            if (ref == original || set.kindCode(ref) != kind)
                continue;
            const std::optional<double> overshoot = overshootOf(compared, table, row);
            if (!overshoot)
                continue;
            auto pins =
                pinVerdict(originalPins, originalPackage, readPins(table.pinout(row)), table.cell(PackageColumn, row));
            if (pins)
                search.candidates.push_back({ref, std::move(*pins), *overshoot});
        }
    }
    sortReplacements(set, search.candidates);
    return search;
}

} // namespace tavik
