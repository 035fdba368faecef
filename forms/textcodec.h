#pragma once

#include <QString>

#include <string>

namespace tavik {

// The program keeps its texts in an 8-bit form: UTF-8 in UTF-8 mode, else
// ISO-8859-2. These turn them into Qt strings and back.
QString fromProgramText(const std::string &text, bool utf8);
std::string toProgramText(const QString &text, bool utf8);

// The datasheet boxes always hold ISO-8859-2 text.
QString fromLatin2(const std::string &text);

} // namespace tavik
