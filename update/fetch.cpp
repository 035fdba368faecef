#include "update/fetch.h"

#include "update/curllibrary.h"

#include <memory>

namespace tavik {

namespace {

using Clock = std::chrono::steady_clock;

struct Transfer
{
    const FetchOptions *options = nullptr;
    std::ostream *stream = nullptr;
    std::string *buffer = nullptr;
    std::uint64_t received = 0;
    bool overLimit = false;
    bool stalled = false;
    std::uint64_t lastCount = 0;
    Clock::time_point lastArrival = Clock::now();
};

size_t receiveBody(char *data, size_t size, size_t count, void *userData)
{
    auto &transfer = *static_cast<Transfer *>(userData);
    const size_t bytes = size * count;
    if (bytes > transfer.options->maxBodyBytes - transfer.received) {
        transfer.overLimit = true;
        return 0; // a short count makes libcurl abort the transfer
    }
    if (transfer.stream) {
        transfer.stream->write(data, static_cast<std::streamsize>(bytes));
        if (!*transfer.stream)
            return 0;
    } else {
        transfer.buffer->append(data, bytes);
    }
    transfer.received += bytes;
    return bytes;
}

// Called by libcurl while the transfer runs, also when nothing arrives: ends
// a transfer that has received no byte for the receive time-out and reports
// progress.
int transferInfo(void *userData, curl_off_t expected, curl_off_t arrived, curl_off_t, curl_off_t)
{
    auto &transfer = *static_cast<Transfer *>(userData);
    const auto now = Clock::now();
    const auto count = static_cast<std::uint64_t>(arrived < 0 ? 0 : arrived);
    if (count != transfer.lastCount) {
        transfer.lastCount = count;
        transfer.lastArrival = now;
    } else if (now - transfer.lastArrival > transfer.options->receiveTimeout) {
        transfer.stalled = true;
        return 1;
    }
    if (transfer.options->progress &&
        !transfer.options->progress(transfer.received, expected > 0 ? static_cast<std::uint64_t>(expected) : 0))
        return 1;
    return 0;
}

bool fetch(const std::string &url, Transfer &transfer)
{
    const CurlLibrary *lib = curlLibrary();
    if (lib == nullptr)
        return false;
    std::unique_ptr<CURL, decltype(lib->easyCleanup)> handle(lib->easyInit(), lib->easyCleanup);
    if (!handle)
        return false;
    CURL *curl = handle.get();
    const FetchOptions &options = *transfer.options;

    bool ready = lib->easySetopt(curl, CURLOPT_URL, url.c_str()) == CURLE_OK;
    // Only http and https, for the first request and for every redirect.
    ready = ready && lib->easySetopt(curl, CURLOPT_PROTOCOLS_STR, "http,https") == CURLE_OK;
    ready = ready && lib->easySetopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https") == CURLE_OK;
    ready = ready && lib->easySetopt(curl, CURLOPT_FOLLOWLOCATION, 1L) == CURLE_OK;
    ready = ready && lib->easySetopt(curl, CURLOPT_MAXREDIRS, 5L) == CURLE_OK;
    ready = ready && lib->easySetopt(curl, CURLOPT_HTTPGET, 1L) == CURLE_OK;
    ready = ready && lib->easySetopt(curl, CURLOPT_SSL_VERIFYPEER, 1L) == CURLE_OK;
    ready = ready && lib->easySetopt(curl, CURLOPT_SSL_VERIFYHOST, 2L) == CURLE_OK;
    ready = ready && lib->easySetopt(curl, CURLOPT_NOSIGNAL, 1L) == CURLE_OK;
    ready = ready && lib->easySetopt(curl, CURLOPT_CONNECTTIMEOUT_MS,
                                     static_cast<long>(options.connectTimeout.count())) == CURLE_OK;
    // Error statuses fail the transfer before their body reaches us.
    ready = ready && lib->easySetopt(curl, CURLOPT_FAILONERROR, 1L) == CURLE_OK;
    // A body announced larger than the limit is refused before it arrives;
    // receiveBody enforces the limit on bodies of unknown length.
    ready = ready &&
            lib->easySetopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options.maxBodyBytes)) == CURLE_OK;
    ready = ready && lib->easySetopt(curl, CURLOPT_WRITEFUNCTION, &receiveBody) == CURLE_OK;
    ready = ready && lib->easySetopt(curl, CURLOPT_WRITEDATA, &transfer) == CURLE_OK;
    ready = ready && lib->easySetopt(curl, CURLOPT_XFERINFOFUNCTION, &transferInfo) == CURLE_OK;
    ready = ready && lib->easySetopt(curl, CURLOPT_XFERINFODATA, &transfer) == CURLE_OK;
    ready = ready && lib->easySetopt(curl, CURLOPT_NOPROGRESS, 0L) == CURLE_OK;
    if (!ready)
        return false;

    transfer.lastArrival = Clock::now();
    if (lib->easyPerform(curl) != CURLE_OK || transfer.overLimit || transfer.stalled)
        return false;
    long status = 0;
    if (lib->easyGetinfo(curl, CURLINFO_RESPONSE_CODE, &status) != CURLE_OK)
        return false;
    return status >= 200 && status < 300;
}

} // namespace

std::vector<std::string> splitLines(const std::string &text)
{
    std::vector<std::string> lines;
    std::string::size_type start = 0;
    while (start < text.size()) {
        const auto end = text.find_first_of("\r\n", start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
        if (text[end] == '\r' && start < text.size() && text[start] == '\n')
            ++start;
    }
    return lines;
}

bool FetchUrlLines(const std::string &url, std::vector<std::string> &lines, const FetchOptions &options)
{
    lines.clear();
    std::string body;
    Transfer transfer;
    transfer.options = &options;
    transfer.buffer = &body;
    if (!fetch(url, transfer))
        return false;
    lines = splitLines(body);
    return true;
}

bool FetchUrlToStream(const std::string &url, std::ostream &stream, const FetchOptions &options)
{
    Transfer transfer;
    transfer.options = &options;
    transfer.stream = &stream;
    if (!fetch(url, transfer))
        return false;
    stream.flush();
    return static_cast<bool>(stream);
}

} // namespace tavik
