#include "forms/toolwindow.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tavik {

ToolWindow::ToolWindow(SetSearchHost &host, QWidget *parent, const char *name, QSize size)
    : QDialog(parent)
    , host_(host)
{
    setObjectName(QLatin1String(name));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    resize(size);
}

QPushButton *ToolWindow::addButton(const char *name, EnterKey enter)
{
    auto *button = new QPushButton(this);
    button->setObjectName(QLatin1String(name));
    if (enter == EnterKey::Always)
        button->setDefault(true);
    else if (enter == EnterKey::Never)
        button->setAutoDefault(false);
    return button;
}

QTableWidget *ToolWindow::addTable(const char *name)
{
    auto *table = new QTableWidget(this);
    table->setObjectName(QLatin1String(name));
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the table for the buttons; the arrow keys move in it.
    table->setTabKeyNavigation(false);
    return table;
}

void ToolWindow::layOut(std::initializer_list<QWidget *> contents, const QWidget *stretching, QWidget *note,
                        std::initializer_list<QPushButton *> buttons)
{
    auto *row = new QHBoxLayout;
    if (note != nullptr)
        row->addWidget(note, 1);
    else
        row->addStretch(1);
    for (QPushButton *button : buttons)
        row->addWidget(button);
    auto *column = new QVBoxLayout(this);
    for (QWidget *widget : contents)
        column->addWidget(widget, widget == stretching ? 1 : 0);
    column->addLayout(row);
}

} // namespace tavik
