/*
 * Compares the version lines on the update server with the installed database and program. The
 * database check runs first, and the program check follows only if the first one was not offline.
 * Each check fetches its lines and passes them to an examine function that needs no network. A
 * marker file keeps the program version last announced, so that it is not announced again at each
 * start.
 */
#include "update/versioncheck.h"

#include "export/replacingfile.h"
#include "text/textconversion.h"
#include "update/setcheck.h"

#include <charconv>
#include <cstdint>
#include <fstream>

namespace tavik {

namespace {

// The last two bytes serve as the code that pairs a server line with the installed database:
// "12345678" gives "78". Shorter text gives an empty string.
std::string lastTwo(const std::string &text)
{
    return text.size() >= 2 ? text.substr(text.size() - 2) : std::string();
}

std::string readFirstLineOf(const std::filesystem::path &path)
{
    std::ifstream in(path, std::ios::binary);
    std::string line;
    if (!in || !std::getline(in, line))
        return {};
    // getline removes the line feed but keeps the carriage return that the marker is written with;
    // left in place, it would make the stored version differ from the server's.
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n'))
        line.pop_back();
    return line;
}

} // namespace

// Returns 0 for whatever does not read as a whole number, so an unreadable server line never
// counts as newer than a positive installed version.
long versionNumber(std::string line)
{
    // Up to three characters from the seventh on are cut out: "12345600078" becomes "12345678",
    // and "1234567" becomes "123456".
    if (line.size() > 6)
        line.erase(6, 3);
    const auto [negative, digitsAt] = readNumberStart(line);
    const char *first = line.data() + digitsAt;
    const char *last = line.data() + line.size();
    // from_chars accepts a minus sign of its own, so the first character must be a digit once the
    // sign has been read.
    if (first == last || *first < '0' || *first > '9')
        return 0;
    std::int64_t magnitude = 0;
    const auto [end, error] = std::from_chars(first, last, magnitude);
    if (error != std::errc() || end != last)
        return 0;
    const std::int64_t value = negative ? -magnitude : magnitude;
    // long has 32 bits on some platforms, so larger values give 0 everywhere: 2147483647 is kept,
    // 2147483648 is not.
    if (value < INT32_MIN || value > INT32_MAX)
        return 0;
    return static_cast<long>(value);
}

DatabaseCheckResult examineDatabaseVersionLines(std::vector<std::string> lines, const std::string &databaseVersion)
{
    DatabaseCheckResult result;
    if (lines.size() < 2) {
        result.offline = true;
        result.offlineReason = "the server's version.txt has fewer than two lines";
        return result;
    }
    // The second line takes no part. Of lines A, B, C, D the loop sees C and D, since it also
    // skips A. The size test above keeps this erase within the vector.
    lines.erase(lines.begin() + 1);
    const std::string code = lastTwo(databaseVersion);
    if (code.empty())
        return result; // without an installed code no line can match
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::string &line = lines[i];
        if (line.empty() || lastTwo(line) != code)
            continue;
        // The first line with the installed code decides, even when it is not newer; later lines
        // with that code are not looked at.
        result.newDatabase = versionNumber(line) > versionNumber(databaseVersion);
        break;
    }
    return result;
}

DatabaseCheckResult CheckDatabaseVersion(const std::string &baseUrl, const std::string &databaseVersion,
                                         const FetchOptions &options)
{
    std::vector<std::string> lines;
    DatabaseCheckResult result;
    if (baseUrl.empty()) {
        result.offline = true;
        result.offlineReason = "there is no update server";
        return result;
    }
    const FetchResult fetched = FetchUrlLines(baseUrl + "version.txt", lines, options);
    if (!fetched) {
        result.offline = true;
        result.offlineReason = baseUrl + "version.txt: " + describeFetchFailure(fetched, options);
        return result;
    }
    return examineDatabaseVersionLines(std::move(lines), databaseVersion);
}

ProgramCheckResult examineProgramVersionLines(std::vector<std::string> lines, const std::filesystem::path &markerPath,
                                              std::string_view programVersion, bool updateMarker)
{
    ProgramCheckResult result;
    if (lines.size() < 3)
        return result;
    // After this erase, index 1 is the server's third line, hence the demand for three lines
    // above.
    lines.erase(lines.begin() + 1);
    // An empty line, or junk that no version looks like, announces nothing.
    if (!isPlausibleVersionLine(lines[1]) || lines[1] == programVersion)
        return result;
    // Any version other than the running one gets here, an older one too, because the test is for
    // equality and not for order.
    result.serverVersion = lines[1];
    result.statusNote = true;
    // The status note is set every time, the announcement only when the marker holds another
    // version. A missing marker reads as empty and so announces; if it is not updated, the next
    // check announces again.
    if (result.serverVersion != readFirstLineOf(markerPath)) {
        if (updateMarker) // a failure to write is passed over
            static_cast<void>(replaceFileContent(markerPath, result.serverVersion + "\r\n"));
        result.announce = true;
    }
    return result;
}

ProgramCheckResult CheckProgramVersion(const std::string &baseUrl, const std::filesystem::path &markerPath,
                                       std::string_view programVersion, const FetchOptions &options, bool updateMarker)
{
    std::vector<std::string> lines;
    // A failed fetch gives the default result with no reason, unlike the database check, which
    // reports itself offline.
    if (baseUrl.empty() || !FetchUrlLines(baseUrl + "prog_version.txt", lines, options))
        return {};
    return examineProgramVersionLines(std::move(lines), markerPath, programVersion, updateMarker);
}

OnlineCheckResult runOnlineChecks(const std::string &firstArgument, const std::string &baseUrl,
                                  const std::string &databaseVersion, const std::filesystem::path &markerPath,
                                  std::string_view programVersion, const FetchOptions &options,
                                  const std::function<void(const OnlineCheckResult &)> &afterDatabaseCheck,
                                  bool updateMarker)
{
    OnlineCheckResult result;
    result.offlineMode = firstArgument == "-o" || firstArgument == "--offline" || baseUrl.empty();
    if (result.offlineMode)
        return result;
    const DatabaseCheckResult database = CheckDatabaseVersion(baseUrl, databaseVersion, options);
    result.newDatabaseAvailable = database.newDatabase;
    result.offlineMode = database.offline;
    result.offlineReason = database.offlineReason;
    // Called between the two requests, also when the server could not be reached, so the caller
    // can act on the database result without waiting for the program check. The program part still
    // has its defaults then.
    if (afterDatabaseCheck)
        afterDatabaseCheck(result);
    if (!result.offlineMode)
        result.program = CheckProgramVersion(baseUrl, markerPath, programVersion, options, updateMarker);
    return result;
}

} // namespace tavik
