#include "sdk/analytics_url.h"

#include <arpa/inet.h>
#include <curl/curl.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace ksdk
{

namespace
{

struct UrlDeleter
{
    void operator()(CURLU* u) const { curl_url_cleanup(u); }
};
using Url = std::unique_ptr<CURLU, UrlDeleter>;

std::string Part(CURLU* u, CURLUPart part)
{
    char* s = nullptr;
    if (curl_url_get(u, part, &s, 0) != CURLUE_OK || !s) return {};
    std::string out = s;
    curl_free(s);
    return out;
}

bool IsLoopback(std::string host)
{
    std::transform(host.begin(), host.end(), host.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    if (host == "localhost") return true;
    in_addr v4{};
    if (inet_pton(AF_INET, host.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
    if (host.size() > 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
    in6_addr v6{};
    return inet_pton(AF_INET6, host.c_str(), &v6) == 1 && std::memcmp(&v6, &in6addr_loopback, sizeof v6) == 0;
}

} // namespace

bool CheckCollectorUrl(const std::string& url, std::string& why)
{
    Url u(curl_url());
    if (!u || url.empty() || curl_url_set(u.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK)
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
    Url u(curl_url());
    if (!u || curl_url_set(u.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK)
        return url.find('@') == std::string::npos && url.find('?') == std::string::npos ? url : "(hidden)";
    bool secret = !Part(u.get(), CURLUPART_USER).empty() || !Part(u.get(), CURLUPART_PASSWORD).empty() ||
                  !Part(u.get(), CURLUPART_QUERY).empty();
    curl_url_set(u.get(), CURLUPART_USER, nullptr, 0);
    curl_url_set(u.get(), CURLUPART_PASSWORD, nullptr, 0);
    curl_url_set(u.get(), CURLUPART_QUERY, nullptr, 0);
    std::string out = Part(u.get(), CURLUPART_URL);
    return secret ? out + " (credentials hidden)" : out;
}

} // namespace ksdk
