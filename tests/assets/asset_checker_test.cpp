// The asset checker: loads every shipped table, checks that no two stored keys collide, that every
// resource path the tables name exists under assets/ or is listed as pending, and the designer rules the
// code relies on. Every fault names its file and field.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <set>

#include "data/data_audit.h"
#include "data/game_tables.h"
#include "data/stored_keys.h"
#include "engine/assets/asset_loader.h"
#include "engine/assets/fields.h"
#include "engine/assets/template.h"
#include "engine/render/sprite.h"
#include "main/register_types.h"
#include "support/harness.h"

using namespace kest;

namespace
{

// The loader takes the path relative to the asset root, while fault messages use the longer name.
constexpr std::string_view kPendingPath = "pending.json"; // under the asset root
constexpr std::string_view kPendingName = "assets/pending.json";
// While one of these three screens is missing, the level tables must not reach a level that would
// open it; CountRewards and Weapons check this.
constexpr std::string_view kTrialScreen = "Assets/KestGame/Resources/Game/UI/UIWeaponEffectGet.prefab";
constexpr std::string_view kShopScreen = "Assets/KestGame/Resources/Game/UI/UIWeaponShop.prefab";
constexpr std::string_view kOfferScreen = "Assets/KestGame/Resources/Game/UI/UIWeaponSolder.prefab";

/// A template that a later piece of work adds (assets/pending.json).
struct PendingEntry
{
    std::string path;
    std::string pending; ///< the work that adds it

    // Binds the JSON member names to the struct, so they must match the keys used in the pending
    // list.
    static void Fields(ke::StructFields<PendingEntry>& f)
    {
        f.Add("path", &PendingEntry::path).Add("pending", &PendingEntry::pending);
    }
};

// Puts each fault on its own indented line, starting with a line break so the list begins below
// the test framework's text. An empty list gives an empty string.
std::string JoinLines(const std::vector<std::string>& faults)
{
    std::string out;
    for (const std::string& f : faults) out += "\n  " + f;
    return out;
}

// Loads the tables and the pending list anew for each test and keeps the outcome in flags. A test
// asserts just the flags it depends on, so a broken pending list does not stop the checks that
// read only the tables.
class AssetChecker : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const char* env = std::getenv("KEST_ASSETS");
        // A variable that is set but empty counts as unset, and the built-in asset folder is used.
        loader = std::make_unique<ke::AssetLoader>(env && *env ? env : KEST_SOURCE_ASSETS);
        std::string error;
        tablesLoaded = tables.Load(*loader, error);
        loadError = error;
        std::string pendingError;
        pendingLoaded = ke::LoadJsonAsset(*loader, kPendingPath, pendingList, pendingError);
        // Both load errors can be present at once; the separator is added only when the tables
        // have already reported one.
        if (!pendingLoaded) loadError += (loadError.empty() ? "" : "; ") + pendingError;
        // Maps a path to its index in the list. With a path listed twice, emplace keeps the first
        // index, and TablesAndPendingListLoad reports the second.
        for (size_t i = 0; i < pendingList.size(); ++i) pending.emplace(pendingList[i].path, i);
        for (const ResourceRef& r : DefaultItemTemplates(tables)) defaults.insert(r.path);
    }

    bool Exists(const std::string& path) const { return loader->Exists(path); }
    bool IsPending(const std::string& path) const { return pending.count(path) != 0; }
    // Builds a position such as "assets/pending.json: /3/path" for the fourth entry. The path must
    // be in the list, because `at` throws otherwise; callers test IsPending first.
    std::string PendingWhere(const std::string& path) const
    {
        return ke::Str(kPendingName, ": /", pending.at(path), "/path");
    }

    kt::Harness h;
    std::unique_ptr<ke::AssetLoader> loader;
    GameTables tables;
    bool tablesLoaded = false;
    bool pendingLoaded = false;
    std::string loadError;
    std::vector<PendingEntry> pendingList;
    std::map<std::string, size_t> pending;
    std::set<std::string> defaults;
};

// [SECTION] Loading

TEST_F(AssetChecker, TablesAndPendingListLoad)
{
    ASSERT_TRUE(tablesLoaded && pendingLoaded) << loadError;
    std::vector<std::string> faults;
    std::set<std::string> seen;
    // Faults are gathered instead of asserted one by one, so a single run shows all the bad
    // entries of the list.
    for (size_t i = 0; i < pendingList.size(); ++i)
    {
        const PendingEntry& e = pendingList[i];
        const std::string where = ke::Str(kPendingName, ": /", i);
        if (e.path.empty()) faults.push_back(where + "/path: empty");
        if (e.pending.empty()) faults.push_back(where + "/pending: says nothing of the work that adds it");
        // `insert` reports whether the path was new, so the first entry passes and each later copy
        // is a fault. Empty paths take part too: a second empty one gets both messages.
        if (!seen.insert(e.path).second) faults.push_back(where + "/path: listed twice: " + e.path);
        std::string why;
        // An empty path has its own message above, so it is not resolved as well.
        if (!e.path.empty() && !loader->Resolve(e.path, &why)) faults.push_back(where + "/path: " + why);
    }
    EXPECT_TRUE(faults.empty()) << JoinLines(faults);
}

// [SECTION] Stored keys

TEST_F(AssetChecker, StoredKeysAreUnique)
{
    ASSERT_TRUE(tablesLoaded) << loadError;
    std::map<std::string, std::string> owner; // stored key -> where it comes from
    // The fixed keys claim their names first, so a table row that collides with one is the side
    // reported.
    for (std::string_view k : keys::kFixed) owner.emplace(std::string(k), "fixed key");
    // The unlock keys are computed per mode, so they are added one by one here. A new mode with
    // such a key must join this list to be covered.
    for (GameMode m : {GameMode::Main, GameMode::FBmode, GameMode::YWDmode})
        owner.emplace(keys::ModeIsUnLock(m), "fixed key (mode unlock)");

    std::vector<std::string> faults;
    for (const StoredKeyUse& use : RowStoredKeys(tables))
    {
        if (use.key.empty() || use.key == "GoldOf") // an empty row key (alone or with a suffix)
        {
            faults.push_back(use.where + ": empty row key");
            // Skipping the rest keeps empty keys out of `owner`, so two rows without a key are not
            // reported as duplicates of each other as well.
            continue;
        }
        const std::string_view list = keys::KeysListPrefix;
        // Matches the prefix followed by digits alone: the prefix plus "12" is a fault, the prefix
        // plus "1a" is not. The size test is needed because the search also finds no other
        // character when nothing follows the prefix.
        if (use.key.starts_with(list) && use.key.size() > list.size() &&
            use.key.find_first_not_of("0123456789", list.size()) == std::string::npos)
            faults.push_back(use.where + ": \"" + use.key + "\" is an after-boss queue entry key");
        // emplace leaves the first owner in place when the key exists, so the message can name
        // both the new row and the earlier place.
        auto [it, fresh] = owner.emplace(use.key, use.where);
        if (!fresh) faults.push_back(use.where + ": stored key \"" + use.key + "\" is also " + it->second);
    }
    EXPECT_TRUE(faults.empty()) << JoinLines(faults);
}

// [SECTION] Resource paths

TEST_F(AssetChecker, ResourcePathsExistOrArePending)
{
    ASSERT_TRUE(tablesLoaded && pendingLoaded) << loadError;
    std::vector<std::string> faults;
    for (const ResourceRef& r : ResourceRefs(tables))
    {
        if (r.path.empty())
        {
            // An empty path is a fault only for a reference marked as required; an optional one
            // may stay blank.
            if (r.required) faults.push_back(r.where + ": no resource path");
            continue;
        }
        std::string why;
        // The cases are tried in order and give at most one fault per reference: a path that
        // cannot be resolved, then one that exists but is still listed as pending, then one that
        // is neither present nor listed.
        if (!loader->Resolve(r.path, &why))
            faults.push_back(r.where + ": " + why);
        else if (Exists(r.path) && IsPending(r.path))
            faults.push_back(PendingWhere(r.path) + ": " + r.path + " exists now: remove it from the list");
        // The default items' templates are checked by RequiredTemplatesExist.
        else if (!Exists(r.path) && !IsPending(r.path) && !defaults.count(r.path))
            faults.push_back(r.where + ": missing " + r.path +
                             " (add it, or list it in assets/pending.json)");
    }
    EXPECT_TRUE(faults.empty()) << JoinLines(faults);
}

// What the wardrobe, the shop and the hero put on is never pending: every skin, weapon and effect row
// names a template and pictures that load (a template loads its sprites with it).
TEST_F(AssetChecker, WardrobeRowsLoad)
{
    ASSERT_TRUE(tablesLoaded) << loadError;
    kest::RegisterAllTypes();
    std::vector<std::string> faults;
    for (const ResourceRef& r : WardrobeRefs(tables))
    {
        std::string why;
        if (r.path.empty())
            why = "no resource path";
        else if (r.path.ends_with(".prefab"))
            loader->TryLoad<ke::Template>(r.path, why);
        else if (r.path.ends_with(".sprite"))
            loader->TryLoad<ke::Sprite>(r.path, why);
        else
            why = r.path + " is neither a template (.prefab) nor a sprite";
        if (!why.empty()) faults.push_back(r.where + ": " + why);
    }
    EXPECT_TRUE(faults.empty()) << JoinLines(faults);
}

// ResourcePathsExistOrArePending accepts a missing file once it is listed. This test closes that
// way out for the default items, whose templates must really be there.
TEST_F(AssetChecker, DefaultItemTemplatesAreNeverPending)
{
    ASSERT_TRUE(tablesLoaded && pendingLoaded) << loadError;
    // Two skin bodies, two weapons and two effects make six. A change to the default items needs a
    // new number here; a mismatch does not stop the pending check below.
    EXPECT_EQ(DefaultItemTemplates(tables).size(), 6u)
        << "skin 0 (two bodies), weapons 0 and 40, effects 0 and 9";
    std::vector<std::string> faults;
    for (const ResourceRef& r : DefaultItemTemplates(tables))
        if (IsPending(r.path))
            faults.push_back(PendingWhere(r.path) + ": " + r.path + " (" + r.where +
                             ") is a default item's template: it may not be pending");
    EXPECT_TRUE(faults.empty()) << JoinLines(faults);
}

// The default skin (both bodies), weapons 0 and 40 and effects 0 and 9 always exist.
TEST_F(AssetChecker, RequiredTemplatesExist)
{
    // The pending list is not consulted here, so its load result does not matter.
    ASSERT_TRUE(tablesLoaded) << loadError;
    std::vector<std::string> faults;
    for (const ResourceRef& r : DefaultItemTemplates(tables))
        if (!Exists(r.path)) faults.push_back(r.where + ": missing " + r.path);
    EXPECT_TRUE(faults.empty()) << JoinLines(faults);
}

// [SECTION] Designer rules the code relies on

class TableRules
{
public:
    // Keeps a reference to the tables, so they must outlive this object. The existence test is
    // passed in as a function, which leaves the rules independent of the loader.
    TableRules(GameTables& t, std::function<bool(std::string_view)> exists)
        : t_(t), exists_(std::move(exists))
    {
    }

    // Filled by the rule methods and read by the test once they have all run.
    std::vector<std::string> faults;

    // Gives the form "file: /list/3/field: what is wrong", with rows counted from 0.
    void Fault(std::string_view file, const std::string& path, const std::string& what)
    {
        faults.push_back(ke::Str(file, ": ", path, ": ", what));
    }

    void UserRecord()
    {
        const UserCfg& u = t_.userCfg;
        auto positive = [&](const char* name, float v)
        {
            // Written as a negation so that a NaN is a fault too; `v <= 0` would let it through.
            if (!(v > 0)) Fault(cfg_paths::UserCfg, ke::Str("/", name), ke::Str("must be above 0, is ", v));
        };
        positive("ThrowSpeed", u.ThrowSpeed);
        positive("DistanceMax", u.DistanceMax);
        positive("MouseOffset", u.MouseOffset);
        positive("DistanceAttack", u.DistanceAttack);
        positive("segmentDistance", u.segmentDistance);
        positive("segmentScaleMutiply", u.segmentScaleMutiply);
        positive("EnemyFBSpeed", u.EnemyFBSpeed);
        positive("FBSpeed_FB", u.FBSpeed_FB);
        positive("FBTime_FB", u.FBTime_FB);
        if (u.segmentCount < 2)
            Fault(cfg_paths::UserCfg, "/segmentCount", "the preview needs 2 dots or more");
        // Each prize string must name a row in the skin or weapon table, which Prize looks up.
        for (size_t i = 0; i < u.AfterBossRewardStr.size(); ++i)
            Prize(u.AfterBossRewardStr[i], ke::Str("/AfterBossRewardStr/", i));
    }

    // The three modes keep their levels in separate tables with differently named fields, hence
    // one loop for each. Zero is a fault as well as a negative value.
    void Levels()
    {
        const auto& main = t_.taskCfg.taskStructs;
        for (size_t i = 0; i < main.size(); ++i)
            if (main[i].countTime <= 0)
                Fault(cfg_paths::TaskCfg, ke::Str("/taskStructs/", i, "/countTime"), "must be above 0");
        const auto& dart = t_.taskCfg_FB.taskStructs_FB;
        for (size_t i = 0; i < dart.size(); ++i)
            if (dart[i].FB_Timice <= 0)
                Fault(cfg_paths::TaskCfg_FB, ke::Str("/taskStructs_FB/", i, "/FB_Timice"), "must be above 0");
        const auto& knife = t_.taskCfg_YWD.taskStructs_YWD;
        for (size_t i = 0; i < knife.size(); ++i)
            if (knife[i].YWD_Timice <= 0)
                Fault(cfg_paths::TaskCfg_YWD, ke::Str("/taskStructs_YWD/", i, "/YWD_Timice"),
                      "must be above 0");
    }

    /// Spans in order from level 1, without gaps, covering `levels` levels.
    template <class Row>
    void Spans(const std::vector<Row>& rows, int levels, std::string_view file, const std::string& list)
    {
        // `next` is the level the coming span must start at. For 10 levels, spans 1 to 5 and 6 to
        // 10 move it from 1 to 6 to 11, and nothing is reported. Were the second span to start at
        // 7, its startLevel would be a fault.
        int next = 1;
        for (size_t i = 0; i < rows.size(); ++i)
        {
            const std::string at = ke::Str("/", list, "/", i);
            if (rows[i].startLevel != next)
                Fault(file, at + "/startLevel",
                      ke::Str("is ", rows[i].startLevel, ", the span must start at ", next));
            if (rows[i].finishLevel < rows[i].startLevel)
                Fault(file, at + "/finishLevel", "ends before it starts");
            // Counting goes on from this row's own end even after a fault, so one gap does not
            // make the later rows fail too.
            next = rows[i].finishLevel + 1;
        }
        // A last span may run past the final level; only falling short is a fault. With 12 levels
        // and spans ending at 10, level 11 is reported. An empty list reports level 1 unless the
        // mode has no levels.
        if (next <= levels)
            Fault(file, "/" + list, ke::Str("level ", next, " of ", levels, " lies in no span"));
    }

    void Chapters()
    {
        Spans(t_.chapterCfg.Chapters, int(t_.taskCfg.taskStructs.size()), cfg_paths::ChapterCfg, "Chapters");
    }

    void CountRewards()
    {
        // Gathers what differs between the modes so that one loop can check them. `rows` refers
        // into the tables and copies nothing.
        struct Mode
        {
            const std::vector<CountRewardsItem>& rows;
            int levels;
            const char* list;
            bool offersTrial;
        };
        const Mode modes[] = {
            {t_.countRewardCfg.CountRewards, int(t_.taskCfg.taskStructs.size()), "CountRewards", true},
            {t_.countRewardCfg.CountRewards_FB, int(t_.taskCfg_FB.taskStructs_FB.size()), "CountRewards_FB",
             true},
            {t_.countRewardCfg.CountRewards_YWD, int(t_.taskCfg_YWD.taskStructs_YWD.size()),
             "CountRewards_YWD", false},
        };
        // Looked up once, since the answer is the same for each row below.
        const bool trialScreen = exists_(kTrialScreen);
        for (const Mode& m : modes)
        {
            Spans(m.rows, m.levels, cfg_paths::CountRewardCfg, m.list);
            for (size_t i = 0; i < m.rows.size(); ++i)
            {
                const std::string at = ke::Str("/", m.list, "/", i);
                if (m.rows[i].enemyNumber <= 0)
                    Fault(cfg_paths::CountRewardCfg, at + "/enemyNumber", "must be above 0");
                // A span's last level is the one that offers the trial. With 30 levels and the
                // screen missing, a span ending at 30 is a fault, while one ending at 31 is never
                // completed and passes.
                if (m.offersTrial && !trialScreen && m.rows[i].finishLevel <= m.levels)
                    Fault(cfg_paths::CountRewardCfg, at + "/finishLevel",
                          ke::Str("level ", m.rows[i].finishLevel, " would offer the effect trial, and ",
                                  kTrialScreen, " does not exist yet"));
            }
        }
    }

    void Weapons()
    {
        const auto& w = t_.weaponCfg.SkinStructs;
        const std::string_view file = cfg_paths::WeaponCfg;
        // Too few rows is reported without stopping, so the rows that do exist are still checked
        // below.
        if (w.size() < 41)
            Fault(file, "/SkinStructs", ke::Str("has ", w.size(), " rows; the default dart is row 40"));
        for (size_t i = 0; i < w.size(); ++i)
        {
            const WeaponType type = w[i].type;
            // Row order carries meaning: row 0 is a sword, rows 1 to 39 are swords or knives, row
            // 40 is FB, and later rows are FB or YWD. Inserting a row in the middle shifts the
            // ones after it and can break this.
            const bool ok = i == 0    ? type == WeaponType::sword
                            : i < 40  ? type == WeaponType::sword || type == WeaponType::knife
                            : i == 40 ? type == WeaponType::FB
                                      : type == WeaponType::FB || type == WeaponType::YWD;
            if (!ok)
                Fault(file, ke::Str("/SkinStructs/", i, "/type"),
                      "is not the kind of weapon this row must be");
            // Prize picks the table to search by this prefix, so a weapon with another prefix
            // could not be found as a prize.
            if (!w[i].key.starts_with("Weapon"))
                Fault(file, ke::Str("/SkinStructs/", i, "/key"), "a weapon key begins with \"Weapon\"");
        }
        // Checks a list that points into the weapon rows by index. With 41 rows, 0 to 40 are
        // valid; the negative test comes before the cast to an unsigned size. A price of 0 is
        // accepted.
        auto sale = [&](const std::vector<WeaponCfg::SkinGoldSkinIndex>& list, const char* name)
        {
            for (size_t i = 0; i < list.size(); ++i)
            {
                if (list[i].Index < 0 || size_t(list[i].Index) >= w.size())
                    Fault(file, ke::Str("/", name, "/", i, "/Index"),
                          ke::Str("no weapon row ", list[i].Index));
                if (list[i].Gold < 0) Fault(file, ke::Str("/", name, "/", i, "/Gold"), "is negative");
            }
        };
        sale(t_.weaponCfg.GoldRewardSkins, "GoldRewardSkins");
        sale(t_.weaponCfg.ADRewardSkins, "ADRewardSkins");
        sale(t_.weaponCfg.weaponSolderSkins, "weaponSolderSkins");

        const WeaponCfg& c = t_.weaponCfg;
        // The order matches the `mode` numbers in the pairs below: 0 for the main table, 1 for FB
        // and 2 for YWD.
        const int levels[] = {int(t_.taskCfg.taskStructs.size()), int(t_.taskCfg_FB.taskStructs_FB.size()),
                              int(t_.taskCfg_YWD.taskStructs_YWD.size())};
        // Ties a first level and its repeat interval to the screen they open, with the field names
        // kept for the fault text.
        struct Pair
        {
            const char* first;
            int firstValue;
            const char* interval;
            int intervalValue;
            int mode;
            std::string_view screen;
        };
        const Pair pairs[] = {
            {"FirstShopIndex", c.FirstShopIndex, "ShopInteralIndex", c.ShopInteralIndex, 0, kShopScreen},
            {"FBMode_FirstShopIndex", c.FBMode_FirstShopIndex, "FBMode_ShopInteralIndex",
             c.FBMode_ShopInteralIndex, 1, kShopScreen},
            {"YWDMode_FirstShopIndex", c.YWDMode_FirstShopIndex, "YWDMode_ShopInteralIndex",
             c.YWDMode_ShopInteralIndex, 2, kShopScreen},
            {"FirstWeaponSolderIndex", c.FirstWeaponSolderIndex, "WeaponSolderInteralIndex",
             c.WeaponSolderInteralIndex, 0, kOfferScreen},
            {"FBMode_FirstWeaponSolderIndex", c.FBMode_FirstWeaponSolderIndex,
             "FBMode_WeaponSolderInteralIndex", c.FBMode_WeaponSolderInteralIndex, 1, kOfferScreen},
            {"YWDMode_FirstWeaponSolderIndex", c.YWDMode_FirstWeaponSolderIndex,
             "YWDMode_WeaponSolderInteralIndex", c.YWDMode_WeaponSolderInteralIndex, 2, kOfferScreen},
        };
        for (const Pair& p : pairs)
        {
            if (p.intervalValue <= 0) Fault(file, ke::Str("/", p.interval), "must be above 0");
            if (p.firstValue < 1) Fault(file, ke::Str("/", p.first), "a level number starts at 1");
            // A first level beyond the mode's last is never reached, so the screen may still be
            // missing then. With 20 levels, 21 passes and 20 is a fault.
            if (!exists_(p.screen) && p.firstValue <= levels[p.mode])
                Fault(
                    file, ke::Str("/", p.first),
                    ke::Str("level ", p.firstValue, " would open ", p.screen, ", which does not exist yet"));
        }
    }

    void Effects()
    {
        const auto& e = t_.weaponEffectCfg.SkinStructs;
        const std::string_view file = cfg_paths::WeaponEffectCfg;
        // The count must match exactly, because a row's position stands for its effect; an extra
        // row is as much a fault as a missing one.
        if (e.size() != size_t(kWeaponEffectCount))
            Fault(file, "/SkinStructs",
                  ke::Str("has ", e.size(), " rows; one per WeaponEffect (12) in order"));
        for (size_t i = 0; i < e.size(); ++i)
        {
            const WeaponEffectType type = e[i].type;
            // Rows 0 to 8 must be classic effects, row 9 FB, and later rows FB or YWD.
            const bool ok = i <= 8 ? type == WeaponEffectType::Classic_Effect
                            : i == 9
                                ? type == WeaponEffectType::FB_Effect
                                : type == WeaponEffectType::FB_Effect || type == WeaponEffectType::YWD_Effect;
            if (!ok)
                Fault(file, ke::Str("/SkinStructs/", i, "/type"),
                      "is not the kind of effect this row must be");
        }
    }

    void Skins()
    {
        const auto& s = t_.skinCfg.SkinStructs;
        if (s.empty()) Fault(cfg_paths::SkinCfg, "/SkinStructs", "the default skin is row 0");
        // With an empty table this loop does nothing, and the missing default row is the only
        // fault.
        for (size_t i = 0; i < s.size(); ++i)
            if (!s[i].key.starts_with("Skin"))
                Fault(cfg_paths::SkinCfg, ke::Str("/SkinStructs/", i, "/key"),
                      "a skin key begins with \"Skin\"");
    }

private:
    /// An after-boss prize names a skin or weapon row that is not a default item.
    void Prize(const std::string& key, const std::string& at)
    {
        // Generic so that it serves both the skin and the weapon rows. Returns the index of the
        // first row with this key, or -1 when there is none.
        auto find = [&](const auto& rows) -> int
        {
            for (size_t i = 0; i < rows.size(); ++i)
                if (rows[i].key == key) return int(i);
            return -1;
        };
        // The prefix decides which table is searched, so at most one of the two indexes can be 0
        // or above, and the other stays -1.
        const int skin = key.starts_with("Skin") ? find(t_.skinCfg.SkinStructs) : -1;
        const int weapon = key.starts_with("Weapon") ? find(t_.weaponCfg.SkinStructs) : -1;
        if (skin < 0 && weapon < 0)
            Fault(cfg_paths::UserCfg, at, ke::Str("\"", key, "\" names no skin or weapon row"));
        else if (skin == kDefaultSkin || weapon == kDefaultWeapons[0] || weapon == kDefaultWeapons[1])
            Fault(cfg_paths::UserCfg, at, ke::Str("\"", key, "\" is owned by every player"));
    }

    GameTables& t_;
    std::function<bool(std::string_view)> exists_;
};

TEST_F(AssetChecker, TablesFollowTheDesignRules)
{
    ASSERT_TRUE(tablesLoaded) << loadError;
    // The callback uses the fixture's loader, which lives as long as the test body and therefore
    // longer than `rules`.
    TableRules rules(tables, [this](std::string_view p) { return loader->Exists(p); });
    // Each group only adds to `faults`, so their order affects just the order of the report, and
    // one failing group does not hide the next.
    rules.UserRecord();
    rules.Levels();
    rules.Chapters();
    rules.CountRewards();
    rules.Weapons();
    rules.Effects();
    rules.Skins();
    EXPECT_TRUE(rules.faults.empty()) << JoinLines(rules.faults);
}

} // namespace
