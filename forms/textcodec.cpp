#include "forms/textcodec.h"

#include <array>

namespace tavik {

namespace {

// ISO-8859-2 bytes 0xA0 to 0xFF in Unicode; the bytes below 0xA0 are the
// same code points. A table instead of a QStringDecoder: the grid decodes
// every cell it shows, and opening a converter per text costs more than
// the rest of the work.
constexpr std::array<char16_t, 96> Latin2Upper = {
    0x00A0, 0x0104, 0x02D8, 0x0141, 0x00A4, 0x013D, 0x015A, 0x00A7, 0x00A8, 0x0160, 0x015E, 0x0164, 0x0179, 0x00AD,
    0x017D, 0x017B, 0x00B0, 0x0105, 0x02DB, 0x0142, 0x00B4, 0x013E, 0x015B, 0x02C7, 0x00B8, 0x0161, 0x015F, 0x0165,
    0x017A, 0x02DD, 0x017E, 0x017C, 0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7, 0x010C, 0x00C9,
    0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E, 0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7,
    0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF, 0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A,
    0x0107, 0x00E7, 0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F, 0x0111, 0x0144, 0x0148, 0x00F3,
    0x00F4, 0x0151, 0x00F6, 0x00F7, 0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,
};

char latin2Byte(char16_t c)
{
    if (c < 0xA0)
        return static_cast<char>(c);
    for (std::size_t i = 0; i < Latin2Upper.size(); ++i) {
        if (Latin2Upper[i] == c)
            return static_cast<char>(0xA0 + i);
    }
    return '?';
}

} // namespace

QString fromProgramText(const std::string &text, bool utf8)
{
    if (utf8)
        return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    return fromLatin2(text);
}

std::string toProgramText(const QString &text, bool utf8)
{
    if (utf8) {
        const QByteArray bytes = text.toUtf8();
        return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    }
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(text.size()));
    for (const QChar c : text)
        bytes.push_back(latin2Byte(c.unicode()));
    return bytes;
}

QString fromLatin2(const std::string &text)
{
    QString result(static_cast<qsizetype>(text.size()), Qt::Uninitialized);
    QChar *out = result.data();
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        *out++ = QChar(byte < 0xA0 ? char16_t(byte) : Latin2Upper[byte - 0xA0]);
    }
    return result;
}

} // namespace tavik
