#pragma once

#include <QDialog>

namespace tavik {

class TForm1;

class TForm5 final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TForm5)

public:
    explicit TForm5(TForm1 &mainWindow);

private:
    TForm1 &mainWindow_;
};

} // namespace tavik
