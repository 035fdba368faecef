#include "forms/programdialog.h"

#include <QLabel>
#include <QShowEvent>

namespace tavik {

ProgramDialog::ProgramDialog(const ProgramTexts &texts, QWidget *parent, const char *name, QSize size,
                             Qt::WindowFlags flags)
    : QDialog(parent)
    , texts_(texts)
{
    setObjectName(QLatin1String(name));
    setWindowFlags(flags);
    setFixedSize(size);
}

void ProgramDialog::showEvent(QShowEvent *event)
{
    if (!event->spontaneous())
        prepareShowing();
    QDialog::showEvent(event);
}

QFrame *ProgramDialog::addFrame(const char *name, QFrame::Shape shape, QFrame::Shadow shadow, QRect geometry)
{
    auto *frame = new QFrame(this);
    frame->setObjectName(QLatin1String(name));
    frame->setFrameShape(shape);
    frame->setFrameShadow(shadow);
    frame->setGeometry(geometry);
    return frame;
}

QLabel *ProgramDialog::addLabel(const char *name, QPoint position)
{
    auto *label = new QLabel(this);
    label->setObjectName(QLatin1String(name));
    label->move(position);
    return label;
}

QPushButton *ProgramDialog::addButton(const char *name, QRect geometry)
{
    auto *button = new QPushButton(this);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(geometry);
    button->setAutoDefault(false);
    return button;
}

} // namespace tavik
