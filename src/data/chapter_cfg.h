// ChapterCfg: groups the main-mode levels into chapters and names each chapter's art. Art fields are
// resource paths of sprite assets ("" when a chapter has none); the level's task manager, the hall and
// the level list load them.
#pragma once

#include <string>
#include <vector>

#include "engine/assets/fields.h"
#include "engine/core/math.h"

namespace kest
{

/// One chapter.
struct ChapterItem
{
    std::string key;     ///< not used by the game
    int startLevel = 0;  ///< first level number (1-based)
    int finishLevel = 0; ///< last level number (1-based)

    // Ordinary enemies: look, dead look, rag-doll parts.
    std::string enemy_Img, enemy_Img_Dead;
    std::string enemy_Doll_Body, enemy_Doll_Head, enemy_Doll_Arm_Left, enemy_Doll_Hand_Left;
    std::string enemy_Doll_Arm_Right, enemy_Doll_Hand_Right, enemy_Doll_Leg, enemy_Doll_Foot;
    // Elite enemies (note the order: both arms, then both hands).
    std::string enemyJY_Img, enemyJY_Img_Dead;
    std::string enemyJY_Doll_Body, enemyJY_Doll_Head, enemyJY_Doll_Arm_Left, enemyJY_Doll_Arm_Right;
    std::string enemyJY_Doll_Hand_Left, enemyJY_Doll_Hand_Right, enemyJY_Doll_Leg, enemyJY_Doll_Foot;
    // Hall and level art, main mode.
    std::string bg, side, wall;
    std::string taskBG, taskItemBG, taskItemStarBG, taskStar;
    ke::Color textColor{1, 1, 1, 1};
    // Level-list art, dart mode.
    std::string taskBG_FB, taskItemBG_FB, taskItemStarBG_FB, taskStar_FB;
    ke::Color textColor_FB{1, 1, 1, 1};

    /// Every art field with its name, in declaration order (for the asset checker).
    std::vector<std::pair<const char*, const std::string*>> ArtFields() const;

    static void Fields(ke::StructFields<ChapterItem>& f);
};

struct ChapterCfg
{
    std::vector<ChapterItem> Chapters; ///< in level order
    /// The table's resource path, for its errors (set by the loader of the tables).
    std::string source;

    /// Current chapter ("CurrentChapterIndex"), clamped into the table.
    int CurrentChapterIndex() const;
    void SetCurrentChapterIndex(int v);
    /// The last chapter whose span holds the 1-based `level`, made current; null (logged) when none.
    ChapterItem* GetCurrentChapterItem(int level);

    static void Fields(ke::StructFields<ChapterCfg>& f);
};

} // namespace kest
