#include "testsupport.h"
#include "update/archive.h"
#include "updatetesting.h"

#include <gtest/gtest.h>

#include <set>

using namespace tavik;
using namespace tavik::testing;
namespace fs = std::filesystem;

namespace {

// Every file, link and folder below root, as paths relative to it.
std::set<std::string> treeOf(const fs::path &root)
{
    std::set<std::string> tree;
    for (const auto &entry : fs::recursive_directory_iterator(root))
        tree.insert(entry.path().lexically_relative(root).generic_string());
    return tree;
}

TEST(ExtractArchive, UnpacksEveryEntryBelowTheTargetAndReplacesFiles)
{
    TempDir dir;
    writeFile(dir / "set" / "version.txt", "231016-en\r\n");
    writeFile(dir / "set" / "bjt.trcx", "<catalogue/>\n");
    writeFile(dir / "set" / "package" / "to-92.png", std::string(70000, 'p')); // deflated by zip
    ASSERT_TRUE(zipFolder(dir / "set", dir / "set.zip"));

    fs::create_directories(dir / "target" / "package");
    writeFile(dir / "target" / "version.txt", "old version, a longer text than the new one\r\n");
    writeFile(dir / "target" / "kept.trcx", "kept");
    EXPECT_EQ(ExtractArchive(dir / "set.zip", dir / "target"), 3);
    EXPECT_EQ(readFile(dir / "target" / "version.txt"), "231016-en\r\n");
    EXPECT_EQ(readFile(dir / "target" / "package" / "to-92.png"), std::string(70000, 'p'));
    EXPECT_EQ(readFile(dir / "target" / "kept.trcx"), "kept");

    // Twice: the same result.
    const ArchiveExtraction again = extractArchive(dir / "set.zip", dir / "target");
    EXPECT_EQ(again.unpacked, 3);
    EXPECT_TRUE(again.complete);

    // A pattern picks entries by name.
    fs::create_directories(dir / "picked");
    EXPECT_EQ(ExtractArchive(dir / "set.zip", dir / "picked", "*.trcx"), 1);
    EXPECT_EQ(treeOf(dir / "picked"), (std::set<std::string>{"bjt.trcx"}));
}

TEST(ExtractArchive, FolderEntriesAreCreatedAndCounted)
{
    TempDir dir;
    writeFile(dir / "set" / "a" / "b" / "c.txt", "c");
    fs::create_directories(dir / "set" / "empty");
    ASSERT_TRUE(run("cd " + quoted(dir / "set") + " && zip -q -r " + quoted(dir / "set.zip") + " ."));
    fs::create_directories(dir / "target");
    EXPECT_EQ(ExtractArchive(dir / "set.zip", dir / "target"), 4); // a/, a/b/, a/b/c.txt, empty/
    EXPECT_EQ(treeOf(dir / "target"), (std::set<std::string>{"a", "a/b", "a/b/c.txt", "empty"}));
}

TEST(ExtractArchive, UnreadableArchivesAreNegative)
{
    TempDir dir;
    writeFile(dir / "text.zip", "This is not an archive.\n");
    writeFile(dir / "empty.zip", "");
    writeFile(dir / "header-only.zip", std::string("PK\3\4", 4) + std::string(40, '\0'));
    ASSERT_TRUE(makeHostileZip(dir / "cut.zip", "cut"));
    ASSERT_TRUE(makeHostileZip(dir / "plain.zip", "plain"));
    fs::create_directories(dir / "target");
    for (const char *name : {"text.zip", "empty.zip", "header-only.zip", "cut.zip", "missing.zip"})
        EXPECT_LT(ExtractArchive(dir / name, dir / "target"), 0) << name;
    EXPECT_LT(ExtractArchive("", dir / "target"), 0);
    EXPECT_LT(ExtractArchive(dir / "plain.zip", ""), 0);
    EXPECT_LT(ExtractArchive(dir / "plain.zip", dir / "no-such-folder"), 0);
    EXPECT_TRUE(treeOf(dir / "target").empty());
    EXPECT_FALSE(fs::exists(dir / "no-such-folder"));
}

TEST(ExtractArchive, HostileEntriesStopExtractionAndNothingLeavesTheTarget)
{
    const struct
    {
        std::string caseName;
        int unpacked;
        std::set<std::string> target; // what the target holds afterwards
    } cases[] = {
        {"plain", 2, {"ok.txt", "after.txt"}},
        {"parent", 1, {"ok.txt"}},
        {"inner-parent", 1, {"ok.txt"}},
        {"parent-folder", 1, {"ok.txt"}},
        {"absolute", 1, {"ok.txt"}},
        {"drive", 1, {"ok.txt"}},
        {"drive-relative", 1, {"ok.txt"}},
        {"backslash", 1, {"ok.txt"}},
        {"backslash-parent", 1, {"ok.txt"}},
        {"nul", 1, {"ok.txt"}},
        {"long", 1, {"ok.txt"}},
        {"symlink", 1, {"ok.txt"}},
        {"bzip2", 1, {"ok.txt"}},
        {"bad-crc", 1, {"ok.txt"}},   // the failing file is deleted
        {"truncated", 1, {"ok.txt"}}, // fewer bytes than declared
        {"lying-size", 1, {"ok.txt"}},
        {"huge-declared", 0, {}}, // over the total size cap: refused whole
    };
    for (const auto &c : cases) {
        TempDir dir;
        fs::create_directories(dir / "target");
        ASSERT_TRUE(makeHostileZip(dir / "hostile.zip", c.caseName)) << c.caseName;
        const ArchiveExtraction result = extractArchive(dir / "hostile.zip", dir / "target");
        EXPECT_EQ(result.unpacked, c.unpacked) << c.caseName;
        EXPECT_EQ(result.complete, c.caseName == "plain") << c.caseName;
        EXPECT_EQ(treeOf(dir / "target"), c.target) << c.caseName;
        // Beside the target only the archive itself.
        EXPECT_EQ(treeOf(dir.path()).size(), c.target.size() + 2) << c.caseName;
        EXPECT_FALSE(fs::exists(absoluteEntryName())) << c.caseName;
    }
}

TEST(ExtractArchive, EncryptedEntriesAreRefused)
{
    TempDir dir;
    writeFile(dir / "set" / "a.txt", "open");
    ASSERT_TRUE(zipFolder(dir / "set", dir / "plain.zip"));
    writeFile(dir / "secret" / "b.txt", "secret");
    ASSERT_TRUE(zipFolder(dir / "secret", dir / "plain.zip", "-P password"));
    fs::create_directories(dir / "target");
    EXPECT_EQ(ExtractArchive(dir / "plain.zip", dir / "target"), 1);
    EXPECT_EQ(treeOf(dir / "target"), (std::set<std::string>{"a.txt"}));
}

TEST(ExtractArchive, ABombIsRefusedBeforeAnythingIsWritten)
{
    const struct
    {
        std::string caseName;
        ArchiveLimits limits;
    } cases[] = {
        {"bomb", {1024 * 1024, 100}}, // 10 MiB of zeros in a 10 KiB archive
        {"many", {1024 * 1024, 10}},  // 13 entries
    };
    for (const auto &c : cases) {
        TempDir dir;
        fs::create_directories(dir / "target");
        ASSERT_TRUE(makeHostileZip(dir / "bomb.zip", c.caseName));
        const ArchiveExtraction result = extractArchive(dir / "bomb.zip", dir / "target", {}, c.limits);
        EXPECT_EQ(result.unpacked, 0) << c.caseName;
        EXPECT_FALSE(result.complete) << c.caseName;
        EXPECT_TRUE(treeOf(dir / "target").empty()) << c.caseName;
        // Within generous limits the same archives unpack.
        EXPECT_TRUE(extractArchive(dir / "bomb.zip", dir / "target").complete) << c.caseName;
    }
}

TEST(ExtractArchive, NeverWritesThroughALinkInTheTarget)
{
    TempDir dir;
    fs::create_directories(dir / "target");
    fs::create_directories(dir / "outside");
    writeFile(dir / "outside" / "after.txt", "outside file");
    fs::create_symlink(dir / "outside" / "after.txt", dir / "target" / "after.txt");
    ASSERT_TRUE(makeHostileZip(dir / "plain.zip", "plain"));
    EXPECT_EQ(ExtractArchive(dir / "plain.zip", dir / "target"), 2);
    EXPECT_FALSE(fs::is_symlink(dir / "target" / "after.txt")); // the link was replaced by a file
    EXPECT_EQ(readFile(dir / "target" / "after.txt"), "after\n");
    EXPECT_EQ(readFile(dir / "outside" / "after.txt"), "outside file");

    // A linked folder on the way is refused.
    writeFile(dir / "set" / "package" / "p.png", "picture");
    ASSERT_TRUE(zipFolder(dir / "set", dir / "set.zip"));
    fs::create_directory_symlink(dir / "outside", dir / "target" / "package");
    EXPECT_EQ(ExtractArchive(dir / "set.zip", dir / "target"), 0);
    EXPECT_FALSE(fs::exists(dir / "outside" / "p.png"));
}

TEST(ArchiveEntryNames, SafeNamesStayBelowTheTarget)
{
    for (const char *name : {"a.txt", "package/to-92.png", "package/", "./a.txt", "a..b/c", "..a", "a/..b"})
        EXPECT_TRUE(isSafeEntryName(name)) << name;
    for (const char *name : {"", "/a", "../a", "a/../../b", "a/..", "..", "C:/a", "c:a", "a\\b", "\\a"})
        EXPECT_FALSE(isSafeEntryName(name)) << name;
}

} // namespace
