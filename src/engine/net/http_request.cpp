/*
 * Runs one GET on its own curl multi handle, a step per Poll. The constructor starts the transfer
 * and polls once; later polls check the deadline, let curl work and hand a finished transfer to
 * FinishTransfer, which ends the request, fails it or starts the next hop. Both endings release
 * the easy handle and set done_, after which Poll does nothing.
 */
#include "engine/net/http_request.h"

#include <charconv>

#include "engine/net/curl_api.h"

namespace ke
{

namespace
{

const char* kNoCurl = "libcurl could not be loaded";

// curl allocates the part, so it is copied and handed back to curl's own free. A part that is
// absent comes back as an empty string.
std::string UrlPart(const CurlApi& curl, CURLU* u, CURLUPart part)
{
    char* s = nullptr;
    if (curl.url_get(u, part, &s, 0) != CURLUE_OK || !s) return {};
    std::string out(s);
    curl.free(s);
    return out;
}

bool IsLoopbackV4(std::string_view host)
{
    // Four decimal parts, the first 127.
    int parts = 0;
    size_t pos = 0;
    int first = -1;
    // The <= lets the empty part after a trailing dot be seen, so "127.0.0.1." is refused instead
    // of passing with four good parts.
    while (pos <= host.size())
    {
        size_t dot = host.find('.', pos);
        std::string_view p =
            host.substr(pos, dot == std::string_view::npos ? std::string_view::npos : dot - pos);
        int v = -1;
        auto [end, ec] = std::from_chars(p.data(), p.data() + p.size(), v);
        // The end check refuses parts with a tail, such as "1x"; 256 parses but falls out of
        // range. "127.1" passes here and fails at the count of four.
        if (p.empty() || ec != std::errc() || end != p.data() + p.size() || v < 0 || v > 255) return false;
        if (parts == 0) first = v;
        ++parts;
        if (dot == std::string_view::npos) break;
        pos = dot + 1;
    }
    return parts == 4 && first == 127;
}

} // namespace

bool IsLoopbackHost(std::string_view host)
{
    if (host == "localhost" || host == "[::1]" || host == "::1") return true;
    return IsLoopbackV4(host);
}

std::string CheckFetchableUrl(const std::string& url)
{
    const CurlApi* curl = Curl();
    if (!curl) return kNoCurl;
    CURLU* u = curl->url();
    std::string why;
    // With no flags curl does not guess a scheme, so "example.com/a" is refused as not a URL.
    if (curl->url_set(u, CURLUPART_URL, url.c_str(), 0) != CURLUE_OK)
        why = "not a URL: " + url;
    else
    {
        std::string scheme = UrlPart(*curl, u, CURLUPART_SCHEME);
        std::string host = UrlPart(*curl, u, CURLUPART_HOST);
        if (scheme == "http" && !IsLoopbackHost(host))
            why = "plain http is refused for " + host + " (only loopback addresses)";
        else if (scheme != "http" && scheme != "https")
            why = "scheme " + scheme + " is refused (https only)";
    }
    curl->url_cleanup(u);
    return why;
}

std::unique_ptr<HttpRequest> HttpRequest::Get(std::string url, const HttpOptions& options, double now)
{
    return std::unique_ptr<HttpRequest>(new HttpRequest(std::move(url), options, now));
}

// The deadline is fixed here and redirects do not move it, so all hops share one time budget.
HttpRequest::HttpRequest(std::string url, const HttpOptions& options, double now)
    : url_(std::move(url)), options_(options), deadline_(now + options.timeoutSeconds)
{
    curl_ = Curl();
    if (!curl_)
    {
        Fail(kNoCurl);
        return;
    }
    multi_ = curl_->multi_init();
    if (!StartTransfer(url_)) return;
    Poll(now);
}

// The easy handle must leave the multi handle before that is destroyed. Without libcurl both
// handles are null, so curl_ is not touched.
HttpRequest::~HttpRequest()
{
    Cleanup();
    if (multi_) curl_->multi_cleanup(static_cast<CURLM*>(multi_));
}

// libcurl wants an easy handle removed from its multi handle before it is freed. Clearing easy_
// makes a second call harmless, as when the destructor follows Fail.
void HttpRequest::Cleanup()
{
    if (!easy_) return;
    curl_->multi_remove_handle(static_cast<CURLM*>(multi_), static_cast<CURL*>(easy_));
    curl_->easy_cleanup(static_cast<CURL*>(easy_));
    easy_ = nullptr;
}

// Drops what has arrived of the body, so an error does not come with a partial answer.
void HttpRequest::Fail(std::string why)
{
    Cleanup();
    error_ = std::move(why);
    body_.clear();
    done_ = true;
}

// Called for the first URL and again for each redirect target, so the URL check and the per-answer
// state start afresh on every hop. When it returns false, Fail has already finished the request.
bool HttpRequest::StartTransfer(const std::string& url)
{
    if (std::string why = CheckFetchableUrl(url); !why.empty())
    {
        Fail(why);
        return false;
    }
    plainHttp_ = url.rfind("http:", 0) == 0;
    body_.clear();
    overCap_ = false;
    status_ = 0;
    CURL* e = curl_->easy_init();
    easy_ = e;
    curl_->easy_setopt(e, CURLOPT_URL, url.c_str());
    curl_->easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_->easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    // Redirects stay off in curl so that each target comes back through CheckFetchableUrl.
    curl_->easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
    curl_->easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_->easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!options_.caFile.empty()) curl_->easy_setopt(e, CURLOPT_CAINFO, options_.caFile.c_str());
    // This lets curl refuse a body by its announced length; OnBody counts the bytes for answers
    // that announce none.
    curl_->easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(options_.maxBytes));
    // The caller's clock ends the request; curl's own limit only backs it up.
    curl_->easy_setopt(e, CURLOPT_TIMEOUT_MS, long(options_.timeoutSeconds * 1000) + 1000);
    curl_->easy_setopt(e, CURLOPT_WRITEFUNCTION, &HttpRequest::OnBody);
    curl_->easy_setopt(e, CURLOPT_WRITEDATA, this);
    curl_->easy_setopt(e, CURLOPT_ERRORBUFFER, curlError_);
    curlError_[0] = 0;
    curl_->multi_add_handle(static_cast<CURLM*>(multi_), e);
    return true;
}

// Returning fewer bytes than were offered makes curl stop with a write error, so overCap_ records
// the real cause. With the default cap of 262144, 262000 bytes held and 200 more arriving abort
// the transfer; exactly 262144 is accepted.
size_t HttpRequest::OnBody(char* data, size_t size, size_t count, void* self)
{
    auto* r = static_cast<HttpRequest*>(self);
    size_t n = size * count;
    if (r->body_.size() + n > r->options_.maxBytes)
    {
        r->overCap_ = true;
        return 0; // aborts the transfer
    }
    r->body_.append(data, n);
    return n;
}

void HttpRequest::Poll(double now)
{
    if (done_) return;
    // The deadline is tested before curl runs, so an answer that would complete in this very call
    // still counts as late.
    if (now >= deadline_)
    {
        Fail("time-out after " + std::to_string(int(options_.timeoutSeconds)) + " s");
        return;
    }
    int running = 0;
    curl_->multi_perform(static_cast<CURLM*>(multi_), &running);
    int left = 0;
    while (CURLMsg* m = curl_->multi_info_read(static_cast<CURLM*>(multi_), &left))
        if (m->msg == CURLMSG_DONE && m->easy_handle == easy_)
        {
            FinishTransfer(m->data.result);
            // The message dies with the easy handle that FinishTransfer releases, so the loop must
            // not go on. After a redirect, the new transfer first moves at the next Poll.
            return;
        }
}

void HttpRequest::FinishTransfer(int curlCode)
{
    CURL* e = static_cast<CURL*>(easy_);
    curl_->easy_getinfo(e, CURLINFO_RESPONSE_CODE, &status_);
    // The cap is tested before the general curl error, since an abort from OnBody would otherwise
    // be reported as a write error.
    if (overCap_ || curlCode == CURLE_FILESIZE_EXCEEDED)
        return Fail("body over " + std::to_string(options_.maxBytes) + " bytes");
    if (curlCode != CURLE_OK)
        return Fail(std::string(curl_->easy_strerror(CURLcode(curlCode))) +
                    (curlError_[0] ? std::string(": ") + curlError_ : std::string()));
    if (plainHttp_)
    {
        // A loopback name that resolved elsewhere is still not loopback.
        char* ip = nullptr;
        curl_->easy_getinfo(e, CURLINFO_PRIMARY_IP, &ip);
        if (!ip || !IsLoopbackHost(ip)) return Fail("plain http reached a non-loopback address");
    }
    if (status_ >= 300 && status_ < 400)
    {
        char* next = nullptr;
        curl_->easy_getinfo(e, CURLINFO_REDIRECT_URL, &next);
        if (!next) return Fail("HTTP " + std::to_string(status_) + " without a Location");
        // With a limit of 5, the sixth redirect raises hops_ to 6 and fails.
        if (++hops_ > options_.maxRedirects)
            return Fail("more than " + std::to_string(options_.maxRedirects) + " redirects");
        // The target string belongs to the easy handle, so it is copied before Cleanup frees that
        // handle.
        std::string target(next);
        Cleanup();
        StartTransfer(target);
        return;
    }
    if (status_ < 200 || status_ >= 300) return Fail("HTTP " + std::to_string(status_));
    Cleanup();
    done_ = true;
}

} // namespace ke
