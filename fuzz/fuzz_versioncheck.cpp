// The examination of the server's version file: its lines against the
// installed set's version, and the program check with its marker file.

#include "fuzzsupport.h"
#include "update/versioncheck.h"

#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace tavik;
    const std::string text(reinterpret_cast<const char *>(data), size);
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    lines.push_back(text.substr(start));
    const std::string installed = lines.empty() ? std::string() : lines.front();

    static_cast<void>(examineDatabaseVersionLines(lines, installed));
    static_cast<void>(examineDatabaseVersionLines(lines, "261216-en"));
    static_cast<void>(examineProgramVersionLines(lines, fuzzing::workFolder() / "marker", "1.0pre2"));
    return 0;
}
