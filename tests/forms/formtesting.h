#pragma once

// Shared support for the window tests: scripted prompts, a temporary program
// folder with catalogue sets, and a main window started on it.

#include "app/programstate.h"
#include "forms/prompts.h"
#include "testsupport.h"

#include <QStringList>
#include <QTemporaryDir>

#include <deque>
#include <filesystem>
#include <memory>
#include <string>

namespace tavik {

class TForm1;
class TForm2;
class TForm3;
class TForm5;
class TForm6;

// Answers modal questions as the test says and records everything shown.
// A question without a prepared answer fails the test and answers "cancel".
class ScriptedPrompts final : public Prompts
{
public:
    struct Shown
    {
        QString kind;   // "message", "question", "input", "save", "open"
        QString text;   // message text, or the dialog's title/caption
        QString detail; // prompt, default name or folder
    };

    QList<Shown> shown;
    std::deque<bool> yesNoAnswers;
    std::deque<std::optional<QString>> inputAnswers;
    std::deque<std::optional<SaveChoice>> saveAnswers;
    std::deque<std::optional<QString>> openAnswers;

    QStringList messages() const; // the texts of the message boxes, in order
    void clear() { shown.clear(); }

    void showMessage(QWidget *parent, const QString &text) override;
    bool askYesNo(QWidget *parent, const QString &text) override;
    std::optional<QString> inputText(QWidget *parent, const QString &caption, const QString &prompt,
                                     const QString &initialText) override;
    std::optional<SaveChoice> saveFile(QWidget *parent, const QString &title, const QString &defaultName,
                                       const QString &filter, int filterIndex) override;
    std::optional<QString> openFile(QWidget *parent, const QString &title, const QString &folder,
                                    const QString &filter) override;
};

// A temporary "installation": programDir with library/, message/ and help/,
// and a home folder for the user's data.
class TestInstallation
{
public:
    TestInstallation();

    std::filesystem::path programDir() const;
    std::filesystem::path homeDir() const;
    std::filesystem::path libraryDir(const std::string &code = "en") const;

    // Writes a file below programDir (folders created as needed).
    void writeFile(const std::filesystem::path &relative, const std::string &content) const;
    // Copies the build's message/ folder (the real .mo files) into programDir.
    void copyMessages() const;

    StartupEnvironment environment(const char *lang = nullptr, const std::string &firstArgument = {}) const;

private:
    QTemporaryDir dir_;
};

// A main window with its dialogs, created in the program's order.
struct TestProgram
{
    explicit TestProgram(const StartupEnvironment &environment);
    ~TestProgram();

    ScriptedPrompts prompts;
    std::unique_ptr<TForm1> Form1;
    std::unique_ptr<TForm2> Form2;
    std::unique_ptr<TForm3> Form3;
    std::unique_ptr<TForm5> Form5;
    std::unique_ptr<TForm6> Form6;
};

// Catalogue fixtures and files, shared with the core tests.
using testing::catalogueXml;
using testing::componentXml;
using testing::folderEntries;
using testing::readFile;
using testing::writeFile;

} // namespace tavik
