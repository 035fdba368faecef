#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace tavik {

// Upper bounds on a response body, enforced while it arrives.
inline constexpr std::uint64_t TextFetchLimit = 1024 * 1024;             // version files
inline constexpr std::uint64_t ArchiveFetchLimit = 256ull * 1024 * 1024; // upgrade archives

// Told how many body bytes have arrived and how many the server announced
// (0 when it did not say). Called as data arrive and about once a second while
// waiting. Returning false abandons the transfer.
using FetchProgress = std::function<bool(std::uint64_t received, std::uint64_t expected)>;

struct FetchOptions
{
    std::uint64_t maxBodyBytes = TextFetchLimit;
    std::chrono::milliseconds connectTimeout{15000};
    // The transfer ends when no byte arrives for this long.
    std::chrono::milliseconds receiveTimeout{90000};
    // The whole transfer ends this long after the request; zero: no deadline.
    std::chrono::milliseconds deadline{0};
    // The transfer ends when fewer than lowSpeedLimit bytes a second arrive
    // for lowSpeedTime; a zero limit or time switches this off.
    std::uint64_t lowSpeedLimit = 0;
    std::chrono::seconds lowSpeedTime{0};
    FetchProgress progress;
};

// How a fetch ended.
enum class FetchStatus {
    Fetched,
    NoConnection,    // the server could not be reached (name, refused, connect time-out)
    HttpError,       // an answer with a status of 400 or above (FetchResult::httpStatus)
    RedirectRefused, // a redirect to another scheme, or more than 5 in a row
    TimedOut,        // the deadline passed
    TooSlow,         // under the low-speed limit for the low-speed time
    Silent,          // no byte for the receive time-out
    TooLarge,        // the body is over the size limit
    Cancelled,       // the progress callback abandoned the transfer
    WriteFailed,     // the receiver of the body refused it
    Failed,          // anything else (bad URL, broken transfer, no libcurl)
};

struct FetchResult
{
    FetchStatus status = FetchStatus::Failed;
    long httpStatus = 0;
    std::string detail; // the HTTP client's own words, when it gave any

    bool ok() const { return status == FetchStatus::Fetched; }
    explicit operator bool() const { return ok(); }
};

// Why a fetch failed, in a few English words for the user ("HTTP status
// 404", "no answer within 15 s", ...); empty for a fetch that succeeded.
std::string describeFetchFailure(const FetchResult &result, const FetchOptions &options);

// The options for an upgrade archive: the archive size limit and the
// download's low-speed limit (settings DownloadLowSpeedLimit and
// DownloadLowSpeedTime).
FetchOptions archiveFetchOptions();

// The options for a start-up check: the overall deadline (setting
// onlineCheckDeadline()).
FetchOptions onlineCheckFetchOptions();

// One GET request of url (http or https only, also after at most 5
// redirects, with certificate verification). Fetched when a complete response
// with a status below 400 arrived within the size limit; lines then holds its
// body split at CR LF, LF or CR, one entry per line. On any failure lines
// stays empty.
FetchResult FetchUrlLines(const std::string &url, std::vector<std::string> &lines, const FetchOptions &options = {});

// The same request, the body handed to sink as it arrives; a sink that
// returns false ends the transfer (WriteFailed). On failure the sink may have
// had part of a body: the caller writes into a temporary file and discards it.
FetchResult FetchUrlToSink(const std::string &url, const std::function<bool(std::string_view)> &sink,
                           const FetchOptions &options = {});

// FetchUrlToSink into a stream.
FetchResult FetchUrlToStream(const std::string &url, std::ostream &stream, const FetchOptions &options = {});

// Splits text at CR LF, LF or CR. A line break at the very end does not start
// another line; empty text has no lines.
std::vector<std::string> splitLines(const std::string &text);

} // namespace tavik
