// The death shows drawn: one picture per weapon effect at a moment that shows it, written to
// $KEST_SHOT_DIR (or the test temp folder). The shows must be told apart at a glance, so the pixels
// around the enemy differ between every two of them.
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "enemy_fixture.h"
#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "game/start_level.h"
#include "support/ui_driver.h"
#include "ui/ui_mgr.h"

using namespace kest;
using ket::EnemyTest;

namespace
{

struct Moment
{
    int effect;
    double seconds; ///< after the kill
    const char* name;
};

constexpr Moment kMoments[] = {{0, 0.15, "blood"},   {1, 0.8, "fire"},         {2, 0.72, "ice"},
                               {3, 0.25, "thunder"}, {4, 1.3, "stone"},        {5, 0.15, "bone"},
                               {6, 0.3, "soul"},     {7, 0.6, "light"},        {8, 0.9, "poison"},
                               {9, 0.5, "wind"},     {10, 0.4, "degenerator"}, {11, 0.4, "megafire"}};

/// Pixels sampled on a grid around where the enemy stood.
using Samples = std::vector<ke::Rgba8>;

/// Mean absolute difference per sample and channel.
double Gap(const Samples& a, const Samples& b)
{
    double sum = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        sum += std::abs(a[i].r - b[i].r) + std::abs(a[i].g - b[i].g) + std::abs(a[i].b - b[i].b);
    return a.empty() ? 0 : sum / (3.0 * double(a.size()));
}

std::filesystem::path ShotDir()
{
    const char* env = std::getenv("KEST_SHOT_DIR");
    std::filesystem::path dir = env && *env ? env : ::testing::TempDir() + "/kest_death_shows";
    std::filesystem::create_directories(dir);
    return dir;
}

} // namespace

TEST_F(EnemyTest, DeathShowsOfEveryEffectLookDifferent)
{
    kt::UiDriver ui(h);
    std::filesystem::path dir = ShotDir();
    std::vector<Samples> shots;
    for (const Moment& m : kMoments)
    {
        SCOPED_TRACE(m.name);
        ASSERT_TRUE(LoadLevel(ket::kOne));
        Run(1.0); // the hero has appeared
        Equip(m.effect);
        KestEnemy* e = enemy();
        e->EnemyCanMove = false;
        ke::Vec3 at = e->transform()->position();
        e->OnDead(true, DieType::None, 0, 0);
        Run(m.seconds);
        EXPECT_TRUE(
            ui.Screenshot((dir / ("death_" + std::to_string(m.effect) + "_" + m.name + ".png")).string()));
        // Mean colour of a box around where the enemy stood.
        ui.Render();
        ke::Camera* cam = ke::Camera::main();
        ASSERT_NE(cam, nullptr);
        Samples samples;
        for (float dx = -0.9f; dx <= 0.9f; dx += 0.1f)
            for (float dy = -0.1f; dy <= 2.0f; dy += 0.1f)
            {
                ke::Vec3 p = cam->WorldToScreenPoint(at + ke::Vec3{dx, dy, 0});
                samples.push_back(ui.PixelAt({p.x, p.y}));
            }
        shots.push_back(std::move(samples));
        gm().SwitchToGameStatus(GameStatus::Hall);
    }
    for (size_t i = 0; i < shots.size(); ++i)
        for (size_t j = i + 1; j < shots.size(); ++j)
            EXPECT_GT(Gap(shots[i], shots[j]), 5.0)
                << kMoments[i].name << " and " << kMoments[j].name << ": " << Gap(shots[i], shots[j]);
}

// The same shows in the first shipped level, struck by the hero through the real drag screen, with the
// effect on her blade.
TEST_F(EnemyTest, ShippedLevelStrikeShowsEveryEffect)
{
    kt::UiDriver ui(h);
    std::filesystem::path dir = ShotDir();
    for (const Moment& m : kMoments)
    {
        SCOPED_TRACE(m.name);
        Equip(m.effect);
        std::string why;
        ASSERT_TRUE(StartLevel(GameMode::Main, ket::kShipped1 + 1, why)) << why;
        auto canAim = [this]
        {
            KestPlayer* p = hero();
            auto* drag = gm().UIMgr ? gm().UIMgr->GetUIByPath(hero_paths::UIMouseCtrl) : nullptr;
            ke::Transform* area = drag ? drag->transform()->GetChild(0) : nullptr;
            return p && p->State() == PlayerStatus::Throw && area && area->gameObject()->activeInHierarchy();
        };
        for (int i = 0; i < 360 && !canAim(); ++i) h.RunFrames(1);
        ASSERT_TRUE(canAim()) << "the level did not become playable: hero "
                              << (hero() ? int(hero()->State()) : -1) << " state " << int(gm().gameStatus())
                              << " drag " << (gm().UIMgr && gm().UIMgr->GetUIByPath(hero_paths::UIMouseCtrl));
        ke::Ref<KestEnemy> target(enemy());
        ASSERT_TRUE(target);
        ui.Drag({540, 900}, {540 - 150, 900 - 120}, 0.3);
        for (int i = 0; i < 240 && target && target->status != EnemyStatus::Dead; ++i) h.RunFrames(1);
        ASSERT_TRUE(target && target->status == EnemyStatus::Dead) << "the strike did not land";
        double until = h.time().time + m.seconds; // game time: the finishing blow runs slow
        for (int i = 0; i < 600 && h.time().time < until; ++i) h.RunFrames(1);
        EXPECT_TRUE(
            ui.Screenshot((dir / ("task01_" + std::to_string(m.effect) + "_" + m.name + ".png")).string()));
        gm().BackToRealHall(GameStatus::Over);
        h.RunFrames(1);
    }
}
