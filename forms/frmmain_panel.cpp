// The datasheet panel (picture, pin-out box, description box) and the two
// clipboard commands of its boxes.

#include "forms/frmmain.h"

#include "catalogue/datasheetboxes.h"
#include "catalogue/packagepicture.h"
#include "forms/textcodec.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QTextDocumentFragment>

namespace tavik {

namespace {

constexpr int PictureSize = 200;

// The box text: one line per entry, each ending in a line break, so the caret
// can stand after the last break but no blank line follows.
QString boxText(const std::vector<std::string> &lines)
{
    QString text;
    for (const std::string &line : lines) {
        text += fromLatin2(line);
        text += QLatin1Char('\n');
    }
    return text;
}

void showFromStart(QPlainTextEdit *box, const QString &text)
{
    box->setPlainText(text);
    QTextCursor cursor = box->textCursor();
    cursor.movePosition(QTextCursor::Start);
    box->setTextCursor(cursor);
    box->ensureCursorVisible();
}

} // namespace

// Shows the component of the grid's current row: pin-out, description and
// the picture of its package.
void TForm1::StringGrid1Selection()
{
    const int row = currentRow();
    const bool hasRow = row > 0 && row < state_.table.rowCount();

    showFromStart(Memo1, hasRow ? boxText(pinoutBoxLines(state_.table.pinout(row))) : QString());
    showFromStart(Memo2, hasRow ? boxText(descriptionBoxLines(state_.table.description(row))) : QString());

    // Every component of a package shows the package's picture, found by the
    // package name with its ASCII letters lower-cased; a name that would
    // reach outside the "package" folder shows none.
    const std::string package = hasRow ? state_.table.cell(PackageColumn, row) : std::string();
    const std::optional<std::filesystem::path> file = packagePicturePath(state_.folders.databaseDir, package);
    QImage picture;
    if (!hasRow || !file || !picture.load(QString::fromStdString(file->string()), "PNG")) {
        Image1->clear();
        return;
    }
    if (picture.width() > PictureSize || picture.height() > PictureSize)
        picture = picture.scaled(PictureSize, PictureSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    Image1->setPixmap(QPixmap::fromImage(picture));
}

// Copies a box's whole text, shown selected; an empty box leaves the
// clipboard as it was.
static void copyBoxText(QPlainTextEdit *box)
{
    if (box->document()->isEmpty())
        return;
    box->selectAll();
    QApplication::clipboard()->setText(box->textCursor().selection().toPlainText());
}

void TForm1::MenuItem20Click()
{
    copyBoxText(Memo1);
}

void TForm1::MenuItem26Click()
{
    copyBoxText(Memo2);
}

} // namespace tavik
