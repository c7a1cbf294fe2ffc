// AudioConst: the resource path of every sound the game plays (the path is also the clip cache key).
#pragma once

#include <string>
#include <vector>

namespace ke
{
class Random;
}

namespace ZevBasic::Common
{

struct AudioConst
{
    static constexpr const char* BGM = "Assets/KestGame/Resources/Game/Audio/BGM.mp3";
    static constexpr const char* Bomb = "Assets/KestGame/Resources/Game/Audio/Bomb.wav";
    static constexpr const char* BtnClick = "Assets/KestGame/Resources/Game/Audio/btnClick.wav";
    static constexpr const char* GetCoin = "Assets/KestGame/Resources/Game/Audio/GetCoin.wav";
    static constexpr const char* GravityFall = "Assets/KestGame/Resources/Game/Audio/GravityFall.mp3";
    static constexpr const char* JumpInOut = "Assets/KestGame/Resources/Game/Audio/JumpInOut.mp3";
    static constexpr const char* KillEnemy = "Assets/KestGame/Resources/Game/Audio/KillEnemy.mp3";
    static constexpr const char* Level_lose = "Assets/KestGame/Resources/Game/Audio/Level_lose.wav";
    static constexpr const char* Level_win = "Assets/KestGame/Resources/Game/Audio/Level_win.wav";
    static constexpr const char* Restart = "Assets/KestGame/Resources/Game/Audio/Restart.mp3";
    static constexpr const char* Shoot_Arrow = "Assets/KestGame/Resources/Game/Audio/Shoot_Arrow.mp3";
    static constexpr const char* Shoot_CrossArrow =
        "Assets/KestGame/Resources/Game/Audio/Shoot_CrossArrow.mp3";
    static constexpr const char* Shoot_Normal = "Assets/KestGame/Resources/Game/Audio/Shoot_Normal.mp3";
    static constexpr const char* Smoke = "Assets/KestGame/Resources/Game/Audio/Smoke.mp3";
    static constexpr const char* Spear = "Assets/KestGame/Resources/Game/Audio/Spear.mp3";
    static constexpr const char* TouchWall = "Assets/KestGame/Resources/Game/Audio/TouchWall.wav";
    /// The death cries: the "+" stands for a number from 1 to kEnemyDieCount (see EnemyDieClip).
    static constexpr const char* EnemyDie = "Assets/KestGame/Resources/Game/Audio/Die_+.mp3";
    static constexpr int kEnemyDieCount = 7;
};

/// AudioConst::EnemyDie with its "+" replaced by `n` in decimal.
std::string EnemyDieClip(int n);
/// A death cry drawn uniformly from the seven with the instance's random source.
std::string RandomEnemyDieClip(ke::Random& random);
/// Every concrete sound path: the sixteen fixed ones, then the seven death cries.
std::vector<std::string> AllAudioClips();

} // namespace ZevBasic::Common
