// EventConst: the game's event ids. The payload each carries is noted beside it.
#pragma once

namespace EventDispatchSync
{

struct EventConst
{
    static constexpr int UpGameStatus = 100;              ///< GameStatus: the new game state
    static constexpr int UpdateJoySticksVertical = 101;   ///< not sent
    static constexpr int UpdateJoySticksHorizontal = 102; ///< not sent
    static constexpr int UpdateJoySticksAngel = 1020;     ///< not sent
    static constexpr int UpdateJoySticksBegin = 103;      ///< not sent
    static constexpr int UpdateGold = 104;                ///< int: the new gold total
    static constexpr int FBHit = 105;      ///< bool (true): a main-mode enemy dart hit the hero
    static constexpr int FBHit_FB = 1050;  ///< bool (true): a dart-mode enemy dart hit the hero
    static constexpr int FBHit_YWD = 1052; ///< bool (true): a teleport-mode enemy dart hit the hero
    static constexpr int LevelOver = 106;  ///< bool: whether the hero made the last kill
    static constexpr int EndLevel = 107;   ///< bool: whether the level was lost
    static constexpr int EndLevel_ChangeMode = 10700; ///< int: the GameMode to enter
    static constexpr int EndLevel_FB = 1070;          ///< bool: whether the level was lost
    static constexpr int EndLevel_YWD = 1071;         ///< bool: whether the level was lost
    static constexpr int MouseDown = 1081;            ///< bool (false): a main-mode drag began
    static constexpr int HallLevel = 109;             ///< float (0.7)
    static constexpr int CloseAllWeapon = 110;        ///< bool (false): enemy darts close
    static constexpr int UIHallRealScroll = 111;      ///< bool: whether the hall's mode list may scroll
};

} // namespace EventDispatchSync
