#include "forms/frmsort.h"

#include "catalogue/componenttable.h"
#include "forms/dialoghosts.h"

#include <QComboBox>
#include <QLabel>

namespace tavik {

TForm5::TForm5(SortHost &host, QWidget *parent)
    : ProgramDialog(host.texts(), parent, "Form5", {247, 111})
    , host_(host)
{
    addFrame("Bevel1", QFrame::Panel, QFrame::Raised, {8, 8, 232, 64});
    Label1 = addLabel("Label1", {16, 14});
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setEditable(false);
    ComboBox1->setGeometry(16, 37, 216, 21);
    Button1 = addButton("Button1", {40, 80, 75, 25}, &TForm5::Button1Click);
    Button2 = addButton("Button2", {128, 80, 75, 25}, &TForm5::Button2Click);
    // Start sort is the default button: Enter in the list sorts.
    Button1->setDefault(true);

    setTabOrder(ComboBox1, Button2);
    setTabOrder(Button2, Button1);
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
        ComboBox1->addItem(texts().programText(table.cell(column, 0)));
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
