#include "formtesting.h"

#include "../core/testhttpserver.h"
#include "app/folders.h"
#include "forms/frmmain.h"
#include "forms/frmupgrade.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

#include <fstream>

namespace fs = std::filesystem;
using namespace tavik;
using tavik::testing::TestHttpServer;

namespace {

void writeAll(const fs::path &file, const std::string &content)
{
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    out << content;
}

const QString NewDatabase =
    QStringLiteral("New version of database is available, click on 'Upgrade database' to install it.");

} // namespace

// Start-up's online steps: the offline switch, the database check and the
// program check, with their messages, status bar note and marker file.
class OnlineChecksTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestProgram> start(const std::string &url, const std::string &firstArgument = {})
    {
        qputenv("TAVIK_UPDATE_URL", QByteArray::fromStdString(url));
        return std::make_unique<TestProgram>(install->environment(nullptr, firstArgument));
    }

    static QString newProgram(const TestProgram &program)
    {
        return program.Form1->programText(program.Form1->state().messages.text("frmmain.message41"));
    }

    fs::path srv() const { return fs::path(served.path().toStdString()); }
    fs::path marker() const { return programVersionMarkerPath(install->homeDir() / ".local" / "share" / "tavik"); }

    std::unique_ptr<TestInstallation> install;
    QTemporaryDir served;
    std::unique_ptr<TestHttpServer> server;

private slots:
    void initTestCase()
    {
        server = std::make_unique<TestHttpServer>(srv());
        QVERIFY(server->running());
    }
    void cleanupTestCase() { server.reset(); }

    void init()
    {
        install = std::make_unique<TestInstallation>();
        install->writeFile("library/library_en/version.txt", "261215-en\n");
        install->writeFile(
            "library/library_en/bjt.trcx",
            catalogueXml("Bipolar", {"Vceo [V]"}, "<component><cpnm>BC547</cpnm><prmt>45</prmt></component>\n"));
        writeAll(srv() / "version.txt", "versions\r\n--\r\n261220-hu\r\n261220-en\r\n");
        writeAll(srv() / "prog_version.txt", "program\r\n--\r\n1.0\r\n");
    }

    void newDatabaseAndProgramAcrossTwoStarts()
    {
        const TestHttpServer &http = *server;
        {
            auto program = start(http.url());
            const QString programNews = newProgram(*program);
            QVERIFY(programNews.startsWith(QStringLiteral("New version of Tavik is available.")));
            QCOMPARE(program->prompts.messages(),
                     (QStringList{NewDatabase, programNews + QStringLiteral(" (This message does not show again.)")}));
            QCOMPARE(program->Form1->statusPanel(1)->text(), QLatin1Char(' ') + programNews);
            QVERIFY(program->Form1->state().NewDatabaseAvailable);
            QVERIFY(!program->Form1->state().OfflineMode);
            std::ifstream in(marker(), std::ios::binary);
            std::string stored((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            QCOMPARE(stored, std::string("1.0\r\n"));
        }
        // The next start: the note stays, the box is not shown again.
        auto program = start(http.url());
        QCOMPARE(program->prompts.messages(), QStringList{NewDatabase});
        QCOMPARE(program->Form1->statusPanel(1)->text(), QLatin1Char(' ') + newProgram(*program));
    }

    void nothingNew()
    {
        writeAll(srv() / "version.txt", "versions\r\n--\r\n261215-en\r\n");
        writeAll(srv() / "prog_version.txt", "program\r\n--\r\n1.0pre2\r\n");
        const TestHttpServer &http = *server;
        auto program = start(http.url());
        QVERIFY(program->prompts.messages().isEmpty());
        QVERIFY(program->Form1->statusPanel(1)->text().isEmpty());
        QVERIFY(!program->Form1->state().NewDatabaseAvailable);
        QVERIFY(!program->Form1->state().OfflineMode);
        QVERIFY(!fs::exists(marker()));
    }

    void offlineWithoutRequest_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("argument");
        QTest::newRow("-o") << "server"
                            << "-o";
        QTest::newRow("--offline") << "server"
                                   << "--offline";
        QTest::newRow("no update server") << ""
                                          << "";
        QTest::newRow("unreachable") << "http://127.0.0.1:1/"
                                     << "";
        QTest::newRow("version file missing") << "server/_404/"
                                              << "";
    }

    void offlineWithoutRequest()
    {
        QFETCH(QString, url);
        QFETCH(QString, argument);
        const TestHttpServer &http = *server;
        if (url.startsWith(QLatin1String("server")))
            url = QString::fromStdString(http.url()) + url.mid(7);
        auto program = start(url.toStdString(), argument.toStdString());
        QVERIFY(program->prompts.messages().isEmpty());
        QVERIFY(program->Form1->state().OfflineMode);
        QVERIFY(!program->Form1->state().NewDatabaseAvailable);
        QVERIFY(program->Form1->statusPanel(1)->text().isEmpty());
        QVERIFY(!fs::exists(marker())); // the program check did not run
        program->Form6->show();
        QVERIFY(!child<QPushButton>(*program->Form6, "Button2")->isEnabled());
        program->Form6->hide();
    }

    // A server that drips or stalls its answers cannot hold the start past
    // the check's deadline: the database check ends at the deadline, the
    // program goes offline and skips the program check.
    void aSlowServerCannotHoldTheStart_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("drips") << QStringLiteral("_slow/");
        QTest::newRow("stalls") << QStringLiteral("_stall/");
    }

    void aSlowServerCannotHoldTheStart()
    {
        QFETCH(QString, path);
        // A version file that takes 0.2 s a byte: 20 s at least.
        writeAll(srv() / "version.txt", "versions\r\n--\r\n261220-hu\r\n261220-en\r\n" + std::string(100, ' '));
        qputenv("TAVIK_CHECK_DEADLINE_MS", "2000");
        QElapsedTimer clock;
        clock.start();
        auto program = start(server->url(path.toStdString()));
        const qint64 elapsed = clock.elapsed();
        qunsetenv("TAVIK_CHECK_DEADLINE_MS");
        QVERIFY2(elapsed < 2000 + 2000, qPrintable(QString::number(elapsed)));
        QVERIFY(program->Form1->state().OfflineMode);
        QVERIFY(!program->Form1->state().NewDatabaseAvailable);
        QVERIFY(program->prompts.messages().isEmpty());
    }

    void switchInAnotherCaseIsNoSwitch()
    {
        const TestHttpServer &http = *server;
        auto program = start(http.url(), "-O");
        QVERIFY(!program->Form1->state().OfflineMode);
        QVERIFY(program->Form1->state().NewDatabaseAvailable);
        QCOMPARE(program->prompts.messages().size(), 2);
    }
};

QTEST_MAIN(OnlineChecksTest)
#include "online_test.moc"
