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
    const MainWindowWidgets ui(form);
    QStringList cells;
    const QAbstractItemModel *model = ui.StringGrid1->model();
    for (int row = 0; row < model->rowCount(); ++row)
        cells << model->index(row, column).data().toString();
    return cells;
}

// The dialog's widgets, found by their object names.
struct SortWidgets
{
    explicit SortWidgets(const TForm5 &dialog)
        : Label1(child<QLabel>(dialog, "Label1"))
        , ComboBox1(child<QComboBox>(dialog, "ComboBox1"))
        , Button1(child<QPushButton>(dialog, "Button1"))
        , Button2(child<QPushButton>(dialog, "Button2"))
    {
    }
    QLabel *Label1;
    QComboBox *ComboBox1;
    QPushButton *Button1;
    QPushButton *Button2;
};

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
    void sortsThroughItsHost();
};

void SortDialogTest::showingFillsTheColumnList()
{
    TestInstallation installation;
    writeSet(installation, ThreeRows);
    TestProgram program(installation.environment("en_US"));
    TForm5 &dialog = *program.Form5;
    const SortWidgets w(dialog);

    dialog.show();
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Sort"));
    QCOMPARE(w.Label1->text(), QStringLiteral("Base column"));
    QCOMPARE(w.Button1->text(), QStringLiteral("&Start sort"));
    QCOMPARE(w.Button2->text(), QStringLiteral("&Close"));
    QCOMPARE(dialog.size(), QSize(247, 111));
    QCOMPARE(dialog.focusWidget(), w.ComboBox1);
    QVERIFY(!w.ComboBox1->isEditable());
    QCOMPARE(w.ComboBox1->count(), 4);
    QCOMPARE(w.ComboBox1->itemText(3), QStringLiteral("Vceo [V]"));
    for (int c = 0; c < 4; ++c) {
        QCOMPARE(w.ComboBox1->itemText(c),
                 MainWindowWidgets(*program.Form1).StringGrid1->model()->headerData(c, Qt::Horizontal).toString());
    }
    QCOMPARE(w.ComboBox1->currentIndex(), 0);

    // The choice of an earlier showing is not kept.
    w.ComboBox1->setCurrentIndex(3);
    QTest::mouseClick(w.Button2, Qt::LeftButton);
    QVERIFY(!dialog.isVisible());
    dialog.show();
    QCOMPARE(w.ComboBox1->currentIndex(), 0);
    QCOMPARE(w.ComboBox1->count(), 4);
}

void SortDialogTest::sortMovesRowsWithTheirTexts()
{
    TestInstallation installation;
    writeSet(installation, ThreeRows);
    TestProgram program(installation.environment("en_US"));
    TForm1 &form = *program.Form1;
    const MainWindowWidgets ui(form);
    TForm5 &dialog = *program.Form5;
    const SortWidgets w(dialog);
    form.setCurrentRow(3);

    dialog.show();
    w.ComboBox1->setCurrentIndex(3);
    QTest::mouseClick(w.Button1, Qt::LeftButton);
    QCOMPARE(column(form, 3), (QStringList{"10", "100", "9"}));
    QCOMPARE(column(form, 0), (QStringList{"TEN", "HUNDRED", "NINE"}));
    QVERIFY(dialog.isVisible());

    // Row 1 is current and the panel shows it; every row keeps its own texts.
    QCOMPARE(form.currentRow(), 1);
    QCOMPARE(ui.Memo2->toPlainText(), QStringLiteral("ten volts\n"));
    QVERIFY(ui.Memo1->toPlainText().contains(QStringLiteral("Collector")));
    form.setCurrentRow(3);
    QCOMPARE(ui.Memo2->toPlainText(), QStringLiteral("nine volts\n"));
    QVERIFY(ui.Memo1->toPlainText().contains(QStringLiteral("Base")));
    form.setCurrentRow(2);
    QCOMPARE(ui.Memo2->toPlainText(), QStringLiteral("hundred volts\n"));

    // By the type names: upper-case text, byte order.
    w.ComboBox1->setCurrentIndex(0);
    dialog.Button1Click();
    QCOMPARE(column(form, 0), (QStringList{"HUNDRED", "NINE", "TEN"}));
    QCOMPARE(form.currentRow(), 1);
    QCOMPARE(ui.Memo2->toPlainText(), QStringLiteral("hundred volts\n"));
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
    const MainWindowWidgets ui(form);
    TForm5 &dialog = *program.Form5;
    const SortWidgets w(dialog);
    QCOMPARE(form.currentRow(), 1);
    QCOMPARE(ui.Memo2->toPlainText(), QStringLiteral("first B\n"));

    dialog.show();
    w.ComboBox1->setCurrentIndex(3);
    dialog.Button1Click();
    QCOMPARE(column(form, 0), (QStringList{"THIRD", "SECOND", "FIRST"}));
    QCOMPARE(form.currentRow(), 1);
    QCOMPARE(ui.Memo2->toPlainText(), QStringLiteral("the A\n"));
}

void SortDialogTest::oneDataRow()
{
    TestInstallation installation;
    writeSet(installation, component("ONLY", "Base", "the only one", "5"));
    TestProgram program(installation.environment("en_US"));
    TForm1 &form = *program.Form1;
    const MainWindowWidgets ui(form);
    TForm5 &dialog = *program.Form5;
    const SortWidgets w(dialog);
    dialog.show();
    w.ComboBox1->setCurrentIndex(3);
    dialog.Button1Click();
    QCOMPARE(column(form, 0), QStringList{"ONLY"});
    QCOMPARE(form.currentRow(), 1);
    QCOMPARE(ui.Memo2->toPlainText(), QStringLiteral("the only one\n"));
}

void SortDialogTest::opensFromTheMainWindow()
{
    TestInstallation installation;
    writeSet(installation, ThreeRows);
    TestProgram program(installation.environment("en_US"));
    TForm5 &dialog = *program.Form5;
    const SortWidgets w(dialog);
    bool wasShown = false;
    QTimer::singleShot(0, &dialog, [&] {
        wasShown = dialog.isVisible() && dialog.isModal() && w.ComboBox1->count() == 4;
        w.ComboBox1->setCurrentIndex(3);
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
    const SortWidgets w(dialog);
    bool sortedAndOpen = false;
    bool closeNeverDefault = false;
    QTimer::singleShot(0, &dialog, [&] {
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        w.ComboBox1->setCurrentIndex(3);
        QCOMPARE(dialog.focusWidget(), w.ComboBox1);
        QTest::keyClick(w.ComboBox1, Qt::Key_Return);
        sortedAndOpen = QTest::qWaitFor([&] {
                            return column(*program.Form1, 3) == QStringList{"10", "100", "9"};
                        }) &&
                        dialog.isVisible();
        // Close taking the focus does not become the default button.
        w.Button2->setFocus();
        closeNeverDefault = w.Button1->isDefault() && !w.Button2->isDefault();
        dialog.Button2Click();
    });
    program.Form1->MenuItem18Click();
    QVERIFY(sortedAndOpen);
    QVERIFY(closeNeverDefault);
}

// Without a main window: the dialog offers the host's columns and asks the
// host to sort by the chosen one, leaving the table to the host.
void SortDialogTest::sortsThroughItsHost()
{
    TestDialogHost host;
    host.grid = ComponentTable(4, 3);
    const char *const titles[] = {"Type", "Function", "Package", "Vceo [V]"};
    for (int column = 0; column < 4; ++column)
        host.grid.setCell(column, 0, titles[column]);
    host.grid.setCell(0, 1, "NINE");
    host.grid.setCell(0, 2, "TEN");
    TForm5 dialog(host, nullptr);
    const SortWidgets w(dialog);

    dialog.show();
    QCOMPARE(w.ComboBox1->count(), 4);
    QCOMPARE(w.ComboBox1->itemText(3), QStringLiteral("Vceo [V]"));
    w.ComboBox1->setCurrentIndex(3);
    QTest::mouseClick(w.Button1, Qt::LeftButton);
    w.ComboBox1->setCurrentIndex(0);
    QTest::mouseClick(w.Button1, Qt::LeftButton);
    QCOMPARE(host.sortedColumns, (std::vector<int>{3, 0}));
    QCOMPARE(host.grid.cell(0, 1), std::string("NINE"));
    QVERIFY(dialog.isVisible());
    QVERIFY(host.scripted.shown.isEmpty());
}

QTEST_MAIN(SortDialogTest)
#include "frmsort_test.moc"
