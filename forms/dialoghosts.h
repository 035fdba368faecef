#pragma once

#include <filesystem>
#include <string>

namespace tavik {

class ComponentTable;
class ProgramTexts;
class Prompts;

// What the parameter search, sort and upgrade dialogs are given instead of
// the main window. Each dialog sees only what it reads and the few things it
// may ask for; the main window implements all three, tests may give their own.

// The texts every dialog shows and the prompts it asks its questions through.
class DialogHost
{
public:
    virtual ~DialogHost() = default;

    virtual const ProgramTexts &texts() const = 0;
    virtual Prompts &prompts() = 0;
};

// The parameter search reads the grid's table and moves its current row.
class ParameterSearchHost : public DialogHost
{
public:
    // The table the grid shows.
    virtual const ComponentTable &table() const = 0;
    // Makes a data row of the table the grid's current row; the datasheet
    // panel follows.
    virtual void setCurrentRow(int row) = 0;
};

// The sort dialog offers the table's columns and has the grid sorted.
class SortHost : public DialogHost
{
public:
    virtual const ComponentTable &table() const = 0;
    // Sorts the grid's rows by the text of column; row 1 becomes the current
    // row and the datasheet panel shows the component now in it. A column the
    // table lacks changes nothing.
    virtual void sort(int column) = 0;
};

// Where an upgrade goes and what the start-up checks found.
struct UpgradeSituation
{
    std::filesystem::path upgradeDir; // empty without a user data folder
    std::filesystem::path profileDir; // where the file dialog starts
    std::string databaseCode;         // the catalogue set's code, naming its archive
    bool offline = false;
    bool newSetAvailable = false; // the update server offers a newer set
};

// The upgrade dialog installs into the upgrade folder and ends the program
// when a change needs a restart.
class UpgradeHost : public DialogHost
{
public:
    // Read whenever the dialog needs it.
    virtual UpgradeSituation upgradeSituation() const = 0;
    // Ends the program (after the dialog's own message).
    virtual void requestTermination() = 0;
};

} // namespace tavik
