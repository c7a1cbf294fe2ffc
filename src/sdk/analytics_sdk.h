// AnalyticsSdk: the stand-in for the phone's analytics SDK, one per game instance (a ke::Game service).
// It is a real back end: every app event and purchase becomes one JSON line (analytics_line.h) appended
// to the events file, and, with a collector URL, batches of them are POSTed by a worker of their own.
//
// Threads: the calls below are for the game's thread. A writer thread writes the file (at least every
// flushSeconds and at Close, rotated at rotateBytes) and seals batches (batchEvents events or
// batchSeconds); an uploader thread POSTs them in order, retrying with a doubling pause, deleting each
// batch only once the collector answered 2xx. No call blocks on the disk or the network, except
// FinishInit, Flush and Close, which wait for the writer (and Close for the uploader's grace).
//
// Faults never stop play: an events file that cannot be written, an outbox that cannot be kept on disk
// and an unreachable collector are each logged once, on the game's thread.
#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "sdk/analytics_line.h"
#include "sdk/analytics_settings.h"

namespace ke
{
class Game;
}

namespace ksdk
{

class EventsFile;
class Outbox;

class AnalyticsSdk
{
public:
    /// Keeps its events in memory and sends none.
    AnalyticsSdk();
    explicit AnalyticsSdk(AnalyticsSettings settings);
    ~AnalyticsSdk();
    AnalyticsSdk(const AnalyticsSdk&) = delete;
    AnalyticsSdk& operator=(const AnalyticsSdk&) = delete;

    /// The current game's SDK (made on first use with the settings of no files); null without a game.
    static AnalyticsSdk* Current();

    // [SECTION] Initialisation
    /// Starts initialising (the writer opens the file and takes up unsent batches) and, with a collector,
    /// the uploader. `onInitialized` runs on the game's thread, in the Poll that sees it done. Calls
    /// after the first add their callback.
    void Init(std::function<void()> onInitialized);
    /// Whether the game's thread has seen initialisation complete.
    bool IsInitialized() const { return initialized_; }
    /// Runs on the game's thread every frame: completes initialisation once the writer is done, and logs
    /// the faults of the workers (each once).
    void Poll();
    /// Waits until the writer has initialised; the next Poll completes initialisation. @warning blocks.
    void WaitUntilReady();
    /// WaitUntilReady, then Poll. @warning blocks; for quitting.
    void FinishInit();

    // [SECTION] Records (refused, with one warning, before initialisation and after Close)
    /// A record of the app's activation (type "activate").
    bool ActivateApp();
    /// An app event with its parameters and, optionally, a value to sum.
    bool LogAppEvent(const std::string& name, std::optional<double> valueToSum,
                     const AnalyticsParams& params);
    /// A purchase of `amount` in `currency` ("USD", …), recorded as the event "Purchase".
    bool LogPurchase(double amount, const std::string& currency, const AnalyticsParams& params);

    // [SECTION] Ending
    /// Waits until every record so far is in the events file. @warning blocks.
    void Flush();
    /// Writes everything, seals the last batch and gives the uploader closeGraceSeconds to send what is
    /// left (batches still unsent stay in the outbox folder for the next run). Idempotent.
    void Close();

    // [SECTION] Reading
    const AnalyticsSettings& settings() const { return settings_; }
    const std::string& sessionId() const { return session_; }
    /// The player id (known once initialised).
    const std::string& playerId() const { return player_; }
    /// The lines kept in memory (no events file), oldest first; the oldest go beyond 2 · rotateBytes.
    const std::deque<std::string>& memoryLines() const { return memory_; }
    /// Batches sealed and not yet taken by the collector.
    size_t unsentBatches() const;
    /// Batches the collector took (answered 2xx).
    size_t sentBatches() const { return sent_; }

private:
    bool Record(const std::string& type, const std::string& event, std::optional<double> value,
                std::optional<std::string> currency, const AnalyticsParams& params);
    void Fault(const std::string& kind, const std::string& text);
    void WriterMain();
    void UploaderMain();
    void Seal(std::vector<std::string>& batch);
    void LoadPlayerId();
    bool Closing() const;

    AnalyticsSettings settings_;
    std::string session_;
    std::string player_;
    uint64_t seq_ = 0;
    bool initialized_ = false;
    bool started_ = false;
    bool closed_ = false;
    std::set<std::string> warned_; ///< the game thread's own one-time warnings
    std::vector<std::function<void()>> onInitialized_;
    std::deque<std::string> memory_;
    size_t memoryBytes_ = 0;

    std::unique_ptr<EventsFile> file_; ///< the writer's
    std::unique_ptr<Outbox> outbox_;   ///< the writer's and the uploader's; null without a collector
    uint64_t batches_ = 0;             ///< the writer's count of sealed batches

    mutable std::mutex m_;
    std::condition_variable wake_; ///< wakes the writer
    std::condition_variable done_; ///< the writer finished init or a flush
    std::vector<std::string> queue_;
    bool stop_ = false;
    bool writerInitDone_ = false;
    uint64_t flushAsked_ = 0, flushDone_ = 0;
    std::vector<std::pair<std::string, std::string>> faults_; ///< kind, text: reported by Poll
    std::set<std::string> faultKinds_;

    std::atomic<bool> closing_{false};
    std::chrono::steady_clock::time_point graceEnd_{};
    std::atomic<size_t> sent_{0};
    std::thread writer_, uploader_;
};

} // namespace ksdk
