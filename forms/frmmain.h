#pragma once

#include "app/programstate.h"

#include <QMainWindow>

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QSplitter;
class QTableView;
class QToolButton;

namespace tavik {

class Prompts;
class TForm2;
class TForm3;
class TForm5;
class TForm6;

// The main window. Its constructor runs the start-up sequence (FormCreate);
// it owns the program-wide state and every command of the program.
class TForm1 final : public QMainWindow
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TForm1)

public:
    TForm1(const StartupEnvironment &environment, Prompts &prompts, QWidget *parent = nullptr);
    ~TForm1() override;

    // The dialogs are created after the main window, in the program's order.
    void setDialogs(TForm2 *about, TForm3 *parameterSearch, TForm5 *sort, TForm6 *upgrade);

    ProgramState &state() { return state_; }
    const ProgramState &state() const { return state_; }
    Prompts &prompts() { return prompts_; }

    // A termination request made during start-up ends the program after the
    // first pass of the event loop; later it quits the event loop.
    bool terminationRequested() const { return terminationRequested_; }
    void requestTermination();

    // The grid's current data row (0 when the table has no data row).
    int currentRow() const;
    // Makes row the current row and scrolls it into view; the datasheet panel
    // follows when the row changes.
    void setCurrentRow(int row);
    // Tells the grid that the table's rows were reordered or replaced.
    void tableRowsChanged();

    QString programText(const std::string &text) const;

    // Event handlers, named after the component and event that run them.
    void FormCreate();
    void ComboBox1Change();
    void StringGrid1Selection();
    void MenuItem9Click();
    void MenuItem14Click();
    void MenuItem15Click();
    void MenuItem10Click();
    void MenuItem11Click();
    void MenuItem13Click();
    void MenuItem18Click();
    void SpeedButton1Click();
    void MenuItem4Click();
    void MenuItem7Click();
    void MenuItem20Click();
    void MenuItem26Click();
    void MenuItem28Click();

private:
    // Start-up steps 16 to 18: the offline switch and the two online checks.
    void runOnlineChecks();

    ProgramState state_;
    Prompts &prompts_;
    StartupEnvironment environment_;
    bool terminationRequested_ = false;

    TForm2 *Form2_ = nullptr;
    TForm3 *Form3_ = nullptr;
    TForm5 *Form5_ = nullptr;
    TForm6 *Form6_ = nullptr;
};

} // namespace tavik
