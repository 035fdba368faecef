#pragma once

#include <QWidget>

#include <filesystem>

class QFrame;
class QLabel;
class QPlainTextEdit;

namespace tavik {

class ComponentTable;

// The datasheet panel beside the grid: the package picture (Image1 in its
// frame Bevel1) over the pin-out box (Memo1), and the description box (Memo2)
// that the main window places under the grid. The window feeds it the current
// row; the boxes show their texts in ISO-8859-2, as every catalogue has them.
class DatasheetPanel final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DatasheetPanel)

public:
    // The description box is created in descriptionParent, the rest in the panel.
    DatasheetPanel(QWidget *descriptionParent, QWidget *parent);

    // Shows the component of a data row of table (empty boxes and no picture
    // for row 0 or a row past the table); its package's picture is looked up
    // in the catalogue set's folder catalogueDir.
    void showRow(const ComponentTable &table, int row, const std::filesystem::path &catalogueDir);

    // Copies a box's whole text to the clipboard, shown selected; an empty
    // box leaves the clipboard as it was.
    void copyPinout();
    void copyDescription();

    QPlainTextEdit *pinoutBox() const { return Memo1; }
    QPlainTextEdit *descriptionBox() const { return Memo2; }

private:
    // Components, named as in the window design; each carries its name as
    // objectName, by which tests find it.
    QPlainTextEdit *Memo2 = nullptr;
    QFrame *Bevel1 = nullptr;
    QLabel *Image1 = nullptr;
    QPlainTextEdit *Memo1 = nullptr;
};

} // namespace tavik
