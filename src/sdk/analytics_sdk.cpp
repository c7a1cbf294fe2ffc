/*
 * Turns records from the game's thread into JSON lines and passes them through a queue to a writer
 * thread, which appends them to the events file and groups them into batches. Sealed batches go to
 * the outbox, from which an uploader thread posts the oldest until the collector takes or refuses
 * it. Init starts the workers, Poll brings their completion and faults back to the game's thread,
 * and Close ends the writer before the uploader. State such as initialized_, closed_ and seq_
 * belongs to the game's thread and needs no lock; the queue, flush counters and faults are shared
 * through m_.
 */
#include "sdk/analytics_sdk.h"

#include <filesystem>
#include <fstream>

#include "engine/core/game.h"
#include "engine/core/log.h"
#include "sdk/analytics_events_file.h"
#include "sdk/analytics_outbox.h"
#include "sdk/analytics_post.h"
#include "sdk/analytics_url.h"

namespace ksdk
{

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace
{

Clock::duration Seconds(double s)
{
    return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(s));
}

// Accepts exactly 32 lowercase hex digits, so a missing, empty or cut-off id file makes
// LoadPlayerId create a new id.
bool IsId(const std::string& s)
{
    return s.size() == 32 && s.find_first_not_of("0123456789abcdef") == std::string::npos;
}

} // namespace

AnalyticsSdk::AnalyticsSdk() : AnalyticsSdk(AnalyticsSettings{}) {}

AnalyticsSdk::AnalyticsSdk(AnalyticsSettings settings) : settings_(std::move(settings)), session_(RandomId())
{
}

// The threads must be joined before their members go: destroying a joinable std::thread terminates
// the program.
AnalyticsSdk::~AnalyticsSdk()
{
    Close();
}

AnalyticsSdk* AnalyticsSdk::Current()
{
    ke::Game* g = ke::Game::Current();
    return g ? &g->Service<AnalyticsSdk>() : nullptr;
}

// [SECTION] Initialisation

void AnalyticsSdk::Init(std::function<void()> onInitialized)
{
    if (closed_) return;
    if (onInitialized) onInitialized_.push_back(std::move(onInitialized));
    if (started_) return;
    started_ = true;
    // file_ and outbox_ are set before the threads start and not replaced afterwards, so the
    // workers can use the pointers without a lock.
    if (!settings_.eventsFile.empty())
        file_ =
            std::make_unique<EventsFile>(settings_.eventsFile, settings_.rotateBytes, settings_.keptFiles);
    if (!settings_.collectorUrl.empty())
    {
        std::string why;
        if (CheckCollectorUrl(settings_.collectorUrl, why))
            outbox_ = std::make_unique<Outbox>(settings_.outboxDir);
        else
            ke::LogWarning("analytics: no events are sent: " + why);
    }
    writer_ = std::thread([this] { WriterMain(); });
    if (outbox_) uploader_ = std::thread([this] { UploaderMain(); });
}

void AnalyticsSdk::Poll()
{
    std::vector<std::pair<std::string, std::string>> faults;
    bool justDone = false;
    {
        // Only the swap happens under the lock; logging and callbacks run after it, so they cannot
        // hold up the workers.
        std::lock_guard lk(m_);
        faults.swap(faults_);
        justDone = writerInitDone_ && !initialized_;
    }
    for (const auto& [kind, text] : faults)
        ke::LogWarning("analytics: " + text + "; play goes on (reported once)");
    if (!justDone) return;
    // Set before the callbacks run, because Record drops everything while it is false; a callback
    // can therefore log events at once.
    initialized_ = true;
    std::vector<std::function<void()>> callbacks;
    callbacks.swap(onInitialized_);
    for (auto& fn : callbacks) fn();
}

void AnalyticsSdk::WaitUntilReady()
{
    // Before Init there is no writer to signal done_, so waiting would never end.
    if (!started_ || closed_) return;
    std::unique_lock lk(m_);
    done_.wait(lk, [this] { return writerInitDone_; });
}

void AnalyticsSdk::FinishInit()
{
    WaitUntilReady();
    Poll();
}

// [SECTION] Records

bool AnalyticsSdk::ActivateApp()
{
    return Record("activate", "ActivateApp", std::nullopt, std::nullopt, {});
}

bool AnalyticsSdk::LogAppEvent(const std::string& name, std::optional<double> valueToSum,
                               const AnalyticsParams& params)
{
    return Record("event", name, valueToSum, std::nullopt, params);
}

bool AnalyticsSdk::LogPurchase(double amount, const std::string& currency, const AnalyticsParams& params)
{
    return Record("purchase", "Purchase", amount, currency, params);
}

bool AnalyticsSdk::Record(const std::string& type, const std::string& event, std::optional<double> value,
                          std::optional<std::string> currency, const AnalyticsParams& params)
{
    if (!initialized_ || closed_)
    {
        const char* why =
            closed_ ? "after the analytics SDK was closed" : "before the analytics SDK was initialised";
        // The reason itself is the key, so there is at most one warning for records that come too
        // early and one for those that come too late.
        if (warned_.insert(why).second)
            ke::LogWarning(
                ke::Str("analytics: a record ", why, " is dropped (\"", event, "\"; reported once)"));
        return false;
    }
    AnalyticsRecord r;
    // Dropped records return earlier and use up no number, so accepted ones count 1, 2, 3 without
    // gaps.
    r.seq = ++seq_;
    r.time = UtcNow();
    r.session = session_;
    r.player = player_;
    r.type = type;
    r.event = event;
    r.params = params;
    r.value = value;
    r.currency = std::move(currency);
    std::string line = RecordLine(r);
    if (settings_.eventsFile.empty())
    {
        memoryBytes_ += line.size() + 1;
        memory_.push_back(line);
        // With the default rotateBytes of 8388608, the oldest lines go once the total passes
        // 16777216 bytes, counting one extra byte per line. The newest line stays even if it alone
        // is larger.
        while (memoryBytes_ > 2 * settings_.rotateBytes && memory_.size() > 1)
        {
            memoryBytes_ -= memory_.front().size() + 1;
            memory_.pop_front();
        }
    }
    if (!file_ && !outbox_) return true;
    {
        std::lock_guard lk(m_);
        queue_.push_back(std::move(line));
    }
    wake_.notify_one();
    return true;
}

// [SECTION] Ending

void AnalyticsSdk::Flush()
{
    if (!started_ || closed_) return;
    std::unique_lock lk(m_);
    // Each call takes a ticket. Records queued earlier are taken by the writer in the same locked
    // step as this number or before it, so flushDone_ reaching the ticket covers them all.
    const uint64_t asked = ++flushAsked_;
    wake_.notify_one();
    done_.wait(lk, [&] { return flushDone_ >= asked; });
}

void AnalyticsSdk::Close()
{
    if (closed_) return;
    closed_ = true;
    if (!started_) return;
    {
        // Set under the lock so that the writer cannot miss it between testing its wait condition
        // and going to sleep.
        std::lock_guard lk(m_);
        stop_ = true;
    }
    wake_.notify_one();
    // The writer goes first: it drains the queue and seals the last batch, so the uploader finds
    // everything in the outbox when its grace begins.
    writer_.join();
    if (uploader_.joinable())
    {
        // graceEnd_ is a plain field published by the atomic store to closing_, so it must be
        // written first; the uploader reads it only after seeing closing_ true.
        graceEnd_ = Clock::now() + Seconds(settings_.closeGraceSeconds);
        closing_ = true;
        outbox_->Wake();
        uploader_.join();
    }
    // The faults of the last moments: nobody polls any more.
    std::vector<std::pair<std::string, std::string>> faults;
    {
        std::lock_guard lk(m_);
        faults.swap(faults_);
    }
    for (const auto& [kind, text] : faults) ke::LogWarning("analytics: " + text + " (reported once)");
    if (outbox_ && outbox_->size() > 0)
        ke::LogInfo(ke::Str("analytics: ", outbox_->size(), " batches wait for the collector",
                            settings_.outboxDir.empty() ? " and are lost with this run's memory"
                                                        : " in " + settings_.outboxDir));
    onInitialized_.clear();
}

size_t AnalyticsSdk::unsentBatches() const
{
    return outbox_ ? outbox_->size() : 0;
}

// [SECTION] The workers

void AnalyticsSdk::Fault(const std::string& kind, const std::string& text)
{
    // faultKinds_ is not cleared when Poll takes the texts, so a kind is reported once per
    // instance even if its text changes later.
    std::lock_guard lk(m_);
    if (faultKinds_.insert(kind).second) faults_.emplace_back(kind, text);
}

bool AnalyticsSdk::Closing() const
{
    return closing_ && Clock::now() >= graceEnd_;
}

void AnalyticsSdk::LoadPlayerId()
{
    const std::string& path = settings_.playerIdFile;
    std::string id;
    if (!path.empty())
    {
        std::ifstream in(path);
        std::getline(in, id);
    }
    if (IsId(id))
    {
        player_ = id;
        return;
    }
    player_ = RandomId();
    if (path.empty()) return;
    std::error_code ec;
    if (fs::path parent = fs::path(path).parent_path(); !parent.empty()) fs::create_directories(parent, ec);
    std::ofstream out(path, std::ios::trunc);
    out << player_ << "\n";
    if (!out) Fault("player", "cannot keep the player id in " + path + ": each run counts as a new player");
}

void AnalyticsSdk::Seal(std::vector<std::string>& batch)
{
    if (batch.empty()) return;
    // The session id plus a running count, for example "-1" then "-2" at its end, names the batch;
    // the number comes from the writer alone.
    const std::string id = session_ + "-" + std::to_string(++batches_);
    if (std::string f = outbox_->Add(id, BatchBody(id, batch)); !f.empty())
        Fault("outbox", f + ": unsent events are kept in memory only");
    batch.clear();
}

void AnalyticsSdk::WriterMain()
{
    if (file_)
        if (std::string f = file_->Open(); !f.empty()) Fault("file", f);
    if (outbox_)
        if (std::string f = outbox_->Load(); !f.empty()) Fault("outbox-load", f);
    LoadPlayerId();
    {
        std::lock_guard lk(m_);
        // Also publishes player_: Record reads it without a lock, but only after Poll has seen
        // this flag under the same mutex.
        writerInitDone_ = true;
    }
    done_.notify_all();

    auto nextFlush = Clock::now() + Seconds(settings_.flushSeconds);
    std::vector<std::string> batch;
    Clock::time_point batchStart{};
    for (;;)
    {
        std::vector<std::string> lines;
        bool stopping = false;
        uint64_t asked = 0;
        {
            std::unique_lock lk(m_);
            auto until = nextFlush;
            // A waiting batch can bring the wake-up forward: with the next flush 1 s away and the
            // batch due in 0.3 s, the writer sleeps 0.3 s at most.
            if (!batch.empty()) until = std::min(until, batchStart + Seconds(settings_.batchSeconds));
            wake_.wait_until(lk, until, [&] { return !queue_.empty() || stop_ || flushAsked_ > flushDone_; });
            // Queue, stop flag and flush ticket are read under one lock, so the lines taken here
            // include all those queued before the stop or the flush was asked for.
            lines.swap(queue_);
            stopping = stop_;
            asked = flushAsked_;
        }
        for (std::string& line : lines)
        {
            // Append comes before the move below, which leaves the line's content unspecified.
            if (file_) file_->Append(line);
            if (!outbox_) continue;
            if (batch.empty()) batchStart = Clock::now();
            batch.push_back(std::move(line));
            // Checked after each line, so with batchEvents 100 a backlog of 250 lines seals two
            // batches and leaves 50 waiting.
            if (int(batch.size()) >= settings_.batchEvents) Seal(batch);
        }
        const auto now = Clock::now();
        if (outbox_ && !batch.empty() && (stopping || now - batchStart >= Seconds(settings_.batchSeconds)))
            Seal(batch);
        // flushDone_ can be read here without the lock because this thread is its only writer;
        // storing the new value still needs it for the waiters.
        if (now >= nextFlush || stopping || asked > flushDone_)
        {
            if (file_)
                if (std::string f = file_->Flush(); !f.empty()) Fault("file", f);
            nextFlush = now + Seconds(settings_.flushSeconds);
            {
                std::lock_guard lk(m_);
                flushDone_ = asked;
            }
            done_.notify_all();
        }
        // Leaves only after the last lines were appended, sealed and flushed.
        if (stopping) return;
    }
}

void AnalyticsSdk::UploaderMain()
{
    const std::string url = settings_.collectorUrl;
    const auto closing = [this] { return closing_.load(); };
    double pause = settings_.retryFirstSeconds;
    for (;;)
    {
        // At Close the writer has sealed the last batch; the grace decides how long the rest may go.
        if (!outbox_->WaitForBatch(closing) || Closing()) return;
        std::optional<Batch> b = outbox_->Front();
        if (!b) continue;
        double limit = settings_.requestSeconds;
        // Near the end of the grace a request gets only what is left: with 2 s remaining, a 10 s
        // limit becomes 2 s.
        if (closing_)
            limit = std::min(limit, std::chrono::duration<double>(graceEnd_ - Clock::now()).count());
        // A retry sends the same id, so a collector that took the batch but whose answer was lost
        // can recognise the repeat.
        PostResult r = PostJson(url, b->body, b->id, limit, [this] { return Closing(); });
        if (r.ok())
        {
            outbox_->Remove(b->id);
            ++sent_;
            pause = settings_.retryFirstSeconds;
            continue;
        }
        if (r.refused())
        {
            Fault("refused",
                  ke::Str("the collector refused a batch (HTTP ", r.status, "); it is kept aside in ",
                          settings_.outboxDir.empty() ? "no folder" : settings_.outboxDir + "/rejected"));
            outbox_->Reject(b->id);
            continue;
        }
        Fault("collector", "the collector " + RedactUrl(url) + " cannot take events now (" +
                               (r.error.empty() ? ke::Str("HTTP ", r.status) : r.error) +
                               "); they are kept and sent again later");
        const auto until = Clock::now() + Seconds(pause);
        // The first pause ends early when closing starts. The second then waits out the rest,
        // capped by the grace; its condition is constantly false because `closing` already holds
        // and would end it at once.
        outbox_->Pause(until, closing);
        if (closing_) outbox_->Pause(std::min(until, graceEnd_), [] { return false; });
        // With the defaults the waits run 1, 2, 4, 8, 16, 32 and then 60 s; an accepted batch
        // resets them to 1.
        pause = std::min(pause * 2, settings_.retryMaxSeconds);
    }
}

} // namespace ksdk
