// SqlitePrefsStore.
//
// Index of this file:
// [SECTION] Helpers
// [SECTION] Opening, corruption recovery
// [SECTION] Reads and writes
// [SECTION] Transactions
// [SECTION] Data folder

#include "engine/storage/sqlite_store.h"

#include <sqlite3.h>

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <limits>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/core/log.h"

namespace fs = std::filesystem;

namespace ke
{

//-----------------------------------------------------------------------------
// [SECTION] Helpers
//-----------------------------------------------------------------------------

// No declared type on `value`, so SQLite keeps exactly the storage class we bind (integer, real, text).
// SQLite keeps this text as written in its schema, which is how an opened file is checked to be ours.
static const char* const kSchema = "CREATE TABLE prefs("
                                   "key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value"
                                   ") WITHOUT ROWID";
static const char* const kGetSql = "SELECT type, value FROM prefs WHERE key = ?1";
static const char* const kSetSql = "INSERT OR REPLACE INTO prefs(key, type, value) VALUES(?1, ?2, ?3)";
static const char* const kDelSql = "DELETE FROM prefs WHERE key = ?1";

// Long enough to ride out another instance's write, short enough not to freeze the game for long.
static const int kBusyTimeoutMs = 2000;

// Resets a statement and drops its bindings (they point at the caller's strings) when a call ends.
struct StatementUse
{
    sqlite3_stmt* stmt;
    ~StatementUse()
    {
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
    }
};

static int BindText(sqlite3_stmt* stmt, int index, std::string_view text)
{
    // A null pointer would bind SQL NULL, not an empty string.
    const char* data = text.data() ? text.data() : "";
    return sqlite3_bind_text64(stmt, index, data, text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

static bool IsCorruption(int rc)
{
    int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// Runs one constant statement and returns its result code; `firstValue` gets column 0 of the first row.
static int Query(sqlite3* db, const char* sql, std::string* firstValue)
{
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return rc;
    bool first = true;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW)
    {
        if (first && firstValue)
        {
            const unsigned char* t = sqlite3_column_text(stmt, 0);
            *firstValue = t ? reinterpret_cast<const char*>(t) : "";
        }
        first = false;
    }
    sqlite3_finalize(stmt);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

enum class Shape
{
    Empty,   ///< no table at all yet: a new file
    Ours,    ///< the prefs table exactly as kSchema makes it
    Foreign, ///< anything else: another shape of prefs, or a database of something else
};

// Reads the file's schema. A prefs table of another shape would take writes it cannot keep (no key:
// duplicate rows, the oldest read back) or refuse them all (an extra NOT NULL column), so only ours counts.
static int ReadShape(sqlite3* db, Shape& shape, std::string& why)
{
    sqlite3_stmt* stmt = nullptr;
    int rc =
        sqlite3_prepare_v2(db, "SELECT type, name, tbl_name, sql FROM sqlite_schema", -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return rc;
    auto text = [stmt](int col)
    {
        const unsigned char* t = sqlite3_column_text(stmt, col);
        return std::string(t ? reinterpret_cast<const char*>(t) : "");
    };
    int objects = 0;
    bool table = false;
    why.clear();
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW)
    {
        ++objects;
        std::string type = text(0), name = text(1), owner = text(2);
        if (type == "table" && name == "prefs")
        {
            table = true;
            if (text(3) != kSchema && why.empty())
                why = Str("the prefs table is of another shape: ", text(3));
        }
        else if (owner == "prefs" && why.empty())
            why =
                Str("the prefs table has ", type == "index" ? "an " : "a ", type, " '", name, "' of its own");
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE) return rc;
    if (!table && objects > 0) why = Str("no prefs table among its ", objects, " schema objects");
    shape = !why.empty() ? Shape::Foreign : table ? Shape::Ours : Shape::Empty;
    return SQLITE_OK;
}

// True when this process may write `path` (its effective rights, as SQLite's own open sees them).
static bool MayWrite(const std::string& path)
{
    return faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0;
}

// A path as a file: URI (SQLite reads %XX escapes in it).
static std::string FileUri(const std::string& path)
{
    static const char* const hex = "0123456789ABCDEF";
    std::string uri = "file:";
    for (unsigned char ch : path)
    {
        if (std::isalnum(ch) || ch == '/' || ch == '-' || ch == '_' || ch == '.' || ch == '~')
            uri += char(ch);
        else
        {
            uri += '%';
            uri += hex[ch >> 4];
            uri += hex[ch & 15];
        }
    }
    return uri;
}

static std::string UtcStamp()
{
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
    return buf;
}

// The companion files SQLite may keep beside a database. Those that were there belong to the damaged file
// and move with it, since a leftover log beside a fresh store would be replayed into it.
static const char* const kCompanions[] = {"-wal", "-shm", "-journal"};
static const int kCompanionCount = 3;

// Renames `path` (and the companions that existed before we looked at it) to
// `<path>.corrupt-<UTC time>[-n]`; removes the empty companions our own look created.
static bool MoveAside(const std::string& path, const bool (&existed)[kCompanionCount], std::string& aside,
                      std::string& why)
{
    std::string base = path + ".corrupt-" + UtcStamp();
    aside = base;
    std::error_code ec;
    for (int n = 2; fs::exists(aside, ec) || fs::exists(aside + "-wal", ec); ++n) aside = Str(base, "-", n);
    // Companions first: a main file left behind is detected again at the next start, a stale log is not.
    for (int i = 0; i < kCompanionCount; ++i)
    {
        std::string from = path + kCompanions[i];
        if (!fs::exists(from, ec)) continue;
        if (existed[i])
            fs::rename(from, aside + kCompanions[i], ec);
        else
            fs::remove(from, ec);
        if (ec)
        {
            why = Str("cannot move ", from, ": ", ec.message());
            return false;
        }
    }
    fs::rename(path, aside, ec);
    if (ec)
    {
        why = Str("cannot move ", path, ": ", ec.message());
        return false;
    }
    return true;
}

//-----------------------------------------------------------------------------
// [SECTION] Opening, corruption recovery
//-----------------------------------------------------------------------------

std::unique_ptr<SqlitePrefsStore> SqlitePrefsStore::Open(const std::string& path)
{
    if (path.empty())
    {
        LogError("prefs store: no file path given");
        return nullptr;
    }
    std::error_code ec;
    fs::path parent = fs::path(path).parent_path();
    if (!parent.empty() && !fs::is_directory(parent, ec))
    {
        fs::create_directories(parent, ec);
        if (ec)
        {
            LogError(
                Str("prefs store ", path, ": cannot create folder ", parent.string(), ": ", ec.message()));
            return nullptr;
        }
    }

    bool existed[kCompanionCount];
    for (int i = 0; i < kCompanionCount; ++i) existed[i] = fs::exists(path + kCompanions[i], ec);

    std::unique_ptr<SqlitePrefsStore> store(new SqlitePrefsStore());
    store->path_ = path;
    std::string why;
    Status status = store->Connect(why);
    if (status == Status::Ok) return store;
    // Keep the damaged file's log untouched: it goes aside with the file.
    store->Disconnect(/*keepWal=*/true);
    if (status == Status::Failed)
    {
        LogError(Str("prefs store ", path, ": cannot open: ", why));
        return nullptr;
    }

    std::string aside, moveWhy;
    if (!MoveAside(path, existed, aside, moveWhy))
    {
        LogError(
            Str("prefs store ", path, " is unreadable (", why, ") and could not be moved aside: ", moveWhy));
        return nullptr;
    }
    LogWarning(Str("prefs store ", path, " is unreadable (", why, "); kept it as ", aside,
                   " and started a fresh store"));
    status = store->Connect(why);
    if (status != Status::Ok)
    {
        store->Disconnect(/*keepWal=*/false);
        LogError(Str("prefs store ", path, ": cannot create a fresh store: ", why));
        return nullptr;
    }
    return store;
}

SqlitePrefsStore::Status SqlitePrefsStore::Connect(std::string& why)
{
    int rc = OpenFile();
    if (rc != SQLITE_OK)
    {
        why = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        return IsCorruption(rc) ? Status::Corrupt : Status::Failed;
    }
    readOnly_ = readOnly_ || sqlite3_db_readonly(db_, "main") == 1;
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);

    // Check before anything writes to the file (even switching the journal mode does).
    std::string check;
    rc = Query(db_, "PRAGMA quick_check", &check);
    if (rc != SQLITE_OK)
    {
        why = sqlite3_errmsg(db_);
        return IsCorruption(rc) ? Status::Corrupt : Status::Failed;
    }
    if (check != "ok")
    {
        why = "integrity check: " + check;
        return Status::Corrupt;
    }

    // The schema is checked before anything writes, so a foreign database is kept as it was.
    Shape shape = Shape::Empty;
    rc = ReadShape(db_, shape, why);
    if (rc != SQLITE_OK)
    {
        why = sqlite3_errmsg(db_);
        return IsCorruption(rc) ? Status::Corrupt : Status::Failed;
    }
    if (shape == Shape::Foreign) return Status::Corrupt;
    if (shape == Shape::Ours)
        if (Status status = Prepare(why); status != Status::Ok) return status;

    // WAL: a commit is one append to the log, so a killed game never leaves a half-written file.
    // synchronous=NORMAL syncs only at checkpoints: every returned write survives a crash of the game;
    // a power cut may lose the last writes but never tears a transaction.
    std::string mode;
    rc = Query(db_, readOnly_ ? "PRAGMA journal_mode" : "PRAGMA journal_mode=WAL", &mode);
    if (rc == SQLITE_OK) rc = Query(db_, "PRAGMA synchronous=NORMAL", nullptr);
    if (rc == SQLITE_OK && shape == Shape::Empty) rc = Query(db_, kSchema, nullptr);
    if (rc != SQLITE_OK)
    {
        why = sqlite3_errmsg(db_);
        return IsCorruption(rc) ? Status::Corrupt : Status::Failed;
    }
    if (mode != "wal" && !readOnly_)
        LogWarning(Str("prefs store ", path_, ": journal mode is '", mode, "', not WAL"));
    if (readOnly_) LogWarning(Str("prefs store ", path_, " is read-only: changes will not be saved"));
    return shape == Shape::Ours ? Status::Ok : Prepare(why);
}

int SqlitePrefsStore::OpenFile()
{
    readOnly_ = false;
    std::error_code ec;
    fs::path folder = fs::path(path_).parent_path();
    if (folder.empty()) folder = ".";
    const bool exists = fs::exists(path_, ec);
    // SQLite makes its -wal and -shm with the mode of the file. Made by a run that may not write, they
    // would be read-only and refuse the next run's writes once the file is writable again; so a file
    // that cannot be written (or whose folder cannot take a new -shm) is read as it stands, making
    // nothing beside it.
    const bool canWrite =
        !exists || (MayWrite(path_) && (fs::exists(path_ + "-shm", ec) || MayWrite(folder)));
    if (canWrite)
    {
        RepairSideFiles();
        return sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    }
    readOnly_ = true;
    // Without a log to replay the file alone holds every value, and "immutable" reads it without the
    // locks and index files. A log left by a killed run needs the usual read path to be seen.
    const bool log = fs::exists(path_ + "-wal", ec) || fs::exists(path_ + "-journal", ec);
    if (log) return sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READONLY, nullptr);
    return sqlite3_open_v2((FileUri(path_) + "?immutable=1").c_str(), &db_,
                           SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
}

void SqlitePrefsStore::RepairSideFiles()
{
    // A read-only run of an earlier build may have left them read-only; they take the file's own mode.
    struct stat file
    {
    };
    if (stat(path_.c_str(), &file) != 0) return;
    for (const char* suffix : {"-wal", "-shm"})
    {
        std::string side = path_ + suffix;
        struct stat st
        {
        };
        if (stat(side.c_str(), &st) != 0 || MayWrite(side)) continue;
        mode_t mode = (file.st_mode & 0666) | S_IRUSR | S_IWUSR;
        if (chmod(side.c_str(), mode) == 0)
            LogWarning(Str("prefs store ", path_, ": ", side, " was read-only; made it writable again"));
        else
            LogWarning(Str("prefs store ", path_, ": ", side, " is read-only and cannot be changed (",
                           std::strerror(errno), "); changes will not be saved"));
    }
}

SqlitePrefsStore::Status SqlitePrefsStore::Prepare(std::string& why)
{
    sqlite3_stmt** stmts[] = {&get_, &set_, &del_};
    const char* sqls[] = {kGetSql, kSetSql, kDelSql};
    for (int i = 0; i < 3; ++i)
    {
        int rc = sqlite3_prepare_v3(db_, sqls[i], -1, SQLITE_PREPARE_PERSISTENT, stmts[i], nullptr);
        if (rc != SQLITE_OK)
        {
            why = Str("unreadable schema: ", sqlite3_errmsg(db_));
            // A table of another shape is as unreadable as a damaged one.
            return (rc & 0xff) == SQLITE_ERROR || IsCorruption(rc) ? Status::Corrupt : Status::Failed;
        }
    }
    return Status::Ok;
}

void SqlitePrefsStore::Disconnect(bool keepWal)
{
    for (sqlite3_stmt** s : {&get_, &set_, &del_})
    {
        sqlite3_finalize(*s);
        *s = nullptr;
    }
    if (!db_) return;
    if (keepWal) sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_close_v2(db_);
    db_ = nullptr;
}

SqlitePrefsStore::~SqlitePrefsStore()
{
    Disconnect(/*keepWal=*/false);
}

//-----------------------------------------------------------------------------
// [SECTION] Reads and writes
//-----------------------------------------------------------------------------

void SqlitePrefsStore::LogFailure(std::string_view what, std::string_view key)
{
    LogError(Str("prefs store ", path_, ": ", what, " of key '", key, "' failed: ", sqlite3_errmsg(db_)));
}

bool SqlitePrefsStore::Fail()
{
    if (depth_ > 0) txFailed_ = true;
    return false;
}

std::optional<PrefValue> SqlitePrefsStore::Get(std::string_view key)
{
    StatementUse use{get_};
    BindText(get_, 1, key);
    int rc = sqlite3_step(get_);
    if (rc == SQLITE_DONE) return std::nullopt;
    if (rc != SQLITE_ROW)
    {
        LogFailure("read", key);
        return std::nullopt;
    }
    PrefValue v;
    int64_t type = sqlite3_column_int64(get_, 0);
    int cls = sqlite3_column_type(get_, 1);
    bool ok = true;
    if (type == int64_t(PrefValue::Type::Int) && cls == SQLITE_INTEGER)
    {
        v.type = PrefValue::Type::Int;
        v.i = sqlite3_column_int64(get_, 1);
    }
    else if (type == int64_t(PrefValue::Type::Float) && (cls == SQLITE_FLOAT || cls == SQLITE_NULL))
    {
        // SQLite has no NaN: it is stored as NULL.
        v.type = PrefValue::Type::Float;
        v.f = cls == SQLITE_NULL ? std::numeric_limits<double>::quiet_NaN() : sqlite3_column_double(get_, 1);
    }
    else if (type == int64_t(PrefValue::Type::String) && cls == SQLITE_TEXT)
    {
        v.type = PrefValue::Type::String;
        const char* text = reinterpret_cast<const char*>(sqlite3_column_text(get_, 1));
        v.s.assign(text ? text : "", size_t(sqlite3_column_bytes(get_, 1)));
    }
    else
        ok = false;
    if (!ok)
    {
        LogWarning(Str("prefs store ", path_, ": key '", key, "' holds an unreadable value (type ", type,
                       "); treated as missing"));
        return std::nullopt;
    }
    return v;
}

bool SqlitePrefsStore::Set(std::string_view key, const PrefValue& value)
{
    if (!PrefTypeName(value.type))
    {
        LogError(Str("prefs store ", path_, ": key '", key, "' not written: unknown value type ",
                     int(value.type)));
        return Fail();
    }
    if (depth_ > 0 && txFailed_)
    {
        LogError(Str("prefs store ", path_, ": key '", key, "' not written: its batch already failed"));
        return false;
    }
    StatementUse use{set_};
    BindText(set_, 1, key);
    sqlite3_bind_int(set_, 2, int(value.type));
    switch (value.type)
    {
    case PrefValue::Type::Int:
        sqlite3_bind_int64(set_, 3, value.i);
        break;
    case PrefValue::Type::Float:
        if (std::isnan(value.f))
            sqlite3_bind_null(set_, 3);
        else
            sqlite3_bind_double(set_, 3, value.f);
        break;
    case PrefValue::Type::String:
        BindText(set_, 3, value.s);
        break;
    }
    if (sqlite3_step(set_) != SQLITE_DONE)
    {
        LogFailure("write", key);
        return Fail();
    }
    return true;
}

bool SqlitePrefsStore::Has(std::string_view key)
{
    StatementUse use{get_};
    BindText(get_, 1, key);
    int rc = sqlite3_step(get_);
    if (rc == SQLITE_ROW) return true;
    if (rc != SQLITE_DONE) LogFailure("lookup", key);
    return false;
}

bool SqlitePrefsStore::Delete(std::string_view key)
{
    if (depth_ > 0 && txFailed_)
    {
        LogError(Str("prefs store ", path_, ": key '", key, "' not deleted: its batch already failed"));
        return false;
    }
    StatementUse use{del_};
    BindText(del_, 1, key);
    if (sqlite3_step(del_) != SQLITE_DONE)
    {
        LogFailure("delete", key);
        return Fail();
    }
    return true;
}

bool SqlitePrefsStore::DeleteAll()
{
    if (depth_ > 0 && txFailed_)
    {
        LogError(Str("prefs store ", path_, ": keys not deleted: their batch already failed"));
        return false;
    }
    if (!Exec("DELETE FROM prefs")) return Fail();
    return true;
}

bool SqlitePrefsStore::Exec(const char* sql)
{
    int rc = Query(db_, sql, nullptr);
    if (rc == SQLITE_OK) return true;
    LogError(Str("prefs store ", path_, ": '", sql, "' failed: ", sqlite3_errmsg(db_)));
    return false;
}

//-----------------------------------------------------------------------------
// [SECTION] Transactions
//-----------------------------------------------------------------------------

bool SqlitePrefsStore::Transaction(const std::function<void()>& body)
{
    if (depth_ > 0)
    {
        body();
        return !txFailed_;
    }
    // IMMEDIATE takes the write lock now, so no write inside can fail for a lock held elsewhere.
    if (!Exec("BEGIN IMMEDIATE")) return false;
    depth_ = 1;
    txFailed_ = false;
    auto rollback = [this]
    {
        if (!sqlite3_get_autocommit(db_)) Exec("ROLLBACK");
        depth_ = 0;
    };
    try
    {
        body();
    }
    catch (...)
    {
        rollback();
        throw;
    }
    if (txFailed_)
    {
        rollback();
        return false;
    }
    bool committed = Exec("COMMIT");
    if (!committed) rollback();
    depth_ = 0;
    return committed;
}

//-----------------------------------------------------------------------------
// [SECTION] Data folder
//-----------------------------------------------------------------------------

std::string DataDirFrom(const char* xdgDataHome, const char* home, const char* accountHome, std::string* why)
{
    // Relative values are ignored, as the XDG rules ask.
    if (xdgDataHome && xdgDataHome[0] == '/') return Str(xdgDataHome, "/kest");
    if (home && home[0] == '/') return Str(home, "/.local/share/kest");
    if (accountHome && accountHome[0] == '/') return Str(accountHome, "/.local/share/kest");
    if (why)
    {
        auto state = [](const char* name, const char* value)
        {
            return value && value[0] ? Str(name, " is not an absolute path ('", value, "')")
                                     : Str(name, " is not set");
        };
        *why = Str(state("XDG_DATA_HOME", xdgDataHome), ", ", state("HOME", home),
                   " and the account has no home folder");
    }
    return {};
}

std::string DefaultDataDir(std::string* why)
{
    passwd pw{};
    passwd* found = nullptr;
    char buf[4096];
    const char* account =
        getpwuid_r(getuid(), &pw, buf, sizeof buf, &found) == 0 && found ? found->pw_dir : nullptr;
    return DataDirFrom(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"), account, why);
}

} // namespace ke
