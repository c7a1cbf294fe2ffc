/*
 * Judges collector addresses and strips them for messages, leaving the parsing to libcurl's URL
 * functions. CheckCollectorUrl reads the scheme and host from a parsed handle and allows plain
 * http only if the host is loopback. Its refusals quote the address through RedactUrl, which
 * parses it again on a handle of its own.
 */
#include "sdk/analytics_url.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "engine/net/curl_api.h"

namespace ksdk
{

namespace
{

// unique_ptr skips the deleter for null, so it runs only for handles that a loaded libcurl
// created.
struct UrlDeleter
{
    void operator()(CURLU* u) const { ke::Curl()->url_cleanup(u); }
};
using Url = std::unique_ptr<CURLU, UrlDeleter>;

/// A new URL handle; null when libcurl could not be loaded.
Url NewUrl()
{
    const ke::CurlApi* api = ke::Curl();
    return Url(api ? api->url() : nullptr);
}

// A null value clears the part. With flags 0 libcurl does not guess a scheme, so a bare host name
// fails.
bool SetUrl(CURLU* u, CURLUPart part, const char* value)
{
    return ke::Curl()->url_set(u, part, value, 0) == CURLUE_OK;
}

// libcurl allocates the returned string, so it is copied and released with libcurl's own free; an
// absent part gives "".
std::string Part(CURLU* u, CURLUPart part)
{
    const ke::CurlApi* api = ke::Curl();
    char* s = nullptr;
    if (api->url_get(u, part, &s, 0) != CURLUE_OK || !s) return {};
    std::string out = s;
    api->free(s);
    return out;
}

bool IsLoopback(std::string host)
{
    std::transform(host.begin(), host.end(), host.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    if (host == "localhost") return true;
    in_addr v4{};
    if (inet_pton(AF_INET, host.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
    // The brackets around an IPv6 host must go, as inet_pton does not accept them.
    if (host.size() > 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
    in6_addr v6{};
    return inet_pton(AF_INET6, host.c_str(), &v6) == 1 && std::memcmp(&v6, &in6addr_loopback, sizeof v6) == 0;
}

} // namespace

bool CheckCollectorUrl(const std::string& url, std::string& why)
{
    Url u = NewUrl();
    if (!u || url.empty() || !SetUrl(u.get(), CURLUPART_URL, url.c_str()))
    {
        why = "'" + RedactUrl(url) + "' is not a URL with a scheme and a host";
        return false;
    }
    const std::string scheme = Part(u.get(), CURLUPART_SCHEME);
    const std::string host = Part(u.get(), CURLUPART_HOST);
    if (scheme == "https" && !host.empty()) return true;
    if (scheme == "http" && IsLoopback(host)) return true;
    why = "the collector must be an https URL (plain http only to this machine: 127.0.0.1, localhost, "
          "[::1]), got '" +
          RedactUrl(url) + "'";
    return false;
}

std::string RedactUrl(const std::string& url)
{
    Url u = NewUrl();
    // Without a parse the parts cannot be removed, so text containing '@' or '?' is hidden whole.
    if (!u || !SetUrl(u.get(), CURLUPART_URL, url.c_str()))
        return url.find('@') == std::string::npos && url.find('?') == std::string::npos ? url : "(hidden)";
    // Has to be worked out before the parts are cleared below.
    bool secret = !Part(u.get(), CURLUPART_USER).empty() || !Part(u.get(), CURLUPART_PASSWORD).empty() ||
                  !Part(u.get(), CURLUPART_QUERY).empty();
    SetUrl(u.get(), CURLUPART_USER, nullptr);
    SetUrl(u.get(), CURLUPART_PASSWORD, nullptr);
    SetUrl(u.get(), CURLUPART_QUERY, nullptr);
    std::string out = Part(u.get(), CURLUPART_URL);
    return secret ? out + " (credentials hidden)" : out;
}

} // namespace ksdk
