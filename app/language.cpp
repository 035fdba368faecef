#include "app/language.h"

#include "text/textconversion.h"

namespace tavik {

LanguageChoice chooseLanguage(const char *lang)
{
    std::string value = (lang && *lang) ? lang : "en_US";
    value = asciiLower(value);
    LanguageChoice choice;
    choice.utf8Mode = value.size() >= 5 && value.compare(value.size() - 5, 5, "utf-8") == 0;
    choice.languageCode = value.substr(0, 2);
    return choice;
}

} // namespace tavik
