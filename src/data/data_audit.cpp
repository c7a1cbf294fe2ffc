/*
 * Walks the loaded tables and turns their rows into flat lists of stored keys and asset paths,
 * each entry with text that says where it came from. Two small collectors build the entries: one
 * forms the prefixed and suffixed keys, the other records whether a path may be empty.
 * ResourceRefs includes the whole result of WardrobeRefs, while DefaultItemTemplates picks a few
 * of the same entries. Duplicates are kept and no asset is looked up, so judging the lists is left
 * to the caller.
 */
#include "data/data_audit.h"

#include "data/stored_keys.h"

namespace kest
{

namespace
{

// Builds a location with a zero-based row: file F, list "taskStructs", row 3 and field "key" give
// "F: /taskStructs/3/key".
std::string Where(std::string_view file, std::string_view list, size_t row, std::string_view field)
{
    return ke::Str(file, ": /", list, "/", row, "/", field);
}

// Collects keys in the order they are found; a key used by two rows appears twice, each time with
// its own location.
class KeyCollector
{
public:
    std::vector<StoredKeyUse> out;

    void Bare(const std::string& key, const std::string& where) { out.push_back({key, where}); }
    void Prefixed(std::string_view prefix, const std::string& key, const std::string& where)
    {
        // The location points at the row key, not at the built key, so the prefix is added to the
        // text to tell the forms apart.
        out.push_back({keys::Prefixed(prefix, key), ke::Str(where, " as \"", prefix, "\" + key")});
    }

    // Works for any row type with a `key` member. Each row gives six entries, the bare key and one
    // per prefix, so 10 rows give 60.
    template <class Row>
    void LevelRows(const std::vector<Row>& rows, std::string_view file, std::string_view list)
    {
        for (size_t i = 0; i < rows.size(); ++i)
        {
            const std::string w = Where(file, list, i, "key");
            Bare(rows[i].key, w);
            for (std::string_view p :
                 {keys::IsKeyOutPrefix, keys::IsEnemyCountedPrefix, keys::IsWeaponEffectTryedPrefix,
                  keys::IsWeaponKeysPrefix, keys::IsWeaponSolderShowedPrefix})
                Prefixed(p, rows[i].key, w);
        }
    }

    void CountRows(const std::vector<CountRewardsItem>& rows, std::string_view list)
    {
        for (size_t i = 0; i < rows.size(); ++i)
            Prefixed(keys::CountRewardsItemPrefix, rows[i].key,
                     Where(cfg_paths::CountRewardCfg, list, i, "key"));
    }

    // Here the fixed text follows the key instead of preceding it, so Prefixed does not fit and
    // the entry is built directly. A key present in two of the price lists is reported once for
    // each.
    void Prices(const std::vector<WeaponCfg::SkinGoldSkinIndex>& rows, std::string_view list)
    {
        for (size_t i = 0; i < rows.size(); ++i)
            out.push_back({keys::GoldOf(rows[i].key),
                           ke::Str(Where(cfg_paths::WeaponCfg, list, i, "key"), " as key + \"GoldOf\"")});
    }
};

class PathCollector
{
public:
    std::vector<ResourceRef> out;

    // Empty paths are recorded too, since only the reader of the list weighs them against
    // `required`.
    void Add(const std::string& path, std::string where, bool required)
    {
        out.push_back({path, std::move(where), required});
    }
};

} // namespace

std::vector<StoredKeyUse> RowStoredKeys(const GameTables& t)
{
    KeyCollector c;
    c.LevelRows(t.taskCfg.taskStructs, cfg_paths::TaskCfg, "taskStructs");
    c.LevelRows(t.taskCfg_FB.taskStructs_FB, cfg_paths::TaskCfg_FB, "taskStructs_FB");
    c.LevelRows(t.taskCfg_YWD.taskStructs_YWD, cfg_paths::TaskCfg_YWD, "taskStructs_YWD");
    c.CountRows(t.countRewardCfg.CountRewards, "CountRewards");
    c.CountRows(t.countRewardCfg.CountRewards_FB, "CountRewards_FB");
    c.CountRows(t.countRewardCfg.CountRewards_YWD, "CountRewards_YWD");
    const auto& guides = t.guidCfg.needGuidLevel;
    for (size_t i = 0; i < guides.size(); ++i)
        c.Bare(guides[i].key, Where(cfg_paths::GuidCfg, "needGuidLevel", i, "key"));
    const auto& skins = t.skinCfg.SkinStructs;
    for (size_t i = 0; i < skins.size(); ++i)
        c.Bare(skins[i].key, Where(cfg_paths::SkinCfg, "SkinStructs", i, "key"));
    const auto& weapons = t.weaponCfg.SkinStructs;
    for (size_t i = 0; i < weapons.size(); ++i)
        c.Bare(weapons[i].key, Where(cfg_paths::WeaponCfg, "SkinStructs", i, "key"));
    c.Prices(t.weaponCfg.GoldRewardSkins, "GoldRewardSkins");
    c.Prices(t.weaponCfg.ADRewardSkins, "ADRewardSkins");
    c.Prices(t.weaponCfg.weaponSolderSkins, "weaponSolderSkins");
    const auto& effects = t.weaponEffectCfg.SkinStructs;
    for (size_t i = 0; i < effects.size(); ++i)
    {
        // One location serves both the bare key and the use-count key; Prefixed adds its own note
        // to a copy.
        const std::string w = Where(cfg_paths::WeaponEffectCfg, "SkinStructs", i, "key");
        c.Bare(effects[i].key, w);
        c.Prefixed(keys::TimesPrefix, effects[i].key, w);
    }
    return c.out;
}

std::vector<ResourceRef> WardrobeRefs(const GameTables& t)
{
    PathCollector c;
    const auto& weapons = t.weaponCfg.SkinStructs;
    for (size_t i = 0; i < weapons.size(); ++i)
    {
        // The object template must be named, while the picture may be empty; the effects and skins
        // below follow the same split.
        c.Add(weapons[i].weaponPath, Where(cfg_paths::WeaponCfg, "SkinStructs", i, "weaponPath"), true);
        c.Add(weapons[i].UIImg, Where(cfg_paths::WeaponCfg, "SkinStructs", i, "UIImg"), false);
    }

    const auto& effects = t.weaponEffectCfg.SkinStructs;
    for (size_t i = 0; i < effects.size(); ++i)
    {
        // A dart effect gives four entries and any other effect three. Row 9, which is
        // kDefaultEffects[1], gives three even if its type is FB_Effect. The screen form has no
        // field of its own: UIPath derives it from effectPath, so its location is that field plus
        // a note.
        const auto& e = effects[i];
        c.Add(e.effectPath, Where(cfg_paths::WeaponEffectCfg, "SkinStructs", i, "effectPath"), true);
        // Dart effects have a screen form; the default second-hand effect is never shown that way.
        if (e.type == WeaponEffectType::FB_Effect && int(i) != kDefaultEffects[1])
            c.Add(WeaponEffectCfg::UIPath(e.effectPath),
                  Where(cfg_paths::WeaponEffectCfg, "SkinStructs", i, "effectPath") +
                      " (screen form \"_UI.prefab\")",
                  true);
        c.Add(e.UIImg, Where(cfg_paths::WeaponEffectCfg, "SkinStructs", i, "UIImg"), false);
        c.Add(e.UIImgBlack, Where(cfg_paths::WeaponEffectCfg, "SkinStructs", i, "UIImgBlack"), false);
    }

    const auto& skins = t.skinCfg.SkinStructs;
    for (size_t i = 0; i < skins.size(); ++i)
    {
        c.Add(skins[i].SkinPath, Where(cfg_paths::SkinCfg, "SkinStructs", i, "SkinPath"), true);
        c.Add(skins[i].SkinKnifePath, Where(cfg_paths::SkinCfg, "SkinStructs", i, "SkinKnifePath"), true);
        c.Add(skins[i].UIImg, Where(cfg_paths::SkinCfg, "SkinStructs", i, "UIImg"), false);
    }
    return c.out;
}

std::vector<ResourceRef> ResourceRefs(const GameTables& t)
{
    PathCollector c;
    auto levels = [&](const auto& rows, std::string_view file, std::string_view list)
    {
        for (size_t i = 0; i < rows.size(); ++i)
            c.Add(rows[i].TaskPath, Where(file, list, i, "TaskPath"), true);
    };
    levels(t.taskCfg.taskStructs, cfg_paths::TaskCfg, "taskStructs");
    levels(t.taskCfg_FB.taskStructs_FB, cfg_paths::TaskCfg_FB, "taskStructs_FB");
    levels(t.taskCfg_YWD.taskStructs_YWD, cfg_paths::TaskCfg_YWD, "taskStructs_YWD");

    const auto& chapters = t.chapterCfg.Chapters;
    // ArtFields returns 31 pairs per chapter, empty paths included, so two chapters add 62
    // entries. Its pointers lead into `t`, and the strings are copied into the result, which
    // therefore does not depend on the tables staying alive.
    for (size_t i = 0; i < chapters.size(); ++i)
        for (auto& [name, path] : chapters[i].ArtFields())
            c.Add(*path, Where(cfg_paths::ChapterCfg, "Chapters", i, name), false);

    const auto& guides = t.guidCfg.needGuidLevel;
    for (size_t i = 0; i < guides.size(); ++i)
        c.Add(guides[i].guidImg, Where(cfg_paths::GuidCfg, "needGuidLevel", i, "guidImg"), false);

    // The temporary list lives until the loop ends, so its strings can be moved out instead of
    // copied.
    for (ResourceRef& r : WardrobeRefs(t)) c.out.push_back(std::move(r));
    // These two paths are constants that no row names, so the location gives the factory method
    // instead of a JSON path.
    c.Add(std::string(kPlayerYWDPath), "WeaponCfg.CreatCurrentSkin_OtherHand (teleport-knife mode)", true);
    c.Add(std::string(kPlayerFBPath), "WeaponCfg.CreatCurrentSkin_OtherHand (dart mode)", true);
    return c.out;
}

// Takes object templates only, no pictures, and gives six entries when every row exists. Each
// index is checked against the loaded table: with 40 weapon rows, index 40 is just past the end,
// so the weapons add row 0 alone.
std::vector<ResourceRef> DefaultItemTemplates(const GameTables& t)
{
    PathCollector c;
    const auto& skins = t.skinCfg.SkinStructs;
    if (size_t(kDefaultSkin) < skins.size())
    {
        c.Add(skins[kDefaultSkin].SkinPath,
              Where(cfg_paths::SkinCfg, "SkinStructs", kDefaultSkin, "SkinPath"), true);
        c.Add(skins[kDefaultSkin].SkinKnifePath,
              Where(cfg_paths::SkinCfg, "SkinStructs", kDefaultSkin, "SkinKnifePath"), true);
    }
    for (int i : kDefaultWeapons)
        if (size_t(i) < t.weaponCfg.SkinStructs.size())
            c.Add(t.weaponCfg.SkinStructs[size_t(i)].weaponPath,
                  Where(cfg_paths::WeaponCfg, "SkinStructs", size_t(i), "weaponPath"), true);
    for (int i : kDefaultEffects)
        if (size_t(i) < t.weaponEffectCfg.SkinStructs.size())
            c.Add(t.weaponEffectCfg.SkinStructs[size_t(i)].effectPath,
                  Where(cfg_paths::WeaponEffectCfg, "SkinStructs", size_t(i), "effectPath"), true);
    return c.out;
}

} // namespace kest
