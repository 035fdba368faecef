// The Save command: the datasheet of the grid's current row as an HTML page
// (with its package picture in "pics" beside it) or as a text file.

#include "forms/frmmain.h"

#include "export/datasheet.h"
#include "export/datasheetname.h"
#include "forms/prompts.h"
#include "text/settings.h"

#include <QFile>

#include <system_error>

namespace fs = std::filesystem;

namespace tavik {

// Save to file (Ctrl+S).
void TForm1::MenuItem10Click()
{
    const int row = currentRow();
    if (row < 1 || row >= state_.table.rowCount())
        return; // no component to save

    // The dialog starts on the HTML entry of the filter every time; it neither
    // asks about overwriting nor adds an extension.
    const std::optional<Prompts::SaveChoice> choice =
        prompts_.saveFile(this, message("frmmain.message28"), programText(state_.table.cell(TypeNameColumn, row)),
                          message("frmmain.message44"), 1);
    if (!choice)
        return;

    // The extension follows the filter finally chosen, not the typed name.
    const std::optional<DatasheetFormat> format = datasheetFormatForFilter(choice->filterIndex);
    if (!format)
        return;
    const std::string completed = completeDatasheetFileName(QFile::encodeName(choice->fileName).toStdString(), *format);
    const fs::path fileName(completed);

    std::error_code ec;
    const bool exists = fs::exists(fs::symlink_status(fileName, ec));
    // Only Yes replaces an existing file; closing the question keeps it.
    if (exists && !prompts_.askYesNo(this, message("frmmain.message19")))
        return;

    const DatasheetSource source{state_.table, row, state_.Utf8Mode, state_.messages, state_.folders.databaseDir,
                                 homePageUrl()};
    if (!WriteDatasheet(source, *format, fileName))
        prompts_.showMessage(this, message("frmmain.message20"));
}

} // namespace tavik
