#pragma once

#include "forms/programdialog.h"

namespace tavik {

// The About box: product name and version, what the product is, the rights
// notice, the licence and the contact addresses, written over a picture.
class TForm2 final : public ProgramDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TForm2)

public:
    // The box reads its texts from texts; parent is the main window.
    TForm2(const ProgramTexts &texts, QWidget *parent);

    // Sets the caption and the texts that a translation may change.
    void Form2Show();
    // Closes the box.
    void Button1Click();

private:
    void prepareShowing() override { Form2Show(); }
    void createComponents();

    // Components, named as in the window design, that the box changes after
    // it is made; tests find every one by its object name.
    QLabel *Image1 = nullptr;
    QLabel *Label1 = nullptr; // the product name and version
    QLabel *Label2 = nullptr; // what the product is
    QLabel *Label4 = nullptr; // the licence
    QPushButton *Button1 = nullptr;
};

} // namespace tavik
