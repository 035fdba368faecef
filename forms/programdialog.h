#pragma once

#include <QDialog>
#include <QFrame>
#include <QPushButton>

#include "forms/programtexts.h"

class QLabel;

namespace tavik {

// A fixed-size dialog of the program: its given name as objectName, the
// texts of the program's message table, a preparation at every showing the
// program starts (not at the window system's own), and its components made
// with their given names at fixed places.
class ProgramDialog : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ProgramDialog)

public:
    ProgramDialog(const ProgramTexts &texts, QWidget *parent, const char *name, QSize size,
                  Qt::WindowFlags flags = FixedDialogFlags);

protected:
    // Sets the texts and the fields before the dialog appears.
    virtual void prepareShowing() = 0;
    void showEvent(QShowEvent *event) override;

    const ProgramTexts &texts() const { return texts_; }
    QString message(const char *key) const { return texts_.message(key); }

    QFrame *addFrame(const char *name, QFrame::Shape shape, QFrame::Shadow shadow, QRect geometry);
    QLabel *addLabel(const char *name, QPoint position);
    // A button whose click runs handler. It never becomes the default button
    // by taking the focus; a dialog names its one default button itself.
    template <typename Dialog> QPushButton *addButton(const char *name, QRect geometry, void (Dialog::*handler)())
    {
        QPushButton *button = addButton(name, geometry);
        connect(button, &QPushButton::clicked, static_cast<Dialog *>(this), handler);
        return button;
    }

private:
    QPushButton *addButton(const char *name, QRect geometry);

    const ProgramTexts &texts_;
};

} // namespace tavik
