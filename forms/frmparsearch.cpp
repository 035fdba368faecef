#include "forms/frmparsearch.h"

#include "forms/frmmain.h"

namespace tavik {

TForm3::TForm3(TForm1 &mainWindow)
    : QDialog(&mainWindow)
    , mainWindow_(mainWindow)
{
    setObjectName(QStringLiteral("Form3"));
}

} // namespace tavik
