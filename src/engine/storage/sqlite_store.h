// The device's PrefsStore: one SQLite file in WAL mode, prepared statements with bound parameters only.
#pragma once

#include <string>

#include "engine/storage/prefs.h"

struct sqlite3;
struct sqlite3_stmt;

namespace ke
{

/// Not thread-safe: one store per game instance, used from its thread.
class SqlitePrefsStore : public PrefsStore
{
public:
    /// Opens (or creates) the store at `path`, creating missing folders. A corrupt or unreadable file is
    /// moved aside (kept, with a logged warning) and a fresh store is started. Returns null only when no
    /// store can be opened at all (logged).
    static std::unique_ptr<SqlitePrefsStore> Open(const std::string& path);
    ~SqlitePrefsStore() override;

    std::optional<PrefValue> Get(std::string_view key) override;
    bool Set(std::string_view key, const PrefValue& value) override;
    bool Has(std::string_view key) override;
    bool Delete(std::string_view key) override;
    bool DeleteAll() override;
    /// BEGIN IMMEDIATE ... COMMIT around `body`; rolled back when a write inside failed. When the
    /// transaction cannot start (logged), `body` does not run and the result is false.
    bool Transaction(const std::function<void()>& body) override;

    /// The store's file.
    const std::string& path() const { return path_; }

private:
    enum class Status
    {
        Ok,
        Corrupt, ///< the file is not a readable store: move it aside and start afresh
        Failed   ///< could not open for another reason (permissions, I/O, locks): leave the file alone
    };

    SqlitePrefsStore() = default;
    Status Connect(std::string& why);
    /// Opens the connection: read-write, or read-only without making side files when it may not write.
    int OpenFile();
    void RepairSideFiles();
    Status Prepare(std::string& why);
    void Disconnect(bool keepWal);
    bool Exec(const char* sql);
    bool Fail();
    void LogFailure(std::string_view what, std::string_view key);

    std::string path_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* get_ = nullptr;
    sqlite3_stmt* set_ = nullptr;
    sqlite3_stmt* del_ = nullptr;
    bool readOnly_ = false;
    int depth_ = 0;
    bool txFailed_ = false;
};

/// The default folder for saved data: $XDG_DATA_HOME/kest, else ~/.local/share/kest ($HOME, else the
/// account's home folder); empty when no home folder is known, with the reason in `why`.
std::string DefaultDataDir(std::string* why = nullptr);
/// The same choice from given values (null: unset): the environment's XDG_DATA_HOME and HOME, and the
/// account's home folder from the user database.
std::string DataDirFrom(const char* xdgDataHome, const char* home, const char* accountHome,
                        std::string* why = nullptr);

} // namespace ke
