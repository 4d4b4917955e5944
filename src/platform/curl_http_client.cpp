/*
 * Runs blocking HTTP GETs with libcurl for CurlHttpClient. Get sets up an easy handle, and during
 * curl_easy_perform both callbacks share one Transfer: OnBody appends bytes under the size cap and
 * notes the time, while OnProgress stops a stalled or cancelled download. A callback that stops
 * the transfer records its reason in Transfer::stopped, which Get prefers over libcurl's result
 * code. m_busy guards the kept handle, and a call that overlaps another one works on a handle of
 * its own.
 */
#include "platform/curl_http_client.h"

#include <curl/curl.h>

#include <memory>
#include <mutex>
#include <new>

namespace scribbet {

namespace {

// What the callbacks of one download share.
struct Transfer {
    // References into Get's frame: a Transfer lives only for one curl_easy_perform.
    const HttpLimits& limits;
    const HttpProgress& progress;
    ByteBuffer body;
    std::chrono::steady_clock::time_point lastByte = std::chrono::steady_clock::now();
    HttpFailure stopped = HttpFailure::None;  // why a callback ended the transfer
};

std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto& transfer = *static_cast<Transfer*>(user);
    const std::size_t n = size * count;
    // This is compared as the room left and not as size + n, so the sum cannot overflow. With
    // maxBody 100 and 90 bytes held, at most 10 more are taken. Returning 0 makes libcurl abort
    // the transfer.
    if (n > transfer.limits.maxBody - transfer.body.size()) {
        transfer.stopped = HttpFailure::TooLarge;
        return 0;
    }
    // An exception must not unwind through libcurl's C frames.
    try {
        transfer.body.append(data, n);
    } catch (const std::bad_alloc&) {
        transfer.stopped = HttpFailure::TooLarge;
        return 0;
    }
    // Only bytes received reset the stall clock; progress calls alone do not.
    transfer.lastByte = std::chrono::steady_clock::now();
    return n;
}

// libcurl calls this again and again during the transfer, and a nonzero return aborts it. Its byte
// counts are not used: the caller is told the size of the body held so far.
int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto& transfer = *static_cast<Transfer*>(user);
    // Time since the last byte counts from the start, so a server that takes
    // the request and never answers stalls the same way as one that stops
    // half-way.
    if (std::chrono::steady_clock::now() - transfer.lastByte > transfer.limits.stallTimeout) {
        transfer.stopped = HttpFailure::TimedOut;
        return 1;
    }
    // The caller's callback returns false to cancel.
    if (transfer.progress && !transfer.progress(static_cast<std::int64_t>(transfer.body.size()))) {
        transfer.stopped = HttpFailure::Cancelled;
        return 1;
    }
    return 0;
}

// TLS-related codes all map to TlsFailed, and any code not listed maps to Other.
HttpFailure FailureOf(CURLcode code) {
    switch (code) {
    case CURLE_OK: return HttpFailure::None;
    case CURLE_URL_MALFORMAT: return HttpFailure::BadAddress;
    case CURLE_UNSUPPORTED_PROTOCOL: return HttpFailure::UnsupportedScheme;
    case CURLE_COULDNT_RESOLVE_HOST: return HttpFailure::HostNotFound;
    case CURLE_COULDNT_CONNECT: return HttpFailure::ConnectFailed;
    case CURLE_OPERATION_TIMEDOUT: return HttpFailure::TimedOut;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH: return HttpFailure::TlsFailed;
    default: return HttpFailure::Other;
    }
}

}  // namespace

CurlHttpClient::CurlHttpClient(HttpLimits limits) : m_limits(limits) {}

CurlHttpClient::~CurlHttpClient() {
    if (m_session) curl_easy_cleanup(static_cast<CURL*>(m_session));
}

HttpResult CurlHttpClient::Get(const std::string& url, const HttpProgress& progress) {
    static std::once_flag global;
    // curl_global_init runs once per process, on the first Get from any thread.
    std::call_once(global, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    // A cancelled download may still be ending on its thread when the next
    // one starts: that one gets a handle of its own for the time.
    const bool ownSession = !m_busy.exchange(true);
    // A borrowed handle is freed on every return path.
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> spare(nullptr, curl_easy_cleanup);
    if (ownSession && !m_session) m_session = curl_easy_init();
    if (!ownSession) spare.reset(curl_easy_init());
    CURL* curl = ownSession ? static_cast<CURL*>(m_session) : spare.get();
    if (!curl) {
        // m_busy is released so that a later call can try to open the kept handle again.
        if (ownSession) m_busy = false;
        return {HttpFailure::Other, {}, "libcurl could not start a session"};
    }
    // Each download starts from the defaults; the handle keeps its caches.
    curl_easy_reset(curl);

    Transfer transfer{m_limits, progress, {}};
    char error[CURL_ERROR_SIZE] = "";
    // The header list must outlive curl_easy_perform; it is freed only after the handle lets go of
    // it.
    curl_slist* headers = curl_slist_append(nullptr, "Accept: */*");

    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(curl, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_0));
    curl_easy_setopt(curl, CURLOPT_USERAGENT, kUserAgent);
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_PROXY, "");  // empty: no proxy, not even from the environment
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 20L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(curl, CURLOPT_FRESH_CONNECT, 1L);
    curl_easy_setopt(curl, CURLOPT_FORBID_REUSE, 1L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    // The count of connectTimeout is passed as milliseconds; a stall after connecting is caught by
    // OnProgress.
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(m_limits.connectTimeout.count()));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
    // 0 turns the progress callback on, and that callback is what enforces the stall timeout and
    // cancellation.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error);

    const CURLcode code = curl_easy_perform(curl);
    // The header list and the error buffer are detached before they are freed or go out of scope,
    // because the kept handle outlives this call.
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, nullptr);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, nullptr);
    curl_slist_free_all(headers);
    if (ownSession) m_busy = false;

    HttpResult result;
    // A callback's reason wins: libcurl would report an abort by OnBody or OnProgress as a code
    // that FailureOf maps to Other.
    result.failure = transfer.stopped != HttpFailure::None ? transfer.stopped : FailureOf(code);
    if (result.failure != HttpFailure::None) {
        // libcurl's own message if it wrote one, or else the general text for the code.
        result.detail = error[0] ? error : curl_easy_strerror(code);
    }
    // The body is returned on failure too, holding what arrived before the stop.
    result.body = std::move(transfer.body);
    return result;
}

}  // namespace scribbet
