// The device store: opening, damaged files, failed writes, the data folder.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <cctype>
#include <csignal>
#include <filesystem>
#include <functional>
#include <linux/capability.h>
#include <random>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "engine/storage/prefs.h"
#include "engine/storage/sqlite_store.h"
#include "storage_test_util.h"
#include "support/harness.h"

namespace
{

namespace fs = std::filesystem;
using ke::Prefs;
using ke::SqlitePrefsStore;
using kt::FindRecord;
using kt::IsAsideName;
using kt::RawQuery;
using kt::RawSql;
using kt::WithoutPermissionOverride;

// [SECTION] Helpers

std::string RandomBytes(size_t n, unsigned seed)
{
    // The generator's sequence is fixed by the C++ standard, so a given seed yields the same junk
    // on every run and a failing case can be repeated.
    std::mt19937 rng(seed);
    std::string s(n, '\0');
    for (char& c : s) c = char(rng() & 0xff);
    return s;
}

// A real store spanning many pages, closed cleanly so its log is folded into the file.
void MakeRealStore(const std::string& path)
{
    // The rows hold 3000 * 80 = 240,000 bytes of values alone, or more than 58 pages of 4096
    // bytes. That leaves whole pages to cut off or overwrite beyond the first one. The store
    // closes when p goes out of scope, so callers can edit the file right afterwards.
    Prefs p(SqlitePrefsStore::Open(path));
    ASSERT_TRUE(p.Batch(
        [&]
        {
            for (int i = 0; i < 3000; ++i)
                p.SetString(ke::Str("key", i), std::string(80, char('a' + i % 26)));
        }));
}

// Replaces the bytes in [from, to) with as many random ones, so the file keeps its size when the
// range lies inside it. Needs from <= to, since the length is an unsigned difference, and from no
// greater than the file size, or replace throws.
void OverwriteFrom(const std::string& path, size_t from, size_t to, unsigned seed)
{
    std::string bytes = kt::ReadFile(path);
    std::string junk = RandomBytes(to - from, seed);
    bytes.replace(from, to - from, junk);
    kt::WriteFile(path, bytes);
}

/// Makes every file write of this process fail as on a full disk, until scope exit.
class NoRoomForWrites
{
public:
    // Lowers only the soft limit; the hard limit stays, so the destructor can raise the soft one
    // again without privileges. The signal is ignored before the limit drops, because the default
    // action of SIGXFSZ ends the process.
    NoRoomForWrites()
    {
        getrlimit(RLIMIT_FSIZE, &saved_);
        rlimit none = saved_;
        none.rlim_cur = 0;
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN); // the write then fails with EFBIG
        ok_ = setrlimit(RLIMIT_FSIZE, &none) == 0;
    }
    ~NoRoomForWrites()
    {
        // Undone in the reverse order: the limit is lifted while the signal is still ignored, so
        // no write can meet a zero limit with the default action back in place.
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, oldHandler_);
    }
    bool ok() const { return ok_; }

private:
    rlimit saved_{};
    void (*oldHandler_)(int) = nullptr;
    bool ok_ = false;
};

// Gives each test its own harness and folder. Members are destroyed in reverse order, so the
// folder goes before the harness, and stores local to a test body are closed before either.
class SqliteStoreTest : public testing::Test
{
protected:
    kt::LogCapture& log() { return h_.log(); }
    kt::Harness h_;
    kt::TempDir dir_;
};

// [SECTION] Opening

TEST_F(SqliteStoreTest, ValuesPersistInAWalFileInsideNewFolders)
{
    // None of a, b or c exists yet, so opening has to create the whole chain of folders, not just
    // the last one.
    std::string path = dir_.File("a/b/c/prefs.db");
    {
        Prefs p(SqlitePrefsStore::Open(path));
        EXPECT_TRUE(p.SetInt("gold", 12));
    }
    EXPECT_TRUE(fs::is_regular_file(path));
    // WAL mode is recorded in the database file itself, which is why a separate plain connection
    // can report it after the store has closed.
    EXPECT_EQ(RawQuery(path, "PRAGMA journal_mode"), "wal");
    Prefs again(SqlitePrefsStore::Open(path));
    EXPECT_EQ(again.GetInt("gold"), 12);
    EXPECT_TRUE(log().records().empty());
}

TEST_F(SqliteStoreTest, TwoInstancesShareOneFile)
{
    std::string path = dir_.File("prefs.db");
    // Both stores stay open for the whole test. A value written through one has to be visible
    // through the other without reopening, for single writes and for batches.
    Prefs a(SqlitePrefsStore::Open(path));
    Prefs b(SqlitePrefsStore::Open(path));
    EXPECT_TRUE(a.SetInt("gold", 1));
    EXPECT_EQ(b.GetInt("gold"), 1) << "nothing is cached above the file";
    EXPECT_TRUE(b.Batch([&] { b.SetInt("gold", 2); }));
    EXPECT_EQ(a.GetInt("gold"), 2);
}

TEST_F(SqliteStoreTest, UnopenablePathsGiveNullAndAnErrorButAreLeftAlone)
{
    kt::WriteFile(dir_.File("plainfile"), "x");
    fs::create_directory(dir_.File("folder.db"));
    // A path whose parent is a regular file, a path that is itself a folder, and an empty path.
    // Each must yield null plus an error, and the checks after the loop show the file and folder
    // were not moved or changed.
    const std::string paths[] = {dir_.File("plainfile/prefs.db"), dir_.File("folder.db"), ""};
    for (const std::string& path : paths)
    {
        SCOPED_TRACE(path);
        log().Clear();
        EXPECT_EQ(SqlitePrefsStore::Open(path), nullptr);
        EXPECT_NE(FindRecord(log(), ke::LogLevel::Error, path), nullptr);
    }
    EXPECT_TRUE(fs::is_directory(dir_.File("folder.db")));
    EXPECT_EQ(kt::ReadFile(dir_.File("plainfile")), "x");
    EXPECT_EQ(dir_.Entries("folder.db.corrupt").size(), 0u) << "a folder is not a damaged store";
}

// [SECTION] Damaged files

struct DamageCase
{
    const char* name;
    // Builds the damaged file at the given path. It runs before the store is opened, and whatever
    // it leaves there is what must be found again in the copy set aside.
    std::function<void(const std::string& path)> make;
    bool withLog = false; ///< a -wal file lies beside the damaged file
};

TEST_F(SqliteStoreTest, DamagedFilesAreKeptAsideAndAFreshStoreStarts)
{
    const DamageCase cases[] = {
        {"random bytes", [](const std::string& p) { kt::WriteFile(p, RandomBytes(8192, 1)); }},
        {"text", [](const std::string& p) { kt::WriteFile(p, "gold=100\nlevel=3\n"); }},
        {"truncated store",
         [](const std::string& p)
         {
             MakeRealStore(p);
             // Keeps the first 40 percent. The file still begins with a valid SQLite header, but
             // pages that the header and the tree refer to are missing.
             fs::resize_file(p, fs::file_size(p) * 2 / 5);
         }},
        {"second half overwritten",
         [](const std::string& p)
         {
             MakeRealStore(p);
             // The header and the schema page lie in the untouched first half, so looking at the
             // start of the file is not enough to notice this damage.
             OverwriteFrom(p, fs::file_size(p) / 2, fs::file_size(p), 2);
         }},
        {"schema page overwritten",
         [](const std::string& p)
         {
             MakeRealStore(p);
             // The first 100 bytes are SQLite's file header and are left alone. The file still
             // identifies itself as a database, while the rest of its first 4096 bytes, where the
             // schema is stored, is junk.
             OverwriteFrom(p, 100, 4096, 3);
         }},
        {"table of another shape",
         [](const std::string& p) { RawSql(p, "CREATE TABLE prefs(x); INSERT INTO prefs VALUES(1);"); }},
        {"random bytes with a log",
         [](const std::string& p)
         {
             kt::WriteFile(p, RandomBytes(4096, 4));
             // The log has to travel with its database: left behind, it would lie beside the fresh
             // store under the name SQLite uses for that store's own log.
             kt::WriteFile(p + "-wal", RandomBytes(4096, 5));
         },
         true},
    };
    for (const DamageCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        kt::TempDir dir;
        std::string path = dir.File("prefs.db");
        c.make(path);
        // Both originals are read before opening, since afterwards the same path holds the fresh
        // store.
        std::string original = kt::ReadFile(path);
        std::string originalLog = c.withLog ? kt::ReadFile(path + "-wal") : "";
        log().Clear();
        {
            auto store = SqlitePrefsStore::Open(path);
            ASSERT_NE(store, nullptr);
            // Checked while the new store is still open. Entries are sorted and a name sorts
            // before any longer name that starts with it, so the database is aside[0] and its log,
            // the same name plus -wal, is aside[1].
            std::vector<std::string> aside = dir.Entries("prefs.db.corrupt-");
            ASSERT_EQ(aside.size(), c.withLog ? 2u : 1u);
            EXPECT_TRUE(IsAsideName(aside[0])) << aside[0];
            std::string asidePath = dir.File(aside[0]);
            // Comparing inside EXPECT_TRUE keeps thousands of raw bytes out of the failure
            // message, which EXPECT_EQ would print.
            EXPECT_TRUE(kt::ReadFile(asidePath) == original) << "the damaged file is kept as it was";
            if (c.withLog)
            {
                EXPECT_EQ(aside[1], aside[0] + "-wal");
                EXPECT_TRUE(kt::ReadFile(dir.File(aside[1])) == originalLog);
            }
            const ke::LogRecord* warning = FindRecord(log(), ke::LogLevel::Warning, asidePath);
            ASSERT_NE(warning, nullptr);
            // The trailing space matters. The aside path starts with the original path, so
            // searching for the bare path would match the copy's name and prove nothing about the
            // original being named.
            EXPECT_NE(warning->text.find(path + " "), std::string::npos) << warning->text;

            Prefs prefs(std::move(store));
            // The text case contains gold=100 and the real-store cases held key1, so getting the
            // defaults back shows that nothing was salvaged into the fresh store.
            EXPECT_EQ(prefs.GetInt("gold", 42), 42);
            EXPECT_EQ(prefs.GetString("key1", "def"), "def");
            EXPECT_TRUE(prefs.SetInt("gold", 7));
        }
        log().Clear();
        Prefs again(SqlitePrefsStore::Open(path));
        EXPECT_EQ(again.GetInt("gold"), 7);
        EXPECT_TRUE(log().records().empty()) << "the fresh store opens cleanly";
        // The count is unchanged after a second opening: the fresh store was not itself taken for
        // a damaged file.
        EXPECT_EQ(dir.Entries("prefs.db.corrupt-").size(), c.withLog ? 2u : 1u);
    }
}

TEST_F(SqliteStoreTest, ASecondDamagedFileDoesNotReplaceTheFirstCopy)
{
    std::string path = dir_.File("prefs.db");
    kt::WriteFile(path, "first");
    EXPECT_NE(SqlitePrefsStore::Open(path), nullptr);
    // Truncates and overwrites the fresh store that the first opening made at this path, so the
    // second opening meets a damaged file again.
    kt::WriteFile(path, "second");
    EXPECT_NE(SqlitePrefsStore::Open(path), nullptr);
    std::vector<std::string> aside = dir_.Entries("prefs.db.corrupt-");
    // The stamp in an aside name goes down to seconds, and these two openings can fall within the
    // same second. The second copy must still get a name of its own, so only the common prefix is
    // checked here.
    ASSERT_EQ(aside.size(), 2u);
    std::vector<std::string> contents = {kt::ReadFile(dir_.File(aside[0])),
                                         kt::ReadFile(dir_.File(aside[1]))};
    // Name order need not follow the order in which the copies were made, so the contents are
    // sorted before they are compared.
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{"first", "second"}));
}

TEST_F(SqliteStoreTest, UnreadableRowsReadAsMissingWithAWarning)
{
    std::string path = dir_.File("prefs.db");
    {
        Prefs p(SqlitePrefsStore::Open(path));
    }
    // Columns are key, type and value. The rows hold text where a float is read, a type number the
    // getter does not accept, and 1099511627776, which is 2 to the 40th and far above the 32-bit
    // maximum of 2147483647. Each must read as the caller's default, not as a converted or
    // cut-down number.
    RawSql(path, "INSERT INTO prefs VALUES('floatText', 1, 'abc');"
                 "INSERT INTO prefs VALUES('typeNine', 9, 5);"
                 "INSERT INTO prefs VALUES('huge', 0, 1099511627776);");
    Prefs p(SqlitePrefsStore::Open(path));
    EXPECT_EQ(p.GetFloat("floatText", 1.5f), 1.5f);
    EXPECT_EQ(p.GetInt("typeNine", -2), -2);
    EXPECT_EQ(p.GetInt("huge", -3), -3);
    // The quotes are part of the search, so each warning has to name its key in the quoted form.
    for (const char* key : {"'floatText'", "'typeNine'", "'huge'"})
        EXPECT_NE(FindRecord(log(), ke::LogLevel::Warning, key), nullptr) << key;
    EXPECT_TRUE(p.SetFloat("floatText", 2.5f)) << "a damaged row can be overwritten";
    EXPECT_EQ(p.GetFloat("floatText"), 2.5f);
}

// [SECTION] Failed writes

TEST_F(SqliteStoreTest, WritesToAReadOnlyFileFailButReadsWork)
{
    std::string path = dir_.File("prefs.db");
    {
        Prefs p(SqlitePrefsStore::Open(path));
        ASSERT_TRUE(p.SetInt("gold", 5));
    }
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    {
        WithoutPermissionOverride asUser;
        ASSERT_TRUE(asUser.ok());
        Prefs p(SqlitePrefsStore::Open(path));
        EXPECT_NE(FindRecord(log(), ke::LogLevel::Warning, "read-only"), nullptr);
        EXPECT_EQ(p.GetInt("gold"), 5);
        // Removes the warning from opening, so the error found next comes from the refused write.
        log().Clear();
        EXPECT_FALSE(p.SetInt("gold", 6));
        EXPECT_NE(FindRecord(log(), ke::LogLevel::Error, "'gold'"), nullptr);
        EXPECT_FALSE(p.SetString("name", "x"));
        EXPECT_FALSE(p.DeleteKey("gold"));
        // The result of the inner write is ignored here; the batch as a whole has to report the
        // failure.
        EXPECT_FALSE(p.Batch([&] { p.SetInt("level", 2); }));
        EXPECT_EQ(p.GetInt("gold"), 5);
    }
    ASSERT_EQ(chmod(path.c_str(), 0644), 0);
    // Reopened with normal rights to look at what is really on disk: the old value survives, and
    // neither the single write nor the batch left a key behind.
    Prefs p(SqlitePrefsStore::Open(path));
    EXPECT_EQ(p.GetInt("gold"), 5);
    EXPECT_FALSE(p.HasKey("name"));
    EXPECT_FALSE(p.HasKey("level"));
    EXPECT_EQ(dir_.Entries("prefs.db.corrupt-").size(), 0u) << "a read-only store is not damaged";
}

TEST_F(SqliteStoreTest, WritesOnAFullDiskFailAndLeaveTheStoreIntact)
{
    std::string path = dir_.File("prefs.db");
    // Opened before the limit applies and kept open throughout, so the test covers a store that
    // runs out of room in mid-use, not one that fails to open.
    Prefs p(SqlitePrefsStore::Open(path));
    ASSERT_TRUE(p.SetInt("gold", 1));
    // Larger than a 4096-byte page, so the value spans several pages. The 20,000-byte replacement
    // in the batch needs more still, so a partly applied batch would damage this value.
    ASSERT_TRUE(p.SetString("name", std::string(10000, 'n')));
    // Results are kept here and checked once the limit is lifted. While it is zero, a test message
    // going to a redirected output file could not be written either.
    bool single = true, batch = true;
    {
        NoRoomForWrites full;
        ASSERT_TRUE(full.ok());
        single = p.SetInt("gold", 2);
        batch = p.Batch(
            [&]
            {
                p.SetInt("gold", 3);
                p.SetString("name", std::string(20000, 'm'));
                p.SetInt("level", 4);
            });
    }
    EXPECT_FALSE(single);
    EXPECT_FALSE(batch);
    EXPECT_NE(FindRecord(log(), ke::LogLevel::Error, "'gold'"), nullptr);
    // Still 1, not the 2 of the single write or the 3 of the batch: both were undone completely.
    EXPECT_EQ(p.GetInt("gold"), 1);
    EXPECT_EQ(p.GetString("name"), std::string(10000, 'n'));
    EXPECT_FALSE(p.HasKey("level"));
    EXPECT_TRUE(p.SetInt("gold", 5)) << "writes work again once there is room";

    // Clears the expected write errors, so the last check shows that reopening after the failures
    // has nothing to report.
    log().Clear();
    Prefs again(SqlitePrefsStore::Open(path));
    EXPECT_EQ(again.GetInt("gold"), 5);
    EXPECT_EQ(again.GetString("name"), std::string(10000, 'n'));
    EXPECT_FALSE(again.HasKey("level"));
    EXPECT_TRUE(log().records().empty());
}

// [SECTION] Data folder

class EnvVar
{
public:
    // Sets the variable, or removes it when value is null, until scope exit. The name is kept as a
    // pointer and must outlive the object. The old value is copied, because setenv may invalidate
    // the text getenv returned.
    EnvVar(const char* name, const char* value) : name_(name)
    {
        const char* old = std::getenv(name);
        had_ = old != nullptr;
        if (had_) old_ = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~EnvVar()
    {
        // A variable that was not set before is removed again, not set to an empty string; had_ is
        // what tells those two states apart.
        if (had_)
            setenv(name_, old_.c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    const char* name_;
    bool had_ = false;
    std::string old_;
};

TEST(DefaultDataDir, FollowsXdgThenHome)
{
    struct Case
    {
        const char* xdg;
        const char* home;
        const char* expected;
    };
    // The first usable source wins. An XDG value that is unset, empty or relative is passed over,
    // so the last three cases all fall back to /home/u/.local/share/kest.
    const Case cases[] = {
        {"/xdg/data", "/home/u", "/xdg/data/kest"},
        {nullptr, "/home/u", "/home/u/.local/share/kest"},
        {"", "/home/u", "/home/u/.local/share/kest"},
        {"relative/dir", "/home/u", "/home/u/.local/share/kest"},
    };
    for (const Case& c : cases)
    {
        // Both guards end with each pass, so every case starts from the real environment. The null
        // check in the message is needed because a null char pointer cannot be streamed.
        EnvVar xdg("XDG_DATA_HOME", c.xdg);
        EnvVar home("HOME", c.home);
        EXPECT_EQ(ke::DefaultDataDir(), c.expected) << (c.xdg ? c.xdg : "(unset)");
    }
}

// Without a folder to keep the store in, the reason names what is missing (the program then keeps the
// run's data in memory).
TEST(DefaultDataDir, NamesWhatIsMissingWhenNoFolderIsKnown)
{
    struct Case
    {
        const char* xdg;
        const char* home;
        const char* account;
        const char* expected;
        const char* why;
    };
    // The three sources are passed in as arguments, so the account folder can be varied without
    // touching the machine. A relative HOME falls through to the account folder, and success
    // leaves the reason empty. An empty value is reported as not set, while a relative one is
    // quoted in the reason so the user can recognise it.
    const Case cases[] = {
        {nullptr, nullptr, "/home/acct", "/home/acct/.local/share/kest", ""},
        {nullptr, "rel", "/home/acct", "/home/acct/.local/share/kest", ""},
        {nullptr, nullptr, nullptr, "",
         "XDG_DATA_HOME is not set, HOME is not set and the account has no home folder"},
        {"", "", "", "", "XDG_DATA_HOME is not set, HOME is not set and the account has no home folder"},
        {"data", "home", nullptr, "",
         "XDG_DATA_HOME is not an absolute path ('data'), HOME is not an absolute path ('home') and the "
         "account has no home folder"},
    };
    for (const Case& c : cases)
    {
        std::string why;
        EXPECT_EQ(ke::DataDirFrom(c.xdg, c.home, c.account, &why), c.expected) << c.why;
        EXPECT_EQ(why, c.why);
    }
}

} // namespace
