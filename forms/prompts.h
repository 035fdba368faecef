#pragma once

#include <QString>

#include <optional>

class QWidget;

namespace tavik {

// Every modal question or message of the program goes through this seam:
// the program uses QtPrompts, window tests install a scripted implementation
// that records what was shown and answers as the test says.
class Prompts
{
public:
    virtual ~Prompts() = default;

    // A message box with a single OK button.
    virtual void showMessage(QWidget *parent, const QString &text) = 0;

    // A question with Yes and No; true only when the user answered Yes.
    virtual bool askYesNo(QWidget *parent, const QString &text) = 0;

    // An input box with OK and Cancel; nullopt when cancelled or closed.
    virtual std::optional<QString> inputText(QWidget *parent, const QString &caption, const QString &prompt,
                                             const QString &initialText) = 0;

    struct SaveChoice
    {
        QString fileName;
        int filterIndex = 1; // 1-based index into the filter's entries
    };

    // A file-save dialog. filter uses the "description|pattern|..." form;
    // filterIndex is the 1-based entry selected at first. The dialog neither
    // asks about overwriting nor adds an extension.
    virtual std::optional<SaveChoice> saveFile(QWidget *parent, const QString &title, const QString &defaultName,
                                               const QString &filter, int filterIndex) = 0;

    // A file-open dialog starting in folder; filter is a plain pattern such as "*.zip".
    virtual std::optional<QString> openFile(QWidget *parent, const QString &title, const QString &folder,
                                            const QString &filter) = 0;
};

} // namespace tavik
