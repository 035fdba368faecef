// The Save command of the main window on a small catalogue set: the save
// dialog, the completion of the name, the overwrite question, both formats,
// the picture beside a page and the failures.

#include "forms/frmmain.h"
#include "formtesting.h"

#include <QImage>
#include <QTest>

#include <algorithm>
#include <fstream>

#include <unistd.h>

using namespace tavik;
namespace fs = std::filesystem;

namespace {

const QString SaveDetail = QStringLiteral("|HTML files (*.html)|*.html| text files (*.txt)|*.txt||1");

// One category: BC547 (TO-92, with a picture) and BC549 (SOT-23, without).
void writeSet(const TestInstallation &installation)
{
    const std::string components = "  <component>\n"
                                   "    <cpnm>BC547</cpnm><cpds>NPN general</cpds><cppc>TO-92</cppc>\n"
                                   "    <cpld>Small-signal {i}transistor{/i}.\nSecond line.</cpld>\n"
                                   "    <cppn n=\"1\">Collector</cppn><cppn n=\"2\">Base</cppn>\n"
                                   "    <prmt>45</prmt><prmt>100</prmt>\n"
                                   "  </component>\n"
                                   "  <component>\n"
                                   "    <cpnm>BC549</cpnm><cpds>NPN low noise</cpds><cppc>SOT-23</cppc>\n"
                                   "    <cpld>No picture.</cpld>\n"
                                   "    <prmt>30</prmt><prmt>100</prmt>\n"
                                   "  </component>\n";
    installation.writeFile("library/library_en/npn.trcx",
                           catalogueXml("Small NPN", {"Vceo [V]", "Ic [mA]"}, components));
    installation.writeFile("library/library_en/version.txt", "261215-en\r\n");
    QImage picture(20, 10, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    fs::create_directories(installation.libraryDir() / "package");
    QVERIFY(
        picture.save(QString::fromStdString((installation.libraryDir() / "package" / "to-92.png").string()), "PNG"));
}

QString qpath(const fs::path &path)
{
    return QString::fromStdString(path.string());
}

const std::string TextStart = "Transistor datasheet\r\n" + std::string(80, '=') + "\r\nType: BC547\r\n";

} // namespace

class SaveCommandTest final : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void cancelWritesNothing();
    void completesTheNameByTheChosenFilter_data();
    void completesTheNameByTheChosenFilter();
    void writesThePageWithItsPicture();
    void writesTheCurrentRowAsText();
    void overwriteQuestion_data();
    void overwriteQuestion();
    void missingPictureKeepsThePage();
    void unwritableFolderWritesNothing();

private:
    std::unique_ptr<TestInstallation> installation_;
    std::unique_ptr<TestProgram> program_;
    fs::path out_;

    ScriptedPrompts &prompts() { return program_->prompts; }
    TForm1 &form() { return *program_->Form1; }
    // Answers the save dialog with a name in the output folder and a filter.
    void choose(const std::string &name, int filterIndex)
    {
        prompts().saveAnswers.push_back(Prompts::SaveChoice{qpath(out_ / name), filterIndex});
    }
};

void SaveCommandTest::init()
{
    installation_ = std::make_unique<TestInstallation>();
    writeSet(*installation_);
    program_ = std::make_unique<TestProgram>(installation_->environment("en_US"));
    QVERIFY(prompts().shown.isEmpty());
    QCOMPARE(form().currentRow(), 1);
    out_ = installation_->homeDir() / "out";
    fs::create_directories(out_);
}

void SaveCommandTest::cleanup()
{
    program_.reset();
    installation_.reset();
}

void SaveCommandTest::cancelWritesNothing()
{
    prompts().saveAnswers.push_back(std::nullopt);
    form().MenuItem10Click();

    QCOMPARE(prompts().shown.size(), 1);
    QCOMPARE(prompts().shown[0].kind, QStringLiteral("save"));
    QCOMPARE(prompts().shown[0].text, QStringLiteral("Save"));
    QCOMPARE(prompts().shown[0].detail, QStringLiteral("BC547") + SaveDetail);
    QVERIFY(folderEntries(out_).empty());
}

void SaveCommandTest::completesTheNameByTheChosenFilter_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("filterIndex");
    QTest::addColumn<QString>("written");
    QTest::addColumn<bool>("html");

    QTest::newRow("html added") << "sheet" << 1 << "sheet.html" << true;
    QTest::newRow("htm kept") << "sheet.htm" << 1 << "sheet.htm" << true;
    QTest::newRow("upper case") << "sheet.HTML" << 1 << "sheet.HTML.html" << true;
    QTest::newRow("text after html name") << "sheet.html" << 2 << "sheet.html.txt" << false;
    QTest::newRow("txt kept") << "notes.txt" << 2 << "notes.txt" << false;
}

void SaveCommandTest::completesTheNameByTheChosenFilter()
{
    QFETCH(QString, typed);
    QFETCH(int, filterIndex);
    QFETCH(QString, written);
    QFETCH(bool, html);

    choose(typed.toStdString(), filterIndex);
    form().MenuItem10Click();

    QCOMPARE(prompts().messages(), QStringList());
    std::vector<std::string> expected{written.toStdString()};
    if (html)
        expected.insert(expected.begin(), "pics");
    std::sort(expected.begin(), expected.end());
    QCOMPARE(folderEntries(out_), expected);
    const std::string content = readFile(out_ / written.toStdString());
    QVERIFY(content.starts_with(html ? "<!DOCTYPE HTML" : "Transistor datasheet\r\n"));
}

void SaveCommandTest::writesThePageWithItsPicture()
{
    choose("sheet", 1);
    form().MenuItem10Click();

    QCOMPARE(prompts().messages(), QStringList());
    const std::string page = readFile(out_ / "sheet.html");
    QVERIFY(page.find("<title>Transistor datasheet - BC547</title>\r\n") != std::string::npos);
    QVERIFY(page.find("<b>Parameters:</b><br>\r\nVceo [V]: 45<br>\r\nIc [mA]: 100<br>\r\n<br>\r\n") !=
            std::string::npos);
    // The lines of the panel's boxes, braces turned into markup.
    QVERIFY(page.find("<b>Description:</b><br>\r\nSmall-signal <i>transistor</i>.<br>\r\nSecond line.<br>\r\n"
                      "</td>\r\n") != std::string::npos);
    QVERIFY(page.find("<b>Pin-out:</b><br>\r\n 1:\tCollector<br>\r\n 2:\tBase<br>\r\n</td>\r\n") != std::string::npos);
    QVERIFY(page.find("<img src=\"pics/to-92.png\"") != std::string::npos);
    QCOMPARE(readFile(out_ / "pics" / "to-92.png"), readFile(installation_->libraryDir() / "package" / "to-92.png"));
}

void SaveCommandTest::writesTheCurrentRowAsText()
{
    form().setCurrentRow(2);
    choose("second", 2);
    form().MenuItem10Click();

    QCOMPARE(prompts().shown[0].detail, QStringLiteral("BC549") + SaveDetail);
    QCOMPARE(prompts().messages(), QStringList());
    const std::string text = readFile(out_ / "second.txt");
    QVERIFY(text.starts_with("Transistor datasheet\r\n" + std::string(80, '=') + "\r\nType: BC549\r\n"));
    QVERIFY(text.find("\r\nDescription:\r\nNo picture.\r\n") != std::string::npos);
    QCOMPARE(folderEntries(out_), std::vector<std::string>{"second.txt"});
}

void SaveCommandTest::overwriteQuestion_data()
{
    QTest::addColumn<bool>("answer");
    QTest::newRow("no keeps the file") << false;
    QTest::newRow("yes replaces it") << true;
}

void SaveCommandTest::overwriteQuestion()
{
    QFETCH(bool, answer);
    writeFile(out_ / "sheet.txt", "an older file");
    choose("sheet", 2);
    prompts().yesNoAnswers.push_back(answer);
    form().MenuItem10Click();

    QCOMPARE(prompts().shown.size(), 2);
    QCOMPARE(prompts().shown[1].kind, QStringLiteral("question"));
    QCOMPARE(prompts().shown[1].text, QStringLiteral("File exists, overwrite?"));
    QCOMPARE(prompts().messages(), QStringList());
    const std::string content = readFile(out_ / "sheet.txt");
    if (answer)
        QVERIFY(content.starts_with(TextStart));
    else
        QCOMPARE(content, std::string("an older file"));
    QCOMPARE(folderEntries(out_), std::vector<std::string>{"sheet.txt"});
}

void SaveCommandTest::missingPictureKeepsThePage()
{
    form().setCurrentRow(2);
    choose("nopicture.html", 1);
    form().MenuItem10Click();

    QCOMPARE(prompts().messages(), QStringList{QStringLiteral("Write error!")});
    const std::string page = readFile(out_ / "nopicture.html");
    QVERIFY(page.find("<img src=\"pics/sot-23.png\"") != std::string::npos);
    QVERIFY(page.ends_with("</body>\r\n</html>\r\n"));
    QVERIFY(!fs::exists(out_ / "pics" / "sot-23.png"));
}

void SaveCommandTest::unwritableFolderWritesNothing()
{
    // A folder below a plain file cannot be written, whoever runs the test.
    writeFile(out_ / "plain", "a file");
    for (int filterIndex : {1, 2}) {
        prompts().clear();
        choose("plain/sheet", filterIndex);
        form().MenuItem10Click();
        QCOMPARE(prompts().messages(), QStringList{QStringLiteral("Write error!")});
    }

    // A folder that exists but refuses new files leaves no partial file.
    const fs::path locked = out_ / "locked";
    fs::create_directories(locked);
    fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
    if (::access(locked.c_str(), W_OK) != 0) {
        prompts().clear();
        choose("locked/sheet", 1);
        form().MenuItem10Click();
        QCOMPARE(prompts().messages(), QStringList{QStringLiteral("Write error!")});
        QVERIFY(folderEntries(locked).empty());
    }
    fs::permissions(locked, fs::perms::owner_all);
    QCOMPARE(folderEntries(out_), (std::vector<std::string>{"locked", "plain"}));
    QCOMPARE(readFile(out_ / "plain"), std::string("a file"));
}

QTEST_MAIN(SaveCommandTest)
#include "frmmain_save_test.moc"
