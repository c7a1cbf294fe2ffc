/*
 * Keeps the player's gold, chest keys and the music and haptic switches in the device store, and
 * names the tuning fields that are loaded from a table. The Add methods read the stored total,
 * change it and hand it to the matching setter, which does the writing; SetGold also announces the
 * new total. CheckBounds replaces three of the tuning values when they lie outside their range.
 */
#include "data/user_cfg.h"

#include "data/stored.h"
#include "data/stored_keys.h"
#include "engine/core/log.h"
#include "framework/event_dispatch.h"

#include <algorithm>

namespace kest
{

using EventDispatchSync::EventConst;
using EventDispatchSync::EventDispatch;

int UserCfg::Gold() const
{
    return GetStoredInt(keys::Gold, 0);
}

void UserCfg::SetGold(int gold)
{
    // Stored before the event goes out, so a listener that calls Gold() gets the new total.
    SetStoredInt(keys::Gold, gold);
    EventDispatch::Dispatch<int>(EventConst::UpdateGold, gold);
}

void UserCfg::AddGold(int delta)
{
    // Spending more than is held leaves 0: 30 with a delta of -50 gives -20, then 0. SetGold
    // itself has no floor.
    SetGold(std::max(0, SaturatingAdd(Gold(), delta)));
}

void UserCfg::AddKey(int delta)
{
    SetKey(std::max(0, SaturatingAdd(Key(), delta)));
}

void UserCfg::CheckBounds(std::string_view file)
{
    // A fresh object supplies the fallbacks for the two counts, so they follow the member
    // defaults.
    const UserCfg defaults;
    if (segmentCount < 0 || segmentCount > kMaxSegmentCount)
    {
        ke::LogError(ke::Str(file, ": segmentCount: ", segmentCount, " is outside 0..", kMaxSegmentCount,
                             "; ", defaults.segmentCount, " is used"));
        segmentCount = defaults.segmentCount;
    }
    if (VictoryCoinNum < 0 || VictoryCoinNum > kMaxVictoryCoins)
    {
        ke::LogError(ke::Str(file, ": VictoryCoinNum: ", VictoryCoinNum, " is outside 0..", kMaxVictoryCoins,
                             "; ", defaults.VictoryCoinNum, " is used"));
        VictoryCoinNum = defaults.VictoryCoinNum;
    }
    // The negated form also replaces a NaN, for which both comparisons are false.
    if (!(PlayerInOutSpeed >= 0 && PlayerInOutSpeed <= kMaxPlayerInOutFrames))
    {
        ke::LogError(ke::Str(file, ": PlayerInOutSpeed: ", PlayerInOutSpeed, " is outside 0..",
                             kMaxPlayerInOutFrames, " frames; 40 is used"));
        // This fallback is a literal repeated in the message above, so the two must change
        // together.
        PlayerInOutSpeed = 40;
    }
}

int UserCfg::Key() const
{
    return GetStoredInt(keys::RewardKey, 0);
}

void UserCfg::SetKey(int n)
{
    SetStoredInt(keys::RewardKey, n);
}

bool UserCfg::IsMusic() const
{
    // A key that was never stored reads as on.
    return GetStoredBool(keys::IsMusic, true);
}

void UserCfg::SetIsMusic(bool on)
{
    SetStoredBool(keys::IsMusic, on);
}

bool UserCfg::IsHaptic() const
{
    return GetStoredBool(keys::IsHaptic, true);
}

void UserCfg::SetIsHaptic(bool on)
{
    SetStoredBool(keys::IsHaptic, on);
}

void UserCfg::Fields(ke::StructFields<UserCfg>& f)
{
    // Gold, chest keys and the two switches are not listed, since they live in the device store.
    f.Add("ThrowSpeed", &UserCfg::ThrowSpeed)
        .Add("DistanceMax", &UserCfg::DistanceMax)
        .Add("MouseOffset", &UserCfg::MouseOffset)
        .Add("DistanceAttack", &UserCfg::DistanceAttack)
        .Add("PlayerInOutSpeed", &UserCfg::PlayerInOutSpeed)
        .Add("EnemyRange", &UserCfg::EnemyRange)
        .Add("BossPointRange", &UserCfg::BossPointRange)
        .Add("EnemySpeed", &UserCfg::EnemySpeed)
        .Add("EnemyFBSpeed", &UserCfg::EnemyFBSpeed)
        .Add("BoundPower", &UserCfg::BoundPower)
        .Add("FrictPower", &UserCfg::FrictPower)
        .Add("ForceDirect", &UserCfg::ForceDirect)
        .Add("segmentCount", &UserCfg::segmentCount)
        .Add("segmentDistance", &UserCfg::segmentDistance)
        .Add("segmentScaleMutiply", &UserCfg::segmentScaleMutiply)
        .Add("shakeVelocity", &UserCfg::shakeVelocity)
        .Add("AfterBossRewardStr", &UserCfg::AfterBossRewardStr)
        .Add("FBSpeed_FB", &UserCfg::FBSpeed_FB)
        .Add("FBTime_FB", &UserCfg::FBTime_FB)
        .Add("YWDBoundPower", &UserCfg::YWDBoundPower)
        .Add("YWDFrictPower", &UserCfg::YWDFrictPower)
        .Add("VictoryCoinNum", &UserCfg::VictoryCoinNum);
}

} // namespace kest
