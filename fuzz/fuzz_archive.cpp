// Zip extraction: any bytes as an archive, unpacked into an empty folder.
// Nothing may land outside that folder, and nothing unpacked may be a link.

#include "fuzzsupport.h"
#include "update/archive.h"

#include <cstdlib>

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace tavik;
    const fs::path base = fuzzing::workFolder() / "extract";
    fs::remove_all(base);
    const fs::path target = base / "target";
    fs::create_directories(target);
    const auto archive = fuzzing::writeInput("input.zip", data, size);

    // Small limits keep a run fast; they are checked before anything is written.
    ArchiveLimits limits;
    limits.maxTotalBytes = 1 << 20;
    limits.maxEntries = 256;
    static_cast<void>(extractArchive(archive, target, {}, limits));

    // The folder holding the target must hold the target alone.
    for (const auto &entry : fs::directory_iterator(base)) {
        if (entry.path() != target)
            std::abort();
    }
    for (const auto &entry : fs::recursive_directory_iterator(target)) {
        if (entry.is_symlink())
            std::abort();
        const fs::path relative = fs::relative(entry.path(), target);
        if (relative.empty() || *relative.begin() == "..")
            std::abort();
    }
    fs::remove_all(base);
    return 0;
}
