#include "forms/frmabout.h"

#include "forms/frmmain.h"

namespace tavik {

TForm2::TForm2(TForm1 &mainWindow)
    : QDialog(&mainWindow)
    , mainWindow_(mainWindow)
{
    setObjectName(QStringLiteral("Form2"));
}

} // namespace tavik
