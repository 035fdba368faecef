#include "forms/frmmain.h"

#include "forms/prompts.h"

#include <QApplication>

namespace tavik {

TForm1::TForm1(const StartupEnvironment &environment, Prompts &prompts, QWidget *parent)
    : QMainWindow(parent)
    , prompts_(prompts)
    , environment_(environment)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Form1"));
    setFixedSize(716, 451);
    FormCreate();
}

TForm1::~TForm1() = default;

void TForm1::setDialogs(TForm2 *about, TForm3 *parameterSearch, TForm5 *sort, TForm6 *upgrade)
{
    Form2_ = about;
    Form3_ = parameterSearch;
    Form5_ = sort;
    Form6_ = upgrade;
}

void TForm1::requestTermination()
{
    terminationRequested_ = true;
    QCoreApplication::quit();
}

void TForm1::FormCreate()
{
    prepareProgramState(state_, environment_);
}

int TForm1::currentRow() const { return 0; }
void TForm1::setCurrentRow(int) {}
void TForm1::tableRowsChanged() {}
QString TForm1::programText(const std::string &text) const { return QString::fromStdString(text); }
void TForm1::ComboBox1Change() {}
void TForm1::StringGrid1Selection() {}
void TForm1::MenuItem9Click() {}
void TForm1::MenuItem14Click() {}
void TForm1::MenuItem15Click() {}
void TForm1::MenuItem11Click() {}
void TForm1::MenuItem13Click() { requestTermination(); }
void TForm1::MenuItem18Click() {}
void TForm1::SpeedButton1Click() {}
void TForm1::MenuItem4Click() {}
void TForm1::MenuItem7Click() {}
void TForm1::MenuItem20Click() {}
void TForm1::MenuItem26Click() {}
void TForm1::MenuItem28Click() {}

} // namespace tavik
