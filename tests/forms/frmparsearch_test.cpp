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
};

void ParameterSearchTest::showingSetsTextsAndResetsTheFields()
{
    TestInstallation installation;
    writeSet(installation);
    TestProgram program(installation.environment("en_US"));
    TForm3 &dialog = *program.Form3;

    dialog.show();
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Parameter search"));
    QCOMPARE(dialog.Label1->text(), QStringLiteral("parameter/unit"));
    QCOMPARE(dialog.Label2->text(), QStringLiteral("min."));
    QCOMPARE(dialog.Label3->text(), QStringLiteral("max."));
    QCOMPARE(dialog.Label4->text(), QStringLiteral("result list"));
    QCOMPARE(dialog.Button1->text(), QStringLiteral("&Search"));
    QCOMPARE(dialog.Button2->text(), QStringLiteral("&Close"));
    QCOMPARE(dialog.Button3->text(), QStringLiteral("&Reset"));
    QCOMPARE(dialog.Button4->text(), QStringLiteral("&Jump"));
    QCOMPARE(dialog.size(), QSize(504, 184));
    QCOMPARE(dialog.focusWidget(), dialog.Button1);
    QVERIFY(!dialog.Button4->isEnabled());

    // Alphabetical, letter case ignored; the last column is offered too.
    const QStringList titles = {"hfe", "Ic [mA]", "Note", "P [mW]", "Vceo [V]"};
    for (QComboBox *list : {dialog.ComboBox1, dialog.ComboBox2, dialog.ComboBox3}) {
        QCOMPARE(items(list), titles);
        QCOMPARE(list->currentIndex(), 0);
    }

    // A search with results, then the dialog shown again.
    dialog.CheckBox2->setChecked(true);
    dialog.CheckBox3->setChecked(true);
    setCriterion(dialog.ComboBox1, dialog.SpinEdit1, dialog.SpinEdit2, "Vceo [V]", 10, 100);
    dialog.ComboBox2->setCurrentIndex(3); // "P [mW]"
    dialog.SpinEdit3->setValue(5);
    dialog.SpinEdit4->setValue(600);
    dialog.SpinEdit5->setValue(1);
    dialog.SpinEdit6->setValue(1000);
    dialog.Button1Click();
    QVERIFY(dialog.ListBox1->count() > 0);
    QVERIFY(dialog.Button4->isEnabled());
    dialog.hide();

    dialog.show();
    for (QSpinBox *field :
         {dialog.SpinEdit1, dialog.SpinEdit2, dialog.SpinEdit3, dialog.SpinEdit4, dialog.SpinEdit5, dialog.SpinEdit6})
        QCOMPARE(field->value(), 0);
    QCOMPARE(dialog.ListBox1->count(), 0);
    QVERIFY(!dialog.CheckBox2->isChecked());
    QVERIFY(!dialog.CheckBox3->isChecked());
    QVERIFY(!dialog.ComboBox2->isEnabled());
    QVERIFY(!dialog.CheckBox3->isEnabled());
    QVERIFY(!dialog.ComboBox3->isEnabled());
    QCOMPARE(dialog.ComboBox1->currentIndex(), 0);
    QCOMPARE(dialog.ComboBox2->currentIndex(), 0);
    // Showing leaves Jump as the last search left it.
    QVERIFY(dialog.Button4->isEnabled());
    QVERIFY(program.prompts.messages().isEmpty());
}

void ParameterSearchTest::criterionSwitches()
{
    TestInstallation installation;
    writeSet(installation);
    TestProgram program(installation.environment("en_US"));
    TForm3 &dialog = *program.Form3;
    dialog.show();

    const QList<QWidget *> second = {dialog.ComboBox2, dialog.SpinEdit3, dialog.SpinEdit4, dialog.CheckBox3};
    const QList<QWidget *> third = {dialog.ComboBox3, dialog.SpinEdit5, dialog.SpinEdit6};
    const auto enabled = [](const QList<QWidget *> &widgets, bool expected) {
        for (QWidget *w : widgets) {
            if (w->isEnabled() != expected)
                return false;
        }
        return true;
    };

    QVERIFY(enabled(second, false));
    QVERIFY(enabled(third, false));
    QTest::mouseClick(dialog.CheckBox2, Qt::LeftButton);
    QVERIFY(dialog.CheckBox2->isChecked());
    QVERIFY(enabled(second, true));
    QVERIFY(enabled(third, false));
    QTest::mouseClick(dialog.CheckBox3, Qt::LeftButton);
    QVERIFY(enabled(third, true));
    QTest::mouseClick(dialog.CheckBox3, Qt::LeftButton);
    QVERIFY(enabled(third, false));
    QVERIFY(enabled(second, true));

    // Switching criterion 2 off switches criterion 3 off with it.
    dialog.CheckBox3->setChecked(true);
    dialog.CheckBox2->setChecked(false);
    QVERIFY(!dialog.CheckBox3->isChecked());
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
    dialog.show();
    const int rowBefore = program.Form1->currentRow();

    QComboBox *lists[] = {dialog.ComboBox1, dialog.ComboBox2, dialog.ComboBox3};
    QSpinBox *fields[] = {dialog.SpinEdit1, dialog.SpinEdit2, dialog.SpinEdit3,
                          dialog.SpinEdit4, dialog.SpinEdit5, dialog.SpinEdit6};
    dialog.CheckBox2->setChecked(titles.size() >= 2);
    dialog.CheckBox3->setChecked(titles.size() >= 3);
    for (qsizetype i = 0; i < titles.size(); ++i)
        setCriterion(lists[i], fields[2 * i], fields[2 * i + 1], titles[i], bounds[2 * i], bounds[2 * i + 1]);

    QTest::mouseClick(dialog.Button1, Qt::LeftButton);

    QCOMPARE(items(dialog.ListBox1), expected);
    QCOMPARE(dialog.Button4->isEnabled(), !expected.isEmpty());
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
    TForm3 &dialog = *program.Form3;
    dialog.show();
    QCOMPARE(form.currentRow(), 1);

    setCriterion(dialog.ComboBox1, dialog.SpinEdit1, dialog.SpinEdit2, "Ic [mA]", 50, 1000);
    dialog.Button1Click();
    QCOMPARE(items(dialog.ListBox1), (QStringList{"2N2222", "BC547", "BC547", "BC548", "BC549"}));

    selectResult(dialog.ListBox1, "2N2222");
    QTest::mouseClick(dialog.Button4, Qt::LeftButton);
    QCOMPARE(form.currentRow(), 3);
    QCOMPARE(form.Memo2->toPlainText(), QStringLiteral("the 2N2222\n"));

    // A double-click on an entry jumps as well; a name from two rows goes
    // to the upper one.
    const QListWidgetItem *item = dialog.ListBox1->findItems("BC548", Qt::MatchExactly).front();
    const QPoint centre = dialog.ListBox1->visualItemRect(item).center();
    QTest::mouseClick(dialog.ListBox1->viewport(), Qt::LeftButton, {}, centre);
    QTest::mouseDClick(dialog.ListBox1->viewport(), Qt::LeftButton, {}, centre);
    QCOMPARE(form.currentRow(), 2);
    QCOMPARE(form.Memo2->toPlainText(), QStringLiteral("the BC548\n"));

    selectResult(dialog.ListBox1, "BC547");
    dialog.Button4Click();
    QCOMPARE(form.currentRow(), 1);
    QCOMPARE(form.Memo2->toPlainText(), QStringLiteral("first BC547\n"));
    QVERIFY(dialog.isVisible());
    QVERIFY(program.prompts.messages().isEmpty());
}

void ParameterSearchTest::jumpWithoutSelectionOrVanishedName()
{
    TestInstallation installation;
    writeSet(installation);
    TestProgram program(installation.environment("en_US"));
    TForm1 &form = *program.Form1;
    TForm3 &dialog = *program.Form3;
    dialog.show();
    setCriterion(dialog.ComboBox1, dialog.SpinEdit1, dialog.SpinEdit2, "Vceo [V]", 70, 100);
    dialog.Button1Click();
    QCOMPARE(items(dialog.ListBox1), QStringList{"BD139"});
    form.setCurrentRow(2);

    // Nothing selected: neither the grid nor its current row change.
    dialog.Button4Click();
    QCOMPARE(form.currentRow(), 2);
    QCOMPARE(form.Memo2->toPlainText(), QStringLiteral("the BC548\n"));
    QVERIFY(program.prompts.messages().isEmpty());

    // Shown again: the list is empty but Jump stays enabled; a double-click
    // on the empty list does nothing either.
    dialog.hide();
    dialog.show();
    QVERIFY(dialog.Button4->isEnabled());
    QTest::mouseDClick(dialog.ListBox1->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    dialog.Button4Click();
    QCOMPARE(form.currentRow(), 2);
    QVERIFY(program.prompts.messages().isEmpty());

    // A listed name that is no longer in the grid.
    setCriterion(dialog.ComboBox1, dialog.SpinEdit1, dialog.SpinEdit2, "Vceo [V]", 70, 100);
    dialog.Button1Click();
    QCOMPARE(items(dialog.ListBox1), QStringList{"BD139"});
    form.state().table.setCell(0, 5, "BD140");
    form.tableRowsChanged();
    selectResult(dialog.ListBox1, "BD139");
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
    dialog.show();
    dialog.CheckBox2->setChecked(true);
    setCriterion(dialog.ComboBox1, dialog.SpinEdit1, dialog.SpinEdit2, "Vceo [V]", 10, 100);
    setCriterion(dialog.ComboBox2, dialog.SpinEdit3, dialog.SpinEdit4, "P [mW]", 100, 1000);
    dialog.Button1Click();
    QVERIFY(dialog.Button4->isEnabled());

    QTest::mouseClick(dialog.Button3, Qt::LeftButton);
    for (QSpinBox *field :
         {dialog.SpinEdit1, dialog.SpinEdit2, dialog.SpinEdit3, dialog.SpinEdit4, dialog.SpinEdit5, dialog.SpinEdit6})
        QCOMPARE(field->value(), 0);
    QCOMPARE(dialog.ListBox1->count(), 0);
    QCOMPARE(dialog.ComboBox1->currentIndex(), 0);
    QCOMPARE(dialog.ComboBox2->currentIndex(), 0);
    QVERIFY(!dialog.Button4->isEnabled());
    QVERIFY(dialog.CheckBox2->isChecked());
    QVERIFY(dialog.ComboBox2->isEnabled());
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
    TForm3 &dialog = *program.Form3;
    dialog.show();
    QCOMPARE(dialog.ComboBox1->count(), 0);
    QCOMPARE(dialog.ComboBox1->currentIndex(), -1);
    form.setCurrentRow(2);
    dialog.SpinEdit1->setValue(100);
    dialog.SpinEdit2->setValue(10);

    dialog.Button1Click();
    QCOMPARE(program.prompts.messages(), QStringList());
    QCOMPARE(dialog.ListBox1->count(), 0);
    QCOMPARE(dialog.SpinEdit1->value(), 100);
    QCOMPARE(form.currentRow(), 2);
    QCOMPARE(form.state().table.cell(0, 2), std::string("BC548"));
}

void ParameterSearchTest::typedFractionsAreRounded()
{
    TestInstallation installation;
    writeSet(installation);
    TestProgram program(installation.environment("en_US"));
    TForm3 &dialog = *program.Form3;
    dialog.show();

    const QList<QPair<QString, int>> cases = {{"2.5", 2}, {"3.5", 4}, {"7.4", 7}, {"7,6", 8}, {"12", 12}};
    for (const auto &[typed, value] : cases) {
        QLineEdit *edit = dialog.SpinEdit1->findChild<QLineEdit *>();
        QVERIFY(edit != nullptr);
        edit->clear();
        QTest::keyClicks(edit, typed);
        dialog.SpinEdit1->interpretText();
        QCOMPARE(dialog.SpinEdit1->value(), value);
    }
    // Letters and signs are not taken.
    dialog.SpinEdit2->setValue(5);
    QLineEdit *edit = dialog.SpinEdit2->findChild<QLineEdit *>();
    edit->selectAll();
    QTest::keyClicks(edit, "-x");
    dialog.SpinEdit2->interpretText();
    QCOMPARE(dialog.SpinEdit2->value(), 5);
}

void ParameterSearchTest::opensFromTheMainWindow()
{
    TestInstallation installation;
    writeSet(installation);
    TestProgram program(installation.environment("en_US"));
    TForm3 &dialog = *program.Form3;
    bool wasShown = false;
    QTimer::singleShot(0, &dialog, [&] {
        wasShown = dialog.isVisible() && dialog.isModal() && dialog.ComboBox1->count() == 5;
        QTest::mouseClick(dialog.Button2, Qt::LeftButton);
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
    dialog.show();
    QCOMPARE(items(dialog.ComboBox1), QStringList{"Vceo [V]"});
    setCriterion(dialog.ComboBox1, dialog.SpinEdit1, dialog.SpinEdit2, "Vceo [V]", 40, 50);
    dialog.Button1Click();
    QCOMPARE(items(dialog.ListBox1), QStringList{"BC547"});
}

// Enter in a number field or a list presses Search, never Reset; no other
// button becomes the default by taking the focus.
void ParameterSearchTest::enterSearches()
{
    TestInstallation installation;
    writeSet(installation);
    TestProgram program(installation.environment("en_US"));
    TForm3 &dialog = *program.Form3;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));

    setCriterion(dialog.ComboBox1, dialog.SpinEdit1, dialog.SpinEdit2, "Vceo [V]", 0, 0);
    // An inactive line's bounds are put in order as well.
    dialog.SpinEdit5->setValue(300);
    dialog.SpinEdit6->setValue(30);
    dialog.SpinEdit1->setFocus();
    dialog.SpinEdit1->selectAll();
    QTest::keyClicks(dialog.SpinEdit1, "40");
    dialog.SpinEdit2->setFocus();
    dialog.SpinEdit2->selectAll();
    QTest::keyClicks(dialog.SpinEdit2, "80");
    QTest::keyClick(dialog.SpinEdit2, Qt::Key_Return);
    QTRY_COMPARE(items(dialog.ListBox1), (QStringList{"BC547", "BC547"}));
    QCOMPARE(dialog.SpinEdit1->value(), 40);
    QCOMPARE(dialog.SpinEdit2->value(), 80);
    QCOMPARE(dialog.SpinEdit5->value(), 30);
    QCOMPARE(dialog.SpinEdit6->value(), 300);

    // From the parameter list, after Reset took the focus.
    dialog.Button3->setFocus();
    QVERIFY(dialog.Button1->isDefault());
    for (QPushButton *other : {dialog.Button2, dialog.Button3, dialog.Button4})
        QVERIFY(!other->isDefault());
    QTest::mouseClick(dialog.Button3, Qt::LeftButton);
    QCOMPARE(dialog.ListBox1->count(), 0);
    setCriterion(dialog.ComboBox1, dialog.SpinEdit1, dialog.SpinEdit2, "Ic [mA]", 500, 1000);
    dialog.ComboBox1->setFocus();
    QTest::keyClick(dialog.ComboBox1, Qt::Key_Return);
    QTRY_COMPARE(items(dialog.ListBox1), QStringList{"2N2222"});
    QVERIFY(dialog.isVisible());
}

void ParameterSearchTest::numbersPastTheRangeBecomeTheLimit()
{
    TestInstallation installation;
    writeSet(installation);
    TestProgram program(installation.environment("en_US"));
    TForm3 &dialog = *program.Form3;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));

    setCriterion(dialog.ComboBox1, dialog.SpinEdit1, dialog.SpinEdit2, "P [mW]", 1000, 0);
    dialog.SpinEdit2->setFocus();
    dialog.SpinEdit2->selectAll();
    QTest::keyClicks(dialog.SpinEdit2, "2000000");
    QTest::keyClick(dialog.SpinEdit2, Qt::Key_Return);
    QTRY_COMPARE(items(dialog.ListBox1), QStringList{"BD139"});
    QCOMPARE(dialog.SpinEdit2->value(), 1000000);
    QCOMPARE(dialog.SpinEdit2->text(), QStringLiteral("1000000"));
}

QTEST_MAIN(ParameterSearchTest)
#include "frmparsearch_test.moc"
