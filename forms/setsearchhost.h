#pragma once

#include "catalogue/nameindex.h"

#include <QString>

#include <string>

namespace tavik {

class CatalogueSet;
class MessageTable;
class Prompts;

// What the find, replacements and compare windows need from the program:
// the catalogue set with its name index, the texts, the prompts, and a way to
// bring a component up in the main window. The main window provides it; tests
// may provide their own.
class SetSearchHost
{
public:
    virtual ~SetSearchHost() = default;

    virtual const CatalogueSet &catalogueSet() const = 0;
    virtual const MessageTable &messages() const = 0;
    // True when texts are in UTF-8, else ISO-8859-2.
    virtual bool utf8Mode() const = 0;
    virtual Prompts &prompts() = 0;

    // Chooses the component's category in the type list as a user's choice
    // does (loading it) and makes the component's row the current row.
    virtual void chooseComponent(const ComponentRef &component) = 0;

    // A message of the program's table, decoded for the widgets.
    QString message(const char *key) const;
    // A text in the program's 8-bit form, decoded for the widgets.
    QString programText(const std::string &text) const;
};

} // namespace tavik
