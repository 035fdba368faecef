#include "testhttpserver.h"
#include "testsupport.h"
#include "update/fetch.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace tavik;
using namespace tavik::testing;
namespace fs = std::filesystem;

namespace {

class FetchTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        root_ = new TempDir;
        writeFile(*root_ / "lines.txt", "first\r\nsecond\nthird\rfourth\r\n");
        writeFile(*root_ / "five.bin", "12345");
        server_ = new TestHttpServer(root_->path(), {"--drip-seconds", "0.5"});
    }
    static void TearDownTestSuite()
    {
        delete server_;
        delete root_;
        server_ = nullptr;
        root_ = nullptr;
    }
    void SetUp() override { ASSERT_TRUE(server_->running()); }

    static std::string url(const std::string &path) { return server_->url(path); }

    static TempDir *root_;
    static TestHttpServer *server_;
};

TempDir *FetchTest::root_ = nullptr;
TestHttpServer *FetchTest::server_ = nullptr;

TEST(SplitLines, EveryLineBreakFormEndsALine)
{
    const struct
    {
        std::string text;
        std::vector<std::string> lines;
    } cases[] = {
        {"", {}},
        {"one", {"one"}},
        {"one\r\n", {"one"}},
        {"a\r\nb\nc\rd", {"a", "b", "c", "d"}},
        {"\n\nx", {"", "", "x"}},
        {"a\r\r\nb", {"a", "", "b"}},
        {"a\n\r", {"a", ""}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(splitLines(c.text), c.lines) << c.text;
}

TEST_F(FetchTest, LinesOfAFetchedFile)
{
    std::vector<std::string> lines{"left over"};
    ASSERT_TRUE(FetchUrlLines(url("lines.txt"), lines));
    EXPECT_EQ(lines, (std::vector<std::string>{"first", "second", "third", "fourth"}));
}

TEST_F(FetchTest, StreamGetsTheWholeBody)
{
    std::ostringstream out;
    ASSERT_TRUE(FetchUrlToStream(url("five.bin"), out));
    EXPECT_EQ(out.str(), "12345");
}

// One table of server behaviours: what each fetch ends with, and the reason
// that the user is given for it.
TEST_F(FetchTest, ServerBehaviours)
{
    writeFile(*root_ / "long.bin", std::string(100, 'd'));
    FetchOptions quick;
    quick.deadline = std::chrono::milliseconds(1500);
    FetchOptions slowLimit;
    slowLimit.lowSpeedLimit = 1024;
    slowLimit.lowSpeedTime = std::chrono::seconds(1);
    FetchOptions silence;
    silence.receiveTimeout = std::chrono::milliseconds(700);
    const FetchOptions plain;
    const struct
    {
        std::string url;
        const FetchOptions &options;
        FetchStatus status;
        std::string reason; // the start of describeFetchFailure
    } cases[] = {
        {url("lines.txt"), plain, FetchStatus::Fetched, ""},
        {url("_redirect/1/lines.txt"), plain, FetchStatus::Fetched, ""},
        {url("_redirect/5/lines.txt"), plain, FetchStatus::Fetched, ""}, // five redirects are followed
        {url("_redirect/6/lines.txt"), plain, FetchStatus::RedirectRefused, "a redirect was refused"},
        {url("_loop/lines.txt"), plain, FetchStatus::RedirectRefused, "a redirect was refused"},
        {url("_tofile/lines.txt"), plain, FetchStatus::RedirectRefused, "a redirect was refused"},
        {url("missing.txt"), plain, FetchStatus::HttpError, "the server answered with HTTP status 404"},
        {url("_404/lines.txt"), plain, FetchStatus::HttpError, "the server answered with HTTP status 404"},
        {url("_500/lines.txt"), plain, FetchStatus::HttpError, "the server answered with HTTP status 500"},
        {url("_short/lines.txt"), plain, FetchStatus::Failed, "the transfer failed"},
        {"file:///etc/hostname", plain, FetchStatus::Failed, "the transfer failed"},
        {"ftp://127.0.0.1/lines.txt", plain, FetchStatus::Failed, "the transfer failed"},
        {"http://127.0.0.1:1/lines.txt", plain, FetchStatus::NoConnection, "the server cannot be reached"},
        {"", plain, FetchStatus::Failed, "the transfer failed"},
        // A server that drips, stalls or falls silent.
        {url("_slow/long.bin"), quick, FetchStatus::TimedOut, "no complete answer within 1500 ms"},
        {url("_stall/lines.txt"), quick, FetchStatus::TimedOut, "no complete answer within 1500 ms"},
        {url("_slow/long.bin"), slowLimit, FetchStatus::TooSlow, "less than 1024 bytes a second for 1 s"},
        {url("_drip/long.bin"), silence, FetchStatus::Silent, "no data for 700 ms"},
    };
    for (const auto &c : cases) {
        std::vector<std::string> lines;
        const auto started = std::chrono::steady_clock::now();
        const FetchResult result = FetchUrlLines(c.url, lines, c.options);
        EXPECT_EQ(result.status, c.status) << c.url << " " << result.detail;
        EXPECT_EQ(result.ok(), c.status == FetchStatus::Fetched) << c.url;
        EXPECT_EQ(describeFetchFailure(result, c.options).substr(0, c.reason.size()), c.reason) << c.url;
        if (c.options.deadline.count() > 0) {
            EXPECT_LT(std::chrono::steady_clock::now() - started, c.options.deadline + std::chrono::seconds(2))
                << c.url;
        }
        if (!result.ok()) {
            EXPECT_TRUE(lines.empty()) << c.url;
        }
        std::ostringstream out;
        EXPECT_EQ(FetchUrlToStream(c.url, out, c.options).status, c.status) << c.url;
        if (result.ok()) {
            EXPECT_EQ(out.str(), readFile(*root_ / "lines.txt"));
        }
    }
}

TEST_F(FetchTest, TheNamedSettingsReachTheOptions)
{
    const FetchOptions archive = archiveFetchOptions();
    EXPECT_EQ(archive.maxBodyBytes, ArchiveFetchLimit);
    EXPECT_EQ(archive.lowSpeedLimit, 1024u);
    EXPECT_EQ(archive.lowSpeedTime, std::chrono::seconds(30));
    EXPECT_EQ(archive.deadline.count(), 0); // a large download may take long while it moves
    EXPECT_EQ(onlineCheckFetchOptions().deadline, std::chrono::seconds(15));
}

TEST_F(FetchTest, BodySizeLimitHoldsWithAndWithoutAnnouncedLength)
{
    FetchOptions options;
    options.maxBodyBytes = 1000;
    const struct
    {
        std::string path;
        bool fetched;
    } cases[] = {
        {"_big/1000", true},        {"_big/1001", false},          {"_bigstream/1000", true},
        {"_bigstream/1001", false}, {"_bigstream/5000000", false},
    };
    for (const auto &c : cases) {
        std::ostringstream out;
        EXPECT_EQ(FetchUrlToStream(url(c.path), out, options).ok(), c.fetched) << c.path;
        EXPECT_LE(out.str().size(), 1000u) << c.path;
        std::vector<std::string> lines;
        EXPECT_EQ(FetchUrlLines(url(c.path), lines, options).ok(), c.fetched) << c.path;
    }
    // The default limit for text files is 1 MiB.
    std::vector<std::string> lines;
    EXPECT_TRUE(FetchUrlLines(url("_bigstream/1048576"), lines));
    EXPECT_FALSE(FetchUrlLines(url("_bigstream/1048577"), lines));
}

TEST_F(FetchTest, ASilentServerEndsTheTransferButASlowOneDoesNot)
{
    FetchOptions options;
    options.receiveTimeout = std::chrono::milliseconds(700);
    // One byte every 0.2 s: slow, but never silent for the time-out.
    std::ostringstream slow;
    EXPECT_TRUE(FetchUrlToStream(url("_slow/five.bin"), slow, options));
    EXPECT_EQ(slow.str(), "12345");
    // A few bytes, then silence with the connection open.
    writeFile(*root_ / "long.bin", std::string(100, 'd'));
    std::ostringstream dripped;
    const auto started = std::chrono::steady_clock::now();
    EXPECT_FALSE(FetchUrlToStream(url("_drip/long.bin"), dripped, options));
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
}

TEST_F(FetchTest, ProgressReportsArrivalAndCanAbandon)
{
    std::vector<std::pair<std::uint64_t, std::uint64_t>> reports;
    FetchOptions options;
    options.maxBodyBytes = ArchiveFetchLimit;
    options.progress = [&](std::uint64_t received, std::uint64_t expected) {
        reports.emplace_back(received, expected);
        return true;
    };
    std::ostringstream out;
    ASSERT_TRUE(FetchUrlToStream(url("_big/300000"), out, options));
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.back(), std::make_pair(std::uint64_t{300000}, std::uint64_t{300000}));
    for (std::size_t i = 1; i < reports.size(); ++i)
        EXPECT_LE(reports[i - 1].first, reports[i].first);

    options.progress = [](std::uint64_t, std::uint64_t) { return false; };
    std::ostringstream abandoned;
    EXPECT_EQ(FetchUrlToStream(url("_big/300000"), abandoned, options).status, FetchStatus::Cancelled);
}

} // namespace
