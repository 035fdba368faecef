#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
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
    FetchProgress progress;
};

// The options for an upgrade archive: the archive size limit.
inline FetchOptions archiveFetchOptions()
{
    FetchOptions options;
    options.maxBodyBytes = ArchiveFetchLimit;
    return options;
}

// One GET request of url (http or https only, also after at most 5
// redirects, with certificate verification). True when a complete response
// with a status below 400 arrived within the size limit; lines then holds its
// body split at CR LF, LF or CR, one entry per line. False on any failure:
// lines stays empty.
bool FetchUrlLines(const std::string &url, std::vector<std::string> &lines, const FetchOptions &options = {});

// The same request, the body written to stream as it arrives. On false the
// stream may hold part of a body: the caller writes into a temporary file and
// discards it then.
bool FetchUrlToStream(const std::string &url, std::ostream &stream, const FetchOptions &options = {});

// Splits text at CR LF, LF or CR. A line break at the very end does not start
// another line; empty text has no lines.
std::vector<std::string> splitLines(const std::string &text);

} // namespace tavik
