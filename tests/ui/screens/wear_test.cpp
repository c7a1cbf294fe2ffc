// The script step `wear`: a row put on becomes current in its table and on the hall's hero model, as
// choosing it in the wardrobe does; bad words stop the script when it is read.
#include "engine/app/script.h"
#include "engine/core/game_object.h"
#include "engine/core/text_format.h"
#include "engine/render/sprite_renderer.h"
#include "hero/kest_skin.h"
#include "screens_fixture.h"
#include "ui/screens/wear_step.h"

namespace kst
{
namespace
{

class WearTest : public ScreensTest
{
protected:
    WearTest()
    {
        kest::RegisterWearStep(h.game());
        Boot();
    }

    /// Reads `text` as a script; false with the reason in `error`.
    bool Read(const std::string& text, ke::Script& out)
    {
        return ke::Script::Parse(text, "wear.script", out, error, h.game().FindService<ke::ScriptCommands>());
    }
    /// Runs `text` to its end; the runner's status.
    ke::ScriptRunner::Status Play(const std::string& text)
    {
        ke::Script s;
        EXPECT_TRUE(Read(text, s)) << error;
        ke::ScriptRunner runner(h.game(), std::move(s));
        ke::ScriptRunner::Status st;
        for (int i = 0; (st = runner.Step()) == ke::ScriptRunner::Status::Running && i < 600; ++i)
            h.RunFrames(1);
        error = runner.error();
        return st;
    }
    std::string Name(const ke::Ref<ke::GameObject>& go) { return go ? go->name() : ""; }

    std::string error;
};

TEST_F(WearTest, ARowPutOnIsCurrentAndOnTheHallModel)
{
    struct Case
    {
        const char* step;
        int skin, weapon, otherWeapon, effect, otherEffect; ///< the current indexes after it
        const char* model;                                  ///< the hall model's root
        const char* weaponObject;                           ///< "" for the built-in blade
        const char* effectObject;                           ///< "" for none
    } cases[] = {
        {"wear skin 3", 3, 0, 40, 0, 9, "Skin_03(Clone)", "", ""},
        {"wear weapon 12", 3, 12, 40, 0, 9, "Skin_03(Clone)", "Weapon_12(Clone)", ""},
        // A knife in the hand: the skin's knife body.
        {"wear weapon 7", 3, 7, 40, 0, 9, "Skin_03_Knife(Clone)", "Weapon_07(Clone)", ""},
        // A dart goes to the other hand; the hand keeps its knife.
        {"wear weapon 41", 3, 7, 41, 0, 9, "Skin_03_Knife(Clone)", "Weapon_07(Clone)", ""},
        {"wear effect 2", 3, 7, 41, 2, 9, "Skin_03_Knife(Clone)", "Weapon_07(Clone)", "Effect_Ice(Clone)"},
        // A dart effect goes to the other hand unless the hand is named.
        {"wear effect 10", 3, 7, 41, 2, 10, "Skin_03_Knife(Clone)", "Weapon_07(Clone)", "Effect_Ice(Clone)"},
        {"wear effect 11 main", 3, 7, 41, 11, 10, "Skin_03_Knife(Clone)", "Weapon_07(Clone)",
         "Effect_MegaFire(Clone)"},
        {"wear weapon 0\nwear effect 0\nwear skin 9", 9, 0, 41, 0, 10, "Skin_09(Clone)", "", ""},
    };
    kest::GameTables& t = gm().tables;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.step);
        ASSERT_EQ(Play(std::string(c.step) + "\nwait 0.1\n"), ke::ScriptRunner::Status::Done) << error;
        EXPECT_EQ(t.skinCfg.CurrentSkinIndex(), c.skin);
        EXPECT_EQ(t.weaponCfg.CurrentWeaponSkinIndex(), c.weapon);
        EXPECT_EQ(t.weaponCfg.CurrentWeaponSkinIndex_OtherHand(), c.otherWeapon);
        EXPECT_EQ(t.weaponEffectCfg.CurrentWeaponEffectIndex(), c.effect);
        EXPECT_EQ(t.weaponEffectCfg.CurrentWeaponEffectIndex_OtherHand(), c.otherEffect);
        kest::KestSkin* model = hall() ? hall()->kestSkin.Get() : nullptr;
        ASSERT_NE(model, nullptr);
        EXPECT_EQ(model->gameObject()->name(), c.model);
        EXPECT_EQ(Name(model->weapon), c.weaponObject);
        EXPECT_EQ(Name(model->weaponEffect), c.effectObject);
    }
}

/// The object name a template at `path` gets when created.
std::string CloneOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    const size_t dot = path.rfind('.');
    return path.substr(slash + 1, dot - slash - 1) + "(Clone)";
}

/// Faults of a worn object: missing, or a sprite renderer without a sprite.
std::string Drawn(const ke::GameObject* go)
{
    if (!go) return "nothing was created";
    const auto renderers = go->GetComponentsInChildren<ke::SpriteRenderer>(true);
    if (renderers.empty()) return ke::Str(go->name(), " draws nothing");
    for (const ke::SpriteRenderer* r : renderers)
        if (!r->sprite) return ke::Str(go->name(), "/", r->gameObject()->name(), " has no sprite");
    return "";
}

// Every row of the shipped tables, put on through the hall's model as the wardrobe does: the skin's
// body of the weapon's kind, the weapon in her hand, the effect on it; the second hand's weapons as
// the shop shows them, in her hand. Nothing logs an error.
TEST_F(WearTest, EveryShippedRowIsWornOnTheHallModel)
{
    kest::GameTables& t = gm().tables;
    const auto& weapons = t.weaponCfg.SkinStructs;
    int knife = -1;
    for (size_t i = 0; i < weapons.size() && knife < 0; ++i)
        if (weapons[i].type == kest::WeaponType::knife) knife = int(i);
    ASSERT_GE(knife, 0);
    auto model = [&]() -> kest::KestSkin* { return hall() ? hall()->kestSkin.Get() : nullptr; };
    auto wear = [&](const std::string& steps)
    {
        ASSERT_EQ(Play(steps + "\nwait 0.1\n"), ke::ScriptRunner::Status::Done) << error;
        ASSERT_NE(model(), nullptr);
    };
    const size_t errorsBefore = h.log().records().size();

    for (int weapon : {0, knife})
        for (size_t i = 0; i < t.skinCfg.SkinStructs.size(); ++i)
        {
            const auto& row = t.skinCfg.SkinStructs[i];
            SCOPED_TRACE(ke::Str(row.key, " with weapon ", weapon));
            ASSERT_NO_FATAL_FAILURE(wear(ke::Str("wear weapon ", weapon, "\nwear skin ", i)));
            EXPECT_EQ(model()->gameObject()->name(), CloneOf(weapon == 0 ? row.SkinPath : row.SkinKnifePath));
            EXPECT_EQ(Drawn(model()->gameObject()), "");
            EXPECT_TRUE(model()->weaponBone && model()->FBBone);
        }

    for (size_t i = 1; i < weapons.size(); ++i)
    {
        SCOPED_TRACE(weapons[i].key);
        const bool hand =
            weapons[i].type == kest::WeaponType::sword || weapons[i].type == kest::WeaponType::knife;
        if (hand)
            ASSERT_NO_FATAL_FAILURE(wear(ke::Str("wear weapon ", i)));
        else
            model()->RefreshUIShow(&weapons[i]); // the shop's preview of a dart or teleport knife
        ke::GameObject* w = model()->weapon.Get();
        EXPECT_EQ(Drawn(w), "");
        if (!w) continue;
        EXPECT_EQ(w->name(), CloneOf(weapons[i].weaponPath));
        EXPECT_EQ(w->transform()->parent(), model()->weaponBone.Get());
    }

    for (int weapon : {0, 1, knife})
        for (size_t i = 1; i < t.weaponEffectCfg.SkinStructs.size(); ++i)
        {
            const auto& row = t.weaponEffectCfg.SkinStructs[i];
            SCOPED_TRACE(ke::Str(row.key, " on weapon ", weapon));
            ASSERT_NO_FATAL_FAILURE(wear(ke::Str("wear weapon ", weapon, "\nwear effect ", i, " main")));
            ke::GameObject* fx = model()->weaponEffect.Get();
            ASSERT_NE(fx, nullptr);
            EXPECT_EQ(fx->name(), CloneOf(row.effectPath));
        }

    std::string errors;
    for (size_t i = errorsBefore; i < h.log().records().size(); ++i)
        if (h.log().records()[i].level == ke::LogLevel::Error) errors += "\n  " + h.log().records()[i].text;
    EXPECT_EQ(errors, "");
}

TEST_F(WearTest, BadWordsStopTheScriptWhenItIsRead)
{
    struct Case
    {
        const char* text;
        const char* error;
    } cases[] = {
        {"wear hat 1", "KIND is skin, weapon or effect"},
        {"wear skin one", "N is a row number from 0"},
        {"wear skin -1", "N is a row number from 0"},
        {"wear skin 1 main", "a skin is worn whole"},
        {"wear weapon 1 left", "the hand after N is main or other"},
        {"wear weapon", "wear skin|weapon|effect N [main|other]"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        ke::Script s;
        EXPECT_FALSE(Read(c.text, s));
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
    // A row past the table is found when the step runs, and nothing changes.
    EXPECT_EQ(Play("wear skin 10\n"), ke::ScriptRunner::Status::Failed);
    EXPECT_NE(error.find("the skin table has 10 rows; there is no row 10"), std::string::npos) << error;
    EXPECT_EQ(gm().tables.skinCfg.CurrentSkinIndex(), 0);
}

} // namespace
} // namespace kst
