// The parameter search dialog over a small catalogue in a temporary
// installation: showing, the criterion switches, searching, Jump and Reset.

#include "forms/frmmain.h"
#include "forms/frmparsearch.h"
#include "formtesting.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

using namespace tavik;

namespace {

std::string component(const std::string &name, const std::string &description,
                      const std::vector<std::string> &parameters)
{
    return componentXml(name, "NPN", "TO-92", {}, description, parameters);
}

// Parameter columns 3 to 7, every one offered.
void writeSet(const TestInstallation &installation)
{
    installation.writeFile("library/library_en/npn.trcx",
                           catalogueXml("Small NPN", {"Vceo [V]", "Ic [mA]", "P [mW]", "hfe", "Note"},
                                        component("BC547", "first BC547", {"45", "100", "500", "200", "x"}) +
                                            component("BC548", "the BC548", {"30", "100", "500", "110", "x"}) +
                                            component("2N2222", "the 2N2222", {"40", "800", "500", "100", "x"}) +
                                            component("BC547", "second BC547", {"65", "100", "500", "200", "x"}) +
                                            component("BD139", "the BD139", {"80", "1500", "12500", "40", "x"}) +
                                            component("BC549", "the BC549", {"30V", "100", "500", "0.5", "x"})));
    installation.writeFile("library/library_en/version.txt", "261215-en\r\n");
}

QStringList items(const QComboBox *list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->itemText(i);
    return texts;
}

QStringList items(const QListWidget *list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

void setCriterion(QComboBox *list, QSpinBox *minimum, QSpinBox *maximum, const QString &title, int low, int high)
{
    const int index = list->findText(title);
    QVERIFY2(index >= 0, qPrintable(title));
    list->setCurrentIndex(index);
    minimum->setValue(low);
    maximum->setValue(high);
}

void selectResult(QListWidget *list, const QString &name)
{
    const QList<QListWidgetItem *> found = list->findItems(name, Qt::MatchExactly);
    QVERIFY2(!found.isEmpty(), qPrintable(name));
    list->setCurrentItem(found.front());
}

// The dialog's widgets, found by their object names.
struct ParameterSearchWidgets
{
    explicit ParameterSearchWidgets(const TForm3 &dialog)
        : Label1(child<QLabel>(dialog, "Label1"))
        , Label2(child<QLabel>(dialog, "Label2"))
        , Label3(child<QLabel>(dialog, "Label3"))
        , Label4(child<QLabel>(dialog, "Label4"))
        , ComboBox1(child<QComboBox>(dialog, "ComboBox1"))
        , SpinEdit1(child<QSpinBox>(dialog, "SpinEdit1"))
        , SpinEdit2(child<QSpinBox>(dialog, "SpinEdit2"))
        , CheckBox2(child<QCheckBox>(dialog, "CheckBox2"))
        , ComboBox2(child<QComboBox>(dialog, "ComboBox2"))
        , SpinEdit3(child<QSpinBox>(dialog, "SpinEdit3"))
        , SpinEdit4(child<QSpinBox>(dialog, "SpinEdit4"))
        , CheckBox3(child<QCheckBox>(dialog, "CheckBox3"))
        , ComboBox3(child<QComboBox>(dialog, "ComboBox3"))
        , SpinEdit5(child<QSpinBox>(dialog, "SpinEdit5"))
        , SpinEdit6(child<QSpinBox>(dialog, "SpinEdit6"))
        , ListBox1(child<QListWidget>(dialog, "ListBox1"))
        , Button1(child<QPushButton>(dialog, "Button1"))
        , Button3(child<QPushButton>(dialog, "Button3"))
        , Button2(child<QPushButton>(dialog, "Button2"))
        , Button4(child<QPushButton>(dialog, "Button4"))
    {
    }
    QLabel *Label1;
    QLabel *Label2;
    QLabel *Label3;
    QLabel *Label4;
    QComboBox *ComboBox1;
    QSpinBox *SpinEdit1;
    QSpinBox *SpinEdit2;
    QCheckBox *CheckBox2;
    QComboBox *ComboBox2;
    QSpinBox *SpinEdit3;
    QSpinBox *SpinEdit4;
    QCheckBox *CheckBox3;
    QComboBox *ComboBox3;
    QSpinBox *SpinEdit5;
    QSpinBox *SpinEdit6;
    QListWidget *ListBox1;
    QPushButton *Button1;
    QPushButton *Button3;
    QPushButton *Button2;
    QPushButton *Button4;
};

} // namespace

class ParameterSearchTest final : public QObject
{
    Q_OBJECT

private slots:
    void showingSetsTextsAndResetsTheFields();
    void criterionSwitches();
    void search_data();
    void search();
    void jumpMovesTheCurrentRow();
    void jumpWithoutSelectionOrVanishedName();
    void resetKeepsTheSwitches();
    void searchWithoutParameterDoesNothing();
    void typedFractionsAreRounded();
    void opensFromTheMainWindow();
    void lastParameterColumnIsSearched();
    void enterSearches();
    void numbersPastTheRangeBecomeTheLimit();
    void searchesAndJumpsThroughItsHost();
};

void ParameterSearchTest::showingSetsTextsAndResetsTheFields()
{
    TestInstallation installation;
    writeSet(installation);
    TestProgram program(installation.environment("en_US"));
    TForm3 &dialog = *program.Form3;
    const ParameterSearchWidgets w(dialog);

    dialog.show();
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Parameter search"));
    QCOMPARE(w.Label1->text(), QStringLiteral("parameter/unit"));
    QCOMPARE(w.Label2->text(), QStringLiteral("min."));
    QCOMPARE(w.Label3->text(), QStringLiteral("max."));
    QCOMPARE(w.Label4->text(), QStringLiteral("result list"));
    QCOMPARE(w.Button1->text(), QStringLiteral("&Search"));
    QCOMPARE(w.Button2->text(), QStringLiteral("&Close"));
    QCOMPARE(w.Button3->text(), QStringLiteral("&Reset"));
    QCOMPARE(w.Button4->text(), QStringLiteral("&Jump"));
    QCOMPARE(dialog.size(), QSize(504, 184));
    QCOMPARE(dialog.focusWidget(), w.Button1);
    QVERIFY(!w.Button4->isEnabled());

    // Alphabetical, letter case ignored; the last column is offered too.
    const QStringList titles = {"hfe", "Ic [mA]", "Note", "P [mW]", "Vceo [V]"};
    for (QComboBox *list : {w.ComboBox1, w.ComboBox2, w.ComboBox3}) {
        QCOMPARE(items(list), titles);
        QCOMPARE(list->currentIndex(), 0);
    }

    // A search with results, then the dialog shown again.
    w.CheckBox2->setChecked(true);
    w.CheckBox3->setChecked(true);
    setCriterion(w.ComboBox1, w.SpinEdit1, w.SpinEdit2, "Vceo [V]", 10, 100);
    w.ComboBox2->setCurrentIndex(3); // "P [mW]"
    w.SpinEdit3->setValue(5);
    w.SpinEdit4->setValue(600);
    w.SpinEdit5->setValue(1);
    w.SpinEdit6->setValue(1000);
    dialog.Button1Click();
    QVERIFY(w.ListBox1->count() > 0);
    QVERIFY(w.Button4->isEnabled());
    dialog.hide();

    dialog.show();
    for (QSpinBox *field : {w.SpinEdit1, w.SpinEdit2, w.SpinEdit3, w.SpinEdit4, w.SpinEdit5, w.SpinEdit6})
        QCOMPARE(field->value(), 0);
    QCOMPARE(w.ListBox1->count(), 0);
    QVERIFY(!w.CheckBox2->isChecked());
    QVERIFY(!w.CheckBox3->isChecked());
    QVERIFY(!w.ComboBox2->isEnabled());
    QVERIFY(!w.CheckBox3->isEnabled());
    QVERIFY(!w.ComboBox3->isEnabled());
    QCOMPARE(w.ComboBox1->currentIndex(), 0);
    QCOMPARE(w.ComboBox2->currentIndex(), 0);
    // Showing leaves Jump as the last search left it.
    QVERIFY(w.Button4->isEnabled());
    QVERIFY(program.prompts.messages().isEmpty());
}

void ParameterSearchTest::criterionSwitches()
{
    TestInstallation installation;
    writeSet(installation);
    TestProgram program(installation.environment("en_US"));
    TForm3 &dialog = *program.Form3;
    const ParameterSearchWidgets w(dialog);
    dialog.show();

    const QList<QWidget *> second = {w.ComboBox2, w.SpinEdit3, w.SpinEdit4, w.CheckBox3};
    const QList<QWidget *> third = {w.ComboBox3, w.SpinEdit5, w.SpinEdit6};
    const auto enabled = [](const QList<QWidget *> &widgets, bool expected) {
        for (QWidget *w : widgets) {
            if (w->isEnabled() != expected)
                return false;
        }
        return true;
    };

    QVERIFY(enabled(second, false));
    QVERIFY(enabled(third, false));
    QTest::mouseClick(w.CheckBox2, Qt::LeftButton);
    QVERIFY(w.CheckBox2->isChecked());
    QVERIFY(enabled(second, true));
    QVERIFY(enabled(third, false));
    QTest::mouseClick(w.CheckBox3, Qt::LeftButton);
    QVERIFY(enabled(third, true));
    QTest::mouseClick(w.CheckBox3, Qt::LeftButton);
    QVERIFY(enabled(third, false));
    QVERIFY(enabled(second, true));

    // Switching criterion 2 off switches criterion 3 off with it.
    w.CheckBox3->setChecked(true);
    w.CheckBox2->setChecked(false);
    QVERIFY(!w.CheckBox3->isChecked());
    QVERIFY(enabled(second, false));
    QVERIFY(enabled(third, false));
}

void ParameterSearchTest::search_data()
{
    QTest::addColumn<QStringList>("titles"); // one per active criterion
    QTest::addColumn<QList<int>>("bounds");  // minimum, maximum per criterion as typed
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QList<int>>("shownBounds");

    QTest::newRow("bounds excluded, duplicate name twice")
        << QStringList{"Vceo [V]"} << QList<int>{40, 80} << QStringList{"BC547", "BC547"} << QList<int>{40, 80};
    QTest::newRow("swapped bounds are exchanged in the fields")
        << QStringList{"Vceo [V]"} << QList<int>{80, 40} << QStringList{"BC547", "BC547"} << QList<int>{40, 80};
    QTest::newRow("cells reading as 0 never match")
        << QStringList{"hfe"} << QList<int>{0, 1000} << QStringList{"2N2222", "BC547", "BC547", "BC548", "BD139"}
        << QList<int>{0, 1000};
    QTest::newRow("two criteria") << QStringList{"Vceo [V]", "Ic [mA]"} << QList<int>{0, 100, 50, 1000}
                                  << QStringList{"2N2222", "BC547", "BC547", "BC548"} << QList<int>{0, 100, 50, 1000};
    QTest::newRow("three criteria, one swapped")
        << QStringList{"Vceo [V]", "Ic [mA]", "hfe"} << QList<int>{0, 100, 50, 1000, 300, 150}
        << QStringList{"BC547", "BC547"} << QList<int>{0, 100, 50, 1000, 150, 300};
    QTest::newRow("equal bounds find nothing")
        << QStringList{"Vceo [V]"} << QList<int>{45, 45} << QStringList{} << QList<int>{45, 45};
}

void ParameterSearchTest::search()
{
    QFETCH(QStringList, titles);
    QFETCH(QList<int>, bounds);
    QFETCH(QStringList, expected);
    QFETCH(QList<int>, shownBounds);

    TestInstallation installation;
    writeSet(installation);
    TestProgram program(installation.environment("en_US"));
    TForm3 &dialog = *program.Form3;
    const ParameterSearchWidgets w(dialog);
    dialog.show();
    const int rowBefore = program.Form1->currentRow();

    QComboBox *lists[] = {w.ComboBox1, w.ComboBox2, w.ComboBox3};
    QSpinBox *fields[] = {w.SpinEdit1, w.SpinEdit2, w.SpinEdit3, w.SpinEdit4, w.SpinEdit5, w.SpinEdit6};
    w.CheckBox2->setChecked(titles.size() >= 2);
    w.CheckBox3->setChecked(titles.size() >= 3);
    for (qsizetype i = 0; i < titles.size(); ++i)
        setCriterion(lists[i], fields[2 * i], fields[2 * i + 1], titles[i], bounds[2 * i], bounds[2 * i + 1]);

    QTest::mouseClick(w.Button1, Qt::LeftButton);

    QCOMPARE(items(w.ListBox1), expected);
    QCOMPARE(w.Button4->isEnabled(), !expected.isEmpty());
    QCOMPARE(program.prompts.messages(), expected.isEmpty() ? QStringList{"Not found!"} : QStringList{});
    for (qsizetype i = 0; i < shownBounds.size(); ++i)
        QCOMPARE(fields[i]->value(), shownBounds[i]);
    QCOMPARE(program.Form1->currentRow(), rowBefore);
}

void ParameterSearchTest::jumpMovesTheCurrentRow()
{
    TestInstallation installation;
    writeSet(installation);
    TestProgram program(installation.environment("en_US"));
    TForm1 &form = *program.Form1;
    const MainWindowWidgets ui(form);
    TForm3 &dialog = *program.Form3;
    const ParameterSearchWidgets w(dialog);
    dialog.show();
    QCOMPARE(form.currentRow(), 1);

    setCriterion(w.ComboBox1, w.SpinEdit1, w.SpinEdit2, "Ic [mA]", 50, 1000);
    dialog.Button1Click();
    QCOMPARE(items(w.ListBox1), (QStringList{"2N2222", "BC547", "BC547", "BC548", "BC549"}));

    selectResult(w.ListBox1, "2N2222");
    QTest::mouseClick(w.Button4, Qt::LeftButton);
    QCOMPARE(form.currentRow(), 3);
    QCOMPARE(ui.Memo2->toPlainText(), QStringLiteral("the 2N2222\n"));

    // A double-click on an entry jumps as well; a name from two rows goes
    // to the upper one.
    const QListWidgetItem *item = w.ListBox1->findItems("BC548", Qt::MatchExactly).front();
    const QPoint centre = w.ListBox1->visualItemRect(item).center();
    QTest::mouseClick(w.ListBox1->viewport(), Qt::LeftButton, {}, centre);
    QTest::mouseDClick(w.ListBox1->viewport(), Qt::LeftButton, {}, centre);
    QCOMPARE(form.currentRow(), 2);
    QCOMPARE(ui.Memo2->toPlainText(), QStringLiteral("the BC548\n"));

    selectResult(w.ListBox1, "BC547");
    dialog.Button4Click();
    QCOMPARE(form.currentRow(), 1);
    QCOMPARE(ui.Memo2->toPlainText(), QStringLiteral("first BC547\n"));
    QVERIFY(dialog.isVisible());
    QVERIFY(program.prompts.messages().isEmpty());
}

void ParameterSearchTest::jumpWithoutSelectionOrVanishedName()
{
    TestInstallation installation;
    writeSet(installation);
    TestProgram program(installation.environment("en_US"));
    TForm1 &form = *program.Form1;
    const MainWindowWidgets ui(form);
    TForm3 &dialog = *program.Form3;
    const ParameterSearchWidgets w(dialog);
    dialog.show();
    setCriterion(w.ComboBox1, w.SpinEdit1, w.SpinEdit2, "Vceo [V]", 70, 100);
    dialog.Button1Click();
    QCOMPARE(items(w.ListBox1), QStringList{"BD139"});
    form.setCurrentRow(2);

    // Nothing selected: neither the grid nor its current row change.
    dialog.Button4Click();
    QCOMPARE(form.currentRow(), 2);
    QCOMPARE(ui.Memo2->toPlainText(), QStringLiteral("the BC548\n"));
    QVERIFY(program.prompts.messages().isEmpty());

    // Shown again: the list is empty but Jump stays enabled; a double-click
    // on the empty list does nothing either.
    dialog.hide();
    dialog.show();
    QVERIFY(w.Button4->isEnabled());
    QTest::mouseDClick(w.ListBox1->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    dialog.Button4Click();
    QCOMPARE(form.currentRow(), 2);
    QVERIFY(program.prompts.messages().isEmpty());

    // A listed name that is no longer in the grid.
    setCriterion(w.ComboBox1, w.SpinEdit1, w.SpinEdit2, "Vceo [V]", 70, 100);
    dialog.Button1Click();
    QCOMPARE(items(w.ListBox1), QStringList{"BD139"});
    form.state().table.setCell(0, 5, "BD140");
    form.tableRowsChanged();
    selectResult(w.ListBox1, "BD139");
    dialog.Button4Click();
    QCOMPARE(program.prompts.messages(), QStringList{"Not found"});
    QCOMPARE(form.currentRow(), 2);
}

void ParameterSearchTest::resetKeepsTheSwitches()
{
    TestInstallation installation;
    writeSet(installation);
    TestProgram program(installation.environment("en_US"));
    TForm3 &dialog = *program.Form3;
    const ParameterSearchWidgets w(dialog);
    dialog.show();
    w.CheckBox2->setChecked(true);
    setCriterion(w.ComboBox1, w.SpinEdit1, w.SpinEdit2, "Vceo [V]", 10, 100);
    setCriterion(w.ComboBox2, w.SpinEdit3, w.SpinEdit4, "P [mW]", 100, 1000);
    dialog.Button1Click();
    QVERIFY(w.Button4->isEnabled());

    QTest::mouseClick(w.Button3, Qt::LeftButton);
    for (QSpinBox *field : {w.SpinEdit1, w.SpinEdit2, w.SpinEdit3, w.SpinEdit4, w.SpinEdit5, w.SpinEdit6})
        QCOMPARE(field->value(), 0);
    QCOMPARE(w.ListBox1->count(), 0);
    QCOMPARE(w.ComboBox1->currentIndex(), 0);
    QCOMPARE(w.ComboBox2->currentIndex(), 0);
    QVERIFY(!w.Button4->isEnabled());
    QVERIFY(w.CheckBox2->isChecked());
    QVERIFY(w.ComboBox2->isEnabled());
}

void ParameterSearchTest::searchWithoutParameterDoesNothing()
{
    // No parameter column: nothing is offered.
    TestInstallation installation;
    installation.writeFile("library/library_en/few.trcx",
                           catalogueXml("Few", {}, component("BC547", "a", {}) + component("BC548", "b", {})));
    installation.writeFile("library/library_en/version.txt", "261215-en\r\n");
    TestProgram program(installation.environment("en_US"));
    QVERIFY(program.prompts.messages().isEmpty());
    TForm1 &form = *program.Form1;
    const MainWindowWidgets ui(form);
    TForm3 &dialog = *program.Form3;
    const ParameterSearchWidgets w(dialog);
    dialog.show();
    QCOMPARE(w.ComboBox1->count(), 0);
    QCOMPARE(w.ComboBox1->currentIndex(), -1);
    form.setCurrentRow(2);
    w.SpinEdit1->setValue(100);
    w.SpinEdit2->setValue(10);

    dialog.Button1Click();
    QCOMPARE(program.prompts.messages(), QStringList());
    QCOMPARE(w.ListBox1->count(), 0);
    QCOMPARE(w.SpinEdit1->value(), 100);
    QCOMPARE(form.currentRow(), 2);
    QCOMPARE(form.state().table.cell(0, 2), std::string("BC548"));
}

void ParameterSearchTest::typedFractionsAreRounded()
{
    TestInstallation installation;
    writeSet(installation);
    TestProgram program(installation.environment("en_US"));
    TForm3 &dialog = *program.Form3;
    const ParameterSearchWidgets w(dialog);
    dialog.show();

    const QList<QPair<QString, int>> cases = {{"2.5", 2}, {"3.5", 4}, {"7.4", 7}, {"7,6", 8}, {"12", 12}};
    for (const auto &[typed, value] : cases) {
        QLineEdit *edit = w.SpinEdit1->findChild<QLineEdit *>();
        QVERIFY(edit != nullptr);
        edit->clear();
        QTest::keyClicks(edit, typed);
        w.SpinEdit1->interpretText();
        QCOMPARE(w.SpinEdit1->value(), value);
    }
    // Letters and signs are not taken.
    w.SpinEdit2->setValue(5);
    QLineEdit *edit = w.SpinEdit2->findChild<QLineEdit *>();
    edit->selectAll();
    QTest::keyClicks(edit, "-x");
    w.SpinEdit2->interpretText();
    QCOMPARE(w.SpinEdit2->value(), 5);
}

void ParameterSearchTest::opensFromTheMainWindow()
{
    TestInstallation installation;
    writeSet(installation);
    TestProgram program(installation.environment("en_US"));
    TForm3 &dialog = *program.Form3;
    const ParameterSearchWidgets w(dialog);
    bool wasShown = false;
    QTimer::singleShot(0, &dialog, [&] {
        wasShown = dialog.isVisible() && dialog.isModal() && w.ComboBox1->count() == 5;
        QTest::mouseClick(w.Button2, Qt::LeftButton);
    });
    program.Form1->SpeedButton1Click();
    QVERIFY(wasShown);
    QVERIFY(!dialog.isVisible());
}

void ParameterSearchTest::lastParameterColumnIsSearched()
{
    TestInstallation installation;
    installation.writeFile(
        "library/library_en/few.trcx",
        catalogueXml("Few", {"Vceo [V]"}, component("BC547", "a", {"45"}) + component("BC548", "b", {"30"})));
    installation.writeFile("library/library_en/version.txt", "261215-en\r\n");
    TestProgram program(installation.environment("en_US"));
    TForm3 &dialog = *program.Form3;
    const ParameterSearchWidgets w(dialog);
    dialog.show();
    QCOMPARE(items(w.ComboBox1), QStringList{"Vceo [V]"});
    setCriterion(w.ComboBox1, w.SpinEdit1, w.SpinEdit2, "Vceo [V]", 40, 50);
    dialog.Button1Click();
    QCOMPARE(items(w.ListBox1), QStringList{"BC547"});
}

// Enter in a number field or a list presses Search, never Reset; no other
// button becomes the default by taking the focus.
void ParameterSearchTest::enterSearches()
{
    TestInstallation installation;
    writeSet(installation);
    TestProgram program(installation.environment("en_US"));
    TForm3 &dialog = *program.Form3;
    const ParameterSearchWidgets w(dialog);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));

    setCriterion(w.ComboBox1, w.SpinEdit1, w.SpinEdit2, "Vceo [V]", 0, 0);
    // An inactive line's bounds are put in order as well.
    w.SpinEdit5->setValue(300);
    w.SpinEdit6->setValue(30);
    w.SpinEdit1->setFocus();
    w.SpinEdit1->selectAll();
    QTest::keyClicks(w.SpinEdit1, "40");
    w.SpinEdit2->setFocus();
    w.SpinEdit2->selectAll();
    QTest::keyClicks(w.SpinEdit2, "80");
    QTest::keyClick(w.SpinEdit2, Qt::Key_Return);
    QTRY_COMPARE(items(w.ListBox1), (QStringList{"BC547", "BC547"}));
    QCOMPARE(w.SpinEdit1->value(), 40);
    QCOMPARE(w.SpinEdit2->value(), 80);
    QCOMPARE(w.SpinEdit5->value(), 30);
    QCOMPARE(w.SpinEdit6->value(), 300);

    // From the parameter list, after Reset took the focus.
    w.Button3->setFocus();
    QVERIFY(w.Button1->isDefault());
    for (QPushButton *other : {w.Button2, w.Button3, w.Button4})
        QVERIFY(!other->isDefault());
    QTest::mouseClick(w.Button3, Qt::LeftButton);
    QCOMPARE(w.ListBox1->count(), 0);
    setCriterion(w.ComboBox1, w.SpinEdit1, w.SpinEdit2, "Ic [mA]", 500, 1000);
    w.ComboBox1->setFocus();
    QTest::keyClick(w.ComboBox1, Qt::Key_Return);
    QTRY_COMPARE(items(w.ListBox1), QStringList{"2N2222"});
    QVERIFY(dialog.isVisible());
}

void ParameterSearchTest::numbersPastTheRangeBecomeTheLimit()
{
    TestInstallation installation;
    writeSet(installation);
    TestProgram program(installation.environment("en_US"));
    TForm3 &dialog = *program.Form3;
    const ParameterSearchWidgets w(dialog);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));

    setCriterion(w.ComboBox1, w.SpinEdit1, w.SpinEdit2, "P [mW]", 1000, 0);
    w.SpinEdit2->setFocus();
    w.SpinEdit2->selectAll();
    QTest::keyClicks(w.SpinEdit2, "2000000");
    QTest::keyClick(w.SpinEdit2, Qt::Key_Return);
    QTRY_COMPARE(items(w.ListBox1), QStringList{"BD139"});
    QCOMPARE(w.SpinEdit2->value(), 1000000);
    QCOMPARE(w.SpinEdit2->text(), QStringLiteral("1000000"));
}

// Without a main window: the dialog searches the host's table, shows its
// message through the host's prompts and asks the host to move the row.
void ParameterSearchTest::searchesAndJumpsThroughItsHost()
{
    TestDialogHost host;
    host.grid = ComponentTable(4, 4);
    const char *const titles[] = {"Type", "Function", "Package", "Vceo [V]"};
    for (int column = 0; column < 4; ++column)
        host.grid.setCell(column, 0, titles[column]);
    const char *const rows[][2] = {{"BC547", "45"}, {"BC548", "30"}, {"BD139", "80"}};
    for (int row = 1; row <= 3; ++row) {
        host.grid.setCell(0, row, rows[row - 1][0]);
        host.grid.setCell(3, row, rows[row - 1][1]);
    }
    TForm3 dialog(host, nullptr);
    const ParameterSearchWidgets w(dialog);
    dialog.show();
    QCOMPARE(items(w.ComboBox1), QStringList{"Vceo [V]"});

    setCriterion(w.ComboBox1, w.SpinEdit1, w.SpinEdit2, "Vceo [V]", 70, 100);
    QTest::mouseClick(w.Button1, Qt::LeftButton);
    QCOMPARE(items(w.ListBox1), QStringList{"BD139"});
    selectResult(w.ListBox1, "BD139");
    QTest::mouseClick(w.Button4, Qt::LeftButton);
    QCOMPARE(host.currentRows, std::vector<int>{3});

    setCriterion(w.ComboBox1, w.SpinEdit1, w.SpinEdit2, "Vceo [V]", 90, 100);
    QTest::mouseClick(w.Button1, Qt::LeftButton);
    QCOMPARE(host.scripted.messages(), QStringList{"Not found!"});
    QCOMPARE(host.currentRows, std::vector<int>{3});
}

QTEST_MAIN(ParameterSearchTest)
#include "frmparsearch_test.moc"
