/*
 * Queues batches of events until a consumer has dealt with them, in memory and, when a folder is
 * given, also as one file each. Load refills the queue from files already in the folder, and Add
 * writes the file before queuing. The consumer waits in WaitForBatch, copies the head with Front
 * and finishes with Remove or Reject. m_ guards the queue and the next file number; Add, Remove
 * and Reject do their disk work outside it, so a slow disk does not block the other threads.
 */
#include "sdk/analytics_outbox.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

namespace ksdk
{

namespace fs = std::filesystem;

namespace
{

// FileNumber relies on this being 6 characters long; its 11 is this prefix plus the 5 of ".json".
constexpr const char* kPrefix = "batch-";

/// Writes `text` to `path` whole: a temporary file, synced, then renamed over it.
std::string WriteWhole(const std::string& path, const std::string& text)
{
    // Made beside the target so that the rename replaces it in one step. A crash before that
    // leaves a name ending in .tmp, which FileNumber turns down.
    const std::string tmp = path + ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return "cannot create " + tmp + ": " + std::strerror(errno);
    size_t done = 0;
    std::string fault;
    while (done < text.size())
    {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0)
        {
            fault = "cannot write " + tmp + ": " + std::strerror(n < 0 ? errno : EIO);
            break;
        }
        done += size_t(n);
    }
    // Synced before the rename, or a power loss could leave the final name on a file whose
    // contents never reached the disk.
    if (fault.empty() && ::fsync(fd) != 0) fault = "cannot sync " + tmp + ": " + std::strerror(errno);
    ::close(fd);
    if (fault.empty() && std::rename(tmp.c_str(), path.c_str()) != 0)
        fault = "cannot rename " + tmp + ": " + std::strerror(errno);
    if (!fault.empty()) ::unlink(tmp.c_str());
    return fault;
}

/// The number in "batch-000000000042.json", or 0.
uint64_t FileNumber(const std::string& name)
{
    if (name.rfind(kPrefix, 0) != 0 || name.size() < 6 || name.compare(name.size() - 5, 5, ".json") != 0)
        return 0;
    // "batch-42.json" has 13 characters, so 2 are taken from position 6: "42".
    std::string digits = name.substr(6, name.size() - 11);
    if (digits.empty() || !std::all_of(digits.begin(), digits.end(), ::isdigit)) return 0;
    return std::stoull(digits);
}

} // namespace

std::string BatchBody(const std::string& id, const std::vector<std::string>& lines)
{
    // The id is escaped as a JSON string, but the lines go in as they are, so each must already be
    // valid JSON. Id "a" with lines {} and {} gives {"batch":"a","events":[{},{}]}.
    std::string body = "{\"batch\":" + nlohmann::json(id).dump() + ",\"events\":[";
    for (size_t i = 0; i < lines.size(); ++i) body += (i ? "," : "") + lines[i];
    return body + "]}";
}

Outbox::Outbox(std::string dir) : dir_(std::move(dir)) {}

std::string Outbox::Load()
{
    if (dir_.empty()) return {};
    std::error_code ec;
    fs::create_directories(dir_, ec);
    std::vector<std::pair<uint64_t, fs::path>> found;
    for (const fs::directory_entry& e : fs::directory_iterator(dir_, ec))
        if (uint64_t n = FileNumber(e.path().filename().string()); n > 0 && e.is_regular_file())
            found.emplace_back(n, e.path());
    if (ec) return "cannot read " + dir_ + ": " + ec.message();
    // Directory order is unspecified; sorting by number restores the order in which the files were
    // numbered.
    std::sort(found.begin(), found.end());
    std::string fault;
    std::lock_guard lk(m_);
    for (const auto& [n, path] : found)
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        nlohmann::json j = nlohmann::json::parse(text.str(), nullptr, false);
        if (j.is_discarded() || !j.is_object() || !j.contains("batch") || !j["batch"].is_string())
        {
            // A batch cut short (a crash while it was written) is set aside, not sent.
            fs::create_directories(fs::path(dir_) / "rejected", ec);
            fs::rename(path, fs::path(dir_) / "rejected" / path.filename(), ec);
            // Reported but not fatal: the remaining files are still loaded, so a non-empty result
            // does not mean an empty queue.
            fault = "a batch in " + dir_ + " could not be read and was moved to rejected/";
            continue;
        }
        batches_.push_back({j["batch"].get<std::string>(), text.str(), path.string()});
        // Keeps new names clear of loaded ones: after files 3 and 7 the next number is at least 8.
        next_ = std::max(next_, n + 1);
    }
    cv_.notify_all();
    return fault;
}

std::string Outbox::Add(const std::string& id, std::string body)
{
    Batch b{id, std::move(body), {}};
    std::string fault;
    if (!dir_.empty())
    {
        uint64_t n;
        {
            std::lock_guard lk(m_);
            // Reserved under the lock, so two threads adding at once write to different files.
            n = next_++;
        }
        char name[48];
        std::snprintf(name, sizeof name, "%s%012llu.json", kPrefix, static_cast<unsigned long long>(n));
        const std::string path = (fs::path(dir_) / name).string();
        std::error_code ec;
        fs::create_directories(dir_, ec);
        fault = WriteWhole(path, b.body);
        // If the write failed, the batch is queued all the same with no file name: it can still be
        // sent, but will not survive a restart.
        if (fault.empty()) b.file = path;
    }
    std::lock_guard lk(m_);
    batches_.push_back(std::move(b));
    cv_.notify_all();
    return fault;
}

// Returns a copy, which stays valid after the lock is released. The batch remains queued until
// Remove or Reject.
std::optional<Batch> Outbox::Front() const
{
    std::lock_guard lk(m_);
    if (batches_.empty()) return std::nullopt;
    return batches_.front();
}

// Looks the batch up by id instead of taking the head; an id that is not queued is ignored, so a
// repeated call does no harm.
void Outbox::Remove(const std::string& id)
{
    std::string file;
    {
        std::lock_guard lk(m_);
        auto it = std::find_if(batches_.begin(), batches_.end(), [&](const Batch& b) { return b.id == id; });
        if (it == batches_.end()) return;
        file = it->file;
        batches_.erase(it);
    }
    if (!file.empty()) ::unlink(file.c_str());
}

// Leaves the queue as in Remove, but the file is kept in rejected/, which Load does not search. A
// batch without a file is simply dropped.
void Outbox::Reject(const std::string& id)
{
    std::string file;
    {
        std::lock_guard lk(m_);
        auto it = std::find_if(batches_.begin(), batches_.end(), [&](const Batch& b) { return b.id == id; });
        if (it == batches_.end()) return;
        file = it->file;
        batches_.erase(it);
    }
    if (file.empty()) return;
    std::error_code ec;
    fs::create_directories(fs::path(dir_) / "rejected", ec);
    fs::rename(file, fs::path(dir_) / "rejected" / fs::path(file).filename(), ec);
}

size_t Outbox::size() const
{
    std::lock_guard lk(m_);
    return batches_.size();
}

bool Outbox::WaitForBatch(const std::function<bool()>& stop)
{
    std::unique_lock lk(m_);
    // A queued batch wins over `stop`: the result is true even when stopping, so the caller has to
    // check for that itself. `stop` runs with m_ held and must not call back into the outbox.
    cv_.wait(lk, [&] { return !batches_.empty() || stop(); });
    return !batches_.empty();
}

void Outbox::Pause(std::chrono::steady_clock::time_point until, const std::function<bool()>& stop)
{
    std::unique_lock lk(m_);
    // Only `stop` or the deadline ends this wait; a batch added meanwhile wakes the thread, which
    // then goes back to waiting.
    cv_.wait_until(lk, until, stop);
}

// To be called after changing what a waiter's `stop` reads, since the waits do not poll and would
// otherwise notice late or not at all.
void Outbox::Wake()
{
    // Taking the lock orders the waker's change before a waiter's next check.
    std::lock_guard lk(m_);
    cv_.notify_all();
}

} // namespace ksdk
