// The SDK stand-in's collector path against a real HTTP server on 127.0.0.1: batches in order, retried
// after failures, each taken once, kept on disk across a restart; the collector's address rules.
#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <mutex>
#include <thread>

#include <nlohmann/json.hpp>

#include "analytics_fixture.h"
#include "sdk/analytics_url.h"

namespace kat
{

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace
{

/// What the collector answers to its n-th request (0-based).
enum class Answer
{
    Take,    ///< 200, and the events are kept
    Fail,    ///< 500
    TimeOut, ///< no answer until the client has given up and sent its next request
};

/// A collector on 127.0.0.1 that answers by plan and keeps the events of the batches it took.
class Collector
{
public:
    explicit Collector(std::function<Answer(int)> plan) : plan_(std::move(plan))
    {
        server_.Post("/events",
                     [this](const httplib::Request& req, httplib::Response& res) { Handle(req, res); });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // Running before anyone may stop it (a stop before the loop starts would be missed).
        for (int i = 0; i < 5000 && !server_.is_running(); ++i) std::this_thread::sleep_for(1ms);
        EXPECT_TRUE(server_.is_running());
    }
    ~Collector() { Stop(); }
    void Stop()
    {
        {
            std::lock_guard lk(m_);
            stopping_ = true;
        }
        cv_.notify_all();
        server_.stop();
        if (thread_.joinable()) thread_.join();
    }

    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/events"; }
    /// Waits (bounded) until `n` events were taken.
    bool WaitForEvents(size_t n)
    {
        std::unique_lock lk(m_);
        return cv_.wait_for(lk, 60s, [&] { return events_.size() >= n; });
    }
    /// Batch ids, one per request in arrival order; "=" after the id when it was taken.
    std::vector<std::string> requests()
    {
        std::lock_guard lk(m_);
        return requests_;
    }
    std::vector<nlohmann::json> events()
    {
        std::lock_guard lk(m_);
        return events_;
    }

private:
    void Handle(const httplib::Request& req, httplib::Response& res)
    {
        nlohmann::json body = nlohmann::json::parse(req.body, nullptr, false);
        std::unique_lock lk(m_);
        const int n = int(requests_.size());
        const std::string id = body.is_object() ? body.value("batch", std::string("?")) : "?";
        requests_.push_back(id);
        cv_.notify_all();
        EXPECT_EQ(req.get_header_value("Idempotency-Key"), id);
        switch (plan_(n))
        {
        case Answer::Fail:
            res.status = 500;
            return;
        case Answer::TimeOut:
            // Held until the client gave up on it and tried again.
            cv_.wait_for(lk, 30s, [&] { return stopping_ || int(requests_.size()) > n + 1; });
            res.status = 200;
            return;
        case Answer::Take:
            requests_.back() += "=";
            for (const nlohmann::json& e : body["events"]) events_.push_back(e);
            cv_.notify_all();
            res.status = 200;
            return;
        }
    }

    std::function<Answer(int)> plan_;
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    std::mutex m_;
    std::condition_variable cv_;
    bool stopping_ = false;
    std::vector<std::string> requests_;
    std::vector<nlohmann::json> events_;
};

ksdk::AnalyticsSettings Quick(ksdk::AnalyticsSettings s, const std::string& url)
{
    s.collectorUrl = url;
    s.batchSeconds = 0.05;
    s.requestSeconds = 0.5;
    s.retryFirstSeconds = 0.01;
    s.retryMaxSeconds = 0.05;
    return s;
}

/// "seq:event" of each record taken.
std::vector<std::string> Taken(const std::vector<nlohmann::json>& events)
{
    std::vector<std::string> out;
    for (const auto& e : events)
        out.push_back(std::to_string(e["seq"].get<int>()) + ":" + e["event"].get<std::string>());
    return out;
}

std::vector<std::string> Expected(int events)
{
    std::vector<std::string> out{"1:ActivateApp"};
    for (int i = 1; i <= events; ++i) out.push_back(std::to_string(i + 1) + ":E" + std::to_string(i));
    return out;
}

} // namespace

TEST(Upload, AfterAFailureAndATimeOutEveryEventArrivesOnceAndInOrder)
{
    kt::Harness h;
    ScratchDir dir("upload");
    Collector collector([](int n)
                        { return n == 0   ? Answer::Fail
                                 : n == 1 ? Answer::TimeOut
                                          : Answer::Take; });
    auto settings = Quick(ksdk::AnalyticsSettings::InFolder(dir.path().string()), collector.url());
    ksdk::AnalyticsSdk sdk(settings);
    sdk.Init({});
    sdk.FinishInit();
    sdk.ActivateApp();
    // More than two batches' worth, sent over several frames as a game would.
    for (int i = 1; i <= 250; ++i)
    {
        ASSERT_TRUE(sdk.LogAppEvent("E" + std::to_string(i), std::nullopt, {}));
        if (i % 50 == 0) h.RunFrames(1);
    }
    ASSERT_TRUE(collector.WaitForEvents(251)) << collector.events().size() << " events arrived";
    EXPECT_EQ(Taken(collector.events()), Expected(250));
    const std::vector<std::string> requests = collector.requests();
    ASSERT_GE(requests.size(), 5u);
    // The first batch was tried three times, the others taken at the first try; none after its taking.
    EXPECT_EQ(requests[1], requests[0]);
    EXPECT_EQ(requests[2], requests[0] + "=");
    for (size_t i = 3; i < requests.size(); ++i) EXPECT_EQ(requests[i].back(), '=') << requests[i];
    std::set<std::string> unique(requests.begin() + 2, requests.end());
    EXPECT_EQ(unique.size(), requests.size() - 2) << "a batch was sent again after it was taken";
    sdk.Poll();
    EXPECT_EQ(h.log().Count("cannot take events now"), 1u);
    sdk.Close();
    EXPECT_EQ(sdk.unsentBatches(), 0u);
    EXPECT_TRUE(fs::is_empty(settings.outboxDir));
}

TEST(Upload, BatchesAnUnreachableCollectorMissedAreSentByTheNextRun)
{
    ScratchDir dir("restart");
    const auto folder = ksdk::AnalyticsSettings::InFolder(dir.path().string());
    std::string deadUrl;
    {
        Collector gone([](int) { return Answer::Take; });
        deadUrl = gone.url();
    } // nothing listens there any more
    {
        kt::Harness h;
        auto settings = Quick(folder, deadUrl);
        settings.closeGraceSeconds = 0;
        ksdk::AnalyticsSdk sdk(settings);
        sdk.Init({});
        sdk.FinishInit();
        sdk.ActivateApp();
        for (int i = 1; i <= 30; ++i) ASSERT_TRUE(sdk.LogAppEvent("E" + std::to_string(i), std::nullopt, {}));
        sdk.Close();
        EXPECT_GE(sdk.unsentBatches(), 1u);
    }
    ASSERT_FALSE(fs::is_empty(folder.outboxDir)) << "the unsent batches are kept on disk";

    kt::Harness h;
    Collector collector([](int) { return Answer::Take; });
    ksdk::AnalyticsSdk sdk(Quick(folder, collector.url()));
    sdk.Init({});
    sdk.FinishInit();
    ASSERT_TRUE(collector.WaitForEvents(31));
    EXPECT_EQ(Taken(collector.events()), Expected(30));
    sdk.Close();
    EXPECT_TRUE(fs::is_empty(folder.outboxDir));
}

TEST(Upload, TheCollectorMustBeHttpsOrOnThisMachine)
{
    struct Case
    {
        const char* url;
        bool ok;
    };
    const Case cases[] = {
        {"https://collector.example.com/events", true},
        {"http://127.0.0.1:8080/events", true},
        {"http://127.4.5.6/e", true},
        {"http://localhost:9/e", true},
        {"http://[::1]:9/e", true},
        {"http://collector.example.com/events", false},
        {"http://127.0.0.1.example.com/e", false},
        {"http://10.0.0.1/e", false},
        {"ftp://127.0.0.1/e", false},
        {"127.0.0.1:8080", false},
        {"", false},
    };
    for (const Case& c : cases)
    {
        std::string why;
        EXPECT_EQ(ksdk::CheckCollectorUrl(c.url, why), c.ok) << c.url << ": " << why;
        EXPECT_EQ(why.empty(), c.ok) << c.url;
    }
    std::string why;
    EXPECT_FALSE(ksdk::CheckCollectorUrl("http://kest:hunter2@example.com/e?key=abc123", why));
    EXPECT_EQ(why.find("hunter2"), std::string::npos) << why;
    EXPECT_EQ(why.find("abc123"), std::string::npos) << why;
    EXPECT_EQ(ksdk::RedactUrl("https://kest:hunter2@example.com/e?key=abc123"),
              "https://example.com/e (credentials hidden)");
}

} // namespace kat
