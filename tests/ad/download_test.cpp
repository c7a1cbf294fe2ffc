// The rule download against a real server on 127.0.0.1: every fault is a failed download (logged on
// the advertising channel, the next URL tried, the packed copy on demand), and a good answer applies.
#include <httplib.h>

#include <atomic>
#include <thread>

#include "ad/ad_rule.h"
#include "ad_fixture.h"
#include "support/local_server.h"

namespace kat
{
namespace
{

using namespace ZevBasic::AD;

/// A second configuration, told apart by its rule 9.
const char* kSecond = R"({"ADInfo":[{"Id":0,"ADMgrType":0,"ADId":"admob-rewarded"}],
                          "RuleInfo":[{"Id":9,"Ads":[0],"PlayDur":30}]})";

// Handlers run on the server's own thread, so the hit counter is atomic, and it is taken by
// reference because the tests read it after the handler has run. Only /second counts its requests.
void Serve(kt::LocalServer& s, std::atomic<int>& secondHits)
{
    // The returned handler keeps its own copy of the body, since it is called long after this
    // function has returned.
    auto text = [](std::string body, const char* type = "application/json") {
        return [body, type](const httplib::Request&, httplib::Response& res) { res.set_content(body, type); };
    };
    s.Get("/good", text(kRules));
    s.Get("/second",
          [&secondHits](const httplib::Request&, httplib::Response& res)
          {
              ++secondHits;
              res.set_content(kSecond, "application/json");
          });
    s.Get("/bom", text(std::string("\xEF\xBB\xBF") + kSecond));
    s.Get("/404", [](const httplib::Request&, httplib::Response& res) { res.status = 404; });
    s.Get("/500", [](const httplib::Request&, httplib::Response& res) { res.status = 500; });
    s.Get("/html", text("<html><body>Welcome</body></html>", "text/html"));
    s.Get("/empty", text(""));
    s.Get("/null", text("null"));
    s.Get("/array", text("[1, 2, 3]"));
    s.Get("/wrong-types", text(R"({"ADInfo":[{"Id":"0","ADMgrType":0,"ADId":"a"}],"RuleInfo":[]})"));
    // The lone byte E9 opens a multi-byte UTF-8 sequence, but a quote follows it, so the text is
    // not valid UTF-8 although its structure is right.
    s.Get("/latin1", text("{\"ADInfo\":[{\"Id\":0,\"ADMgrType\":0,\"ADId\":\"caf\xE9\"}],\"RuleInfo\":[]}"));
    s.Get("/50MiB",
          [](const httplib::Request&, httplib::Response& res)
          {
              // The length announced is 50 << 20 = 52,428,800 bytes. The provider is called again
              // and again with what is left and writes at most 64 KiB of spaces each time, so the
              // server never holds the whole body.
              res.set_content_provider(size_t(50) << 20, "application/json",
                                       [](size_t, size_t length, httplib::DataSink& sink)
                                       {
                                           std::string chunk(std::min<size_t>(length, 64 * 1024), ' ');
                                           return sink.write(chunk.data(), chunk.size());
                                       });
          });
    s.Get("/drip",
          [](const httplib::Request&, httplib::Response& res)
          {
              // The provider never signals the end, so the answer goes on, one space every 10 ms,
              // until a write fails because the client has gone. Bytes keep arriving, so waiting
              // for silence would not end this request.
              res.set_chunked_content_provider("application/json",
                                               [](size_t, httplib::DataSink& sink)
                                               {
                                                   std::this_thread::sleep_for(std::chrono::milliseconds(10));
                                                   return sink.write(" ", 1);
                                               });
          });
    s.Get("/reset",
          [](const httplib::Request&, httplib::Response& res)
          {
              // The header promises 4000 bytes. The first call sends 40, the next comes with
              // offset 40 and returns false, and the connection closes 3960 bytes short.
              res.set_content_provider(4000, "application/json",
                                       [](size_t offset, size_t, httplib::DataSink& sink)
                                       {
                                           if (offset > 0) return false;
                                           return sink.write(kRules, 40);
                                       });
          });
    // Each redirect leads back to the same path, so only the client's own limit on redirects ends
    // the request.
    s.Get("/loop", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/loop"); });
}

class DownloadTest : public AdTest
{
protected:
    void SetUp() override
    {
        WritePackedRules(kRules);
        // The routes are registered before Start, so the handler table is complete before a
        // request can look into it.
        Serve(server, secondHits);
        ASSERT_TRUE(server.Start());
    }
    /// Polls until no download is in flight (bounded in frames; the server answers quickly).
    void Settle()
    {
        // Each turn is a frame, in which the center can notice the end of its request, and then a
        // 1 ms pause that gives the server's thread time to answer. The loop gives up after 3000
        // turns, at least 3 s of real time.
        for (int i = 0; i < 3000 && center->webquest; ++i)
        {
            Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // A fatal assertion leaves only this helper. The calling test goes on with its next line,
        // so its own checks may fail as well.
        ASSERT_EQ(center->webquest, nullptr) << "a download never ended";
    }
    // The test of m_cfg comes first, so a center without a configuration answers false and GetRule
    // is not asked.
    bool HasRule(int id) const { return center->m_cfg && center->GetRule(id); }

    // Members are destroyed in reverse order, so the server goes before this counter, to which the
    // handler of /second holds a reference.
    std::atomic<int> secondHits{0};
    std::vector<std::string> downloaded; ///< the rule ids of each OnDownCfgOver
    kt::LocalServer server;
};

TEST_F(DownloadTest, AGoodAnswerIsAppliedAndAnnounced)
{
    MakeCenter({server.base() + "/bom", server.base() + "/second"});
    // The listener is in place before Settle runs the frames that finish the download. It reads
    // the first rule, so the configuration must have one; comparing the whole list with {"9"} also
    // proves a single announcement.
    center->OnDownCfgOver.AddListener([this](const ADCenterConfig& c)
                                      { downloaded.push_back(std::to_string(c.RuleInfo[0].Id)); });
    Settle();
    EXPECT_EQ(downloaded, (std::vector<std::string>{"9"}));
    EXPECT_TRUE(HasRule(9));
    EXPECT_EQ(secondHits, 0) << "one good answer is enough";
    EXPECT_EQ(center->GetRule(0), nullptr) << "not the packed copy";
}

// The first address of each round is faulty and the second good. Rule 9 exists only in the answer
// of /second, so finding it proves that the center moved on.
TEST_F(DownloadTest, EveryFaultIsAFailedDownloadAndTheNextAddressIsTried)
{
    const char* faults[] = {"/404",         "/500",    "/html",  "/empty", "/null", "/array",
                            "/wrong-types", "/latin1", "/50MiB", "/reset", "/loop"};
    for (const char* path : faults)
    {
        SCOPED_TRACE(path);
        h.log().Clear();
        // The count starts again for each path, so the expected 1 means one request to the second
        // address in this round.
        secondHits = 0;
        MakeCenter({server.base() + path, server.base() + "/second"});
        Settle();
        EXPECT_TRUE(HasRule(9)) << "the second address serves";
        EXPECT_EQ(secondHits, 1);
        EXPECT_TRUE(LoggedAD(std::string("ADCenter download ") + server.base() + path));
    }
    // A closed port is one more.
    MakeCenter({"http://127.0.0.1:" + std::to_string(kt::ClosedPort()) + "/x", server.base() + "/second"});
    Settle();
    EXPECT_TRUE(HasRule(9));
}

TEST_F(DownloadTest, ASlowServerTimesOutAfterTenSeconds)
{
    MakeCenter({server.base() + "/drip", server.base() + "/second"});
    Run(0.5);
    ASSERT_NE(center->webquest, nullptr) << "still dripping";
    EXPECT_EQ(center->webquest->url(), server.base() + "/drip");
    // Skip moves the test clock without waiting: 0.5 s of frames and 9.4 s skipped make 9.9 s. The
    // unchanged url shows that the first request is still the one in flight; the next 0.1 s
    // reaches the limit of 10 s.
    h.clock().Skip(9.4); // 9.9 s since the request
    Frame();
    EXPECT_EQ(center->webquest->url(), server.base() + "/drip");
    h.clock().Skip(0.1);
    Frame();
    EXPECT_TRUE(LoggedAD("time-out after 10 s"));
    Settle();
    EXPECT_TRUE(HasRule(9));
}

TEST_F(DownloadTest, WhenEveryAddressFailsThePackedCopyServesOnDemand)
{
    MakeCenter({server.base() + "/404", server.base() + "/html"});
    Settle();
    EXPECT_FALSE(center->m_cfg.has_value()) << "nothing applied until asked";
    // The request to load is what brings in the packed copy: m_cfg is empty before it, and rules 0
    // and 1 are there after it.
    center->Load(0);
    EXPECT_TRUE(HasRule(0));
    EXPECT_TRUE(HasRule(1));
    // A later good download still replaces it.
    center->cfgurls.push_back(server.base() + "/second");
    // A download replaces the configuration whole and merges nothing: rule 0 of the packed copy is
    // gone once rule 9 has come.
    center->DownloadConfig();
    Settle();
    EXPECT_TRUE(HasRule(9));
    EXPECT_EQ(center->GetRule(0), nullptr);
}

TEST_F(DownloadTest, TheCenterGoesAwayMidRequest)
{
    MakeCenter({server.base() + "/drip"});
    Run(0.3);
    ASSERT_NE(center->webquest, nullptr);
    // The center is destroyed while its request is open. The endless answer of /drip would never
    // finish by itself, so the transfer has to be given up here.
    center.reset();
    // The server's handler ends with its client: the server stops when the test ends.
}

TEST_F(DownloadTest, HttpsNeedsACertificateOfTheTrustedAuthorityThatIsStillValid)
{
    kt::TestCertificates certs;
    ASSERT_TRUE(certs.ok);
    ke::HttpOptions trust;
    trust.caFile = certs.caFile.string();
    struct Case
    {
        std::filesystem::path cert;
        bool applied;
        const char* what;
    };
    // An accepted certificate leaves rule 0 from the TLS server. A refused one sends the center on
    // to the plain server's /second, which leaves rule 9, so exactly one of the two rules is
    // expected in each case.
    for (const Case& c : {Case{certs.goodCert, true, "trusted"}, Case{certs.expiredCert, false, "expired"},
                          Case{certs.strangerCert, false, "an unknown authority"}})
    {
        SCOPED_TRACE(c.what);
        // All three certificates are served with the same key file, route and body, so the outcome
        // turns on the certificate alone.
        kt::LocalServer tls(c.cert, certs.keyFile);
        tls.Get("/Config/22/2/ADRuleCfg_Android.json", [](const httplib::Request&, httplib::Response& res)
                { res.set_content(kRules, "application/json"); });
        ASSERT_TRUE(tls.Start());
        h.log().Clear();
        secondHits = 0;
        MakeCenter({tls.base() + "/Config/22/2/ADRuleCfg_Android.json", server.base() + "/second"}, trust);
        Settle();
        EXPECT_EQ(HasRule(0), c.applied);
        EXPECT_EQ(HasRule(9), !c.applied);
        EXPECT_EQ(LoggedAD("ADCenter download " + tls.base()), !c.applied);
    }
}

} // namespace
} // namespace kat
