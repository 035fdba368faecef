// The About box: its texts in English and after a translation, the picture,
// and the close button.

#include "forms/frmabout.h"
#include "forms/frmmain.h"
#include "formtesting.h"
#include "text/settings.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace tavik;

namespace {

void writeSet(const TestInstallation &installation)
{
    installation.writeFile("library/library_en/npn.trcx",
                           catalogueXml("Small NPN", {"Vceo [V]"},
                                        "  <component>\n    <cpnm>BC547</cpnm>\n    <cpds>NPN</cpds>\n"
                                        "    <cppc>TO-92</cppc>\n    <prmt>45</prmt>\n  </component>\n"));
    installation.writeFile("library/library_en/version.txt", "261215-en\r\n");
}

// The box's widgets, found by their names.
QLabel *label(const TForm2 &box, const char *name)
{
    return box.findChild<QLabel *>(QLatin1String(name));
}

QPushButton *closeButton(const TForm2 &box)
{
    return box.findChild<QPushButton *>(QStringLiteral("Button1"));
}

QStringList shownTexts(const TForm2 &box)
{
    return {box.windowTitle(),
            label(box, "Label1")->text(),
            label(box, "Label2")->text(),
            label(box, "Label3")->text(),
            label(box, "Label4")->text(),
            label(box, "Label5")->text(),
            label(box, "Label6")->text(),
            closeButton(box)->text()};
}

} // namespace

class AboutBoxTest final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void texts_data();
    void texts();
    void pictureAndLayout();
    void enterCloses();
};

void AboutBoxTest::initTestCase()
{
    // The program's resources live in the window library; the program entry
    // registers them, and so does this test.
    Q_INIT_RESOURCE(resources);
}

void AboutBoxTest::texts_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QStringList>("expected");

    const QString web = QStringLiteral("Web: ") + QString::fromStdString(homePageUrl());
    const QString rights = QStringLiteral("\u00a9 2026 The Tavik developers");
    const QString mail = QStringLiteral("E-mail: tavik@example.org");
    QTest::newRow("English")
        << "en_US.UTF-8"
        << QStringList{"About", "Tavik 1.0pre2", "Transistor catalogue", rights, "Licence: GNU GPL 3 or later", mail,
                       web,     "&Close"};
    QTest::newRow("Hungarian, UTF-8") << "hu_HU.UTF-8"
                                      << QStringList{"N\u00e9vjegy",
                                                     "Tavik 1.0pre2",
                                                     "Tranzisztorkatal\u00f3gus",
                                                     rights,
                                                     "Licenc: GNU GPL 3 vagy \u00fajabb",
                                                     mail,
                                                     web,
                                                     "&Bez\u00e1r\u00e1s"};
    QTest::newRow("Hungarian, ISO-8859-2") << "hu_HU"
                                           << QStringList{"N\u00e9vjegy",
                                                          "Tavik 1.0pre2",
                                                          "Tranzisztorkatal\u00f3gus",
                                                          rights,
                                                          "Licenc: GNU GPL 3 vagy \u00fajabb",
                                                          mail,
                                                          web,
                                                          "&Bez\u00e1r\u00e1s"};
}

void AboutBoxTest::texts()
{
    QFETCH(QString, lang);
    QFETCH(QStringList, expected);

    TestInstallation installation;
    writeSet(installation);
    installation.copyMessages();
    const QByteArray langBytes = lang.toLatin1();
    TestProgram program(installation.environment(langBytes.constData()));
    TForm2 &box = *program.Form2;

    // Opened twice: the same texts both times.
    for (int opening = 0; opening < 2; ++opening) {
        box.show();
        QCOMPARE(shownTexts(box), expected);
        QCOMPARE(box.focusWidget(), closeButton(box));
        box.Button1Click();
        QVERIFY(!box.isVisible());
    }
}

void AboutBoxTest::pictureAndLayout()
{
    TestInstallation installation;
    writeSet(installation);
    TestProgram program(installation.environment("en_US"));
    TForm2 &box = *program.Form2;
    box.show();

    QCOMPARE(box.size(), QSize(208, 233));
    // The 150 x 136 picture, scaled into 193 x 175 with its proportions kept.
    const QPixmap picture = label(box, "Image1")->pixmap();
    QVERIFY(!picture.isNull());
    QVERIFY(qAbs(picture.width() - 193) <= 1);
    QVERIFY(qAbs(picture.height() - 175) <= 1);
    // A dark picture: the light labels stay readable over it.
    const QImage image = picture.toImage();
    qint64 sum = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            sum += qGray(image.pixel(x, y));
    }
    QVERIFY(sum / (image.width() * image.height()) < 60);

    // The labels lie over the picture, in front of it.
    QLabel *pictureLabel = label(box, "Image1");
    for (const char *name : {"Label1", "Label2", "Label3", "Label4", "Label5", "Label6"}) {
        QLabel *text = label(box, name);
        QVERIFY(pictureLabel->geometry().contains(text->pos()));
        QVERIFY(box.children().indexOf(text) > box.children().indexOf(pictureLabel));
    }
    QCOMPARE(label(box, "Label5")->palette().color(QPalette::WindowText), QColor(224, 239, 255));
    QVERIFY(label(box, "Label1")->font().bold());
    QCOMPARE(label(box, "Label1")->font().pixelSize(), 14);
    QCOMPARE(label(box, "Label2")->font().pixelSize(), 16);
}

void AboutBoxTest::enterCloses()
{
    TestInstallation installation;
    writeSet(installation);
    TestProgram program(installation.environment("en_US"));
    TForm2 &box = *program.Form2;
    bool wasShown = false;
    QTimer::singleShot(0, &box, [&] {
        wasShown = box.isVisible() && box.isModal();
        QTest::keyClick(&box, Qt::Key_Return);
    });
    program.Form1->MenuItem7Click();
    QVERIFY(wasShown);
    QVERIFY(!box.isVisible());
}

QTEST_MAIN(AboutBoxTest)
#include "frmabout_test.moc"
