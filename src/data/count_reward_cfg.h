// CountRewardCfg: splits each mode's levels into spans. The HUD counts the kills of the current span
// against its goal; finishing a span's last level offers the weapon-effect trial.
#pragma once

#include <string>
#include <vector>

#include "engine/assets/fields.h"

namespace kest
{

/// One span of levels.
struct CountRewardsItem
{
    std::string key;     ///< unique; suffixes the stored kill counter
    int startLevel = 0;  ///< first level number (1-based)
    int finishLevel = 0; ///< last level number (1-based); finishing it offers the trial
    int enemyNumber = 0; ///< goal shown on the HUD's counter

    /// Kills counted so far in the span ("CountRewardsItem" + key, default 0).
    int killedNumberNow() const;
    void SetKilledNumberNow(int n);

    static void Fields(ke::StructFields<CountRewardsItem>& f);
};

struct CountRewardCfg
{
    std::vector<CountRewardsItem> CountRewards;     ///< main mode, in level order
    std::vector<CountRewardsItem> CountRewards_FB;  ///< dart mode
    std::vector<CountRewardsItem> CountRewards_YWD; ///< teleport-knife mode

    /// The row the mode's last lookup found, clamped into the list (stored per mode).
    int CurrentCountRewardIndex() const;
    int CurrentCountRewardIndex_FB() const;
    int CurrentCountRewardIndex_YWD() const;
    /// Stores `v` clamped into the mode's list.
    void SetCurrentCountRewardIndex(int v);
    void SetCurrentCountRewardIndex_FB(int v);
    void SetCurrentCountRewardIndex_YWD(int v);

    /// The last row whose span holds the 1-based `level`, made the mode's current row; null (logged)
    /// when no span holds it.
    CountRewardsItem* GetCurrentCountRewardsItem(int level);
    CountRewardsItem* GetCurrentCountRewardsItem_FB(int level);
    CountRewardsItem* GetCurrentCountRewardsItem_YWD(int level);

    /// The row at the mode's current index (what the trial decision reads); null for an empty list.
    CountRewardsItem* CurrentCountRewardsItem();
    CountRewardsItem* CurrentCountRewardsItem_FB();
    CountRewardsItem* CurrentCountRewardsItem_YWD();

    static void Fields(ke::StructFields<CountRewardCfg>& f);
};

} // namespace kest
