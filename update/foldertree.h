#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace tavik {

// The one walk over folders that the upgrade code uses to remove and flush
// them. It never follows a symbolic link: a link is an entry of its own,
// removed itself, never what it points to.

// Removes path and everything below it. An entry that cannot be removed is
// added to failures (when given); a folder that still holds such an entry is
// not reported again. True when path is gone (or was never there).
bool removeTree(const std::filesystem::path &path, std::vector<std::filesystem::path> *failures = nullptr);

// Removes every entry of folder, as removeTree does, except those whose name
// keep accepts. True when every other entry is gone.
bool removeEntries(const std::filesystem::path &folder, const std::function<bool(const std::string &name)> &keep,
                   std::vector<std::filesystem::path> *failures = nullptr);

// Flushes the files and folders below root, and root itself, to the disk.
bool flushTree(const std::filesystem::path &root);

// Flushes one folder's own entry list (after a rename or removal in it).
bool flushFolder(const std::filesystem::path &folder);

} // namespace tavik
