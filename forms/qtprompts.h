#pragma once

#include "forms/prompts.h"

namespace tavik {

// The prompts seam over Qt's standard dialogs.
class QtPrompts final : public Prompts
{
public:
    void showMessage(QWidget *parent, const QString &text) override;
    bool askYesNo(QWidget *parent, const QString &text) override;
    std::optional<QString> inputText(QWidget *parent, const QString &caption, const QString &prompt,
                                     const QString &initialText) override;
    std::optional<SaveChoice> saveFile(QWidget *parent, const QString &title, const QString &defaultName,
                                       const QString &filter, int filterIndex) override;
    std::optional<QString> openFile(QWidget *parent, const QString &title, const QString &folder,
                                    const QString &filter) override;
};

// Turns a "description|pattern|description|pattern|" filter into Qt's
// "description (pattern);;..." list, one entry per pair.
QStringList qtFilterList(const QString &filter);

} // namespace tavik
