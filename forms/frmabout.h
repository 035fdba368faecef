#pragma once

#include <QDialog>

namespace tavik {

class TForm1;

class TForm2 final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TForm2)

public:
    explicit TForm2(TForm1 &mainWindow);

private:
    TForm1 &mainWindow_;
};

} // namespace tavik
