#pragma once

#include <QString>
#include <Qt>

#include <string>

namespace tavik {

class MessageTable;

// The program's texts as every window shows them: entries of the message
// table and the program's 8-bit texts, decoded for the encoding chosen at
// start-up. It reads the table and the choice where the main window keeps
// them, so a language loaded at start-up reaches every dialog.
class ProgramTexts final
{
public:
    ProgramTexts(const MessageTable &messages, const bool &utf8Mode)
        : messages_(messages)
        , utf8Mode_(utf8Mode)
    {
    }

    // The current text of a message-table entry.
    QString message(const char *key) const;
    // A text in the program's 8-bit form (UTF-8 in UTF-8 mode, else ISO-8859-2).
    QString programText(const std::string &text) const;
    std::string toProgramText(const QString &text) const;
    bool utf8Mode() const { return utf8Mode_; }
    const MessageTable &messages() const { return messages_; }

private:
    const MessageTable &messages_;
    const bool &utf8Mode_;
};

// The window flags of the program's fixed-size dialogs: a title bar with a
// system menu and a close button only.
inline constexpr Qt::WindowFlags FixedDialogFlags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                                    Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                                                    Qt::MSWindowsFixedSizeDialogHint;

} // namespace tavik
