#include "export/comparepage.h"

#include "export/replacingfile.h"
#include "text/settings.h"

namespace tavik {

namespace {

constexpr std::string_view LineEnd = "\r\n";

// Line breaks of a catalogue text become breaks of the page.
std::string withBreaks(const std::string &text)
{
    std::string result;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r')
            continue;
        if (text[i] == '\n')
            result += "<br>";
        else
            result += text[i];
    }
    return result;
}

} // namespace

CompareLabels compareLabels(const MessageTable &m)
{
    return {m.text("frmmain.message11"), m.text("frmmain.message23"),    m.text("frmmain.message31"),
            m.text("frmmain.message02"), m.text("frmcompare.message05"), m.text("frmmain.message40")};
}

std::string htmlComparePage(const std::vector<CompareRow> &rows, const std::string &title, bool utf8)
{
    std::string page;
    auto add = [&page](const std::string &line) {
        page += line;
        page += LineEnd;
    };
    add(R"(<!DOCTYPE HTML PUBLIC "-//W3C//DTD HTML 4.01 Transitional//EN">)");
    add("<html>");
    add("<head>");
    add(utf8 ? R"(<meta http-equiv="content-type" content="text/html; charset=utf-8">)"
             : R"(<meta http-equiv="content-type" content="text/html; charset=iso-8859-2">)");
    add("<title>" + title + "</title>");
    add(std::string(R"(<meta name="generator" content=")") + ProductName + " " + ProgramVersion + R"(">)");
    add("</head>");
    add("<body>");
    add(R"(<font face="freemono, monospace" size=3>)");
    add("<h2>" + title + "</h2>");
    add("<table border=1 cellpadding=3 cellspacing=0>");
    for (const CompareRow &row : rows) {
        const bool heading = row.kind == CompareRow::Kind::Type;
        std::string line = "<tr valign=top><th align=left>" + withBreaks(row.label) + "</th>";
        for (std::size_t i = 0; i < row.values.size(); ++i) {
            const bool better = i < row.better.size() && row.better[i];
            const std::string value = withBreaks(row.values[i]);
            if (heading)
                line += "<th align=left>" + value + "</th>";
            else if (better)
                line += "<td><b>" + value + " *</b></td>";
            else
                line += "<td>" + value + "</td>";
        }
        add(line + "</tr>");
    }
    add("</table>");
    add(std::string("<font size=2>(") + ProductName + " " + ProgramVersion + ")</font>");
    add("</font>");
    add("</body>");
    add("</html>");
    return page;
}

bool WriteHtmlComparePage(const std::vector<CompareRow> &rows, const std::string &title, bool utf8,
                          const std::filesystem::path &fileName, std::string *error)
{
    return replaceFileContent(fileName, htmlComparePage(rows, title, utf8), error);
}

} // namespace tavik
