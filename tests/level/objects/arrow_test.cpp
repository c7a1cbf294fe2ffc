// Bows and their arrows: single and four-way, flying through enemies, stopped by a box, and breaking.
#include <cmath>

#include "engine/core/scene.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/sprite_exploder.h"
#include "engine/render/sprite_renderer.h"
#include "framework/audio/audio_const.h"
#include "hero/kest_player.h"
#include "level/arrow_behaviour.h"
#include "level/arrow_item.h"
#include "objects_fixture.h"

namespace klo
{

using kest::ArrowBehaviour;
using kest::ArrowItem;
using kest::ArrowStatus;
using ZevBasic::Common::AudioConst;

// Checks how bows fire when the hero enters their zone and what their arrows then do: kill and fly
// on, spin, or stop at a box. A test plays a level, sets off the bow by a drag or by moving the
// hero onto it, and finds the arrows by searching the scene for ArrowBehaviour. An arrow in flight
// has the status Shooting and a stopped one Shooted. Breaking a bow is tested apart, by calling
// Broke directly.
class ArrowTest : public ObjectsTest
{
protected:
    std::vector<ArrowBehaviour*> Flying() { return h.scene().FindObjectsOfType<ArrowBehaviour>(); }
    /// Puts the hero (still on her stand, her body kinematic) into the bow's trigger zone.
    void Touch(ArrowItem& bow) { hero()->transform()->SetPosition(bow.transform()->position()); }
};

TEST_F(ArrowTest, AnArrowFliesOnThroughEveryEnemyItKills)
{
    Play(Bow);
    // Both enemies stand at the same height, one unit apart, so an arrow flying along +x meets
    // them one after the other.
    kest::KestEnemy* first = Enemy({3.4f, 0.5f});
    kest::KestEnemy* second = Enemy({4.4f, 0.5f});
    ASSERT_TRUE(first && second);
    DragBy(-150, -240);
    // Waits for the farther enemy: its death shows that the first kill did not stop the arrow.
    ASSERT_TRUE(RunUntil([&] { return second->status == kest::EnemyStatus::Dead; }, 3));
    EXPECT_EQ(first->status, kest::EnemyStatus::Dead);
    h.RunSeconds(0.1);
    std::vector<ArrowBehaviour*> arrows = Flying();
    ASSERT_EQ(arrows.size(), 1u);
    EXPECT_EQ(arrows[0]->Status, ArrowStatus::Shooting);
    // The arrow is already beyond the second enemy and still in flight, so that kill has not ended
    // it either.
    EXPECT_GT(arrows[0]->transform()->position().x, second->transform()->position().x);
    // Thrown along its flight (the arrow's up axis is +x here).
    auto* doll = second->dollPar->GetComponent<ke::Rigidbody2D>();
    EXPECT_GT(doll->velocity().x, 0);
}

TEST_F(ArrowTest, ASingleBowShootsOneStraightArrowAFourWayBowFourSpinningOnes)
{
    struct Case
    {
        Level level;
        const char* bow;
        size_t arrows;
        const char* sound;
        const char* otherSound;
        bool spins;
    };
    // The two cases mirror each other: the sound expected of one bow must stay silent for the
    // other, and only the four-way arrows may spin.
    for (const Case& c :
         {Case{Bow, "Bow", 1, AudioConst::Shoot_Arrow, AudioConst::Shoot_CrossArrow, false},
          Case{Chain, "Bow4", 4, AudioConst::Shoot_CrossArrow, AudioConst::Shoot_Arrow, true}})
    {
        SCOPED_TRACE(c.bow);
        Play(c.level);
        ArrowItem* bow = Get<ArrowItem>(c.bow);
        ASSERT_NE(bow, nullptr);
        EXPECT_EQ(bow->isFour, c.arrows != 1);
        for (const ke::Ref<ke::Collider2D>& a : bow->ArrowColliders)
            EXPECT_FALSE(a->enabled()) << "armed, not live";
        EXPECT_EQ(bow->BowSprite->sprite.get(), bow->BowSprites[0].get());
        Touch(*bow);
        h.RunFrames(2);
        EXPECT_TRUE(bow->isShooted);
        EXPECT_EQ(bow->BowSprite->sprite.get(), bow->BowSprites[1].get());
        EXPECT_EQ(bow->BowLightSprite->sprite.get(), bow->BowLightSprites[1].get());
        // One sound per shot, not per arrow: the four-way bow also plays its sound once.
        EXPECT_EQ(Plays(c.sound), 1);
        EXPECT_EQ(Plays(c.otherSound), 0);
        std::vector<ArrowBehaviour*> arrows = Flying();
        ASSERT_EQ(arrows.size(), c.arrows);
        std::vector<float> angles, distances;
        for (ArrowBehaviour* a : arrows)
        {
            EXPECT_EQ(a->rig->mass(), ArrowBehaviour::kMass);
            // Angle and distance to the target are noted now, as the later checks compare against
            // them.
            angles.push_back(a->rig->rotation());
            distances.push_back(ke::Distance(a->transform()->position(), a->target));
        }
        h.RunSeconds(0.25);
        // The distance to the target must shrink by the speed times 0.25 s, within 0.03 s of
        // flight. At a speed of 20 that is 5, give or take 0.6.
        for (size_t i = 0; i < arrows.size(); ++i)
        {
            // Each flies straight at its target at the bow's speed.
            EXPECT_NEAR(distances[i] - ke::Distance(arrows[i]->transform()->position(), arrows[i]->target),
                        bow->ArrowSpeed * 0.25f, bow->ArrowSpeed * 0.03f);
            // Comparing with c.spins tests both ways: a spinning arrow must have turned by more
            // than 100, a straight one must not.
            EXPECT_EQ(std::fabs(arrows[i]->rig->rotation() - angles[i]) > 100, c.spins);
        }
        // A bow fires once.
        Touch(*bow);
        h.RunFrames(2);
        // The first arrows are still in the scene, so a second shot would raise the count above
        // c.arrows.
        EXPECT_EQ(Flying().size(), c.arrows);
    }
}

TEST_F(ArrowTest, AnArrowThatHitsABoxStopsAndFalls)
{
    Play(Tnt);
    // The bow stands at height 4 and the box at 4.03 on its shelf, four units to the right, so a
    // level shot runs into the box.
    ke::GameObject* bowObj = Spawn("Assets/KestGame/Resources/Game/Level/Bow.prefab", {-4, 4, 0});
    ASSERT_TRUE(Spawn("Assets/KestGame/Resources/Game/Level/Shelf.prefab", {0.8f, 3.45f, 0}));
    ASSERT_TRUE(Spawn("Assets/KestGame/Resources/Game/Level/GravityBox.prefab", {0, 4.03f, 0}));
    ASSERT_TRUE(bowObj);
    auto* bow = bowObj->GetComponent<ArrowItem>();
    // A turn of -90 degrees about z brings the up axis, along which the arrow flies, onto +x.
    bow->transform()->SetEulerAngles({0, 0, -90}); // shoots to the right
    h.RunSeconds(0.3);
    Touch(*bow);
    std::vector<ArrowBehaviour*> arrows;
    ASSERT_TRUE(RunUntil(
        [&]
        {
            arrows = Flying();
            return !arrows.empty() && arrows[0]->Status == ArrowStatus::Shooted;
        },
        1))
        << "the arrow never met the box";
    ke::Ref<ArrowBehaviour> arrow = arrows[0];
    // The box is centred on x 0, so the arrow has stopped on its near side.
    EXPECT_LT(arrow->transform()->position().x, 0);
    // On stopping, the arrow turns from a trigger into a solid body with gravity, which makes it
    // fall.
    EXPECT_FALSE(arrow->GetComponent<ke::Collider2D>()->isTrigger());
    EXPECT_EQ(arrow->rig->gravityScale(), 1);
    const float y = arrow->transform()->position().y;
    h.RunSeconds(0.5);
    ASSERT_TRUE(arrow);
    EXPECT_LT(arrow->transform()->position().y, y - 0.5f) << "it falls";
    // 0.5 s plus 0.6 s makes 1.1 s since the stop, just past the one second it stays.
    h.RunSeconds(0.6);
    EXPECT_FALSE(arrow) << "removed a second after it stopped";
}

TEST_F(ArrowTest, ABrokenBowBreaksOnceAndAFourWayBowNever)
{
    Play(Chain);
    // References rather than plain pointers, because the test outlives the broken bow and has to
    // see it go.
    ke::Ref<ArrowItem> bow = Get<ArrowItem>("Bow");
    ke::Ref<ArrowItem> four = Get<ArrowItem>("Bow4");
    ASSERT_TRUE(bow && four);
    // Fetched before the break, while the bow and its unfired arrow are still whole.
    ke::SpriteRenderer* arrowSprite = bow->ArrowColliders[0]->GetComponent<ke::SpriteRenderer>();
    bow->Broke();
    // The second call must change nothing: the single effect counted below stands for three calls
    // on two bows.
    bow->Broke();
    four->Broke();
    auto effects = [this]
    {
        int n = 0;
        // Counts direct children of the level root by the name of the instantiated effect.
        for (ke::Transform* t : LevelRoot()->children())
            if (t->gameObject()->name() == "Effect_gong_pengzhuang(Clone)") ++n;
        return n;
    };
    EXPECT_EQ(effects(), 1);
    EXPECT_TRUE(bow->isBroken);
    EXPECT_FALSE(bow->BowSprite->enabled());
    EXPECT_FALSE(bow->BowLightSprite->enabled());
    EXPECT_FALSE(arrowSprite->enabled()) << "the unfired arrow goes with the bow";
    EXPECT_FALSE(bow->BrokeSprite->enabled()) << "the broken bow is shattered";
    EXPECT_GT(h.scene().FindObjectOfType<ke::SpriteExploder>()->activeFragments(), 0);
    EXPECT_FALSE(four->isBroken);
    h.RunSeconds(0.6);
    EXPECT_EQ(effects(), 0);
    // The effect is gone after 0.6 s and the bow itself after 1.1 s, while the four-way bow stays.
    h.RunSeconds(0.5);
    EXPECT_FALSE(bow);
    EXPECT_TRUE(four);
    // A box entering a four-way bow's zone breaks nothing either.
    four->OnBowTriggerEnter2DAction(Get<ke::Collider2D>("BoxFar"));
    EXPECT_FALSE(four->isBroken);
}

} // namespace klo
