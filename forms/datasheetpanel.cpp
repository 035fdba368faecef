#include "forms/datasheetpanel.h"

#include "catalogue/componenttable.h"
#include "catalogue/datasheetboxes.h"
#include "catalogue/packagepicture.h"
#include "forms/textcodec.h"

#include <QApplication>
#include <QClipboard>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QTextDocumentFragment>

namespace tavik {

namespace {

constexpr int PictureSize = 200;

QFont boxFont()
{
    QFont font(QStringLiteral("Courier New"));
    font.setPixelSize(12);
    font.setFixedPitch(true);
    font.setStyleHint(QFont::TypeWriter);
    return font;
}

// A read-only box in a fixed-pitch font that wraps at the box's width and
// offers its own pop-up menu (the main window's).
QPlainTextEdit *createTextBox(QWidget *parent, const char *name)
{
    auto *box = new QPlainTextEdit(parent);
    box->setObjectName(QLatin1String(name));
    box->setReadOnly(true);
    box->setFont(boxFont());
    box->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    box->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    box->setContextMenuPolicy(Qt::CustomContextMenu);
    QPalette palette = box->palette();
    palette.setColor(QPalette::Text, Qt::black);
    box->setPalette(palette);
    return box;
}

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

void copyBoxText(QPlainTextEdit *box)
{
    if (box->document()->isEmpty())
        return;
    box->selectAll();
    QApplication::clipboard()->setText(box->textCursor().selection().toPlainText());
}

} // namespace

DatasheetPanel::DatasheetPanel(QWidget *descriptionParent, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("DatasheetPanel"));
    // The description box first: the focus moves from the grid to it, then to
    // the pin-out box.
    Memo2 = createTextBox(descriptionParent, "Memo2");

    Bevel1 = new QFrame(this);
    Bevel1->setObjectName(QStringLiteral("Bevel1"));
    Bevel1->setGeometry(0, 0, 208, 208);
    Bevel1->setFrameStyle(QFrame::Box | QFrame::Sunken);
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(3, 4, PictureSize, PictureSize);
    Image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Image1->setAutoFillBackground(true);

    Memo1 = createTextBox(this, "Memo1");
    Memo1->setGeometry(0, 212, 208, 157);
}

void DatasheetPanel::showRow(const ComponentTable &table, int row, const std::filesystem::path &catalogueDir)
{
    const bool hasRow = row > 0 && row < table.rowCount();

    showFromStart(Memo1, hasRow ? boxText(pinoutBoxLines(table.pinout(row))) : QString());
    showFromStart(Memo2, hasRow ? boxText(descriptionBoxLines(table.description(row))) : QString());

    // Every component of a package shows the package's picture, found by the
    // package name with its ASCII letters lower-cased; a name that would
    // reach outside the "package" folder shows none.
    const std::string package = hasRow ? table.cell(PackageColumn, row) : std::string();
    const std::optional<std::filesystem::path> file = packagePicturePath(catalogueDir, package);
    QImage picture;
    if (!hasRow || !file || !picture.load(QString::fromStdString(file->string()), "PNG")) {
        Image1->clear();
        return;
    }
    if (picture.width() > PictureSize || picture.height() > PictureSize)
        picture = picture.scaled(PictureSize, PictureSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    Image1->setPixmap(QPixmap::fromImage(picture));
}

void DatasheetPanel::copyPinout()
{
    copyBoxText(Memo1);
}

void DatasheetPanel::copyDescription()
{
    copyBoxText(Memo2);
}

} // namespace tavik
