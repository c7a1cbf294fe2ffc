// libFuzzer target: whatever rows the SQLite store holds (any type tag, any SQLite value, under the
// game's own keys or others), every read returns the stored value only when its type and range fit,
// the default otherwise, and the data layer's reads stay inside the shipped tables.
#include <cmath>
#include <cstring>
#include <map>
#include <sqlite3.h>

#include "data/data_audit.h"
#include "data/game_tables.h"
#include "data/stored_keys.h"
#include "engine/assets/asset_loader.h"
#include "engine/storage/sqlite_store.h"
#include "support/fuzz_game.h"

namespace
{

// One planted row as the reads should see it. The type tag and the SQLite class are drawn
// separately, so they may disagree, and CheckReads works out from both which typed read may return
// the value.
struct Row
{
    int64_t type = 0;
    int cls = SQLITE_NULL; // the SQLite class of the value
    int64_t i = 0;
    double f = 0;
    std::string bytes; // text or blob
};

// What outlives a single input: opening the store and loading the shipped tables happens once, and
// each input replaces only the rows of the store.
struct World
{
    sqlite3* raw = nullptr; // a second connection that plants rows the game never writes itself
    sqlite3_stmt* put = nullptr;
    kest::GameTables tables;
    std::vector<std::string> keys;
};

World& TheWorld()
{
    static World* w = []
    {
        auto* w = new World;
        ke::Game& game = kf::FuzzGame();
        std::string path = (kf::ScratchRoot() / "prefs.db").string();
        auto store = ke::SqlitePrefsStore::Open(path);
        if (!store) kf::Fault("cannot open the store at " + path);
        // Takes the place of the memory-backed Prefs that FuzzGame installed, so the game's reads
        // now go to the database file that the second connection writes.
        game.SetService(std::make_unique<ke::Prefs>(std::move(store)));
        ke::AssetLoader loader(KEST_SOURCE_ASSETS);
        std::string error;
        if (!w->tables.Load(loader, error)) kf::Fault("the shipped tables do not load: " + error);
        // The pool Plant draws known keys from: the fixed keys, the keys the shipped rows use, and
        // the first eight prize queue entries, 0 to 7.
        for (std::string_view k : kest::keys::kFixed) w->keys.emplace_back(k);
        for (const auto& use : kest::RowStoredKeys(w->tables)) w->keys.push_back(use.key);
        for (int i = 0; i < 8; ++i) w->keys.push_back(ke::Str(kest::keys::KeysListPrefix, i));
        // The insert can only be prepared once the prefs table exists. The scratch folder starts
        // empty, so the store has to be opened on this path first.
        if (sqlite3_open(path.c_str(), &w->raw) != SQLITE_OK ||
            sqlite3_prepare_v2(w->raw, "INSERT OR REPLACE INTO prefs(key, type, value) VALUES(?, ?, ?)", -1,
                               &w->put, nullptr) != SQLITE_OK)
            kf::Fault("cannot plant rows");
        // Waits up to two seconds for a lock held by the store's own connection instead of failing
        // at once.
        sqlite3_busy_timeout(w->raw, 2000);
        return w;
    }();
    return *w;
}

/// Reads the input as rows: a key (one of the game's, or bytes of the input), a type tag and a value.
struct Reader
{
    const uint8_t* p;
    size_t n;
    // Past the end this gives 0 and leaves p alone, so an input cut short still yields a complete
    // row.
    uint8_t Byte() { return n ? (--n, *p++) : 0; }
    std::string Bytes(size_t len)
    {
        // Clamped to what is left, so the result may be shorter than asked for and callers must
        // use its own size.
        len = std::min(len, n);
        std::string s(reinterpret_cast<const char*>(p), len);
        p += len, n -= len;
        return s;
    }
    template <class T>
    T Number()
    {
        // Starts from zero because fewer bytes than sizeof v may be left: with two left, an
        // int32_t gets those as its first two bytes and zeros for the rest.
        T v{};
        std::string b = Bytes(sizeof v);
        std::memcpy(&v, b.data(), b.size());
        return v;
    }
};

// Replaces the content of the prefs table with rows decoded from the input and returns the same
// rows as a map, which CheckReads takes as the expected state.
std::map<std::string, Row> Plant(World& w, const uint8_t* data, size_t size)
{
    std::map<std::string, Row> rows;
    Reader in{data, size};
    // One transaction covers the delete and all the inserts. The delete matters because the store
    // lives on between inputs, and rows of an earlier one would make a failure impossible to
    // repeat from its input alone.
    sqlite3_exec(w.raw, "BEGIN IMMEDIATE; DELETE FROM prefs;", nullptr, nullptr, nullptr);
    // The limit counts distinct keys; a key drawn again replaces its row and does not bring the
    // loop nearer to 64.
    while (in.n > 0 && rows.size() < 64)
    {
        uint8_t k = in.Byte();
        // Values below 224 pick a known key by remainder. The others take 0 to 31 input bytes as
        // the key, so 230 reads six bytes and 224 gives the empty key.
        std::string key = k < 224 ? w.keys[k % w.keys.size()] : in.Bytes(k - 224u);
        uint8_t t = in.Byte();
        Row r;
        // Mostly one of the tags 0 to 2, which CheckReads takes as int, float and string: 100
        // becomes 100 % 3 = 1. From 250 on, eight input bytes become the tag, so unknown tags are
        // planted too.
        r.type = t < 3 ? t : t < 250 ? t % 3 : in.Number<int64_t>();
        // A statement that has been stepped must be reset before SQLite accepts new bindings.
        sqlite3_reset(w.put);
        sqlite3_bind_text(w.put, 1, key.data(), int(key.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int64(w.put, 2, r.type);
        switch (in.Byte() % 6)
        {
        case 0:
            // This draw fits 32 bits whatever the input; the next case draws 64 bits to reach
            // values an int read must refuse.
            r.cls = SQLITE_INTEGER, r.i = in.Number<int32_t>();
            break;
        case 1:
            r.cls = SQLITE_INTEGER, r.i = in.Number<int64_t>();
            break;
        case 2:
            r.f = in.Number<double>();
            r.cls = std::isnan(r.f) ? SQLITE_NULL : SQLITE_FLOAT; // SQLite keeps no NaN
            break;
        case 3:
            r.cls = SQLITE_TEXT, r.bytes = in.Bytes(in.Byte() % 40);
            break;
        case 4:
            r.cls = SQLITE_BLOB, r.bytes = in.Bytes(in.Byte() % 40);
            break;
        default:
            r.cls = SQLITE_NULL;
            break;
        }
        if (r.cls == SQLITE_INTEGER) sqlite3_bind_int64(w.put, 3, r.i);
        if (r.cls == SQLITE_FLOAT) sqlite3_bind_double(w.put, 3, r.f);
        if (r.cls == SQLITE_TEXT)
            sqlite3_bind_text(w.put, 3, r.bytes.data(), int(r.bytes.size()), SQLITE_TRANSIENT);
        if (r.cls == SQLITE_BLOB)
            sqlite3_bind_blob(w.put, 3, r.bytes.data(), int(r.bytes.size()), SQLITE_TRANSIENT);
        if (r.cls == SQLITE_NULL) sqlite3_bind_null(w.put, 3);
        if (sqlite3_step(w.put) != SQLITE_DONE) kf::Fault(sqlite3_errmsg(w.raw));
        // Mirrors INSERT OR REPLACE: when a key comes twice, the later row counts in both places.
        rows[key] = r;
    }
    // The store reads through another connection, which sees the rows only after this commit.
    if (sqlite3_exec(w.raw, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
        kf::Fault(sqlite3_errmsg(w.raw));
    return rows;
}

// What the store's rules say each typed read of a planted row returns.
void CheckReads(ke::Prefs& prefs, const std::map<std::string, Row>& rows)
{
    for (const auto& [key, r] : rows)
    {
        // Tag, class and range must all fit. Tag 0 with the integer 2147483648 is one past the
        // maximum, so the read has to give the default -77.
        bool isInt = r.type == 0 && r.cls == SQLITE_INTEGER && r.i >= INT32_MIN && r.i <= INT32_MAX;
        if (prefs.GetInt(key, -77) != (isInt ? int(r.i) : -77)) kf::Fault("int read of '" + key + "'");
        float f = prefs.GetFloat(key, -77.f);
        // A null under the float tag counts as a stored NaN, since SQLite turns a bound NaN into
        // NULL.
        bool isFloat = r.type == 1 && (r.cls == SQLITE_FLOAT || r.cls == SQLITE_NULL);
        if (!isFloat && f != -77.f) kf::Fault("float read of '" + key + "' is not the default");
        if (isFloat && r.cls == SQLITE_NULL && !std::isnan(f))
            kf::Fault("a stored NaN read back as a number");
        float want = float(r.f);
        // Compares the bits after narrowing the double to float, so 0.0 and -0.0 count as
        // different.
        if (isFloat && r.cls == SQLITE_FLOAT && std::memcmp(&f, &want, sizeof f) != 0)
            kf::Fault("float read of '" + key + "'");
        bool isText = r.type == 2 && r.cls == SQLITE_TEXT;
        if (prefs.GetString(key, "?") != (isText ? r.bytes : "?")) kf::Fault("string read of '" + key + "'");
    }
}

template <class Rows>
void Inside(int i, const Rows& rows, const char* what)
{
    // With five rows 0 to 4 pass. An empty table allows only index 0, so callers must still check
    // for rows before using it.
    if (i < 0 || (rows.empty() ? i != 0 : size_t(i) >= rows.size())) kf::Fault(what);
}

// Every stored index the game reads lands inside its table.
void CheckTables(kest::GameTables& t)
{
    Inside(t.taskCfg.CurrentTaskIndex(), t.taskCfg.taskStructs, "current level");
    Inside(t.taskCfg.BiggestLevel(), t.taskCfg.taskStructs, "highest level");
    Inside(t.taskCfg_FB.CurrentTaskIndex_FB(), t.taskCfg_FB.taskStructs_FB, "current dart level");
    Inside(t.taskCfg_YWD.CurrentTaskIndex_YWD(), t.taskCfg_YWD.taskStructs_YWD, "current knife level");
    Inside(t.chapterCfg.CurrentChapterIndex(), t.chapterCfg.Chapters, "chapter");
    Inside(t.countRewardCfg.CurrentCountRewardIndex(), t.countRewardCfg.CountRewards, "count reward");
    Inside(t.skinCfg.CurrentSkinIndex(), t.skinCfg.SkinStructs, "skin");
    Inside(t.weaponCfg.CurrentWeaponSkinIndex(), t.weaponCfg.SkinStructs, "weapon");
    Inside(t.weaponCfg.CurrentWeaponSkinIndex_OtherHand(), t.weaponCfg.SkinStructs, "second-hand weapon");
    Inside(t.weaponEffectCfg.CurrentWeaponEffectIndex(), t.weaponEffectCfg.SkinStructs, "effect");
    Inside(t.weaponEffectCfg.CurrentWeaponEffectIndex_OtherHand(), t.weaponEffectCfg.SkinStructs,
           "second-hand effect");
    // The results are dropped: these reads only have to finish on whatever was planted under their
    // keys.
    for (auto& row : t.taskCfg.taskStructs) row.startCount(), row.isKeyOut(), row.isEnemyCounted();
    t.userCfg.Gold(), t.userCfg.Key(), t.userCfg.IsMusic(), t.userCfg.IsHaptic();
    int n = t.afterBossRewardCfg.keysListCount();
    if (n < 0 || n > kest::AfterBossRewardCfg::kMaxQueue) kf::Fault("prize queue length");
    // The tables outlive the input, so the queue is put back to its initial state before the
    // restore and the bound below judges this input's rows alone.
    t.afterBossRewardCfg = {};
    t.RestoreAfterBossRewards();
    if (t.afterBossRewardCfg.skinKey.size() > size_t(kest::AfterBossRewardCfg::kMaxQueue))
        kf::Fault("prize queue outside its bound");
    t.afterBossRewardCfg.GetFirst();
    kest::WeaponCfg::Candidates gold, advert;
    t.weaponCfg.GetWeaponTmpList(kest::GameMode::Main, gold, advert);
    t.weaponCfg.GetWeaponSolderShow(kest::GameMode::Main);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Must come first: it installs the SQLite store that CheckReads fetches from the game.
    // CheckReads then follows Plant directly, while the store holds just the planted rows.
    World& w = TheWorld();
    std::map<std::string, Row> rows = Plant(w, data, size);
    CheckReads(kf::FuzzGame().Service<ke::Prefs>(), rows);
    CheckTables(w.tables);
    return 0;
}
