// The program's 8-bit text forms against Qt's own ISO-8859-2 and UTF-8 codecs.

#include "forms/textcodec.h"

#include <QStringDecoder>
#include <QTest>

using namespace tavik;

class TextCodecTest final : public QObject
{
    Q_OBJECT

private slots:
    void latin2MatchesTheSystemCodecForEveryByte()
    {
        std::string all;
        for (int byte = 1; byte < 256; ++byte)
            all.push_back(static_cast<char>(byte));
        QStringDecoder reference("ISO-8859-2");
        QVERIFY(reference.isValid());
        const QString expected = reference(QByteArray::fromStdString(all));
        QCOMPARE(fromLatin2(all), expected);
        QCOMPARE(fromProgramText(all, false), expected);
        QCOMPARE(toProgramText(expected, false), all);
    }

    void unmappableCharactersBecomeQuestionMarks()
    {
        QCOMPARE(toProgramText(QStringLiteral("a\u20ACb\u00F5"), false), std::string("a?b?"));
    }

    void utf8IsPassedThrough()
    {
        const std::string text = "\xC5\x91 \xC3\xA1 <x>";
        QCOMPARE(fromProgramText(text, true), QStringLiteral("\u0151 \u00E1 <x>"));
        QCOMPARE(toProgramText(QStringLiteral("\u0151 \u00E1 <x>"), true), text);
    }
};

QTEST_MAIN(TextCodecTest)
#include "textcodec_test.moc"
