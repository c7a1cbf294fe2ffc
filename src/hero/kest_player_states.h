// The main-mode hero's states: aiming (Throw), flight with the enemy hunt (Throwing), the strike
// (Attack) and death (Dead). Each writes KestPlayer::playerStatus first on entry.
#pragma once

#include <vector>

#include "engine/core/object.h"
#include "hero/kest_player.h"

namespace kest
{

class KestEnemy;

/// The base of the hero's states (also the never-entered None state).
class KestPlayerStatus : public ZevBasic::Common::StateBase<PlayerStatus>
{
public:
    KestPlayerStatus(PlayerStatus id, KestPlayer* player);
    /// The hero; a handle, so a state outliving her does nothing.
    ke::Ref<KestPlayer> m_Player;

    /// Writes playerStatus.
    void OnEnter(int t = 0) override;
};

/// Aiming: the body hangs still until the drag screen launches her.
class KestPlayerThrow : public KestPlayerStatus
{
public:
    using KestPlayerStatus::KestPlayerStatus;
    void OnEnter(int t = 0) override;
    /// Closes the drag screen: every way out of aiming removes the drag input.
    void OnEnd() override;
};

/// Flight: measures the screen, takes the live enemy list and strikes the first idle enemy in reach.
class KestPlayerThrowing : public KestPlayerStatus
{
public:
    using KestPlayerStatus::KestPlayerStatus;
    /// The hero's reach (UserCfg.DistanceAttack).
    float DistanceAttack = 0;
    /// The level's live enemy list (the task manager's own, read anew each step); null without a level.
    const std::vector<ke::Ref<KestEnemy>>* EnemyList() const;

    void OnEnter(int t = 0) override;
    /// The hunt: at most one strike per physics step, in list order.
    void OnUpdate() override;
    void OnEnd() override {}

private:
    /// Strikes `enemy` at aim point `target`; `last` marks the finishing blow.
    void Strike(KestEnemy* enemy, ke::Vec3 target, bool last);
};

/// The strike: a dash to the enemy, then the flight goes on (or, after the last enemy, she drops).
class KestPlayerOnAttack : public KestPlayerStatus
{
public:
    using KestPlayerStatus::KestPlayerStatus;
    void OnEnter(int t = 0) override;

private:
    void Resume();
};

/// Death: `t` 0 rebuilds the level 1.5 s later, any other value ends it (OverLoading).
class KestPlayerOnDead : public KestPlayerStatus
{
public:
    using KestPlayerStatus::KestPlayerStatus;
    void OnEnter(int t = 0) override;
};

/// Seconds of game time between the strike and the resumed flight, and from the finishing blow's
/// resume to normal speed.
inline constexpr float kStrikeSeconds = 0.1f;
/// The finishing blow's time scale.
inline constexpr float kFinishingTimeScale = 0.2f;

} // namespace kest
