#pragma once

#include "catalogue/componenttable.h"
#include "export/datasheetname.h"
#include "text/messages.h"

#include <filesystem>
#include <string>

namespace tavik {

// Everything a datasheet export reads: one row of the component table with
// the column titles of row 0, the encoding chosen at start-up, the labels in
// the current language, the catalogue folder holding the package pictures
// and the home page address of the footer.
struct DatasheetSource
{
    const ComponentTable &table;
    int row = 1;
    bool Utf8Mode = false;
    const MessageTable &messages;
    std::filesystem::path DatabaseDir;
    std::string HomePageUrl;
};

// The text file: labels, cells, the converted description and pin-out, and
// the footer, every line ended by CR LF (pin-out lines by CR CR LF).
std::string textDatasheet(const DatasheetSource &source);

// The HTML page, every line ended by CR LF. Nothing is escaped: catalogue
// texts may carry markup (braces in the catalogue become angle brackets).
std::string htmlDatasheet(const DatasheetSource &source);

// Copies the package's picture from DatabaseDir/package into pageFolder/pics,
// creating "pics" when missing and overwriting a picture of the same name.
// A missing, unreadable or empty source, or a package name that is no plain
// file name, gives false and leaves the destination as it was.
bool copyPackagePicture(const std::filesystem::path &databaseDir, const std::string &package,
                        const std::filesystem::path &pageFolder, std::string *error = nullptr);

// Write the datasheet of source.row to fileName, which is complete with its
// extension. The file is replaced only once it has been written whole; on any
// failure an existing file stays as it was and false is returned, with the
// reason in *error when error is given. The HTML writer also copies the
// package picture into a "pics" folder beside the page; when that copy fails
// the page stays written and the result is false.
bool WriteTextDatasheet(const DatasheetSource &source, const std::filesystem::path &fileName,
                        std::string *error = nullptr);
bool WriteHtmlDatasheet(const DatasheetSource &source, const std::filesystem::path &fileName,
                        std::string *error = nullptr);

// Writes the datasheet in the chosen format: WriteHtmlDatasheet or
// WriteTextDatasheet. The save command and tavik-tool both choose here.
bool WriteDatasheet(const DatasheetSource &source, DatasheetFormat format, const std::filesystem::path &fileName,
                    std::string *error = nullptr);

} // namespace tavik
