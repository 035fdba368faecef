#pragma once

#include <QDialog>

class QFrame;
class QLabel;
class QPushButton;

namespace tavik {

class TForm1;

// The About box: product name and version, what the product is, the rights
// notice, the licence and the contact addresses, written over a picture.
class TForm2 final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TForm2)

public:
    explicit TForm2(TForm1 &mainWindow);

    // Sets the caption and the texts that a translation may change.
    void Form2Show();
    // Closes the box.
    void Button1Click();

    QFrame *Bevel1 = nullptr;
    QLabel *Image1 = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *Label3 = nullptr;
    QLabel *Label4 = nullptr;
    QLabel *Label5 = nullptr;
    QLabel *Label6 = nullptr;
    QPushButton *Button1 = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void createComponents();
    QString message(const char *key) const;

    TForm1 &mainWindow_;
};

} // namespace tavik
