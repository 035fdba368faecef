#include "formtesting.h"

#include "../core/testhttpserver.h"
#include "app/folders.h"
#include "forms/downloadprogress.h"
#include "forms/frmmain.h"
#include "forms/frmupgrade.h"
#include "update/upgrade.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <fstream>
#include <sstream>

namespace fs = std::filesystem;
using namespace tavik;
using tavik::testing::TestHttpServer;

namespace {

std::string readAll(const fs::path &file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

void writeAll(const fs::path &file, const std::string &content)
{
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    out << content;
}

QString nameOf(const fs::path &path)
{
    return QString::fromStdString(path.string());
}

// The next widget that Tab moves to.
QWidget *nextTabStop(QWidget *widget)
{
    QWidget *next = widget->nextInFocusChain();
    while (next != widget && !(next->focusPolicy() & Qt::TabFocus))
        next = next->nextInFocusChain();
    return next;
}

const char *const Installed = "Datafile is installed.";
const char *const InstallError = "Install error!";
const char *const ReadWriteError = "File read/write error!";
const char *const NoNewVersion = "There is no new version of database!";
const char *const DownloadError = "Download error!";
const char *const RemoveError = "Remove error!";
const char *const Restart =
    "Tavik needs restart to use new or preinstalled database. Press OK to terminate application.";

} // namespace

class UpgradeDialogTest : public QObject
{
    Q_OBJECT

private:
    // An installation with the English set "261215-en"; the server (when
    // running) announces "261220-en" and serves an upgrade archive of it.
    void prepare()
    {
        install = std::make_unique<TestInstallation>();
        install->writeFile("library/library_en/version.txt", "261215-en\n");
        install->writeFile(
            "library/library_en/bjt.trcx",
            catalogueXml("Bipolar", {"Vceo [V]"}, "<component><cpnm>BC547</cpnm><prmt>45</prmt></component>\n"));
        const fs::path root = served.path().toStdString();
        fs::remove_all(root / "srv");
        fs::remove_all(root / "set");
        writeAll(root / "set" / "version.txt", "261220-en\r\n");
        writeAll(root / "set" / "bjt.trcx", catalogueXml("Bipolar upgraded", {"Vceo [V]"},
                                                         "<component><cpnm>BC548</cpnm><prmt>30</prmt></component>\n"));
        writeAll(root / "set" / "package" / "to-92.png", "picture");
        fs::create_directories(root / "srv");
        QVERIFY(std::system(("cd '" + (root / "set").string() + "' && zip -q -r -D -X '" +
                             (root / "srv" / "trcx-zevuv-current-en.zip").string() + "' . >/dev/null")
                                .c_str()) == 0);
        writeAll(root / "srv" / "version.txt", "versions\r\n--\r\n261220-en\r\n");
        writeAll(root / "srv" / "prog_version.txt", "program\r\n--\r\n1.0pre2\r\n");
        archive = root / "srv" / "trcx-zevuv-current-en.zip";
        notZip = root / "notzip.zip";
        writeAll(notZip, "not an archive\n");
        empty = root / "empty.zip";
        writeAll(empty, "");
    }

    std::unique_ptr<TestProgram> start(const std::string &url, const std::string &firstArgument = {})
    {
        qputenv("TAVIK_UPDATE_URL", QByteArray::fromStdString(url));
        auto program = std::make_unique<TestProgram>(install->environment(nullptr, firstArgument));
        upgradeDir = program->Form1->state().folders.upgradeDir;
        return program;
    }

    std::unique_ptr<TestInstallation> install;
    QTemporaryDir served;
    std::unique_ptr<TestHttpServer> server;
    fs::path archive;
    fs::path notZip;
    fs::path empty;
    fs::path upgradeDir;

private slots:
    void initTestCase()
    {
        server = std::make_unique<TestHttpServer>(served.path().toStdString() + "/srv");
        QVERIFY(server->running());
    }
    void cleanupTestCase() { server.reset(); }
    void init() { prepare(); }

    void layoutAndTexts()
    {
        auto program = start("");
        TForm6 &form = *program->Form6;
        form.show();
        QCOMPARE(form.windowTitle(), QStringLiteral("Upgrade database"));
        QCOMPARE(form.size(), QSize(302, 165));
        // Each label shows its text, or as much as fits left of the buttons
        // with the whole text as its tip.
        const struct
        {
            QLabel *label;
            QString text;
        } labels[] = {{form.Label1, QStringLiteral("Install and upgrade from file")},
                      {form.Label2, QStringLiteral("Install and upgrade from internet")},
                      {form.Label3, QStringLiteral("Remove all upgrade")}};
        for (const auto &l : labels) {
            QVERIFY2(l.label->text() == l.text || l.label->toolTip() == l.text, qPrintable(l.text));
            QVERIFY(l.label->geometry().right() < form.Button1->x());
        }
        QCOMPARE(form.Button1->text(), QStringLiteral("&Browse.."));
        QCOMPARE(form.Button2->text(), QStringLiteral("&Download"));
        QCOMPARE(form.Button4->text(), QStringLiteral("&Remove"));
        QCOMPARE(form.Button3->text(), QStringLiteral("&Close"));
        QCOMPARE(form.Button1->geometry(), QRect(210, 16, 75, 25));
        QCOMPARE(form.Button2->geometry(), QRect(210, 56, 75, 25));
        QCOMPARE(form.Button4->geometry(), QRect(210, 96, 75, 25));
        QCOMPARE(form.Button3->geometry(), QRect(112, 136, 75, 25));
        QCOMPARE(form.Label2->pos(), QPoint(18, 64));
        QCOMPARE(nextTabStop(form.Button1), form.Button2);
        QCOMPARE(nextTabStop(form.Button2), form.Button4);
        QCOMPARE(nextTabStop(form.Button4), form.Button3);
        QVERIFY(form.Button1->isEnabled());
        QVERIFY(!form.Button2->isEnabled()); // no update server
        QVERIFY(form.Button4->isEnabled());
        QVERIFY(!form.restartNeeded());
        form.close();
        QVERIFY(!program->Form1->terminationRequested());
        QVERIFY(program->prompts.messages().isEmpty());
    }

    void offlineDisablesDownload()
    {
        const TestHttpServer &http = *server;
        auto program = start(http.url(), "-o");
        program->Form6->show();
        QVERIFY(!program->Form6->Button2->isEnabled());
        QVERIFY(program->Form6->Button1->isEnabled());
        program->Form6->hide();

        // Online, the same server: enabled.
        auto online = start(http.url());
        online->Form6->show();
        QVERIFY(online->Form6->Button2->isEnabled());
        online->Form6->hide();
    }

    // The RestartNeeded transitions, each ending with a close of the dialog.
    void restartNeededTransitions_data()
    {
        QTest::addColumn<QString>("steps");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<bool>("terminates");
        QTest::newRow("browse cancelled") << "cancel" << QStringList{} << false;
        QTest::newRow("valid archive") << "archive" << QStringList{Installed, Restart} << true;
        QTest::newRow("not an archive") << "notzip" << QStringList{InstallError} << false;
        QTest::newRow("empty file") << "empty" << QStringList{ReadWriteError} << false;
        QTest::newRow("missing file") << "missing" << QStringList{ReadWriteError} << false;
        QTest::newRow("no new database") << "download" << QStringList{NoNewVersion} << false;
        QTest::newRow("remove") << "remove" << QStringList{Restart} << true;
        QTest::newRow("remove, then a failed install") << "remove notzip" << QStringList{InstallError} << false;
        QTest::newRow("install, then cancel") << "archive cancel" << QStringList{Installed, Restart} << true;
        QTest::newRow("install, then no new database")
            << "archive download" << QStringList{Installed, NoNewVersion} << false;
    }

    void restartNeededTransitions()
    {
        QFETCH(QString, steps);
        QFETCH(QStringList, messages);
        QFETCH(bool, terminates);
        // A server without a newer set: online, Download enabled, no news.
        const TestHttpServer &http = *server;
        writeAll(fs::path(served.path().toStdString()) / "srv" / "version.txt", "v\r\n--\r\n261215-en\r\n");
        auto program = start(http.url());
        QVERIFY(!program->Form1->state().NewDatabaseAvailable);
        QVERIFY(!program->Form1->state().OfflineMode);
        TForm6 &form = *program->Form6;
        form.show();
        program->prompts.clear();
        for (const QString &step : steps.split(QLatin1Char(' '))) {
            if (step == QLatin1String("cancel")) {
                program->prompts.openAnswers.push_back(std::nullopt);
                form.Button1->click();
            } else if (step == QLatin1String("archive") || step == QLatin1String("notzip") ||
                       step == QLatin1String("empty") || step == QLatin1String("missing")) {
                const fs::path file = step == QLatin1String("archive")  ? archive
                                      : step == QLatin1String("notzip") ? notZip
                                      : step == QLatin1String("empty")  ? empty
                                                                        : archive.parent_path() / "missing.zip";
                program->prompts.openAnswers.push_back(nameOf(file));
                form.Button1->click();
            } else if (step == QLatin1String("download")) {
                form.Button2->click();
            } else if (step == QLatin1String("remove")) {
                form.Button4->click();
            }
        }
        form.Button3->click();
        QVERIFY(!form.isVisible());
        QCOMPARE(program->prompts.messages(), messages);
        QCOMPARE(program->Form1->terminationRequested(), terminates);
    }

    // In the running program the termination request ends the event loop;
    // the dialog's own close during that ends it once, with one message.
    void closingAfterAChangeEndsTheRunningProgram_data()
    {
        QTest::addColumn<bool>("closeBox");
        QTest::newRow("Close button") << false;
        QTest::newRow("close box") << true;
    }

    void closingAfterAChangeEndsTheRunningProgram()
    {
        QFETCH(bool, closeBox);
        auto program = start("");
        TForm6 &form = *program->Form6;
        program->Form1->show();
        program->prompts.clear();
        bool stillRunning = false;
        QTimer::singleShot(0, &form, [&] {
            form.show();
            form.Button4->click(); // remove: a change
            if (closeBox)
                form.close();
            else
                form.Button3->click();
        });
        QTimer::singleShot(10000, qApp, [&] {
            stillRunning = true;
            QCoreApplication::exit(1);
        });
        QCOMPARE(QCoreApplication::exec(), 0);
        QVERIFY(!stillRunning);
        QVERIFY(!form.isVisible());
        QCOMPARE(program->prompts.messages(), QStringList{Restart});
        QVERIFY(program->Form1->terminationRequested());
    }

    void browseAsksForAZipInTheProfileFolder()
    {
        auto program = start("");
        program->Form6->show();
        program->prompts.clear();
        program->prompts.openAnswers.push_back(std::nullopt);
        program->Form6->Button1->click();
        QCOMPARE(program->prompts.shown.size(), 1);
        QCOMPARE(program->prompts.shown[0].kind, QStringLiteral("open"));
        QCOMPARE(program->prompts.shown[0].text, QStringLiteral("Open ZIP file"));
        QCOMPARE(program->prompts.shown[0].detail, nameOf(install->homeDir()) + QStringLiteral("|*.zip"));
        program->Form6->hide();
    }

    void installThenRestartUsesTheUpgradeAndRemoveGoesBack()
    {
        {
            auto program = start("");
            QCOMPARE(program->Form1->state().DatabaseVersion, std::string("261215-en"));
            program->Form6->show();
            program->prompts.clear();
            program->prompts.openAnswers.push_back(nameOf(archive));
            program->Form6->Button1->click();
            QCOMPARE(program->prompts.messages(), QStringList{Installed});
            QVERIFY(fs::exists(upgradeArchivePath(upgradeDir, "en")));
            program->Form6->close(); // the close box
            QVERIFY(program->Form1->terminationRequested());
            QCOMPARE(program->prompts.messages(), (QStringList{Installed, Restart}));
        }
        {
            auto program = start("");
            QCOMPARE(program->Form1->state().DatabaseVersion, std::string("261220-en"));
            // A folder in the upgrade folder cannot be removed: one message, the files go.
            fs::create_directories(upgradeDir / "stray");
            program->Form6->show();
            program->prompts.clear();
            program->Form6->Button4->click();
            QCOMPARE(program->prompts.messages(), QStringList{RemoveError});
            QVERIFY(!fs::exists(upgradeDir / "version.txt"));
            QVERIFY(!fs::exists(upgradeArchivePath(upgradeDir, "en")));
            QVERIFY(fs::is_directory(upgradeDir / "package"));
            program->Form6->close();
            QVERIFY(program->Form1->terminationRequested());
        }
        auto program = start("");
        QCOMPARE(program->Form1->state().DatabaseVersion, std::string("261215-en"));
    }

    void downloadShowsProgressAndInstalls()
    {
        const TestHttpServer &http = *server;
        // The files arrive in a few pieces, a little apart.
        auto program = start(http.url("_paced/"));
        QVERIFY(program->Form1->state().NewDatabaseAvailable);
        TForm6 &form = *program->Form6;
        form.show();
        program->prompts.clear();

        // Look at the dialog while the download runs.
        bool sawProgress = false;
        bool buttonsDisabled = false;
        QString progressText;
        QTimer watcher;
        watcher.setInterval(1);
        connect(&watcher, &QTimer::timeout, this, [&] {
            if (auto *progress = form.findChild<DownloadProgress *>()) {
                sawProgress = sawProgress || progress->isVisible();
                buttonsDisabled = !form.Button1->isEnabled() && !form.Button2->isEnabled() &&
                                  !form.Button3->isEnabled() && !form.Button4->isEnabled();
                progressText = progress->labelText();
            }
        });
        watcher.start();
        form.Button2->click();
        watcher.stop();
        QVERIFY(sawProgress);
        QVERIFY(buttonsDisabled);
        QVERIFY(!progressText.isEmpty());
        QVERIFY(form.findChild<DownloadProgress *>() == nullptr);
        QVERIFY(form.Button3->isEnabled());
        QCOMPARE(program->prompts.messages(), QStringList{Installed});
        QCOMPARE(readAll(upgradeDir / "version.txt"), std::string("261220-en\r\n"));
        QVERIFY(form.restartNeeded());

        // A failed fetch: "Download error!", the stored archive kept, restart still needed.
        fs::remove(archive);
        program->prompts.clear();
        form.Button2->click();
        QCOMPARE(program->prompts.messages(), QStringList{DownloadError});
        QVERIFY(fs::exists(upgradeArchivePath(upgradeDir, "en")));
        QVERIFY(form.restartNeeded());
        form.Button3->click();
        QVERIFY(program->Form1->terminationRequested());
    }

    void progressText()
    {
        QVERIFY(DownloadProgress::progressText(0, 0).contains(QLatin1Char('0')));
        const QString both = DownloadProgress::progressText(1024, 4096);
        QVERIFY(both.contains(QLatin1Char('/')));
        QVERIFY(both.contains(QLatin1Char('1')) && both.contains(QLatin1Char('4')));
    }
};

QTEST_MAIN(UpgradeDialogTest)
#include "frmupgrade_test.moc"
