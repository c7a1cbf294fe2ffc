// HttpRequest: one HTTP GET driven from the frame loop. Poll() advances the transfer without ever
// blocking the frame; the request is done when it has a body or an error.
//
// HTTPS verifies the server's certificate chain and name (against `caFile` when given, else the
// system's store); plain http is accepted only for loopback hosts. Redirects are followed by hand, up to
// `maxRedirects` hops, each hop checked like the first URL. The time-out is total and counts on the
// caller's real-time clock, so a headless run times out in simulated seconds like the rest of it.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace ke
{

struct CurlApi;

/// How a GET is made. The defaults set every limit.
struct HttpOptions
{
    double timeoutSeconds = 10;   ///< total, from the start to the last byte
    size_t maxBytes = 256 * 1024; ///< a longer body fails the request
    std::string caFile;           ///< PEM file of the certificates to trust; empty: the system's
    int maxRedirects = 5;         ///< more hops fail the request
};

class HttpRequest
{
public:
    /// Starts a GET of `url` at real time `now` (seconds). Never blocks; a URL that may not be fetched
    /// gives a request that is done at once with the reason as its error.
    static std::unique_ptr<HttpRequest> Get(std::string url, const HttpOptions& options, double now);
    ~HttpRequest();
    HttpRequest(const HttpRequest&) = delete;
    HttpRequest& operator=(const HttpRequest&) = delete;

    /// Moves the transfer on as far as it can without waiting; `now` is the caller's real time.
    void Poll(double now);

    bool isDone() const { return done_; }
    /// Empty for a 2xx answer whose body arrived whole within the limits; else why it failed.
    const std::string& error() const { return error_; }
    /// The HTTP status of the last answer (0 when none came).
    long status() const { return status_; }
    const std::string& body() const { return body_; }
    /// The URL asked for first.
    const std::string& url() const { return url_; }

private:
    HttpRequest(std::string url, const HttpOptions& options, double now);
    bool StartTransfer(const std::string& url);
    void FinishTransfer(int curlCode);
    void Fail(std::string why);
    void Cleanup();
    static size_t OnBody(char* data, size_t size, size_t count, void* self);

    std::string url_;
    HttpOptions options_;
    double deadline_ = 0;
    int hops_ = 0;
    const CurlApi* curl_ = nullptr; // null when libcurl could not be loaded
    void* multi_ = nullptr;
    void* easy_ = nullptr;
    bool done_ = false;
    bool overCap_ = false;
    bool plainHttp_ = false;
    long status_ = 0;
    std::string body_;
    std::string error_;
    char curlError_[256] = {};
};

/// Whether `host` (as a URL writes it) names this machine: "localhost", 127.0.0.0/8 or [::1].
bool IsLoopbackHost(std::string_view host);

/// Why `url` may not be fetched (empty when it may): only https, or http to a loopback host.
std::string CheckFetchableUrl(const std::string& url);

} // namespace ke
