// GameMain's advert hooks: which rules exist for the game (0 the rewarded video, 1 the interstitial
// after levels, 2 the banner), when they load and play, the between-levels interstitial, and how ad
// outcomes reach analytics and the screens.
#include <algorithm>
#include <cmath>

#include "analytics/statistics_manager.h"
#include "data/stored.h"
#include "data/stored_keys.h"
#include "engine/core/game.h"
#include "framework/audio/audio_mgr.h"
#include "framework/mono_behavier_ex.h"
#include "framework/text_format.h"
#include "framework/xdebug.h"
#include "game/game_const.h"
#include "game/game_main.h"
#include "sdk/ad_stand_in.h"

namespace kest
{

using ZevBasic::XDebug;

namespace
{

/// What a play request answers when the game has no ad center to play it.
constexpr const char* kNoAdCenter = "no ad center";
// Frame time, summed in adTimer, that passes between two retries of adverts not yet loaded.
constexpr float kReloadEvery = 20;

// Wall-clock seconds for the interstitial gap, kept apart from the frame time behind adTimer. It
// dereferences the current game, so one must be running on this thread.
float RealNow()
{
    return float(ke::Game::Current()->time.realtimeSinceStartup());
}

void LogAd(const std::string& line)
{
    XDebug::Log(XDebug::kControllerChannel, line);
}

} // namespace

// [SECTION] Stored value and errors

int GameMain::adInt() const
{
    return GetStoredInt(keys::AdInt, 0);
}

// The clamp stops the count at 15, so once After5TaskInsAD's threshold of 5 is reached, further
// levels keep it reached.
void GameMain::SetAdInt(int v)
{
    SetStoredInt(keys::AdInt, std::clamp(v, 0, 15));
}

// An empty code is replaced in the member itself, so the Reason parameter sent to analytics is not
// blank before a first failure.
const std::string& GameMain::InsErroCode()
{
    if (insErroCode.empty()) insErroCode = "AdisNotLoad";
    return insErroCode;
}

const std::string& GameMain::RewardErroCode()
{
    if (rewardErroCode.empty()) rewardErroCode = "AdisNotLoad";
    return rewardErroCode;
}

// [SECTION] Analytics

std::map<std::string, std::string> GameMain::ModeLevel() const
{
    return ModeLevelParams(tables, gameMode);
}

// `name` becomes part of the format string, so it must hold no braces. With name "X", mode 1 and
// level 7 the text is "X:Mode_1:Level_7".
std::string GameMain::ModeLevelText(const std::string& name) const
{
    auto ml = ModeLevel();
    return ZevBasic::Format(name + ":Mode_{0}:Level_{1}", ml["Mode"], ml["Level"]);
}

// Each statistic goes out twice: once as an event with parameters, once as a single flat text.
void GameMain::SendStat(const std::string& name, std::map<std::string, std::string> params,
                        const std::string& text)
{
    if (!StatisticsManager) return;
    StatisticsManager->SendEvent(name, params);
    StatisticsManager->SendEvent(text);
}

// [SECTION] Start and frame

void GameMain::StartAds()
{
    // The device's ad networks: without them there is nothing to show, and the game runs with ads off.
    if (!ksdk::AdStandIn::Current()) return;
    ke::HttpOptions http;
    http.caFile = adCaFile;
    std::vector<std::string> urls;
    if (!adConfigUrl.empty()) urls = GameConst::ADCfgUrl(adConfigUrl);
    ADCenter = std::make_unique<ZevBasic::AD::ADCenter>(std::move(urls), StatisticsManager.get(), http);
    ADCenter->OnDownCfgOver.AddListener([this](const ZevBasic::AD::ADCenterConfig& c)
                                        { ADCenter_OnDownCfgOver(c); });
    // These LoadAD calls create the isADLoad entries that LoadADUpdate retries and PlayAD
    // requires.
    ZevBasic::MonoBehavierEx::Wait(this, 1.0f,
                                   [this]
                                   {
                                       LoadAD(0);
                                       LoadAD(1);
                                       LoadAD(2);
                                       EnableAD();
                                   });
}

void GameMain::Update()
{
    if (!ADCenter) return;
    ADCenter->OnUpdate();
    LoadADUpdate();
}

void GameMain::EnableAD()
{
    // A non-zero loadToken_ doubles as the "already listening" mark, so a repeated call does not
    // register the handlers twice.
    if (!ADCenter || loadToken_) return;
    loadToken_ =
        ADCenter->OnLoadResult.AddListener([this](int id, const std::string& k) { OnLoadResult(id, k); });
    playToken_ =
        ADCenter->OnResult.AddListener([this](int id, const std::string& k) { OnPlayResult(id, k); });
}

void GameMain::DisableAD()
{
    // Only the handlers are detached; Update still drives the center. Zeroing both tokens lets
    // EnableAD register again.
    if (!ADCenter || !loadToken_) return;
    ADCenter->OnLoadResult.RemoveListener(loadToken_);
    ADCenter->OnResult.RemoveListener(playToken_);
    loadToken_ = playToken_ = 0;
}

// [SECTION] Loading and playing

void GameMain::LoadAD(int id)
{
    // An entry means the advert has been asked for. An existing value is kept, so asking again
    // does not drop a ready flag.
    if (!isADLoad.contains(id)) isADLoad[id] = false;
    LogAd("加载广告 id**" + std::to_string(id));
    if (id == 0) SendStat("RewardVideo_VideoLoad", ModeLevel(), ModeLevelText("RewardVideo_VideoLoad"));
    if (ADCenter) ADCenter->Load(id);
}

void GameMain::LoadAllAD()
{
    for (int id = 0; id <= 2; ++id) LoadAD(id);
}

// Retries each requested advert whose flag is still false, which includes one whose load is
// pending. At 0.25 s a frame that is every 80 frames.
void GameMain::LoadADUpdate()
{
    adTimer += ke::Game::Current()->time.deltaTime;
    if (adTimer < kReloadEvery) return;
    for (int id = 0; id <= 2; ++id)
        if (auto it = isADLoad.find(id); it != isADLoad.end() && !it->second) LoadAD(id);
    adTimer = 0;
}

// With a center, the outcome arrives later or during Play through OnPlayResult, provided EnableAD
// has registered it. An id never requested gets a tip and a load instead, and no result is raised.
void GameMain::PlayAD(int id)
{
    if (!ADCenter)
    {
        // No networks on this device: a request can only fail, so nothing is granted.
        if (isADLoad.contains(id)) OnPlayResult(id, kNoAdCenter);
        return;
    }
    if (!isADLoad.contains(id))
    {
        Tip("AD is Not Ready");
        LoadAD(id);
        return;
    }
    LogAd("播放 id**" + std::to_string(id));
    ADCenter->Play(id);
    if (id == 0) SendStat("RewardVideo_ShowChance", ModeLevel(), ModeLevelText("RewardVideo_ShowChance"));
}

// An empty `key` means success. A failure leaves the flag false, which is what makes LoadADUpdate
// try again.
void GameMain::OnLoadResult(int id, const std::string& key)
{
    LogAd("OnloadResult id**" + std::to_string(id) + "***erro***" + key);
    isADLoad[id] = key.empty();
    // Kept so that After5TaskInsAD can report why no interstitial was ready.
    if (id == 1 && !key.empty()) insErroCode = key;
    // The banner shows as soon as it has loaded, unless adverts are off.
    if (id == 2 && key.empty() && !noAD && ADCenter) ADCenter->Play(2);
    if (id != 0) return;
    if (key.empty())
        SendStat("RewardVideo_VideoLoadSucc", ModeLevel(), ModeLevelText("RewardVideo_VideoLoadSucc"));
    else
    {
        rewardErroCode = key;
        auto params = ModeLevel();
        params["Reason"] = RewardErroCode();
        SendStat("RewardVideo_VideoLoadFail", params,
                 ModeLevelText("RewardVideo_VideoLoadFail") + ":Reason_" + RewardErroCode());
    }
}

void GameMain::OnPlayResult(int id, const std::string& key)
{
    LogAd("OnPlayResult id**" + std::to_string(id) + "***erro***" + key);
    // A play uses the advert up whether it succeeded or failed. The rewarded video is reloaded at
    // once below; the others wait for LoadADUpdate.
    isADLoad[id] = false;
    if (!key.empty())
    {
        if (id == 1)
        {
            insErroCode = key;
            auto params = ModeLevel();
            params["Reason"] = InsErroCode();
            SendStat("GameInst_ShowFail", params,
                     ModeLevelText("GameInst_ShowFail") + ":Reason_" + InsErroCode());
            ad5TaskTimer = RealNow();
        }
        else if (id == 0)
        {
            rewardErroCode = key;
            auto params = ModeLevel();
            params["Reason"] = RewardErroCode();
            SendStat("RewardVideo_ShowFail", params,
                     ModeLevelText("RewardVideo_ShowFail") + ":Reason_" + RewardErroCode());
            LoadAD(0);
        }
    }
    else if (id == 1)
    {
        ad5TaskTimer = RealNow();
        // Counted when the interstitial has really been shown, not when it was asked for.
        SendStat("GameInst_ShowSuccess", ModeLevel(), ModeLevelText("GameInst_ShowSuccess"));
    }
    else if (id == 0)
    {
        SendStat("RewardVideo_ShowSuccess", ModeLevel(), ModeLevelText("RewardVideo_ShowSuccess"));
        LoadAD(0);
        // A watched rewarded video also restarts the interstitial's gap, so the two do not follow
        // closely.
        ad5TaskTimer = RealNow();
    }
    // Raised last, so listeners see the flags and timers already updated.
    OnADPlayResult.Invoke(id, key);
}

void GameMain::ADCenter_OnDownCfgOver(const ZevBasic::AD::ADCenterConfig& obj)
{
    for (const auto& rule : obj.RuleInfo)
        if (rule.Id == 1)
        {
            // A NaN would make the gap comparison in After5TaskInsAD false every time and so
            // remove the wait; positive infinity would block the interstitial for good.
            if (std::isfinite(rule.PlayDur)) insADDur = rule.PlayDur;
            return;
        }
}

// [SECTION] The interstitial after levels

void GameMain::After5TaskInsAD()
{
    // Runs before the advert checks, so unused audio is cleared with adverts off too.
    if (auto* audio = AudioMgr.Get()) audio->ClearNoUse();
    // Without an ad center the game runs with ads off.
    if (noAD || !ADCenter) return;
    SetAdInt(adInt() + 1);
    // From a stored 0, the first four calls end here and the fifth goes on.
    if (adInt() < 5) return;
    const float now = RealNow();
    // With insADDur at 60, at least 61 seconds must have passed since ad5TaskTimer was last set.
    if (now - ad5TaskTimer < insADDur + 1) return;
    SendStat("GameInst_ShowChance", ModeLevel(), ModeLevelText("GameInst_ShowChance"));
    if (IsADLoaded(1))
        PlayAD(1);
    else
    {
        // PlayAD is not called on this path, so OnPlayResult will not report the failure; it is
        // sent from here.
        auto params = ModeLevel();
        params["Reason"] = InsErroCode();
        SendStat("GameInst_ShowFail", params,
                 ModeLevelText("GameInst_ShowFail") + ":Reason_" + InsErroCode());
    }
    // The gap restarts even when nothing was ready, so the next chance also waits the full time.
    ad5TaskTimer = now;
}

} // namespace kest
