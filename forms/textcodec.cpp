#include "forms/textcodec.h"

#include "text/latin2.h"

namespace tavik {

namespace {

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
        *out++ = QChar(latin2ToUnicode(byte));
    }
    return result;
}

} // namespace tavik
