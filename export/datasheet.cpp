#include "export/datasheet.h"

#include "catalogue/datasheetboxes.h"
#include "catalogue/packagepicture.h"
#include "export/replacingfile.h"
#include "text/settings.h"
#include "text/textconversion.h"

#include <fstream>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace tavik {

namespace {

constexpr std::string_view LineEnd = "\r\n";

bool fail(std::string *error, std::string what)
{
    if (error)
        *error = std::move(what);
    return false;
}

bool validRow(const DatasheetSource &source, std::string *error)
{
    if (source.row >= 1 && source.row < source.table.rowCount())
        return true;
    return fail(error, "no component in row " + std::to_string(source.row));
}

class Lines
{
public:
    void add(std::string_view line)
    {
        text_ += line;
        text_ += LineEnd;
    }
    // Bytes that bring their own line ends, if any.
    void addRaw(std::string_view bytes) { text_ += bytes; }
    std::string take() { return std::move(text_); }

private:
    std::string text_;
};

std::string productIdentification()
{
    return std::string(ProductName) + " " + ProgramVersion;
}

} // namespace

std::string textDatasheet(const DatasheetSource &source)
{
    const ComponentTable &table = source.table;
    const int r = source.row;
    const MessageTable &m = source.messages;
    const std::string separator(80, '-');

    Lines out;
    out.add(m.text("frmmain.message21"));
    out.add(std::string(80, '='));
    out.add(m.text("frmmain.message11") + ": " + table.cell(TypeNameColumn, r));
    out.add(m.text("frmmain.message31") + ": " + table.cell(FunctionColumn, r));
    out.add(m.text("frmmain.message02") + ": " + table.cell(PackageColumn, r));
    out.add(separator);
    out.add(m.text("frmmain.message24") + ":");
    for (int c = FirstParameterColumn; c < table.columnCount(); ++c)
        out.add(table.cell(c, 0) + ": " + table.cell(c, r));
    out.add(separator);
    out.add(m.text("frmmain.message40") + ":");
    out.add(CatalogueTextConversion(table.description(r), source.Utf8Mode));
    out.add(separator);
    out.add(m.text("frmmain.message22") + ":");
    // The stored pin-out lines end in CR LF and the conversion turns their LF
    // into CR LF, so each pin ends with CR CR LF and the separator below starts
    // on a line of its own.
    out.addRaw(CatalogueTextConversion(table.pinout(r), source.Utf8Mode));
    out.add(separator);
    out.add("(" + productIdentification() + ", " + m.text("frmmain.message43") + ": <" + source.HomePageUrl + ">)");
    return out.take();
}

std::string htmlDatasheet(const DatasheetSource &source)
{
    const ComponentTable &table = source.table;
    const int r = source.row;
    const MessageTable &m = source.messages;
    const std::string &title = m.text("frmmain.message21");
    const std::string &package = table.cell(PackageColumn, r);

    // The boxes hold the single-byte form of the catalogue texts; a UTF-8 page
    // needs their accented letters in UTF-8.
    const auto boxLine = [&source](const std::string &line) {
        return (source.Utf8Mode ? reencodeAccentLettersToUtf8(line) : line) + "<br>";
    };

    Lines out;
    out.add(R"(<!DOCTYPE HTML PUBLIC "-//W3C//DTD HTML 4.01 Transitional//EN">)");
    out.add("<html>");
    out.add("<head>");
    out.add(source.Utf8Mode ? R"(<meta http-equiv="content-type" content="text/html; charset=utf-8">)"
                            : R"(<meta http-equiv="content-type" content="text/html; charset=iso-8859-2">)");
    out.add("<title>" + title + " - " + table.cell(TypeNameColumn, r) + "</title>");
    out.add(R"(<meta name="generator" content=")" + productIdentification() + R"(">)");
    out.add("</head>");
    out.add("<body>");
    out.add(R"(<font face="freemono, monospace" size=3>)");
    out.add("<table border=1 cellpadding=2 cellspacing=0><col width=492><col width=200>");
    out.add("<tr>");
    out.add("<td colspan=2 width=696 valign=top><font size=5><center><b>");
    out.add(title);
    out.add("</b></center></font></td>");
    out.add("</tr>");
    out.add("<tr valign=top>");
    out.add("<td width=492>");
    out.add("<b>" + m.text("frmmain.message11") + ": </b>" + table.cell(TypeNameColumn, r) + "<br>");
    out.add("<b>" + m.text("frmmain.message31") + ": </b>" + table.cell(FunctionColumn, r) + "<br>");
    out.add("<b>" + m.text("frmmain.message02") + ": </b>" + package + "<br>");
    out.add("</td>");
    out.add("<td width=200>");
    // A package name that has no picture file name (packagePictureName)
    // keeps the picture's place without a file.
    out.add(R"(<img src="pics/)" + packagePictureName(package).value_or(std::string()) +
            R"(" name="" alt="" align=bottom width=200 height=200 border=0>)");
    out.add("</td>");
    out.add("</tr>");
    out.add("<tr valign=top>");
    out.add("<td width=492>");
    out.add("<b>" + m.text("frmmain.message24") + ":</b><br>");
    for (int c = FirstParameterColumn; c < table.columnCount(); ++c)
        out.add(table.cell(c, 0) + ": " + table.cell(c, r) + "<br>");
    out.add("<br>");
    out.add("<b>" + m.text("frmmain.message40") + ":</b><br>");
    for (const std::string &line : descriptionBoxLines(table.description(r)))
        out.add(boxLine(line));
    out.add("</td>");
    out.add("<td width=200>");
    out.add("<b>" + m.text("frmmain.message22") + ":</b><br>");
    for (const std::string &line : pinoutBoxLines(table.pinout(r)))
        out.add(boxLine(line));
    out.add("</td>");
    out.add("</tr>");
    out.add("</table>");
    out.add("<font size=2>(" + productIdentification() + R"(, <a href=")" + source.HomePageUrl + R"(">)" +
            m.text("frmmain.message43") + "</a>)</font>");
    out.add("</font>");
    out.add("</body>");
    out.add("</html>");
    return out.take();
}

bool copyPackagePicture(const fs::path &databaseDir, const std::string &package, const fs::path &pageFolder,
                        std::string *error)
{
    // The name comes from the catalogue: it must reach neither outside the
    // set's "package" folder nor outside "pics".
    const std::optional<fs::path> picture = packagePicturePath(databaseDir, package);
    if (!picture)
        return fail(error, "package name is no file name: " + package);
    const fs::path &source = *picture;
    const std::string name = source.filename().string();

    std::error_code ec;
    if (!fs::is_regular_file(source, ec))
        return fail(error, "no package picture " + source.string());
    const fs::path pics = pageFolder / "pics";
    fs::create_directory(pics, ec); // an existing folder is reused

    ReplacingFile out(pics / name);
    if (!out.open(error) || !out.writeFromFile(source, error))
        return false;
    if (out.size() == 0)
        return fail(error, "empty package picture " + source.string());
    return out.commit(error);
}

bool WriteTextDatasheet(const DatasheetSource &source, const fs::path &fileName, std::string *error)
{
    return validRow(source, error) && replaceFileContent(fileName, textDatasheet(source), error);
}

bool WriteHtmlDatasheet(const DatasheetSource &source, const fs::path &fileName, std::string *error)
{
    if (!validRow(source, error) || !replaceFileContent(fileName, htmlDatasheet(source), error))
        return false;
    const fs::path folder = fileName.has_parent_path() ? fileName.parent_path() : fs::path(".");
    return copyPackagePicture(source.DatabaseDir, source.table.cell(PackageColumn, source.row), folder, error);
}

bool WriteDatasheet(const DatasheetSource &source, DatasheetFormat format, const fs::path &fileName, std::string *error)
{
    return format == DatasheetFormat::Html ? WriteHtmlDatasheet(source, fileName, error)
                                           : WriteTextDatasheet(source, fileName, error);
}

} // namespace tavik
