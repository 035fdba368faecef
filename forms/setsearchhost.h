#pragma once

#include "catalogue/nameindex.h"
#include "forms/dialoghosts.h"
#include "forms/programtexts.h"

#include <QString>

#include <string>

namespace tavik {

class CatalogueSet;
class MessageTable;

// What the find, replacements and compare windows need from the program
// besides the texts and the prompts: the catalogue set with its name index,
// and a way to bring a component up in the main window. The main window
// provides it; tests may provide their own.
class SetSearchHost : public DialogHost
{
public:
    virtual const CatalogueSet &catalogueSet() const = 0;

    // Chooses the component's category in the type list as a user's choice
    // does (loading it) and makes the component's row the current row.
    virtual void chooseComponent(const ComponentRef &component) = 0;

    // The texts' parts, for the windows' own use.
    QString message(const char *key) const { return texts().message(key); }
    QString programText(const std::string &text) const { return texts().programText(text); }
    const MessageTable &messages() const { return texts().messages(); }
    bool utf8Mode() const { return texts().utf8Mode(); }
};

} // namespace tavik
