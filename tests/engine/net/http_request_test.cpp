// HttpRequest against a real server on 127.0.0.1: answers, faults, limits and certificates.
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "engine/net/http_request.h"
#include "support/local_server.h"

namespace
{

using ke::HttpOptions;
using ke::HttpRequest;

/// Polls at real time `now` until the request is done (bounded: a hung request fails the test).
void Finish(HttpRequest& r, double now = 0)
{
    // Up to 20000 polls with a sleep of 1 ms bound the wait in real time. The request's own
    // time-out cannot end it, because `now` is the same on each poll.
    for (int i = 0; i < 20000 && !r.isDone(); ++i)
    {
        r.Poll(now);
        if (!r.isDone()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // A failed ASSERT returns from this helper only; the calling test goes on with its own checks.
    ASSERT_TRUE(r.isDone()) << r.url();
}

// Adds one route for each kind of answer; the caller does this before it starts the server.
void ServeFaults(kt::LocalServer& s)
{
    s.Get("/ok", [](const httplib::Request&, httplib::Response& res)
          { res.set_content("{\"a\":1}", "application/json"); });
    s.Get("/404", [](const httplib::Request&, httplib::Response& res) { res.status = 404; });
    s.Get("/500", [](const httplib::Request&, httplib::Response& res) { res.status = 500; });
    s.Get("/big",
          [](const httplib::Request&, httplib::Response& res)
          {
              // 52428800 bytes, 200 times the limit the test sets, with the length announced up
              // front.
              const size_t total = 50u << 20;
              res.set_content_provider(total, "application/json",
                                       [](size_t offset, size_t length, httplib::DataSink& sink)
                                       {
                                           // Sends at most 64 KiB at a time, and not more than the
                                           // length asked for.
                                           std::string chunk(std::min<size_t>(length, 64 * 1024), 'x');
                                           (void)offset;
                                           return sink.write(chunk.data(), chunk.size());
                                       });
          });
    s.Get("/chunked-big",
          [](const httplib::Request&, httplib::Response& res)
          {
              // Announces no length and does not end by itself, so the client has to count the
              // bytes as they arrive; the stream stops once a write fails.
              res.set_chunked_content_provider("application/json",
                                               [](size_t, httplib::DataSink& sink)
                                               {
                                                   std::string chunk(64 * 1024, 'x');
                                                   return sink.write(chunk.data(), chunk.size());
                                               });
          });
    s.Get("/reset",
          [](const httplib::Request&, httplib::Response& res)
          {
              // Promises 1000 bytes but sends only 10: the second call comes with an offset above
              // 0 and gives up.
              res.set_content_provider(1000, "application/json",
                                       [](size_t offset, size_t, httplib::DataSink& sink)
                                       {
                                           if (offset > 0) return false; // the connection drops mid-body
                                           return sink.write("{\"ADInfo\":", 10);
                                       });
          });
    // Redirects to itself, so only the client's limit on redirects ends the chain; "/hop" below
    // needs a single one.
    s.Get("/loop", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/loop"); });
    s.Get("/hop", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/ok"); });
}

TEST(HttpRequest, AnswersAndFaultsOfAPlainServer)
{
    kt::LocalServer s;
    ServeFaults(s);
    ASSERT_TRUE(s.Start());
    HttpOptions small;
    // 262144 bytes, the number that the expected error texts repeat.
    small.maxBytes = 256 * 1024;
    struct Case
    {
        std::string path;
        std::string error; ///< a part of the error; empty for success
        std::string body;
    };
    const Case cases[] = {
        {"/ok", "", "{\"a\":1}"},
        {"/404", "HTTP 404", ""},
        {"/500", "HTTP 500", ""},
        {"/big", "body over 262144 bytes", ""},
        {"/chunked-big", "body over 262144 bytes", ""},
        {"/reset", "", ""}, // some transfer error
        {"/loop", "more than 5 redirects", ""},
        {"/hop", "", "{\"a\":1}"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.path);
        auto r = HttpRequest::Get(s.base() + c.path, small, 0);
        Finish(*r);
        // Has to come before the next branch, which takes an empty error part as success. The
        // wording of a transfer error is left open, but there must be one, and the bytes received
        // before the drop must not show up as a body.
        if (c.path == "/reset")
        {
            EXPECT_FALSE(r->error().empty());
            EXPECT_TRUE(r->body().empty());
        }
        else if (c.error.empty())
        {
            EXPECT_EQ(r->error(), "");
            EXPECT_EQ(r->body(), c.body);
            EXPECT_EQ(r->status(), 200);
        }
        else
        {
            // Looks for a part of the message, so text around it may change.
            EXPECT_NE(r->error().find(c.error), std::string::npos) << r->error();
            EXPECT_TRUE(r->body().empty());
        }
    }
}

TEST(HttpRequest, AClosedPortFails)
{
    // The address passes the loopback rule, so the error has to come from the connection itself.
    auto r = HttpRequest::Get("http://127.0.0.1:" + std::to_string(kt::ClosedPort()) + "/x", {}, 0);
    Finish(*r);
    EXPECT_FALSE(r->error().empty());
}

TEST(HttpRequest, TheTotalTimeOutCountsOnTheCallersClock)
{
    kt::LocalServer s;
    s.Get("/drip",
          [](const httplib::Request&, httplib::Response& res)
          {
              res.set_chunked_content_provider("application/json",
                                               [](size_t, httplib::DataSink& sink)
                                               {
                                                   // One byte every 20 ms without end: data keeps
                                                   // arriving, so the transfer is not idle and only the
                                                   // limit on its total time can stop it.
                                                   std::this_thread::sleep_for(std::chrono::milliseconds(20));
                                                   return sink.write(" ", 1);
                                               });
          });
    ASSERT_TRUE(s.Start());
    // Starts at 100.0 on the caller's clock, which puts the 10 s limit at 110.0.
    auto r = HttpRequest::Get(s.base() + "/drip", {}, 100.0);
    for (int i = 0; i < 50; ++i)
    {
        // Moves the caller's clock from 100.0 to 104.9 while the sleeps take about a tenth of a
        // second in real time.
        r->Poll(100.0 + i * 0.1);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_FALSE(r->isDone()) << r->error();
    // Just short of the limit the request still runs; at exactly 110.0 it ends, so the limit
    // itself counts as reached.
    r->Poll(109.9);
    EXPECT_FALSE(r->isDone());
    r->Poll(110.0);
    ASSERT_TRUE(r->isDone());
    EXPECT_EQ(r->error(), "time-out after 10 s");
    // The blanks that had already arrived are dropped with the failure.
    EXPECT_TRUE(r->body().empty());
}

TEST(HttpRequest, DestroyedMidTransferLetsTheServerGo)
{
    // Atomic because the handler counts on a server thread while the test reads. Declared before
    // the server, so it outlives the handler that refers to it.
    std::atomic<int> served{0};
    kt::LocalServer s;
    s.Get("/slow",
          [&](const httplib::Request&, httplib::Response& res)
          {
              ++served;
              res.set_chunked_content_provider("text/plain",
                                               [](size_t, httplib::DataSink& sink)
                                               {
                                                   std::this_thread::sleep_for(std::chrono::milliseconds(5));
                                                   return sink.write("x", 1);
                                               });
          });
    ASSERT_TRUE(s.Start());
    {
        // Lives in an inner block, so the request is destroyed while the server is still running.
        auto r = HttpRequest::Get(s.base() + "/slow", {}, 0);
        // Polls until the handler has been entered, so that the request is destroyed in
        // mid-transfer and not before it has connected. At most 2000 rounds, so a server that is
        // not reached fails the check below instead of hanging.
        for (int i = 0; i < 2000 && served == 0; ++i)
        {
            r->Poll(0);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_EQ(served, 1);
    }
    // The server's handler ends when its client is gone, so stopping it (the destructor) returns.
}

TEST(HttpRequest, PlainHttpOnlyForLoopback)
{
    // Pairs each address with whether it may be fetched. Plain http is allowed for localhost,
    // [::1] and 127.x.x.x addresses, and a host that merely begins like one, such as
    // 127.0.0.1.example, does not count. https may go to other hosts, while ftp is refused even
    // for loopback.
    const std::pair<std::string, bool> urls[] = {
        {"http://127.0.0.1:1/x", true},     {"http://127.9.3.1:1/x", true},
        {"http://localhost:1/x", true},     {"http://[::1]:1/x", true},
        {"http://10.0.0.1/x", false},       {"http://192.168.1.1/x", false},
        {"http://config.example/x", false}, {"http://127.0.0.1.example/x", false},
        {"http://1270.0.0.1/x", false},     {"ftp://127.0.0.1/x", false},
        {"https://config.example/x", true}, {"not a url", false},
    };
    for (auto& [url, allowed] : urls)
        EXPECT_EQ(ke::CheckFetchableUrl(url).empty(), allowed) << url << ": " << ke::CheckFetchableUrl(url);
    // A refused address finishes the request inside Get: it is done without a single Poll and
    // carries the reason as its error.
    auto r = HttpRequest::Get("http://192.168.1.1/Config/x.json", {}, 0);
    EXPECT_TRUE(r->isDone());
    EXPECT_NE(r->error().find("only loopback"), std::string::npos) << r->error();
}

TEST(HttpRequest, HttpsTrustsOnlyTheGivenAuthorityAndLiveCertificates)
{
    kt::TestCertificates certs;
    ASSERT_TRUE(certs.ok);
    HttpOptions trust;
    trust.caFile = certs.caFile.string();
    struct Case
    {
        // The certificate the server presents; the three cases share one key file and one trusted
        // authority, so it is the only thing that varies.
        std::filesystem::path cert;
        bool trusted;
        const char* what;
    };
    const Case cases[] = {
        {certs.goodCert, true, "signed by the trusted authority"},
        {certs.expiredCert, false, "expired"},
        {certs.strangerCert, false, "signed by an unknown authority"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // A new server for each case, since the certificate is given at construction.
        kt::LocalServer s(c.cert, certs.keyFile);
        s.Get("/ok", [](const httplib::Request&, httplib::Response& res)
              { res.set_content("{}", "application/json"); });
        ASSERT_TRUE(s.Start());
        auto r = HttpRequest::Get(s.base() + "/ok", trust, 0);
        Finish(*r);
        if (c.trusted)
        {
            EXPECT_EQ(r->error(), "");
            EXPECT_EQ(r->body(), "{}");
        }
        else
        {
            // The server would answer "{}" in this case too, so an empty body shows that the
            // refusal came before any content was accepted.
            EXPECT_NE(r->error(), "");
            EXPECT_TRUE(r->body().empty());
        }
    }
    // Without the authority even the good certificate is refused.
    kt::LocalServer s(certs.goodCert, certs.keyFile);
    s.Get("/ok",
          [](const httplib::Request&, httplib::Response& res) { res.set_content("{}", "application/json"); });
    ASSERT_TRUE(s.Start());
    HttpOptions system;
    // Names a path other than the authority's file; the certificate, key and route are those of
    // the case that succeeded above.
    system.caFile = certs.dir.string() + "/none.pem";
    auto r = HttpRequest::Get(s.base() + "/ok", system, 0);
    Finish(*r);
    EXPECT_NE(r->error(), "");
}

} // namespace
