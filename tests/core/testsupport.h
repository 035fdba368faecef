#pragma once

// Small helpers shared by the tests (core, tool and windows; no Qt here):
// temporary folders, files, catalogue fixtures and running the real tools
// (msgfmt, zip, python3) the tests build fixtures with.

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace tavik::testing {

// A fresh folder below the system's temporary folder, removed at the end.
class TempDir
{
public:
    TempDir()
    {
        std::random_device random;
        const auto base = std::filesystem::temp_directory_path();
        for (;;) {
            path_ = base / ("tavik-test-" + std::to_string(random()));
            if (std::filesystem::create_directory(path_))
                break;
        }
    }
    ~TempDir()
    {
        std::error_code ec;
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ec);
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir &) = delete;
    TempDir &operator=(const TempDir &) = delete;

    const std::filesystem::path &path() const { return path_; }
    std::filesystem::path operator/(const std::filesystem::path &name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

inline void writeFile(const std::filesystem::path &file, const std::string &content)
{
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    out << content;
}

inline std::string readFile(const std::filesystem::path &file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

// The names of a folder's entries, sorted.
inline std::vector<std::string> folderEntries(const std::filesystem::path &folder)
{
    std::vector<std::string> names;
    for (const std::filesystem::directory_entry &entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A catalogue file in the program's format: a header with the title and
// the parameter titles, then the given component elements.
inline std::string catalogueXml(const std::string &title, const std::vector<std::string> &parameters,
                                const std::string &components)
{
    std::string xml = "<?xml version=\"1.0\"?>\n<catalogue>\n  <header>\n    <dscr>" + title + "</dscr>\n";
    for (const std::string &p : parameters)
        xml += "    <prmt>" + p + "</prmt>\n";
    return xml + "  </header>\n" + components + "</catalogue>\n";
}

// One component element; pins are numbered from 1, an empty description
// leaves the element out.
inline std::string componentXml(const std::string &name, const std::string &function, const std::string &package,
                                const std::vector<std::string> &pins, const std::string &description,
                                const std::vector<std::string> &parameters)
{
    std::string xml = "  <component>\n    <cpnm>" + name + "</cpnm>\n    <cpds>" + function + "</cpds>\n    <cppc>" +
                      package + "</cppc>\n";
    if (!description.empty())
        xml += "    <cpld>" + description + "</cpld>\n";
    for (std::size_t i = 0; i < pins.size(); ++i)
        xml += "    <cppn n=\"" + std::to_string(i + 1) + "\">" + pins[i] + "</cppn>\n";
    for (const std::string &p : parameters)
        xml += "    <prmt>" + p + "</prmt>\n";
    return xml + "  </component>\n";
}

// Runs a shell command line built by the test itself (never from outside
// input); true when it exited with status 0.
inline bool run(const std::string &commandLine)
{
    return std::system(commandLine.c_str()) == 0;
}

inline std::string quoted(const std::filesystem::path &path)
{
    std::string result = "'";
    for (char c : path.string()) {
        if (c == '\'')
            result += "'\\''";
        else
            result += c;
    }
    return result + "'";
}

} // namespace tavik::testing
