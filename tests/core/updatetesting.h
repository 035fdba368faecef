#pragma once

// Upgrade archives for the update tests: well-formed ones made by the zip
// tool from a folder, hostile or damaged ones made by Python's zipfile (with
// a few bytes patched afterwards where zipfile refuses to write the damage).

#include "testsupport.h"

#include <filesystem>
#include <string>

namespace tavik::testing {

// Zips the contents of folder (without folder entries, paths relative to it)
// into archive with the zip tool; extra is added to its command line.
inline bool zipFolder(const std::filesystem::path &folder, const std::filesystem::path &archive,
                      const std::string &extra = {})
{
    return run("cd " + quoted(folder) + " && zip -q -r -D -X " + extra + " " + quoted(archive) + " . >/dev/null");
}

inline constexpr const char *HostileZipScript = R"PY(
import struct, sys, zipfile

folder, absolute = sys.argv[1], sys.argv[2]
NAMES = {
    "parent": "../evil.txt",
    "inner-parent": "sub/../../evil.txt",
    "parent-folder": "sub/../../evil/",
    "absolute": absolute,
    "drive": "C:/evil.txt",
    "drive-relative": "c:evil.txt",
    "backslash": "sub\\evil.txt",
    "backslash-parent": "..\\evil.txt",
    "nul": "evilX.txt",
    "long": "a" * 1100,
}

def info(name, method=zipfile.ZIP_DEFLATED, mode=0o100644):
    i = zipfile.ZipInfo(name, date_time=(2024, 1, 2, 3, 4, 6))
    i.create_system = 3
    i.external_attr = mode << 16
    i.compress_type = method
    return i

def patch_size(data, name, value):
    # The uncompressed size in the local header (offset 22) and in the
    # central directory entry (offset 24) of the entry called name.
    name = name.encode()
    data = bytearray(data)
    for signature, field in ((b"PK\x03\x04", 22), (b"PK\x01\x02", 24)):
        start = 0
        while True:
            at = data.find(signature, start)
            assert at >= 0
            length_at = 26 if signature == b"PK\x03\x04" else 28
            name_at = 30 if signature == b"PK\x03\x04" else 46
            length = struct.unpack_from("<H", data, at + length_at)[0]
            if bytes(data[at + name_at:at + name_at + length]) == name:
                struct.pack_into("<I", data, at + field, value)
                break
            start = at + 4
    return bytes(data)

def make(out, case):
    with zipfile.ZipFile(out, "w") as z:
        z.writestr(info("ok.txt"), "fine\n")
        if case in NAMES:
            z.writestr(info(NAMES[case]), "evil\n")
        elif case == "symlink":
            z.writestr(info("link", mode=0o120777), "../../outside")
            z.writestr(info("link/evil.txt"), "evil\n")
        elif case == "bzip2":
            z.writestr(info("packed.txt", zipfile.ZIP_BZIP2), "packed\n" * 100)
        elif case == "bad-crc":
            z.writestr(info("second.txt", zipfile.ZIP_STORED), "SECOND-ENTRY-DATA\n")
        elif case in ("truncated", "huge-declared"):
            z.writestr(info("short.txt"), "x" * 5000)
        elif case == "lying-size":
            z.writestr(info("short.txt"), "\0" * (1 << 20))
        elif case == "bomb":
            z.writestr(info("zeros.bin"), b"\0" * (10 << 20))
        elif case == "many":
            for n in range(11):
                z.writestr(info("many/%02d.txt" % n), "%d\n" % n)
        z.writestr(info("after.txt"), "after\n")

    with open(out, "rb") as f:
        data = f.read()
    if case == "nul":
        data = data.replace(b"evilX.txt", b"evil\0.txt")
    elif case == "bad-crc":
        data = data.replace(b"SECOND-ENTRY-DATA", b"SECOND-ENTRY-DATX")
    elif case == "truncated":
        data = patch_size(data, "short.txt", 5100)
    elif case == "lying-size":
        data = patch_size(data, "short.txt", 10)
    elif case == "huge-declared":
        data = patch_size(data, "short.txt", 0xF0000000)
    elif case == "cut":
        data = data[:len(data) // 2]
    with open(out, "wb") as f:
        f.write(data)

for case in list(NAMES) + ["plain", "symlink", "bzip2", "bad-crc", "truncated", "lying-size", "huge-declared",
                           "bomb", "many", "cut"]:
    make("%s/%s.zip" % (folder, case), case)
)PY";

// A folder, made once per test run, with one archive "<case>.zip" for each
// case of the script above ("plain" holds ok.txt and after.txt only). The
// "absolute" case names absoluteEntryName().
inline const std::filesystem::path &hostileZips()
{
    static TempDir folder;
    static const bool made = [] {
        writeFile(folder / "hostilezip.py", HostileZipScript);
        const bool ok = run("python3 " + quoted(folder / "hostilezip.py") + " " + quoted(folder.path()) + " " +
                            quoted(folder / "absolute-evil.txt"));
        std::filesystem::remove(folder / "hostilezip.py");
        return ok;
    }();
    (void)made;
    return folder.path();
}

inline std::filesystem::path absoluteEntryName()
{
    return hostileZips() / "absolute-evil.txt";
}

// Copies the hostile archive of caseName to archive; false when the script failed.
inline bool makeHostileZip(const std::filesystem::path &archive, const std::string &caseName)
{
    std::error_code error;
    return std::filesystem::copy_file(hostileZips() / (caseName + ".zip"), archive,
                                      std::filesystem::copy_options::overwrite_existing, error) &&
           !error;
}

} // namespace tavik::testing
