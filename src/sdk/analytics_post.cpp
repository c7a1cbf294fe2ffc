/*
 * Sends one JSON body as a blocking libcurl request, with a new handle for each call. The calling
 * thread stays in easy_perform until an answer, an error, the timeout or the abort callback ends
 * it. The result then carries either an HTTP status or an error text.
 */
#include "sdk/analytics_post.h"

#include "engine/net/curl_api.h"

namespace ksdk
{

namespace
{

// Has to report the full byte count, because libcurl fails a transfer whose write callback returns
// anything else.
size_t Discard(char*, size_t size, size_t count, void*)
{
    return size * count;
}

// A nonzero return makes libcurl end the transfer, which PostJson reports as an error with status
// 0; an empty function never aborts.
int Progress(void* abort, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    auto* fn = static_cast<const std::function<bool()>*>(abort);
    return *fn && (*fn)() ? 1 : 0;
}

} // namespace

PostResult PostJson(const std::string& url, const std::string& body, const std::string& key,
                    double timeoutSeconds, const std::function<bool()>& abort)
{
    PostResult out;
    const ke::CurlApi* api = ke::Curl();
    if (!api) return out.error = "libcurl could not be loaded", out;
    CURL* curl = api->easy_init();
    if (!curl) return out.error = "cannot start an HTTP request", out;
    curl_slist* headers = nullptr;
    headers = api->slist_append(headers, "Content-Type: application/json");
    headers = api->slist_append(headers, ("Idempotency-Key: " + key).c_str());
    const long ms = long(timeoutSeconds * 1000);
    api->easy_setopt(curl, CURLOPT_URL, url.c_str());
    api->easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    api->easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    api->easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    api->easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    api->easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    // libcurl reads a timeout of 0 as no limit of its own, so 0.0004 s (0 ms after the cast) or a
    // negative value becomes 1 ms.
    api->easy_setopt(curl, CURLOPT_TIMEOUT_MS, ms > 0 ? ms : 1L);
    api->easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, ms > 0 ? ms : 1L);
    api->easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    // libcurl keeps this pointer without copying, so `body` must stay unchanged until easy_perform
    // returns.
    api->easy_setopt(curl, CURLOPT_POSTFIELDS, body.data());
    api->easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(body.size()));
    api->easy_setopt(curl, CURLOPT_WRITEFUNCTION, Discard);
    api->easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, Progress);
    api->easy_setopt(curl, CURLOPT_XFERINFODATA, const_cast<std::function<bool()>*>(&abort));
    api->easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    CURLcode rc = api->easy_perform(curl);
    // CURLE_OK means that an answer arrived, whatever its status: a 500 lands here too.
    if (rc == CURLE_OK)
        api->easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &out.status);
    else
        out.error = api->easy_strerror(rc);
    api->slist_free_all(headers);
    api->easy_cleanup(curl);
    return out;
}

} // namespace ksdk
