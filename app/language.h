#pragma once

#include <filesystem>
#include <string>

namespace tavik {

// The language taken from the LANG environment variable.
struct LanguageChoice
{
    std::string languageCode; // first two characters of LANG, lower-cased ("en", "hu", "c")
    bool utf8Mode = false;    // LANG, lower-cased, ends in "utf-8"
};

// lang is the value of LANG, or nullptr when it is unset; unset or empty
// means "en_US".
LanguageChoice chooseLanguage(const char *lang);

} // namespace tavik
