#include "catalogue/columndirection.h"

namespace tavik {

ColumnName columnNameOf(std::string_view title)
{
    std::string text;
    int bracket = 0;
    for (char c : title) {
        if (c == '[') {
            ++bracket;
            continue;
        }
        if (c == ']') {
            bracket = bracket > 0 ? bracket - 1 : 0;
            continue;
        }
        if (bracket > 0 || c == '|')
            continue;
        if (c == ' ' || c == '\t') {
            if (!text.empty() && text.back() != ' ')
                text += ' ';
            continue;
        }
        text += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
    while (!text.empty() && text.back() == ' ')
        text.pop_back();

    ColumnName result;
    for (std::string_view qualifier : {" min", " max", " typ"}) {
        if (text.size() > qualifier.size() && text.ends_with(qualifier)) {
            result.qualifier = qualifier.substr(1);
            text.resize(text.size() - qualifier.size());
            break;
        }
    }
    result.name = std::move(text);
    return result;
}

Direction columnDirection(std::string_view title)
{
    const ColumnName column = columnNameOf(title);
    // A typical value promises nothing.
    if (column.qualifier == "typ")
        return Direction::NotCompared;
    for (const DirectionRule &rule : DirectionTable) {
        if (rule.name == column.name && rule.direction != Direction::NotCompared)
            return rule.direction;
    }
    if (column.qualifier == "min")
        return Direction::AtLeast;
    if (column.qualifier == "max")
        return Direction::AtMost;
    return Direction::NotCompared;
}

} // namespace tavik
