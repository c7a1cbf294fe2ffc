// libcurl is loaded by the first request, not at start-up: loading it maps some thirty libraries.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "engine/net/curl_api.h"
#include "engine/net/http_request.h"

namespace
{

bool CurlMapped()
{
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);)
        if (line.find("libcurl") != std::string::npos) return true;
    return false;
}

// In a process of its own (the death-test machinery starts the program afresh), as a game starts.
TEST(CurlApiTest, LoadedByTheFirstRequestOnly)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const bool before = CurlMapped();
            const ke::CurlApi* first = ke::Curl();
            const bool ok = !before && first && first == ke::Curl() && CurlMapped();
            std::exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_EXIT(
        {
            const bool before = CurlMapped();
            ke::HttpRequest::Get("https://127.0.0.1:1/", {}, 0);
            std::exit(!before && CurlMapped() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
