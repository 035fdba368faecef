#include "forms/frmupgrade.h"

#include "forms/frmmain.h"

namespace tavik {

TForm6::TForm6(TForm1 &mainWindow)
    : QDialog(&mainWindow)
    , mainWindow_(mainWindow)
{
    setObjectName(QStringLiteral("Form6"));
}

} // namespace tavik
