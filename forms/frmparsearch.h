#pragma once

#include "forms/programdialog.h"

#include <array>
#include <cstddef>

class QCheckBox;
class QComboBox;
class QListWidget;
class QSpinBox;

namespace tavik {

class ParameterSearchHost;

// The parameter search dialog: lists the components whose values in up to
// three parameter columns lie strictly inside given ranges, and moves the
// main window's current row to a listed component.
class TForm3 final : public ProgramDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TForm3)

public:
    // The dialog searches host's table and moves its current row; parent is
    // the main window.
    TForm3(ParameterSearchHost &host, QWidget *parent);

    // Resets the fields, the results and the switches, sets the texts and
    // fills the parameter lists.
    void FormShow();
    void CheckBox2Click();
    void CheckBox3Click();
    // Search: lists the type name of every row meeting every active criterion.
    void Button1Click();
    // Close.
    void Button2Click();
    // Reset: zero fields, empty result list, first parameters, Jump disabled.
    void Button3Click();
    // Jump: makes the first row with the selected name the grid's current row.
    void Button4Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void prepareShowing() override { FormShow(); }
    void createComponents();
    void selectFirstParameters();
    void zeroFields();
    void setLineEnabled(std::size_t line, bool enabled);

    ParameterSearchHost &host_;
    // Components, named as in the window design (the frame Bevel1 besides);
    // tests find them by their object names.
    std::array<QLabel *, 4> labels_{}; // Label1 to Label4
    // A line of the search: its switch (CheckBox2, CheckBox3; the first line
    // has none and is always searched), its parameter list (ComboBox1 to 3)
    // and its bounds (SpinEdit1 to 6).
    struct Criterion
    {
        QCheckBox *enabled = nullptr;
        QComboBox *parameter = nullptr;
        QSpinBox *minimum = nullptr;
        QSpinBox *maximum = nullptr;
    };
    std::array<Criterion, 3> criteria_{};
    QListWidget *ListBox1 = nullptr;
    QPushButton *Button1 = nullptr;
    QPushButton *Button3 = nullptr;
    QPushButton *Button2 = nullptr;
    QPushButton *Button4 = nullptr;
};

} // namespace tavik
