// The sort dialog over small catalogues in a temporary installation: the
// base-column list, the sort with its rows and per-row texts, the current row.

#include "forms/frmmain.h"
#include "forms/frmsort.h"
#include "formtesting.h"

#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

using namespace tavik;

namespace {

std::string component(const std::string &name, const std::string &pin, const std::string &description,
                      const std::string &value)
{
    return componentXml(name, "NPN", "TO-92", {pin}, description, {value});
}

// Three rows whose values sort as text: 9, 10, 100 give 10, 100, 9.
void writeSet(const TestInstallation &installation, const std::string &components)
{
    installation.writeFile("library/library_en/npn.trcx", catalogueXml("Small NPN", {"Vceo [V]"}, components));
    installation.writeFile("library/library_en/version.txt", "261215-en\r\n");
}

const std::string ThreeRows = component("NINE", "Base", "nine volts", "9") +
                              component("TEN", "Collector", "ten volts", "10") +
                              component("HUNDRED", "Emitter", "hundred volts", "100");

QStringList column(const TForm1 &form, int column)
{
    QStringList cells;
    const QAbstractItemModel *model = form.StringGrid1->model();
    for (int row = 0; row < model->rowCount(); ++row)
        cells << model->index(row, column).data().toString();
    return cells;
}

} // namespace

class SortDialogTest final : public QObject
{
    Q_OBJECT

private slots:
    void showingFillsTheColumnList();
    void sortMovesRowsWithTheirTexts();
    void panelRefreshedWhenRowOneWasCurrent();
    void oneDataRow();
    void opensFromTheMainWindow();
    void enterStartsTheSort();
};

void SortDialogTest::showingFillsTheColumnList()
{
    TestInstallation installation;
    writeSet(installation, ThreeRows);
    TestProgram program(installation.environment("en_US"));
    TForm5 &dialog = *program.Form5;

    dialog.show();
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Sort"));
    QCOMPARE(dialog.Label1->text(), QStringLiteral("Base column"));
    QCOMPARE(dialog.Button1->text(), QStringLiteral("&Start sort"));
    QCOMPARE(dialog.Button2->text(), QStringLiteral("&Close"));
    QCOMPARE(dialog.size(), QSize(247, 111));
    QCOMPARE(dialog.focusWidget(), dialog.ComboBox1);
    QVERIFY(!dialog.ComboBox1->isEditable());
    QCOMPARE(dialog.ComboBox1->count(), 4);
    QCOMPARE(dialog.ComboBox1->itemText(3), QStringLiteral("Vceo [V]"));
    for (int c = 0; c < 4; ++c) {
        QCOMPARE(dialog.ComboBox1->itemText(c),
                 program.Form1->StringGrid1->model()->headerData(c, Qt::Horizontal).toString());
    }
    QCOMPARE(dialog.ComboBox1->currentIndex(), 0);

    // The choice of an earlier showing is not kept.
    dialog.ComboBox1->setCurrentIndex(3);
    QTest::mouseClick(dialog.Button2, Qt::LeftButton);
    QVERIFY(!dialog.isVisible());
    dialog.show();
    QCOMPARE(dialog.ComboBox1->currentIndex(), 0);
    QCOMPARE(dialog.ComboBox1->count(), 4);
}

void SortDialogTest::sortMovesRowsWithTheirTexts()
{
    TestInstallation installation;
    writeSet(installation, ThreeRows);
    TestProgram program(installation.environment("en_US"));
    TForm1 &form = *program.Form1;
    TForm5 &dialog = *program.Form5;
    form.setCurrentRow(3);

    dialog.show();
    dialog.ComboBox1->setCurrentIndex(3);
    QTest::mouseClick(dialog.Button1, Qt::LeftButton);
    QCOMPARE(column(form, 3), (QStringList{"10", "100", "9"}));
    QCOMPARE(column(form, 0), (QStringList{"TEN", "HUNDRED", "NINE"}));
    QVERIFY(dialog.isVisible());

    // Row 1 is current and the panel shows it; every row keeps its own texts.
    QCOMPARE(form.currentRow(), 1);
    QCOMPARE(form.Memo2->toPlainText(), QStringLiteral("ten volts\n"));
    QVERIFY(form.Memo1->toPlainText().contains(QStringLiteral("Collector")));
    form.setCurrentRow(3);
    QCOMPARE(form.Memo2->toPlainText(), QStringLiteral("nine volts\n"));
    QVERIFY(form.Memo1->toPlainText().contains(QStringLiteral("Base")));
    form.setCurrentRow(2);
    QCOMPARE(form.Memo2->toPlainText(), QStringLiteral("hundred volts\n"));

    // By the type names: upper-case text, byte order.
    dialog.ComboBox1->setCurrentIndex(0);
    dialog.Button1Click();
    QCOMPARE(column(form, 0), (QStringList{"HUNDRED", "NINE", "TEN"}));
    QCOMPARE(form.currentRow(), 1);
    QCOMPARE(form.Memo2->toPlainText(), QStringLiteral("hundred volts\n"));
    QVERIFY(program.prompts.messages().isEmpty());
}

void SortDialogTest::panelRefreshedWhenRowOneWasCurrent()
{
    TestInstallation installation;
    // Equal keys: B (first), B (second), A end as A, B (second), B (first).
    writeSet(installation, component("FIRST", "Base", "first B", "B") + component("SECOND", "Base", "second B", "B") +
                               component("THIRD", "Base", "the A", "A"));
    TestProgram program(installation.environment("en_US"));
    TForm1 &form = *program.Form1;
    TForm5 &dialog = *program.Form5;
    QCOMPARE(form.currentRow(), 1);
    QCOMPARE(form.Memo2->toPlainText(), QStringLiteral("first B\n"));

    dialog.show();
    dialog.ComboBox1->setCurrentIndex(3);
    dialog.Button1Click();
    QCOMPARE(column(form, 0), (QStringList{"THIRD", "SECOND", "FIRST"}));
    QCOMPARE(form.currentRow(), 1);
    QCOMPARE(form.Memo2->toPlainText(), QStringLiteral("the A\n"));
}

void SortDialogTest::oneDataRow()
{
    TestInstallation installation;
    writeSet(installation, component("ONLY", "Base", "the only one", "5"));
    TestProgram program(installation.environment("en_US"));
    TForm1 &form = *program.Form1;
    TForm5 &dialog = *program.Form5;
    dialog.show();
    dialog.ComboBox1->setCurrentIndex(3);
    dialog.Button1Click();
    QCOMPARE(column(form, 0), QStringList{"ONLY"});
    QCOMPARE(form.currentRow(), 1);
    QCOMPARE(form.Memo2->toPlainText(), QStringLiteral("the only one\n"));
}

void SortDialogTest::opensFromTheMainWindow()
{
    TestInstallation installation;
    writeSet(installation, ThreeRows);
    TestProgram program(installation.environment("en_US"));
    TForm5 &dialog = *program.Form5;
    bool wasShown = false;
    QTimer::singleShot(0, &dialog, [&] {
        wasShown = dialog.isVisible() && dialog.isModal() && dialog.ComboBox1->count() == 4;
        dialog.ComboBox1->setCurrentIndex(3);
        dialog.Button1Click();
        dialog.Button2Click();
    });
    program.Form1->MenuItem18Click();
    QVERIFY(wasShown);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(column(*program.Form1, 3), (QStringList{"10", "100", "9"}));
}

void SortDialogTest::enterStartsTheSort()
{
    TestInstallation installation;
    writeSet(installation, ThreeRows);
    TestProgram program(installation.environment("en_US"));
    TForm5 &dialog = *program.Form5;
    bool sortedAndOpen = false;
    bool closeNeverDefault = false;
    QTimer::singleShot(0, &dialog, [&] {
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        dialog.ComboBox1->setCurrentIndex(3);
        QCOMPARE(dialog.focusWidget(), dialog.ComboBox1);
        QTest::keyClick(dialog.ComboBox1, Qt::Key_Return);
        sortedAndOpen = QTest::qWaitFor([&] {
                            return column(*program.Form1, 3) == QStringList{"10", "100", "9"};
                        }) &&
                        dialog.isVisible();
        // Close taking the focus does not become the default button.
        dialog.Button2->setFocus();
        closeNeverDefault = dialog.Button1->isDefault() && !dialog.Button2->isDefault();
        dialog.Button2Click();
    });
    program.Form1->MenuItem18Click();
    QVERIFY(sortedAndOpen);
    QVERIFY(closeNeverDefault);
}

QTEST_MAIN(SortDialogTest)
#include "frmsort_test.moc"
