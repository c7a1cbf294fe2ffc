// PostJson: one blocking HTTP POST of a JSON body (libcurl), for the SDK's uploader thread.
#pragma once

#include <functional>
#include <string>

namespace ksdk
{

struct PostResult
{
    long status = 0;   ///< the HTTP status, 0 when no answer came
    std::string error; ///< why no answer came ("" when one did)

    bool ok() const { return status >= 200 && status < 300; }
    /// The collector refuses this body for good (a 4xx other than 408 and 429): sending it again is
    /// pointless.
    bool refused() const { return status >= 400 && status < 500 && status != 408 && status != 429; }
};

/// POSTs `body` to `url` (checked by CheckCollectorUrl) with the header Idempotency-Key: `key`.
/// Certificates are verified, redirects are not followed. Gives up after `timeoutSeconds`, or as soon
/// as `abort` returns true.
PostResult PostJson(const std::string& url, const std::string& body, const std::string& key,
                    double timeoutSeconds, const std::function<bool()>& abort);

} // namespace ksdk
