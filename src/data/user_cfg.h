// UserCfg: the user record — the designers' tuning values (loaded from a JSON asset) and four stored
// properties (gold, chest keys, the sound and vibration switches).
#pragma once

#include <string>
#include <vector>

#include "engine/assets/fields.h"

namespace kest
{

struct UserCfg
{
    // [SECTION] Tuning values, in declaration order. Those with a default here keep it when the asset
    // leaves them out; the others are the asset's to set.
    float ThrowSpeed = 0;       ///< hero launch speed factor
    float DistanceMax = 0;      ///< longest aiming power
    float MouseOffset = 0;      ///< drag-to-power factor (per 100 px of pull)
    float DistanceAttack = 0;   ///< reach of the flying hero's strike (units)
    float PlayerInOutSpeed = 0; ///< frames of the hero's jump into and out of a level
    float EnemyRange = 0;       ///< extra reach against an enemy (units)
    float BossPointRange = 0;   ///< not read by the game
    float EnemySpeed = 0;       ///< enemy walking speed (units/s)
    float EnemyFBSpeed = 0;     ///< enemy dart speed (units/s)
    float BoundPower = 0;       ///< bounciness of the hero's body
    float FrictPower = 0;       ///< friction of the hero's body
    int ForceDirect = 0;
    int segmentCount = 12;                       ///< dots of the trajectory preview
    float segmentDistance = 1;                   ///< time spacing of the preview dots, in fixed steps
    float segmentScaleMutiply = 1;               ///< size factor of the preview dots
    float shakeVelocity = 0.5f;                  ///< lowest speed of a wall hit that sounds and buzzes
    std::vector<std::string> AfterBossRewardStr; ///< the first after-boss reward queue (item keys)
    float FBSpeed_FB = 15;                       ///< hero dart speed, dart mode
    float FBTime_FB = 4;                         ///< hero dart lifetime (s), dart mode
    float YWDBoundPower = 0;                     ///< bounciness of the thrown knife
    float YWDFrictPower = 0;                     ///< linear drag of the thrown knife
    int VictoryCoinNum = 30;                     ///< gold a won main-mode level earns

    // [SECTION] Stored properties

    /// Gold total ("Gold", default 0).
    int Gold() const;
    /// Stores the total, then dispatches UpdateGold (104) with it — on every write, changed or not.
    void SetGold(int gold);
    /// Adds `delta` to the gold, held within 0..the 32-bit maximum (SetGold's event follows).
    void AddGold(int delta);
    /// Chest keys held ("9_Reward_Key", default 0).
    int Key() const;
    void SetKey(int keys);
    /// Adds `delta` to the keys, held within 0..the 32-bit maximum.
    void AddKey(int delta);

    /// Loops and allocations follow these tuning values; a table with one outside its range is
    /// corrected to the default with an error naming the file and field.
    static constexpr int kMaxSegmentCount = 200;
    static constexpr int kMaxVictoryCoins = 1000000;
    static constexpr float kMaxPlayerInOutFrames = 600;
    /// Corrects the values above; `file` names the table in the errors.
    void CheckBounds(std::string_view file);
    /// Music and sound on ("Kest_IsMusic", default true).
    bool IsMusic() const;
    void SetIsMusic(bool on);
    /// Vibration on ("Kest_IsHaptic", default true).
    bool IsHaptic() const;
    void SetIsHaptic(bool on);

    static void Fields(ke::StructFields<UserCfg>& f);
};

} // namespace kest
