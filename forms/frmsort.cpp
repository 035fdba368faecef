#include "forms/frmsort.h"

#include "forms/frmmain.h"

namespace tavik {

TForm5::TForm5(TForm1 &mainWindow)
    : QDialog(&mainWindow)
    , mainWindow_(mainWindow)
{
    setObjectName(QStringLiteral("Form5"));
}

} // namespace tavik
