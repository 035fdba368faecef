#include "forms/setsearchhost.h"

#include "forms/textcodec.h"
#include "text/messages.h"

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
