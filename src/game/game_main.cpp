#include "game/game_main.h"

#include "data/stored.h"
#include "data/stored_keys.h"
#include "engine/core/game.h"
#include "engine/core/log.h"
#include "framework/audio/audio_mgr.h"
#include "framework/event_dispatch.h"
#include "framework/mono_behavier_ex.h"

namespace kest
{

GameMain* GameMain::Ins()
{
    return dynamic_cast<GameMain*>(IGameMain::Ins());
}

int GameMain::weaponEffectTry() const
{
    return GetStoredInt(keys::WeaponEffectTry, 0);
}
void GameMain::SetWeaponEffectTry(int v)
{
    SetStoredInt(keys::WeaponEffectTry, v);
}
int GameMain::weaponEffectTry_FB() const
{
    return GetStoredInt(keys::WeaponEffectTry_FB, 0);
}
void GameMain::SetWeaponEffectTry_FB(int v)
{
    SetStoredInt(keys::WeaponEffectTry_FB, v);
}

// [SECTION] Creation and start

void GameMain::Awake()
{
    // The scene's tables are there from the start, for whatever starts before the controller does.
    Assets = &ke::Game::Current()->Service<ke::AssetLoader>();
    std::string error;
    if (!tables.Load(*Assets, tablePaths, error))
    {
        // Levels, rewards and the hero's tuning all come from the tables: there is no game without them.
        ke::LogError("GameMain: " + error);
        ke::Game::Current()->RequestExit(2);
    }
}

void GameMain::Start()
{
    ke::Game& game = *ke::Game::Current();

    // 1. The scene's named objects.
    if (SceneReflection* r = sceneReflection.Get())
        r->Init();
    else
        ke::LogError("GameMain: the scene sets no SceneReflection");
    // 2. The logical screen is portrait in every backend; there is no orientation to fix.
    // 3.
    Publish();
    // 4. Assets: the game's loader, taken when the controller was created. 5. The message network layer
    // is not part of this game.
    // 6, 7.
    AudioMgr = ZevBasic::Common::AudioMgr::Create(*Assets);
    UIMgr = &game.SetService(std::make_unique<ZevBasic::UI::UIMgr>(*Assets, AudioMgr.Get()));
    // 8-10. Analytics comes from its own subsystem (a factory); the ad center needs the device's ad
    // networks, and without them the game runs with ads off.
    if (GameParts* parts = game.FindService<GameParts>(); parts && parts->makeStatistics)
        StatisticsManager = parts->makeStatistics(game);
    StartAds();

    // The flag the hall announces against is read before the first hall: read after it (as first
    // written), every launch would replay the unlock presentation.
    isFBmodeUnlockChange = GetStoredInt(keys::ModeIsUnLock(GameMode::FBmode), 0);
    EventDispatchSync::EventDispatch::RegisterReceiver(EventDispatchSync::EventConst::LevelOver, this,
                                                       &GameMain::OnLevelOver);
    gameMode = GameMode::Main;
    SwitchToGameStatus(GameStatus::Hall, false);

    tables.RestoreAfterBossRewards();
    ZevBasic::MonoBehavierEx::Wait(this, 0.2f, [this] { tables.UnlockDefaultItems(); });
    // The phone-side start call has no counterpart on the desktop, and nothing depends on it.
}

void GameMain::OnDestroy()
{
    EventDispatchSync::EventDispatch::UnRegisterReceiver(EventDispatchSync::EventConst::LevelOver, this,
                                                         &GameMain::OnLevelOver);
}

} // namespace kest
