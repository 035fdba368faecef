#pragma once

#include <chrono>
#include <cstdint>
#include <string>

namespace tavik {

// The program's own version, shown in the About box and written into exports.
inline constexpr const char *ProgramVersion = "1.0pre2";
inline constexpr const char *ProductName = "Tavik";

// Address of the product's home page (build setting TAVIK_HOMEPAGE_URL).
std::string homePageUrl();

// Folder URL of the update server, ending in "/": the build setting
// TAVIK_UPDATE_URL, overridden by the environment variable of the same name
// when that is set. Empty means there is no update server.
std::string updateBaseUrl();

// Each of the start-up's online checks ends this long after its request, so
// that a server which answers slowly cannot hold the start: 15 s, or the
// whole number of milliseconds in the environment variable
// TAVIK_CHECK_DEADLINE_MS.
std::chrono::milliseconds onlineCheckDeadline();

// A download ends when it moves fewer than DownloadLowSpeedLimit bytes a
// second for DownloadLowSpeedTime.
inline constexpr std::uint64_t DownloadLowSpeedLimit = 1024;
inline constexpr std::chrono::seconds DownloadLowSpeedTime{30};

} // namespace tavik
