// Outbox: sealed batches of events waiting for the collector, oldest first. With a folder each batch is
// also a file there (written whole, then renamed into place), so a batch the collector has not taken
// survives a restart; it is deleted once the collector took it. Shared by the SDK's writer and uploader
// threads.
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace ksdk
{

struct Batch
{
    std::string id;   ///< unique across runs; sent as the Idempotency-Key so a collector can drop repeats
    std::string body; ///< {"batch": id, "events": [records]}
    std::string file; ///< where it is kept on disk, or ""
};

/// The body of a batch of JSON lines.
std::string BatchBody(const std::string& id, const std::vector<std::string>& lines);

class Outbox
{
public:
    /// `dir` "" keeps batches in memory only.
    explicit Outbox(std::string dir);

    /// Takes up the batches an earlier run left in the folder. "" or why some could not be read.
    std::string Load();
    /// Adds a sealed batch at the back. "" or why it could not be kept on disk (it is kept in memory
    /// either way).
    std::string Add(const std::string& id, std::string body);
    /// The oldest batch, or none.
    std::optional<Batch> Front() const;
    /// Forgets the batch (and deletes its file): the collector took it.
    void Remove(const std::string& id);
    /// The collector refuses the batch for good: its file moves to DIR/rejected/ and it is not sent again.
    void Reject(const std::string& id);
    size_t size() const;

    /// Waits until a batch is there or `stop` holds (checked again on Wake). True when a batch is there.
    bool WaitForBatch(const std::function<bool()>& stop);
    /// Waits until `until` passes or `stop` holds (a pause between tries).
    void Pause(std::chrono::steady_clock::time_point until, const std::function<bool()>& stop);
    /// Wakes the waiters to check their `stop` again.
    void Wake();

private:
    std::string dir_;
    mutable std::mutex m_;
    std::condition_variable cv_;
    std::deque<Batch> batches_;
    uint64_t next_ = 1; ///< number of the next batch file
};

} // namespace ksdk
