#pragma once

#include <QDialog>

namespace tavik {

class TForm1;

class TForm3 final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TForm3)

public:
    explicit TForm3(TForm1 &mainWindow);

private:
    TForm1 &mainWindow_;
};

} // namespace tavik
