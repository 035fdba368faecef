#include "forms/setsearchhost.h"

#include "text/messages.h"
#include "forms/textcodec.h"

namespace tavik {

QString SetSearchHost::message(const char *key) const
{
    return programText(messages().text(key));
}

QString SetSearchHost::programText(const std::string &text) const
{
    return fromProgramText(text, utf8Mode());
}

} // namespace tavik
