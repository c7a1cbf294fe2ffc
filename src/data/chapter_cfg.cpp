/*
 * Finds the chapter a level belongs to, remembers its index in the store, and describes the
 * chapter rows to the JSON reader. One table of names and member pointers drives both the reading
 * of the art fields and their listing in ArtFields, so a field added there reaches both. The index
 * accessors clamp to the size of Chapters, so the table has to be loaded before they are used.
 */
#include "data/chapter_cfg.h"

#include "data/stored.h"
#include "data/stored_keys.h"

namespace kest
{

// Every art field, in declaration order.
static constexpr std::pair<const char*, std::string ChapterItem::*> kArt[] = {
    {"enemy_Img", &ChapterItem::enemy_Img},
    {"enemy_Img_Dead", &ChapterItem::enemy_Img_Dead},
    {"enemy_Doll_Body", &ChapterItem::enemy_Doll_Body},
    {"enemy_Doll_Head", &ChapterItem::enemy_Doll_Head},
    {"enemy_Doll_Arm_Left", &ChapterItem::enemy_Doll_Arm_Left},
    {"enemy_Doll_Hand_Left", &ChapterItem::enemy_Doll_Hand_Left},
    {"enemy_Doll_Arm_Right", &ChapterItem::enemy_Doll_Arm_Right},
    {"enemy_Doll_Hand_Right", &ChapterItem::enemy_Doll_Hand_Right},
    {"enemy_Doll_Leg", &ChapterItem::enemy_Doll_Leg},
    {"enemy_Doll_Foot", &ChapterItem::enemy_Doll_Foot},
    {"enemyJY_Img", &ChapterItem::enemyJY_Img},
    {"enemyJY_Img_Dead", &ChapterItem::enemyJY_Img_Dead},
    {"enemyJY_Doll_Body", &ChapterItem::enemyJY_Doll_Body},
    {"enemyJY_Doll_Head", &ChapterItem::enemyJY_Doll_Head},
    {"enemyJY_Doll_Arm_Left", &ChapterItem::enemyJY_Doll_Arm_Left},
    {"enemyJY_Doll_Arm_Right", &ChapterItem::enemyJY_Doll_Arm_Right},
    {"enemyJY_Doll_Hand_Left", &ChapterItem::enemyJY_Doll_Hand_Left},
    {"enemyJY_Doll_Hand_Right", &ChapterItem::enemyJY_Doll_Hand_Right},
    {"enemyJY_Doll_Leg", &ChapterItem::enemyJY_Doll_Leg},
    {"enemyJY_Doll_Foot", &ChapterItem::enemyJY_Doll_Foot},
    {"bg", &ChapterItem::bg},
    {"side", &ChapterItem::side},
    {"wall", &ChapterItem::wall},
    {"taskBG", &ChapterItem::taskBG},
    {"taskItemBG", &ChapterItem::taskItemBG},
    {"taskItemStarBG", &ChapterItem::taskItemStarBG},
    {"taskStar", &ChapterItem::taskStar},
    {"taskBG_FB", &ChapterItem::taskBG_FB},
    {"taskItemBG_FB", &ChapterItem::taskItemBG_FB},
    {"taskItemStarBG_FB", &ChapterItem::taskItemStarBG_FB},
    {"taskStar_FB", &ChapterItem::taskStar_FB},
};

std::vector<std::pair<const char*, const std::string*>> ChapterItem::ArtFields() const
{
    // The pointers refer to strings inside this item, so they hold only while it stays alive and
    // in place; growing or reloading the vector that owns it can leave them dangling.
    std::vector<std::pair<const char*, const std::string*>> out;
    for (auto& [name, member] : kArt) out.emplace_back(name, &(this->*member));
    return out;
}

void ChapterItem::Fields(ke::StructFields<ChapterItem>& f)
{
    f.Add("key", &ChapterItem::key)
        .Add("startLevel", &ChapterItem::startLevel)
        .Add("finishLevel", &ChapterItem::finishLevel)
        .Add("textColor", &ChapterItem::textColor)
        .Add("textColor_FB", &ChapterItem::textColor_FB);
    // An art member missing from kArt would be neither read from the table nor listed by
    // ArtFields.
    for (auto& [name, member] : kArt) f.Add(name, member);
}

int ChapterCfg::CurrentChapterIndex() const
{
    // Clamped on reading as well as on writing, because the stored index may come from a longer
    // table.
    return ClampIndex(GetStoredInt(keys::CurrentChapterIndex, 0), Chapters.size());
}

void ChapterCfg::SetCurrentChapterIndex(int v)
{
    SetStoredInt(keys::CurrentChapterIndex, ClampIndex(v, Chapters.size()));
}

ChapterItem* ChapterCfg::GetCurrentChapterItem(int level)
{
    ChapterItem* found = nullptr;
    // The scan runs on after a match, so with overlapping spans the later row wins: for spans 1-10
    // and 10-20, level 10 stores index 0, then index 1, and returns the second row. Without a
    // match the stored index stays as it was.
    for (size_t i = 0; i < Chapters.size(); ++i)
        if (Chapters[i].startLevel <= level && level <= Chapters[i].finishLevel)
        {
            SetCurrentChapterIndex(int(i));
            found = &Chapters[i];
        }
    if (!found)
        ke::LogError(ke::Str("读取chapterItem出错: ", source.empty() ? "the chapter table" : source,
                             " has no chapter row whose levels hold level ", level));
    return found;
}

void ChapterCfg::Fields(ke::StructFields<ChapterCfg>& f)
{
    f.Add("Chapters", &ChapterCfg::Chapters);
}

} // namespace kest
