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

    // Components, named as in the window design; each carries its name as
    // objectName, by which tests find it.
    QFrame *Bevel1 = nullptr;
    QLabel *Image1 = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *Label3 = nullptr;
    QLabel *Label4 = nullptr;
    QLabel *Label5 = nullptr;
    QLabel *Label6 = nullptr;
    QPushButton *Button1 = nullptr;
};

} // namespace tavik
