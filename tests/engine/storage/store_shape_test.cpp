// Opening a file whose schema is not the store's: it is kept aside, never written into.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/storage/prefs.h"
#include "engine/storage/sqlite_store.h"
#include "storage_test_util.h"

namespace
{

namespace fs = std::filesystem;
using ke::Prefs;
using ke::SqlitePrefsStore;

// One database that SQLite opens without complaint but that is not the store's. The difference
// lies in the schema, so a check for damage alone would let it through.
struct ShapeCase
{
    const char* name;
    const char* sql;    ///< builds the file
    const char* reason; ///< what the warning says is wrong
};

// Each of these either takes writes it cannot keep or refuses them, or is somebody else's database.
const ShapeCase kForeignShapes[] = {
    {"no primary key: every write would add a row",
     "CREATE TABLE prefs(key TEXT NOT NULL, type INTEGER NOT NULL, value);"
     "INSERT INTO prefs VALUES('gold', 0, 1);",
     "of another shape"},
    {"an extra NOT NULL column: every write would fail",
     "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value, slot INTEGER NOT NULL)"
     " WITHOUT ROWID;",
     "of another shape"},
    {"a rowid table", "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value);",
     "of another shape"},
    {"no type column", "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;",
     "of another shape"},
    {"a typed value column (would turn numbers into text)",
     "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value TEXT) WITHOUT ROWID;",
     "of another shape"},
    {"keys without case",
     "CREATE TABLE prefs(key TEXT COLLATE NOCASE PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)"
     " WITHOUT ROWID;",
     "of another shape"},
    {"a check on values",
     "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL CHECK(type = 0), value)"
     " WITHOUT ROWID;",
     "of another shape"},
    {"a trigger refusing writes",
     "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID;"
     "CREATE TRIGGER guard BEFORE INSERT ON prefs BEGIN SELECT RAISE(ABORT, 'no'); END;",
     "has a trigger 'guard'"},
    {"a unique index on the type",
     "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID;"
     "CREATE UNIQUE INDEX one_of_each ON prefs(type);",
     "has an index 'one_of_each'"},
    {"prefs is a view", "CREATE TABLE t(key, type, value); CREATE VIEW prefs AS SELECT * FROM t;",
     "no prefs table"},
    {"another program's database", "CREATE TABLE scores(name TEXT, points INTEGER);", "no prefs table"},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ShapeCase. Without it, a failing parameter is printed as raw bytes.
void PrintTo(const ShapeCase& c, std::ostream* os)
{
    *os << c.name;
}

// Each shape runs as a test of its own with a new harness, so the log holds nothing from the
// previous shape.
class StoreShapeTest : public testing::TestWithParam<ShapeCase>
{
protected:
    kt::Harness h_;
};

TEST_P(StoreShapeTest, IsKeptAsideAndAFreshStoreKeepsTheLatestValue)
{
    const ShapeCase& c = GetParam();
    kt::TempDir dir;
    std::string path = dir.File("prefs.db");
    kt::RawSql(path, c.sql);
    // Read after the raw connection has closed, so these are the final bytes of the foreign file.
    std::string original = kt::ReadFile(path);
    {
        auto store = SqlitePrefsStore::Open(path);
        ASSERT_NE(store, nullptr);
        std::vector<std::string> aside = dir.Entries("prefs.db.corrupt-");
        // Exactly one entry: the copy has no side file next to it.
        ASSERT_EQ(aside.size(), 1u);
        // The bytes must match in full, so the schema has to be judged before anything is written.
        // Even switching the file to WAL mode would alter its header and fail here.
        EXPECT_TRUE(kt::ReadFile(dir.File(aside[0])) == original) << "the file is kept as it was";
        const ke::LogRecord* warning = kt::FindRecord(h_.log(), ke::LogLevel::Warning, dir.File(aside[0]));
        ASSERT_NE(warning, nullptr);
        // The reason separates the cases: a table that differs, an extra object named in quotes,
        // or no prefs table at all. A warning that merely mentions the file is not enough.
        EXPECT_NE(warning->text.find(c.reason), std::string::npos) << warning->text;

        Prefs prefs(std::move(store));
        // The first shape already contains gold = 1, so reading the default shows that no row was
        // carried over from the foreign file.
        EXPECT_EQ(prefs.GetInt("gold", -1), -1);
        EXPECT_TRUE(prefs.SetInt("gold", 1));
        // A second write to the same key. In a table without a primary key this would add a row
        // beside the old one, and the older value could be read back.
        EXPECT_TRUE(prefs.SetInt("gold", 2));
        EXPECT_TRUE(prefs.SetString("name", "kest"));
    }
    h_.log().Clear();
    Prefs again(SqlitePrefsStore::Open(path));
    EXPECT_EQ(again.GetInt("gold"), 2) << "the latest write is what reads back";
    EXPECT_EQ(again.GetString("name"), "kest");
    EXPECT_TRUE(h_.log().records().empty());
    // Three writes but two keys, gold and name, so the second gold must have replaced the first.
    // The count is taken by plain SQL, past the store's own reading.
    EXPECT_EQ(kt::RawQuery(path, "SELECT count(*) FROM prefs"), "2");
}

// Test name suffixes may hold only letters, digits and underscores, so the descriptive names with
// spaces and colons cannot serve. The index gives case0, case1 and so on; PrintTo supplies the
// readable text.
INSTANTIATE_TEST_SUITE_P(Shapes, StoreShapeTest, testing::ValuesIn(kForeignShapes),
                         [](const testing::TestParamInfo<ShapeCase>& i)
                         { return "case" + std::to_string(i.index); });

// Files with nothing in them yet are a new store: made in place, nothing moved, nothing to warn about.
TEST(StoreShape, EmptyFilesBecomeTheStoreInPlace)
{
    struct EmptyCase
    {
        const char* name;
        // A plain function pointer is enough, since none of the lambdas below captures anything.
        void (*make)(const std::string& path);
    };
    // The last case is a real database file with a header but no tables. It has to be told apart
    // from another program's database, which also lacks a prefs table but has a table of its own
    // and is moved aside.
    const EmptyCase cases[] = {
        {"no file", [](const std::string&) {}},
        {"a file of no bytes", [](const std::string& p) { kt::WriteFile(p, ""); }},
        // A store whose first open died between setting the journal mode and making its table.
        {"a database with no tables",
         [](const std::string& p) { kt::RawSql(p, "PRAGMA journal_mode=WAL;"); }},
    };
    for (const EmptyCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Made anew for each pass, so the empty-log check below covers this case alone.
        kt::Harness h;
        kt::TempDir dir;
        std::string path = dir.File("prefs.db");
        c.make(path);
        {
            Prefs prefs(SqlitePrefsStore::Open(path));
            EXPECT_TRUE(prefs.SetInt("gold", 3));
        }
        EXPECT_EQ(dir.Entries("prefs.db.corrupt-").size(), 0u);
        EXPECT_TRUE(h.log().records().empty());
        // Reopening proves that the table was really created in the file at this path and that the
        // value did not live only in the first instance.
        Prefs again(SqlitePrefsStore::Open(path));
        EXPECT_EQ(again.GetInt("gold"), 3);
    }
}

} // namespace
