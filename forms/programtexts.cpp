#include "forms/programtexts.h"

#include "forms/textcodec.h"
#include "text/messages.h"

namespace tavik {

QString ProgramTexts::message(const char *key) const
{
    return fromProgramText(messages_.text(key), utf8Mode_);
}

QString ProgramTexts::programText(const std::string &text) const
{
    return fromProgramText(text, utf8Mode_);
}

std::string ProgramTexts::toProgramText(const QString &text) const
{
    return tavik::toProgramText(text, utf8Mode_);
}

} // namespace tavik
