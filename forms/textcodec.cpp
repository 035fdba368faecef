#include "forms/textcodec.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace tavik {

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
    QStringEncoder encoder("ISO-8859-2");
    const QByteArray bytes = encoder.isValid() ? QByteArray(encoder(text)) : text.toLatin1();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

QString fromLatin2(const std::string &text)
{
    QStringDecoder decoder("ISO-8859-2");
    const QByteArray bytes = QByteArray::fromRawData(text.data(), static_cast<qsizetype>(text.size()));
    if (!decoder.isValid())
        return QString::fromLatin1(bytes);
    return decoder(bytes);
}

} // namespace tavik
