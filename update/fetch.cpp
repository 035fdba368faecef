#include "update/fetch.h"

#include "text/settings.h"
#include "update/curllibrary.h"

#include <memory>

namespace tavik {

namespace {

using Clock = std::chrono::steady_clock;

struct Transfer
{
    const FetchOptions *options = nullptr;
    const std::function<bool(std::string_view)> *sink = nullptr;
    std::uint64_t received = 0;
    bool overLimit = false;
    bool stalled = false;
    bool cancelled = false;
    bool sinkFailed = false;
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
    if (!(*transfer.sink)(std::string_view(data, bytes))) {
        transfer.sinkFailed = true;
        return 0;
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
        !transfer.options->progress(transfer.received, expected > 0 ? static_cast<std::uint64_t>(expected) : 0)) {
        transfer.cancelled = true;
        return 1;
    }
    return 0;
}

FetchResult classify(const CurlLibrary &lib, CURL *curl, CURLcode code, const Transfer &transfer,
                     Clock::time_point started, const char *errorText)
{
    FetchResult result;
    result.detail = errorText;
    const FetchOptions &options = *transfer.options;
    long redirects = 0;
    lib.easyGetinfo(curl, CURLINFO_REDIRECT_COUNT, &redirects);
    long status = 0;
    lib.easyGetinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    result.httpStatus = status;
    if (transfer.cancelled) {
        result.status = FetchStatus::Cancelled;
    } else if (transfer.overLimit || code == CURLE_FILESIZE_EXCEEDED) {
        result.status = FetchStatus::TooLarge;
    } else if (transfer.stalled) {
        result.status = FetchStatus::Silent;
    } else if (transfer.sinkFailed) {
        result.status = FetchStatus::WriteFailed;
    } else if (code == CURLE_OK) {
        // Only a success status counts; FAILONERROR handles 400 and above.
        result.status = status >= 200 && status < 300 ? FetchStatus::Fetched : FetchStatus::HttpError;
    } else if (code == CURLE_HTTP_RETURNED_ERROR) {
        result.status = FetchStatus::HttpError;
    } else if (code == CURLE_TOO_MANY_REDIRECTS || (code == CURLE_UNSUPPORTED_PROTOCOL && redirects > 0)) {
        result.status = FetchStatus::RedirectRefused;
    } else if (code == CURLE_COULDNT_RESOLVE_HOST || code == CURLE_COULDNT_CONNECT ||
               code == CURLE_COULDNT_RESOLVE_PROXY) {
        result.status = FetchStatus::NoConnection;
    } else if (code == CURLE_OPERATION_TIMEDOUT) {
        const auto elapsed = Clock::now() - started;
        double connected = 0;
        lib.easyGetinfo(curl, CURLINFO_CONNECT_TIME, &connected);
        if (options.deadline.count() > 0 && elapsed >= options.deadline - std::chrono::milliseconds(100))
            result.status = FetchStatus::TimedOut;
        else if (connected <= 0)
            result.status = FetchStatus::NoConnection;
        else
            result.status = FetchStatus::TooSlow;
    } else {
        result.status = FetchStatus::Failed;
    }
    return result;
}

FetchResult fetch(const std::string &url, Transfer &transfer)
{
    FetchResult failed;
    const CurlLibrary *lib = curlLibrary();
    if (lib == nullptr) {
        failed.detail = "libcurl cannot be loaded";
        return failed;
    }
    std::unique_ptr<CURL, decltype(lib->easyCleanup)> handle(lib->easyInit(), lib->easyCleanup);
    if (!handle)
        return failed;
    CURL *curl = handle.get();
    const FetchOptions &options = *transfer.options;
    char errorText[CURL_ERROR_SIZE] = {};

    bool ready = lib->easySetopt(curl, CURLOPT_URL, url.c_str()) == CURLE_OK;
    ready = ready && lib->easySetopt(curl, CURLOPT_ERRORBUFFER, errorText) == CURLE_OK;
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
    if (options.deadline.count() > 0)
        ready =
            ready && lib->easySetopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(options.deadline.count())) == CURLE_OK;
    if (options.lowSpeedLimit > 0 && options.lowSpeedTime.count() > 0) {
        ready = ready &&
                lib->easySetopt(curl, CURLOPT_LOW_SPEED_LIMIT, static_cast<long>(options.lowSpeedLimit)) == CURLE_OK;
        ready = ready && lib->easySetopt(curl, CURLOPT_LOW_SPEED_TIME,
                                         static_cast<long>(options.lowSpeedTime.count())) == CURLE_OK;
    }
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
    if (!ready) {
        failed.detail = errorText;
        return failed;
    }

    const auto started = Clock::now();
    transfer.lastArrival = started;
    const CURLcode code = lib->easyPerform(curl);
    return classify(*lib, curl, code, transfer, started, errorText);
}

std::string seconds(std::chrono::milliseconds duration)
{
    const auto count = duration.count();
    if (count % 1000 == 0)
        return std::to_string(count / 1000) + " s";
    return std::to_string(count) + " ms";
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

std::string describeFetchFailure(const FetchResult &result, const FetchOptions &options)
{
    const auto withDetail = [&](std::string text) {
        if (!result.detail.empty())
            text += " (" + result.detail + ")";
        return text;
    };
    switch (result.status) {
    case FetchStatus::Fetched:
        return {};
    case FetchStatus::NoConnection:
        return withDetail("the server cannot be reached");
    case FetchStatus::HttpError:
        return "the server answered with HTTP status " + std::to_string(result.httpStatus);
    case FetchStatus::RedirectRefused:
        return withDetail("a redirect was refused");
    case FetchStatus::TimedOut:
        return "no complete answer within " + seconds(options.deadline);
    case FetchStatus::TooSlow:
        return "less than " + std::to_string(options.lowSpeedLimit) + " bytes a second for " +
               seconds(options.lowSpeedTime);
    case FetchStatus::Silent:
        return "no data for " + seconds(options.receiveTimeout);
    case FetchStatus::TooLarge:
        return "the file is larger than " + std::to_string(options.maxBodyBytes) + " bytes";
    case FetchStatus::Cancelled:
        return "cancelled";
    case FetchStatus::WriteFailed:
        return "the received data could not be written";
    case FetchStatus::Failed:
        break;
    }
    return withDetail("the transfer failed");
}

FetchOptions archiveFetchOptions()
{
    FetchOptions options;
    options.maxBodyBytes = ArchiveFetchLimit;
    options.lowSpeedLimit = DownloadLowSpeedLimit;
    options.lowSpeedTime = DownloadLowSpeedTime;
    return options;
}

FetchOptions onlineCheckFetchOptions()
{
    FetchOptions options;
    options.deadline = onlineCheckDeadline();
    return options;
}

FetchResult FetchUrlLines(const std::string &url, std::vector<std::string> &lines, const FetchOptions &options)
{
    lines.clear();
    std::string body;
    const std::function<bool(std::string_view)> sink = [&body](std::string_view bytes) {
        body.append(bytes);
        return true;
    };
    Transfer transfer;
    transfer.options = &options;
    transfer.sink = &sink;
    FetchResult result = fetch(url, transfer);
    if (result.ok())
        lines = splitLines(body);
    return result;
}

FetchResult FetchUrlToSink(const std::string &url, const std::function<bool(std::string_view)> &sink,
                           const FetchOptions &options)
{
    Transfer transfer;
    transfer.options = &options;
    transfer.sink = &sink;
    return fetch(url, transfer);
}

FetchResult FetchUrlToStream(const std::string &url, std::ostream &stream, const FetchOptions &options)
{
    const std::function<bool(std::string_view)> sink = [&stream](std::string_view bytes) {
        stream.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return static_cast<bool>(stream);
    };
    FetchResult result = FetchUrlToSink(url, sink, options);
    if (result.ok() && !stream.flush())
        result.status = FetchStatus::WriteFailed;
    return result;
}

} // namespace tavik
