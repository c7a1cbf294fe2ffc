/*
 * Turns the death-cry pattern into concrete paths and lists the sound paths for callers that need
 * them all.
 */
#include "framework/audio/audio_const.h"

#include "engine/core/random.h"

namespace ZevBasic::Common
{

std::string EnemyDieClip(int n)
{
    std::string s = AudioConst::EnemyDie;
    // Only the first "+" is replaced: 3 gives "Die_3.mp3". The number is not checked against the
    // count.
    s.replace(s.find('+'), 1, std::to_string(n));
    return s;
}

std::string RandomEnemyDieClip(ke::Random& random)
{
    // The upper bound is exclusive, hence the + 1: Range(1, 8) yields 1 to 7.
    return EnemyDieClip(random.Range(1, AudioConst::kEnemyDieCount + 1));
}

std::vector<std::string> AllAudioClips()
{
    std::vector<std::string> all = {
        AudioConst::BGM,          AudioConst::Bomb,        AudioConst::BtnClick,
        AudioConst::GetCoin,      AudioConst::GravityFall, AudioConst::JumpInOut,
        AudioConst::KillEnemy,    AudioConst::Level_lose,  AudioConst::Level_win,
        AudioConst::Restart,      AudioConst::Shoot_Arrow, AudioConst::Shoot_CrossArrow,
        AudioConst::Shoot_Normal, AudioConst::Smoke,       AudioConst::Spear,
        AudioConst::TouchWall,
    };
    for (int n = 1; n <= AudioConst::kEnemyDieCount; ++n) all.push_back(EnemyDieClip(n));
    return all;
}

} // namespace ZevBasic::Common
