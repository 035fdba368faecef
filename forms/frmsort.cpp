#include "forms/frmsort.h"

#include "catalogue/componenttable.h"
#include "forms/dialoghosts.h"
#include "forms/programtexts.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>

namespace tavik {

TForm5::TForm5(SortHost &host, QWidget *parent)
    : QDialog(parent)
    , host_(host)
{
    setObjectName(QStringLiteral("Form5"));
    createComponents();
}

void TForm5::createComponents()
{
    setWindowFlags(FixedDialogFlags);
    setFixedSize(247, 111);

    Bevel1 = new QFrame(this);
    Bevel1->setObjectName(QStringLiteral("Bevel1"));
    Bevel1->setFrameShape(QFrame::Panel);
    Bevel1->setFrameShadow(QFrame::Raised);
    Bevel1->setGeometry(8, 8, 232, 64);

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->move(16, 14);

    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setEditable(false);
    ComboBox1->setGeometry(16, 37, 216, 21);

    Button1 = new QPushButton(this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(40, 80, 75, 25);
    connect(Button1, &QPushButton::clicked, this, &TForm5::Button1Click);

    Button2 = new QPushButton(this);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->setGeometry(128, 80, 75, 25);
    connect(Button2, &QPushButton::clicked, this, &TForm5::Button2Click);

    // Start sort is the default button: Enter in the list sorts, and Close
    // never becomes the default by taking the focus.
    Button1->setAutoDefault(false);
    Button2->setAutoDefault(false);
    Button1->setDefault(true);

    setTabOrder(ComboBox1, Button2);
    setTabOrder(Button2, Button1);
}

QString TForm5::message(const char *key) const
{
    return host_.texts().message(key);
}

void TForm5::showEvent(QShowEvent *event)
{
    if (!event->spontaneous())
        FormShow();
    QDialog::showEvent(event);
}

void TForm5::FormShow()
{
    setWindowTitle(message("frmsort.message03"));
    Label1->setText(message("frmsort.message01"));
    Label1->adjustSize();
    Button1->setText(message("frmsort.message02"));
    Button2->setText(message("frmsort.message04"));

    // Every column is offered, however many the catalogue has.
    const ComponentTable &table = host_.table();
    ComboBox1->clear();
    for (int column = 0; column < table.columnCount(); ++column)
        ComboBox1->addItem(host_.texts().programText(table.cell(column, 0)));
    ComboBox1->setCurrentIndex(ComboBox1->count() > 0 ? 0 : -1);
    ComboBox1->setFocus();
}

void TForm5::Button1Click()
{
    host_.sort(ComboBox1->currentIndex());
}

void TForm5::Button2Click()
{
    close();
}

} // namespace tavik
