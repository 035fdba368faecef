#pragma once

#include <QDialog>

namespace tavik {

class TForm1;

class TForm6 final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TForm6)

public:
    explicit TForm6(TForm1 &mainWindow);

private:
    TForm1 &mainWindow_;
};

} // namespace tavik
