// What the killed game wrote: a store that tells another process about every write before it is made
// and every transaction once it has landed (or failed), and the reader of those reports.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/storage/prefs.h"

namespace krt
{

/// A stored value as text: "<type>:<value>" (ints in decimal, floats to 17 digits or "null" for NaN,
/// strings in hex), the same whether it comes from a PrefValue or from a row of the file.
std::string Encode(const ke::PrefValue& v);

/// Every key of a store file and its encoded value (none for a database without tables yet); nullopt
/// when SQLite cannot read the file.
std::optional<std::map<std::string, std::string>> ReadStoreFile(const std::string& path);
/// "ok" when SQLite's integrity check passes on the file, else what it found.
std::string IntegrityCheck(const std::string& path);

/// Forwards to `inner` and reports on `fd`: "T" when a transaction starts, "W key value" or "D key"
/// before each change, "C" when the transaction landed and "A" when it did not (a set outside a
/// transaction is one of its own). With `dieAt` > 0 the process SIGKILLs itself just before its
/// dieAt-th change; with `dieAtKey` set, before the first change of that key.
class ReportingStore : public ke::PrefsStore
{
public:
    ReportingStore(std::unique_ptr<ke::PrefsStore> inner, int fd, int dieAt, std::string dieAtKey);

    std::optional<ke::PrefValue> Get(std::string_view key) override { return inner_->Get(key); }
    bool Has(std::string_view key) override { return inner_->Has(key); }
    bool Set(std::string_view key, const ke::PrefValue& value) override;
    bool Delete(std::string_view key) override;
    bool DeleteAll() override;
    bool Transaction(const std::function<void()>& body) override;

    /// Changes made so far.
    int changes() const { return changes_; }

private:
    bool Change(std::string_view key, const std::string& line, const std::function<bool()>& apply);
    void Send(const std::string& line);

    std::unique_ptr<ke::PrefsStore> inner_;
    int fd_;
    int dieAt_;
    std::string dieAtKey_;
    int depth_ = 0;
    int changes_ = 0;
};

/// The writes a killed game reported, replayed over what the store held before it started.
struct WriteLog
{
    std::map<std::string, std::string> landed;   ///< the store once every landed transaction is applied
    std::map<std::string, std::string> inFlight; ///< landed plus the transaction under way, if any
    bool open = false;                           ///< a transaction was under way when the reports end
    std::vector<std::string> other;              ///< lines that are no store report (the game's own)
    int transactions = 0;                        ///< transactions that landed
};

/// Replays the report lines over `before`. A "D" is kept as a missing key.
WriteLog Replay(const std::map<std::string, std::string>& before, const std::vector<std::string>& lines);

} // namespace krt
