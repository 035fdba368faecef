#include "app/folders.h"
#include "testhttpserver.h"
#include "testsupport.h"
#include "text/settings.h"
#include "update/versioncheck.h"

#include <gtest/gtest.h>

using namespace tavik;
using namespace tavik::testing;
namespace fs = std::filesystem;

namespace {

using Lines = std::vector<std::string>;

TEST(VersionNumber, CharactersSevenToNineAreRemovedAndTheRestReadWhole)
{
    const struct
    {
        std::string line;
        long number;
    } cases[] = {
        {"231015-en", 231015},
        {"231015_hu", 231015},
        {"23a015-en", 0},     // a letter among the digits
        {" 23015-en", 23015}, // leading blank
        {"\t23015-en", 23015},
        {"+23015-en", 23015},
        {"-23015-en", -23015},
        {"231015", 231015}, // nothing to remove
        {"2310", 2310},
        {"231015-e", 231015},
        {"231015-enX", 0}, // the tenth character stays
        {"123456-en7890", 1234567890},
        {"214748-en3648", 0}, // over the signed 32-bit range
        {"", 0},
        {"-en", 0},
        {"+", 0},
        {"23 015-en", 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(versionNumber(c.line), c.number) << '"' << c.line << '"';
}

TEST(DatabaseVersionLines, TheFirstMatchingLineFromLineThreeDecides)
{
    const struct
    {
        const char *what;
        Lines lines;
        bool newDatabase;
        bool offline;
    } cases[] = {
        {"newer, after a line of another code", {"h1", "h2", "231020-de", "231016-en"}, true, false},
        {"same number", {"h1", "h2", "231099-de", "231015-en"}, false, false},
        {"lower number", {"h1", "h2", "231014-en"}, false, false},
        {"only the first matching line counts", {"h1", "h2", "231010-en", "239999-en"}, false, false},
        {"first match newer", {"h1", "h2", "231016-en", "200000-en"}, true, false},
        {"not a number counts as 0", {"h1", "h2", "2310a9-en"}, false, false},
        {"line 2 is removed unseen", {"h1", "239999-en"}, false, false},
        {"line 1 is never examined", {"239999-en", "h2"}, false, false},
        {"line 1 is never examined, more lines", {"239999-en", "h2", "231010-de"}, false, false},
        {"code compared case-sensitively", {"h1", "h2", "239999-EN"}, false, false},
        {"empty lines are skipped", {"h1", "h2", "", "", "231016-en"}, true, false},
        {"no line carries the code", {"h1", "h2", "239999-de"}, false, false},
        {"one line", {"239999-en"}, false, true},
        {"no line", {}, false, true},
        {"a long file is read to its end",
         [] {
             Lines lines{"h1", "h2"};
             for (int i = 0; i < 400; ++i)
                 lines.push_back("239999-x" + std::to_string(i % 10));
             lines.push_back("231016-en");
             return lines;
         }(),
         true, false},
    };
    for (const auto &c : cases) {
        const DatabaseCheckResult result = examineDatabaseVersionLines(c.lines, "231015-en");
        EXPECT_EQ(result.newDatabase, c.newDatabase) << c.what;
        EXPECT_EQ(result.offline, c.offline) << c.what;
    }
}

TEST(ProgramVersionLines, TheMarkerMakesTheAnnouncementOncePerVersion)
{
    TempDir dir;
    const fs::path marker = programVersionMarkerPath(dir.path());
    const struct
    {
        Lines lines;
        bool announce;
        bool statusNote;
        std::string markerAfter; // "-" when the marker must not exist
    } starts[] = {
        {{"h1", "h2", "1.0pre2"}, false, false, "-"},
        {{"h1", "h2"}, false, false, "-"},
        {{"h1", "h2", ""}, false, false, "-"}, // an empty line is no version
        // Junk from a server is no version either: not shown, not stored.
        {{"h1", "h2", std::string(65, '1')}, false, false, "-"},
        {{"h1", "h2", "1.1\x1b[2J"}, false, false, "-"},
        {{"h1", "h2", std::string("1.1\0", 4)}, false, false, "-"},
        {{"h1", "1.0", "1.0pre2", "x"}, false, false, "-"}, // line 3 counts, not line 2
        {{"h1", "h2", "1.0"}, true, true, "1.0\r\n"},       // lower counts as new
        {{"h1", "h2", "1.0"}, false, true, "1.0\r\n"},      // the next start: the note only
        {{"h1", "h2", "1.0", "more"}, false, true, "1.0\r\n"},
        {{"h1", "h2", "2.0"}, true, true, "2.0\r\n"}, // yet another version: once more
        {{"h1", "h2", "2.0"}, false, true, "2.0\r\n"},
        {{"h1", "h2", "1.0PRE2"}, true, true, "1.0PRE2\r\n"}, // whole-text comparison
        {{"h1", "h2", "1.0pre2"}, false, false, "1.0PRE2\r\n"},
    };
    int start = 0;
    for (const auto &s : starts) {
        const ProgramCheckResult result = examineProgramVersionLines(s.lines, marker, ProgramVersion);
        EXPECT_EQ(result.announce, s.announce) << "start " << start;
        EXPECT_EQ(result.statusNote, s.statusNote) << "start " << start;
        if (s.markerAfter == "-") {
            EXPECT_FALSE(fs::exists(marker)) << "start " << start;
        } else {
            EXPECT_EQ(readFile(marker), s.markerAfter) << "start " << start;
        }
        ++start;
    }
}

TEST(ProgramVersionLines, AskingWithoutUpdatingLeavesTheMarkerAlone)
{
    TempDir dir;
    const fs::path marker = programVersionMarkerPath(dir.path());
    for (int run = 0; run < 2; ++run) {
        const ProgramCheckResult result =
            examineProgramVersionLines({"h1", "h2", std::string(64, '9')}, marker, ProgramVersion, false);
        EXPECT_TRUE(result.announce); // what the window's next start would do
        EXPECT_TRUE(result.statusNote);
        EXPECT_FALSE(fs::exists(marker));
    }
    // The window's start then announces it, once.
    EXPECT_TRUE(examineProgramVersionLines({"h1", "h2", std::string(64, '9')}, marker, ProgramVersion).announce);
    EXPECT_FALSE(
        examineProgramVersionLines({"h1", "h2", std::string(64, '9')}, marker, ProgramVersion, false).announce);
}

TEST(ProgramVersionLines, AMarkerThatCannotBeWrittenAnnouncesAtEveryStart)
{
    TempDir dir;
    const fs::path marker = dir / "missing-folder" / "zevuv_prog_version.txt";
    for (int start = 0; start < 2; ++start) {
        const ProgramCheckResult result = examineProgramVersionLines({"h1", "h2", "1.1"}, marker, ProgramVersion);
        EXPECT_TRUE(result.announce);
        EXPECT_TRUE(result.statusNote);
    }
    EXPECT_FALSE(fs::exists(marker));
}

// The start-up's checks against a real server.
class OnlineChecksTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        server_ = new TempDir;
        http_ = new TestHttpServer(server_->path());
    }
    static void TearDownTestSuite()
    {
        delete http_;
        delete server_;
        http_ = nullptr;
        server_ = nullptr;
    }
    void SetUp() override
    {
        writeFile(srv / "version.txt", "Catalogue versions\r\n--\r\n231016-en\r\n231010-hu\r\n");
        writeFile(srv / "prog_version.txt", "Program\r\n--\r\n1.0\r\n");
        ASSERT_TRUE(http.running());
    }

    OnlineCheckResult check(const std::string &firstArgument, const std::string &databaseVersion,
                            const std::string &base)
    {
        return runOnlineChecks(firstArgument, base, databaseVersion, marker, ProgramVersion);
    }

    static TempDir *server_;
    static TestHttpServer *http_;
    const fs::path srv = server_->path();
    const TestHttpServer &http = *http_;
    TempDir user;
    const fs::path marker = programVersionMarkerPath(user.path());
};

TempDir *OnlineChecksTest::server_ = nullptr;
TestHttpServer *OnlineChecksTest::http_ = nullptr;

TEST_F(OnlineChecksTest, NewDatabaseAndNewProgramAcrossTwoStarts)
{
    OnlineCheckResult first = check("", "231015-en", http.url());
    EXPECT_FALSE(first.offlineMode);
    EXPECT_TRUE(first.newDatabaseAvailable);
    EXPECT_TRUE(first.program.announce);
    EXPECT_TRUE(first.program.statusNote);
    EXPECT_EQ(readFile(marker), "1.0\r\n");

    OnlineCheckResult second = check("--offlinex", "231010-hu", http.url());
    EXPECT_FALSE(second.offlineMode);
    EXPECT_FALSE(second.newDatabaseAvailable);
    EXPECT_FALSE(second.program.announce);
    EXPECT_TRUE(second.program.statusNote);
}

TEST_F(OnlineChecksTest, OfflineSwitchOrNoServerMakesNoRequest)
{
    for (const std::string argument : {"-o", "--offline"}) {
        const OnlineCheckResult result = check(argument, "231015-en", http.url());
        EXPECT_TRUE(result.offlineMode) << argument;
        EXPECT_FALSE(result.newDatabaseAvailable) << argument;
        EXPECT_FALSE(result.program.statusNote) << argument;
    }
    const OnlineCheckResult noServer = check("", "231015-en", "");
    EXPECT_TRUE(noServer.offlineMode);
    EXPECT_FALSE(noServer.newDatabaseAvailable);
    EXPECT_FALSE(fs::exists(marker));

    // Another letter case is no switch: the checks run.
    const OnlineCheckResult upper = check("-O", "231015-en", http.url());
    EXPECT_FALSE(upper.offlineMode);
    EXPECT_TRUE(upper.newDatabaseAvailable);
    EXPECT_TRUE(upper.program.announce);
}

TEST_F(OnlineChecksTest, AFailedDatabaseCheckGoesOfflineAndSkipsTheProgramCheck)
{
    const struct
    {
        const char *what;
        std::string base;
        std::string versionFile; // empty: not on the server
        std::string reason;      // the end of the reason for going offline
    } cases[] = {
        {"unreachable server", "http://127.0.0.1:1/", "x", "the server cannot be reached"},
        {"missing file (404)", http.url(), "", "the server answered with HTTP status 404"},
        {"error page (500)", http.url("_500/"), "x", "the server answered with HTTP status 500"},
        {"one line", http.url(), "231016-en\r\n", "the server's version.txt has fewer than two lines"},
    };
    for (const auto &c : cases) {
        fs::remove(srv / "version.txt");
        if (!c.versionFile.empty())
            writeFile(srv / "version.txt", c.versionFile);
        const OnlineCheckResult result = check("", "231015-en", c.base);
        EXPECT_TRUE(result.offlineMode) << c.what;
        EXPECT_NE(result.offlineReason.find(c.reason), std::string::npos) << c.what << ": " << result.offlineReason;
        EXPECT_FALSE(result.newDatabaseAvailable) << c.what;
        EXPECT_FALSE(result.program.statusNote) << c.what;
        EXPECT_FALSE(fs::exists(marker)) << c.what;
    }
    // Exactly two lines: no news, but online.
    writeFile(srv / "version.txt", "h1\r\n231016-en\r\n");
    const OnlineCheckResult two = check("", "231015-en", http.url());
    EXPECT_FALSE(two.offlineMode);
    EXPECT_FALSE(two.newDatabaseAvailable);
    EXPECT_TRUE(two.program.announce);
}

TEST_F(OnlineChecksTest, AMissingProgramFileIsNoNewsAndStaysOnline)
{
    fs::remove(srv / "prog_version.txt");
    const OnlineCheckResult result = check("", "231015-en", http.url());
    EXPECT_FALSE(result.offlineMode);
    EXPECT_TRUE(result.newDatabaseAvailable);
    EXPECT_FALSE(result.program.announce);
    EXPECT_FALSE(result.program.statusNote);
    EXPECT_FALSE(fs::exists(marker));
}

} // namespace
