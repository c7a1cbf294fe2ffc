// A run that may not write its store reads it, refuses writes, and leaves nothing behind that would stop
// the next run, allowed to write again, from writing.
#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

#include "engine/storage/prefs.h"
#include "engine/storage/sqlite_store.h"
#include "storage_test_util.h"

namespace
{

namespace fs = std::filesystem;
using ke::Prefs;
using ke::SqlitePrefsStore;

// Returns just the permission bits, so a result compares directly with an octal mode such as 0444.
// A path that cannot be examined gives 0, which makes a missing file fail an equality check
// against a real mode instead of passing by chance.
mode_t ModeOf(const std::string& path)
{
    struct stat st
    {
    };
    return stat(path.c_str(), &st) == 0 ? st.st_mode & 0777 : 0;
}

struct ReadOnlyCase
{
    const char* name;
    bool fileReadOnly;
    bool folderReadOnly;
};

TEST(ReadOnlyStore, ARestoredFolderTakesWritesAgain)
{
    const ReadOnlyCase cases[] = {
        {"read-only file", true, false},
        {"read-only folder", false, true},
        {"read-only file and folder", true, true},
    };
    for (const ReadOnlyCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        kt::Harness h;
        kt::TempDir dir;
        std::string path = dir.File("prefs.db");
        {
            Prefs p(SqlitePrefsStore::Open(path));
            ASSERT_TRUE(p.SetInt("gold", 5));
        }
        // Taken after the first store is closed and before any mode changes. The names come back
        // sorted, so the later comparison catches a -wal, -shm or moved-aside file that the
        // read-only run adds or removes.
        const std::vector<std::string> before = dir.Entries();
        // 0555 keeps the search bit on the folder: files inside can still be opened, but no entry
        // can be made, renamed or deleted there.
        const mode_t fileMode = c.fileReadOnly ? 0444 : 0644, folderMode = c.folderReadOnly ? 0555 : 0755;
        ASSERT_EQ(chmod(path.c_str(), fileMode), 0);
        ASSERT_EQ(chmod(dir.path().c_str(), folderMode), 0);
        {
            // Declared before the store, so it is destroyed after it. Closing the store therefore
            // also happens under the reduced rights.
            kt::WithoutPermissionOverride asUser;
            ASSERT_TRUE(asUser.ok());
            Prefs p(SqlitePrefsStore::Open(path));
            EXPECT_EQ(p.GetInt("gold"), 5) << "the values are read";
            EXPECT_FALSE(p.SetInt("gold", 6));
            EXPECT_NE(kt::FindRecord(h.log(), ke::LogLevel::Warning, "read-only"), nullptr);
        }
        EXPECT_EQ(dir.Entries(), before) << "nothing is made beside the file";
        ASSERT_EQ(chmod(dir.path().c_str(), 0755), 0);
        ASSERT_EQ(chmod(path.c_str(), 0644), 0);

        // Drops the read-only warning and the refused write, so the empty log checked below speaks
        // only for the run that may write again.
        h.log().Clear();
        {
            kt::WithoutPermissionOverride asUser;
            Prefs p(SqlitePrefsStore::Open(path));
            EXPECT_EQ(p.GetInt("gold"), 5);
            EXPECT_TRUE(p.SetInt("gold", 7));
            EXPECT_TRUE(p.Batch([&] { p.SetString("name", "kest"); }));
        }
        EXPECT_TRUE(h.log().records().empty());
        Prefs again(SqlitePrefsStore::Open(path));
        EXPECT_EQ(again.GetInt("gold"), 7);
        EXPECT_EQ(again.GetString("name"), "kest");
    }
}

// Earlier runs opened read-only files the usual way, and SQLite made their -wal and -shm with the file's
// read-only mode. Once the file is writable again, those are made writable too.
TEST(ReadOnlyStore, SideFilesLeftReadOnlyAreMadeWritable)
{
    kt::Harness h;
    kt::TempDir dir;
    std::string path = dir.File("prefs.db");
    {
        Prefs p(SqlitePrefsStore::Open(path));
        ASSERT_TRUE(p.SetInt("gold", 5));
    }
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    {
        kt::WithoutPermissionOverride asUser;
        ASSERT_TRUE(asUser.ok());
        // Reads through plain SQLite rather than the store, because the store's own way of opening
        // must not be what creates the side files here.
        EXPECT_EQ(kt::RawQuery(path, "SELECT value FROM prefs WHERE key = 'gold'"), "5");
    }
    ASSERT_EQ(ModeOf(path + "-shm"), 0444u) << "the state an earlier read-only run left";
    ASSERT_EQ(chmod(path.c_str(), 0644), 0);
    {
        kt::WithoutPermissionOverride asUser;
        Prefs p(SqlitePrefsStore::Open(path));
        EXPECT_TRUE(p.SetInt("gold", 8));
        EXPECT_NE(kt::FindRecord(h.log(), ke::LogLevel::Warning, path + "-shm"), nullptr);
    }
    // A side file may be gone after a clean close. If it is still there, its owner write bit
    // (0200) must be set.
    for (const char* side : {"-wal", "-shm"})
        EXPECT_TRUE(!fs::exists(path + side) || (ModeOf(path + side) & 0200u)) << side;
    Prefs again(SqlitePrefsStore::Open(path));
    EXPECT_EQ(again.GetInt("gold"), 8);
}

} // namespace
