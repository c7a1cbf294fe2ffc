// Prefs semantics, the same over the device store and the memory store.
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <stdexcept>

#include "engine/storage/memory_store.h"
#include "engine/storage/prefs.h"
#include "engine/storage/sqlite_store.h"
#include "storage_test_util.h"
#include "support/harness.h"

namespace
{

using ke::Prefs;
using ke::PrefValue;

// Each TEST_P body runs once per store name in the instantiation below, so its expectations must
// hold for both stores. Reopen() is called where values have to outlive the Prefs that wrote them.
class PrefsTest : public testing::TestWithParam<std::string>
{
protected:
    void SetUp() override { prefs_ = Make(); }

    bool OnDevice() const { return GetParam() == "sqlite"; }

    // Each call uses the same path in dir_, so a second call opens what the first one wrote. A
    // null store would still give a working Prefs, on memory, so the expectation is what exposes a
    // failed open.
    std::unique_ptr<Prefs> Make()
    {
        if (!OnDevice()) return std::make_unique<Prefs>();
        auto store = ke::SqlitePrefsStore::Open(dir_.File("prefs.db"));
        EXPECT_NE(store, nullptr);
        return std::make_unique<Prefs>(std::move(store));
    }

    /// A fresh Prefs over the same file (the memory store has nothing to reopen).
    void Reopen()
    {
        if (!OnDevice()) return;
        // The old instance goes first, so what is read next can only come from the file. Assigning
        // Make() directly would open the file again while the old store still held it.
        prefs_.reset();
        prefs_ = Make();
    }

    Prefs& prefs() { return *prefs_; }

    kt::Harness h_;
    kt::TempDir dir_;
    std::unique_ptr<Prefs> prefs_;
};

// Texts that break naive SQL or string handling.
const std::vector<std::string> kAwkwardTexts = {
    "plain",
    "",
    "it's",
    "\"double\" and 'single'",
    "'; DROP TABLE prefs; --",
    "x'); DELETE FROM prefs WHERE ('1'='1",
    "?1 :key @v $x",
    "%_*[a-z]\\",
    "ключ значение",
    "鍵🗝️ emoji 👍🏽",
    "line\nbreak\ttab\rcr",
    "prefs",
    std::string(5000, 'k'),
};

TEST_P(PrefsTest, AwkwardKeysAndValuesRoundTripVerbatim)
{
    for (size_t i = 0; i < kAwkwardTexts.size(); ++i)
    {
        const std::string& key = kAwkwardTexts[i];
        // Values are taken from the far end of the list, so each text serves once as a key and
        // once as a value. With 13 texts, index 0 pairs "plain" with the 5000 letters, and the
        // middle index 6 pairs with itself.
        const std::string& value = kAwkwardTexts[kAwkwardTexts.size() - 1 - i];
        ASSERT_TRUE(prefs().SetString(key, value)) << key;
        // The second key differs only by its suffix and holds i - 3, which runs from -3 to 9. The
        // default of 999 used when reading back lies outside that range, so a lost key cannot
        // pass.
        ASSERT_TRUE(prefs().SetInt(key + "#int", int(i) - 3)) << key;
    }
    Reopen();
    for (size_t i = 0; i < kAwkwardTexts.size(); ++i)
    {
        const std::string& key = kAwkwardTexts[i];
        EXPECT_EQ(prefs().GetString(key, "missing"), kAwkwardTexts[kAwkwardTexts.size() - 1 - i]) << key;
        EXPECT_EQ(prefs().GetInt(key + "#int", 999), int(i) - 3) << key;
    }
    EXPECT_TRUE(h_.log().records().empty());
}

TEST_P(PrefsTest, NumbersRoundTripExactly)
{
    const int ints[] = {0, 1, -1, INT_MAX, INT_MIN, 123456789};
    const float floats[] = {0.0f, -0.0f, 0.1f, -3.75f, FLT_MAX, FLT_MIN, FLT_TRUE_MIN, INFINITY, -INFINITY};
    for (int i = 0; i < int(std::size(ints)); ++i) ASSERT_TRUE(prefs().SetInt(ke::Str("i", i), ints[i]));
    for (int i = 0; i < int(std::size(floats)); ++i)
        ASSERT_TRUE(prefs().SetFloat(ke::Str("f", i), floats[i]));
    // NaN stays out of the array because it compares unequal to itself, so the EXPECT_EQ in the
    // loop would fail on a correct value.
    ASSERT_TRUE(prefs().SetFloat("nan", NAN));
    Reopen();
    for (int i = 0; i < int(std::size(ints)); ++i) EXPECT_EQ(prefs().GetInt(ke::Str("i", i), 7), ints[i]);
    for (int i = 0; i < int(std::size(floats)); ++i)
    {
        float got = prefs().GetFloat(ke::Str("f", i), 7);
        EXPECT_EQ(got, floats[i]) << i;
        // -0.0f == 0.0f is true, so only the sign bit shows whether negative zero kept its sign.
        EXPECT_EQ(std::signbit(got), std::signbit(floats[i])) << i;
    }
    EXPECT_TRUE(std::isnan(prefs().GetFloat("nan", 7)));
    EXPECT_TRUE(h_.log().records().empty());
}

TEST_P(PrefsTest, MissingKeysReadTheDefault)
{
    EXPECT_EQ(prefs().GetInt("none"), 0);
    EXPECT_EQ(prefs().GetInt("none", -5), -5);
    EXPECT_EQ(prefs().GetFloat("none", 2.5f), 2.5f);
    EXPECT_EQ(prefs().GetString("none"), "");
    EXPECT_EQ(prefs().GetString("none", "def"), "def");
    // Asked after the reads, so it also shows that reading with a default does not store that
    // default.
    EXPECT_FALSE(prefs().HasKey("none"));
    EXPECT_TRUE(h_.log().records().empty()) << "a missing key is not worth a warning";
}

struct MismatchCase
{
    const char* stored;
    const char* read;
};

// The string holds digits so that a read which parsed it as a number would return 42 and not the
// default. An unknown type name stores nothing.
void StoreAs(Prefs& prefs, std::string_view type, const std::string& key)
{
    if (type == "int") prefs.SetInt(key, 42);
    if (type == "float") prefs.SetFloat(key, 4.5f);
    if (type == "string") prefs.SetString(key, "42");
}

// The defaults -1 and "def" differ from what StoreAs writes, so a converted value, such as the int
// 42 read as 42.0f, makes this false. Any name other than int or float is read as a string.
bool ReadsTheDefaultAs(Prefs& prefs, std::string_view type, const std::string& key)
{
    if (type == "int") return prefs.GetInt(key, -1) == -1;
    if (type == "float") return prefs.GetFloat(key, -1) == -1;
    return prefs.GetString(key, "def") == "def";
}

TEST_P(PrefsTest, ReadWithAnotherTypeReturnsTheDefaultAndWarns)
{
    const MismatchCase cases[] = {{"int", "float"},    {"int", "string"}, {"float", "int"},
                                  {"float", "string"}, {"string", "int"}, {"string", "float"}};
    for (const MismatchCase& c : cases)
    {
        std::string key = ke::Str("k_", c.stored, "_", c.read);
        StoreAs(prefs(), c.stored, key);
        h_.log().Clear();
        EXPECT_TRUE(ReadsTheDefaultAs(prefs(), c.read, key)) << key;

        ASSERT_EQ(h_.log().records().size(), 1u) << key;
        const ke::LogRecord& r = h_.log().records()[0];
        EXPECT_EQ(r.level, ke::LogLevel::Warning);
        EXPECT_NE(r.text.find("'" + key + "'"), std::string::npos) << r.text;
        EXPECT_NE(r.text.find(ke::Str("stored as ", c.stored)), std::string::npos) << r.text;
        EXPECT_NE(r.text.find(ke::Str("read as ", c.read)), std::string::npos) << r.text;
        // The stored value is untouched by the failed read.
        EXPECT_TRUE(prefs().HasKey(key));
    }
    EXPECT_EQ(prefs().GetInt("k_int_float"), 42);
    EXPECT_EQ(prefs().GetFloat("k_float_int"), 4.5f);
    EXPECT_EQ(prefs().GetString("k_string_int"), "42");
}

TEST_P(PrefsTest, OverwriteDeleteAndDeleteAll)
{
    ASSERT_TRUE(prefs().SetInt("gold", 10));
    ASSERT_TRUE(prefs().SetInt("gold", 20));
    ASSERT_TRUE(prefs().SetString("name", "kest"));
    ASSERT_TRUE(prefs().SetString("name", "")); // an empty string is a stored value, not a deletion
    ASSERT_TRUE(prefs().SetFloat("volume", 0.5f));
    ASSERT_TRUE(prefs().SetString("volume", "loud")); // a set may change the type
    Reopen();
    EXPECT_EQ(prefs().GetInt("gold"), 20);
    EXPECT_TRUE(prefs().HasKey("name"));
    EXPECT_EQ(prefs().GetString("name", "def"), "");
    EXPECT_EQ(prefs().GetString("volume"), "loud");

    EXPECT_TRUE(prefs().DeleteKey("gold"));
    // Deleting an absent key counts as success, so the result does not tell whether something was
    // removed.
    EXPECT_TRUE(prefs().DeleteKey("never-stored"));
    Reopen();
    EXPECT_FALSE(prefs().HasKey("gold"));
    EXPECT_EQ(prefs().GetInt("gold", 3), 3);
    EXPECT_TRUE(prefs().HasKey("name"));

    EXPECT_TRUE(prefs().DeleteAll());
    Reopen();
    EXPECT_FALSE(prefs().HasKey("name"));
    EXPECT_FALSE(prefs().HasKey("volume"));
    EXPECT_TRUE(prefs().SetInt("gold", 1)) << "the store still works after DeleteAll";
    EXPECT_EQ(prefs().GetInt("gold"), 1);
}

TEST_P(PrefsTest, BatchLandsEveryWriteAndNestedBatchesJoin)
{
    bool inner = false;
    bool outer = prefs().Batch(
        [&]
        {
            prefs().SetInt("a", 1);
            // The inner call returns true while the outer batch is still open, so that result does
            // not yet make the write final: a later failure in the outer batch still undoes it.
            inner = prefs().Batch([&] { prefs().SetString("b", "two"); });
            EXPECT_EQ(prefs().GetString("b"), "two") << "writes are visible inside the batch";
            prefs().DeleteKey("c");
        });
    EXPECT_TRUE(inner);
    EXPECT_TRUE(outer);
    Reopen();
    EXPECT_EQ(prefs().GetInt("a"), 1);
    EXPECT_EQ(prefs().GetString("b"), "two");
}

TEST_P(PrefsTest, AValueOfUnknownTypeIsRefusedAndFailsItsBatch)
{
    PrefValue bad;
    // The typed setters cannot produce this value, so the test casts a number to the enum and
    // hands the value to the store directly.
    bad.type = PrefValue::Type(7);
    EXPECT_FALSE(prefs().store().Set("weird", bad));
    EXPECT_TRUE(h_.log().Contains("'weird'"));
    EXPECT_FALSE(prefs().HasKey("weird"));
    EXPECT_FALSE(prefs().Batch([&] { prefs().store().Set("weird", bad); }));
    EXPECT_TRUE(prefs().Batch([&] { prefs().SetInt("fine", 1); })) << "a later batch starts clean";
}

TEST_P(PrefsTest, NullStoreFallsBackToMemory)
{
    Prefs p(nullptr);
    EXPECT_TRUE(h_.log().Contains("memory"));
    EXPECT_TRUE(p.SetInt("x", 3));
    EXPECT_EQ(p.GetInt("x"), 3);
}

// OnDevice() compares these names, and the lambda makes them the endings of the test names.
// Renaming "sqlite" here alone would run the memory store twice.
INSTANTIATE_TEST_SUITE_P(Stores, PrefsTest, testing::Values("memory", "sqlite"),
                         [](const testing::TestParamInfo<std::string>& i) { return i.param; });

// [SECTION] Device store only: what a memory store cannot show

class SqliteBatchTest : public testing::Test
{
protected:
    kt::Harness h_;
    kt::TempDir dir_;
};

TEST_F(SqliteBatchTest, AFailedWriteRollsBackTheWholeBatch)
{
    std::string path = dir_.File("prefs.db");
    {
        Prefs prefs(ke::SqlitePrefsStore::Open(path));
        ASSERT_TRUE(prefs.SetInt("gold", 100));
        PrefValue bad;
        bad.type = PrefValue::Type(9);
        // Starts true so that the check fails if the body stops before the assignment.
        bool afterFailure = true;
        bool ok = prefs.Batch(
            [&]
            {
                prefs.SetInt("gold", 50);
                // This nested batch finishes before the bad write, yet its "weapon" must vanish
                // with the rest because it belongs to the outer batch.
                prefs.Batch([&] { prefs.SetString("weapon", "knife"); });
                prefs.store().Set("broken", bad);
                afterFailure = prefs.SetInt("level", 3);
            });
        EXPECT_FALSE(ok);
        EXPECT_FALSE(afterFailure) << "a write into a doomed batch must not report success";
        // 100 was stored before the batch and 50 inside it. Reading 100 shows that the live
        // instance sees the rollback; the reopened store below shows that the file agrees.
        EXPECT_EQ(prefs.GetInt("gold"), 100);
        EXPECT_TRUE(prefs.SetInt("after", 1)) << "the store works after a rollback";
    }
    Prefs reopened(ke::SqlitePrefsStore::Open(path));
    EXPECT_EQ(reopened.GetInt("gold"), 100);
    EXPECT_FALSE(reopened.HasKey("weapon"));
    EXPECT_FALSE(reopened.HasKey("level"));
    EXPECT_EQ(reopened.GetInt("after"), 1);
}

// The exception has to pass through Batch to the caller, with the write undone. The second batch
// then checks that the aborted one left nothing open that would swallow later writes.
TEST_F(SqliteBatchTest, AnExceptionInsideTheBodyRollsBack)
{
    Prefs prefs(ke::SqlitePrefsStore::Open(dir_.File("prefs.db")));
    EXPECT_THROW(prefs.Batch(
                     [&]
                     {
                         prefs.SetInt("gold", 5);
                         throw std::runtime_error("boom");
                     }),
                 std::runtime_error);
    EXPECT_FALSE(prefs.HasKey("gold"));
    EXPECT_TRUE(prefs.Batch([&] { prefs.SetInt("gold", 6); }));
    EXPECT_EQ(prefs.GetInt("gold"), 6);
}

} // namespace
