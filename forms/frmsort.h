#pragma once

#include "forms/programdialog.h"

class QComboBox;

namespace tavik {

class SortHost;

// The sort dialog: reorders the data rows of the main window's grid by the
// text of one column, moving whole rows with their pin-out and description.
class TForm5 final : public ProgramDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TForm5)

public:
    // The dialog offers host's columns and has host sort; parent is the main window.
    TForm5(SortHost &host, QWidget *parent);

    // Sets the texts and refills the base-column list with column 0 selected.
    void FormShow();
    // Sorts the grid by the selected base column.
    void Button1Click();
    // Closes the dialog.
    void Button2Click();

private:
    void prepareShowing() override { FormShow(); }

    SortHost &host_;
    // Components, named as in the window design (the frame Bevel1 besides);
    // tests find them by their object names.
    QLabel *Label1 = nullptr;
    QComboBox *ComboBox1 = nullptr;
    QPushButton *Button1 = nullptr;
    QPushButton *Button2 = nullptr;
};

} // namespace tavik
