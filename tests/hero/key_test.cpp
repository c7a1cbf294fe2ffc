// The key display over the hero's head.
#include <gtest/gtest.h>

#include "engine/render/sprite_renderer.h"
#include "hero_fixture.h"
#include "items/kest_player_key.h"

using namespace kest;

namespace
{

// Checks the display's filled slots, its pop and its removal, with the display created as a child
// of the hero.
class KeyDisplay : public kht::HeroTest
{
protected:
    // The count is stored before the display is created and already includes the dropped key: with
    // 3 held, two slots show filled and AddKey fills the third.
    KestPlayerKey* Drop(int heldAfterDrop)
    {
        gm().tables.userCfg.SetKey(heldAfterDrop);
        return gm().CreateGameObjectPath<KestPlayerKey>(hero_paths::PlayerKey, hero()->transform(), 0.067f,
                                                        1.059f, 0.0f);
    }
    // Compares sprite identity with the display's own "on" sprite. Slots are the display's
    // children 0 to 2, so their order in the prefab matters.
    static bool Filled(KestPlayerKey* k, int slot)
    {
        return k->transform()
                   ->GetChild(slot)
                   ->gameObject()
                   ->GetComponent<ke::SpriteRenderer>()
                   ->sprite.get() == k->keyOnSP.get();
    }
};

TEST_F(KeyDisplay, ThreeKeysShowTwoThenPopTheThirdAndGo)
{
    Play(kht::kFar);
    KestPlayerKey* k = Drop(3);
    ASSERT_NE(k, nullptr);
    h.RunFrames(1);
    EXPECT_TRUE(Filled(k, 0));
    EXPECT_TRUE(Filled(k, 1));
    EXPECT_FALSE(Filled(k, 2));
    // The display destroys itself, so the raw pointer must not be used after that; the reference
    // turns false instead.
    ke::Ref<KestPlayerKey> ref(k);
    k->AddKey();
    EXPECT_TRUE(Filled(k, 2));
    h.RunSeconds(0.3);
    EXPECT_GT(k->transform()->GetChild(2)->localScale().x, 1.2f); // popping
    h.RunSeconds(0.3);
    EXPECT_FLOAT_EQ(k->transform()->GetChild(2)->localScale().x, 0.8f);
    h.RunSeconds(0.5);
    EXPECT_FALSE(ref);
}

TEST_F(KeyDisplay, AKeyCountOutsideOneToThreeFillsNothingAndStillGoes)
{
    Play(kht::kFar);
    KestPlayerKey* k = Drop(5);
    h.RunFrames(1);
    ke::Ref<KestPlayerKey> ref(k);
    k->AddKey();
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(Filled(k, i));
    h.RunSeconds(0.5);
    EXPECT_FALSE(ref);
}

// A child inherits its parent's mirroring. When the hero's x scale changes sign, the display
// negates its own on the next frame, and the two signs cancel: (-1) times (-x) is x again.
TEST_F(KeyDisplay, ItNeverShowsMirrored)
{
    Play(kht::kFar);
    KestPlayerKey* k = Drop(1);
    h.RunFrames(1);
    const float x = k->transform()->localScale().x;
    const float shown = k->transform()->lossyScale().x;
    ke::Vec3 s = hero()->transform()->localScale();
    hero()->transform()->SetLocalScale({-s.x, s.y, s.z});
    h.RunFrames(1);
    EXPECT_FLOAT_EQ(k->transform()->localScale().x, -x);
    EXPECT_GT(k->transform()->lossyScale().x * shown, 0); // drawn the same way round
}

} // namespace
