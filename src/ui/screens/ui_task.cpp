/*
 * Builds the level list as a strip of cards and starts the level the player picks. UITask::Start
 * places the cards, one per chapter in Main and one per sixteen levels otherwise, and each card
 * fills itself with level entries. An entry shows the look for its mode and status, and only
 * current and unlocked ones react to a touch. Dragging moves the focus one card at a time, with
 * curChapIndex as the shared record of which card is in focus and full size. ChooseThis stores the
 * picked level in the mode's table, then switches the game's state and closes the list.
 */
#include "ui/screens/ui_task.h"

#include <cmath>

#include "engine/core/game.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_tweens.h"
#include "framework/audio/audio_const.h"
#include "framework/audio/audio_mgr.h"
#include "framework/text_format.h"
#include "framework/timer_manager.h"
#include "interfaces/i_game_main.h"
#include "ui/screens/ui_hall_real.h"

namespace kest
{

namespace tw = ke::tween;

namespace
{

/// Chapter row `index` for its art; past the end the last row (dart cards outnumber chapters).
ChapterItem* ChapterArt(IGameMain& gm, int index)
{
    // An empty table gives null, as size() - 1 would wrap round. A negative index is raised to 0
    // before the cast, which would otherwise make it huge. With 5 rows, index 7 gives row 4 and -1
    // gives row 0.
    std::vector<ChapterItem>& rows = gm.tables.chapterCfg.Chapters;
    if (rows.empty()) return nullptr;
    return &rows[std::clamp<size_t>(size_t(std::max(index, 0)), 0, rows.size() - 1)];
}

void SetSprite(IGameMain& gm, ke::Image* img, const std::string& path)
{
    // An empty path keeps the sprite the template came with.
    if (img && !path.empty()) img->sprite = gm.Assets->Load<ke::Sprite>(path);
}

ke::GameObject* ChildObject(ke::GameObject* go, int i)
{
    // Takes a null `go` and an index past the last child, so callers can look up optional parts
    // without checks of their own.
    return go && i < go->transform()->childCount() ? go->transform()->GetChild(i)->gameObject() : nullptr;
}

/// An instance of `tmpl` named `name` under `parent` at local z 0 with scale `scale`.
ke::GameObject* Place(const ke::AssetHandle<ke::Template>& tmpl, ke::Transform* parent, ke::Vec3 scale,
                      std::string name)
{
    ke::GameObject* go = ke::Instantiate(tmpl, parent);
    if (!go) return nullptr;
    go->SetName(std::move(name)); // "Chapter_2", "Level_17": what scripts and tests click
    go->transform()->SetLocalScale(scale);
    ke::Vec3 p = go->transform()->localPosition();
    go->transform()->SetLocalPosition({p.x, p.y, 0});
    return go;
}

} // namespace

// [SECTION] UITask

UITask::ThrowTable UITask::ThrowTable::Of(GameTables& tables, GameMode mode)
{
    // Exactly one pointer is set, and the accessors below rely on it: when `fb` is null they use
    // `ywd` unchecked. Modes other than YWDmode get the FB table; Start sends Main to BuildMain,
    // so it does not come here.
    return mode == GameMode::YWDmode ? ThrowTable{nullptr, &tables.taskCfg_YWD}
                                     : ThrowTable{&tables.taskCfg_FB, nullptr};
}

int UITask::ThrowTable::Levels() const
{
    return fb ? int(fb->taskStructs_FB.size()) : int(ywd->taskStructs_YWD.size());
}

int UITask::ThrowTable::Current() const
{
    return fb ? fb->CurrentTaskIndex_FB() : ywd->CurrentTaskIndex_YWD();
}

int UITask::ThrowTable::Biggest() const
{
    return fb ? fb->BiggestLevel_FB() : ywd->BiggestLevel_YWD();
}

int UITask::ThrowTable::Stars(int i) const
{
    return fb ? fb->taskStructs_FB[size_t(i)].startCount() : ywd->taskStructs_YWD[size_t(i)].startCount();
}

int UITask::ThrowTable::Status(int i) const
{
    return fb ? fb->GetTaskStatus(i) : ywd->GetTaskStatus(i);
}

void UITask::Awake()
{
    CusUIBase::Awake();
    gm_ = IGameMain::Take(*this);
}

float UITask::Step() const
{
    return gm_->gameMode == GameMode::Main ? kStep : kStep_FB;
}

ke::Vec3 UITask::OutOfFocusScale() const
{
    return gm_->gameMode == GameMode::Main ? scaleRate : scaleRate_FB;
}

int UITask::CardCount() const
{
    // Counts the cards really on the strip, so a card that failed to build is not aimed at.
    return content ? content->childCount() : 0;
}

void UITask::Start()
{
    IGameMain& gm = *gm_.Get();
    ke::RectTransform* strip = content.Get();
    if (!strip)
    {
        ke::LogError("UITask: no strip (content) to build the cards on");
        return;
    }
    // The drag is listened for two levels above the strip; without that parent the list is still
    // built, but does not snap from card to card.
    ke::Transform* view = strip->parent() ? strip->parent()->parent() : nullptr;
    if (view)
    {
        ke::Ref<UITask> self(this);
        AddBeginDragLisenter(view->gameObject(),
                             [self](const ke::PointerEventData& e)
                             {
                                 if (UITask* s = self.Get()) s->OnBeginDrag(e);
                             });
        AddEndDragLisenter(view->gameObject(),
                           [self](const ke::PointerEventData& e)
                           {
                               if (UITask* s = self.Get()) s->OnEndDrag(e);
                           });
    }
    ke::AssetHandle<ke::Template> card = gm.LoadGameObjectPath(kUITaskItemPath);
    ke::AssetHandle<ke::Template> level = gm.LoadGameObjectPath(kUITaskLevelItemPath);
    if (!card || !level) return; // the loader said which is missing

    if (gm.gameMode == GameMode::Main)
        BuildMain(card, level);
    else
        BuildFB(card, level);
    // Cards are placed at the out-of-focus scale, so the one in focus has to grow. This comes
    // after the build, which sets curChapIndex; the check covers an empty strip.
    if (curChapIndex < CardCount()) tw::Scale(strip->GetChild(curChapIndex), ke::Vec3{1, 1, 1}, 0.01f);
}

void UITask::BuildMain(const ke::AssetHandle<ke::Template>& card, const ke::AssetHandle<ke::Template>& level)
{
    ChapterCfg& chapters = gm_->tables.chapterCfg;
    int n = int(chapters.Chapters.size());
    content->SetSizeDelta({kCardWidth * float(n), content->sizeDelta().y});
    for (int i = 0; i < n; ++i)
        if (ke::GameObject* go = Place(card, content.Get(), scaleRate, "Chapter_" + std::to_string(i + 1)))
            if (auto* item = go->GetComponent<UITaskItem>()) item->Init_Main(i, level);
    // The returned row is not used, but the call stays ahead of the CurrentChapterIndex read
    // below. It gets the task index plus one, so index 0 goes in as level 1.
    chapters.GetCurrentChapterItem(gm_->tables.taskCfg.CurrentTaskIndex() + 1);
    curChapIndex = chapters.CurrentChapterIndex();
    // The strip moves left one step per card: the third card (index 2) is at -2 * kStep.
    tw::AnchorPosX(content.Get(), -kStep * float(curChapIndex), 0.01f);
}

void UITask::BuildFB(const ke::AssetHandle<ke::Template>& card, const ke::AssetHandle<ke::Template>& level)
{
    const ThrowTable table = ThrowTable::Of(gm_->tables, gm_->gameMode);
    int levels = table.Levels();
    // Rounds up so that a part-filled card counts: at sixteen a card, 16 levels make 1, 17 make 2
    // and 0 make none.
    fbChapterCount = (levels + kLevelsPerCard_FB - 1) / kLevelsPerCard_FB;
    content->SetSizeDelta({kCardWidth * float(fbChapterCount), content->sizeDelta().y});
    int current = table.Current();
    for (int i = 0; i < fbChapterCount; ++i)
    {
        if (ke::GameObject* go = Place(card, content.Get(), scaleRate_FB, "Chapter_" + std::to_string(i + 1)))
            if (auto* item = go->GetComponent<UITaskItem>()) item->Init_FB(i, level);
        // Finds the card that holds the current level: level index 20 falls in 16 to 31, card 1.
        // If no card holds it, curChapIndex keeps the value it had.
        if (current >= kLevelsPerCard_FB * i && current <= kLevelsPerCard_FB * i + kLevelsPerCard_FB - 1)
            curChapIndex = i;
    }
    tw::AnchorPosX(content.Get(), -kStep_FB * float(curChapIndex), 0.01f);
}

void UITask::OnBeginDrag(const ke::PointerEventData&)
{
    if (content) startX = content->anchoredPosition().x;
}

void UITask::OnEndDrag(const ke::PointerEventData&)
{
    if (!content || CardCount() == 0) return;
    int old = curChapIndex;
    // Only the direction counts, not the distance. From startX -500, ending at -520 goes to the
    // next card, while -480 or exactly -500 goes to the previous one.
    int next = content->anchoredPosition().x >= startX ? old - 1 : old + 1;
    curChapIndex = std::clamp(next, 0, CardCount() - 1);
    // A slide still running from an earlier drag would pull against the new one.
    tw::Kill(content.Get());
    tw::AnchorPosX(content.Get(), -Step() * float(curChapIndex), 0.2f);
    tw::Scale(content->GetChild(curChapIndex), ke::Vec3{1, 1, 1}, 0.2f);
    // Skipped when the focus did not move, or one card would be told to grow and shrink at once.
    if (old != curChapIndex && old >= 0 && old < CardCount())
        tw::Scale(content->GetChild(old), OutOfFocusScale(), 0.2f);
}

// [SECTION] UITaskItem

void UITaskItem::Awake()
{
    gm_ = IGameMain::Take(*this);
}

void UITaskItem::Init_Main(int chapterIndex, const ke::AssetHandle<ke::Template>& taskLevelItemPre)
{
    IGameMain& gm = *gm_.Get();
    ChapterItem* chapter = ChapterArt(gm, chapterIndex);
    if (ke::Image* star = starImg.Get()) star->gameObject()->SetActive(false);
    if (chapter)
    {
        SetSprite(gm, GetComponent<ke::Image>(), chapter->taskBG);
        // The chapter's text colour fills the caption; the template's dark outline keeps it legible on
        // the caption's plate (as an outline colour, the chapter's white melted into the plate).
        if (ke::Text* t = frameText.Get()) t->color = chapter->textColor;
    }
    if (ke::Text* t = frameText.Get())
    {
        t->rectTransform()->SetAnchoredPosition({0, 0});
        t->rectTransform()->SetSizeWithCurrentAnchors(ke::RectTransform::Axis::Horizontal, 250);
        t->text = ZevBasic::Format("CHAPTER {0}", chapterIndex + 1);
    }
    if (!chapter || !panel) return;
    TaskCfg& table = gm.tables.taskCfg;
    // startLevel counts from 1 and the table from 0: startLevel 16 covers indexes 15 to 29,
    // fifteen entries named Level_16 to Level_30. Indexes outside the table are skipped, so a last
    // chapter may be short.
    for (int i = chapter->startLevel - 1; i <= chapter->startLevel + 13; ++i)
    {
        if (i < 0 || i >= int(table.taskStructs.size())) continue;
        if (ke::GameObject* go =
                Place(taskLevelItemPre, panel.Get(), {1, 1, 1}, "Level_" + std::to_string(i + 1)))
            if (auto* item = go->GetComponent<UITaskLevelItem>())
                item->Init_Main(chapterIndex, i, static_cast<TaskStatus>(table.GetTaskStatus(i)),
                                table.taskStructs[size_t(i)].startCount());
    }
}

void UITaskItem::Init_FB(int index, const ke::AssetHandle<ke::Template>& taskLevelItemPre)
{
    IGameMain& gm = *gm_.Get();
    const UITask::ThrowTable table = UITask::ThrowTable::Of(gm.tables, gm.gameMode);
    ChapterItem* chapter = ChapterArt(gm, index);
    if (ke::Image* star = starImg.Get()) star->gameObject()->SetActive(true);
    if (chapter)
    {
        SetSprite(gm, GetComponent<ke::Image>(), chapter->taskBG_FB);
        if (ke::Text* t = frameText.Get()) t->color = chapter->textColor_FB;
    }
    int levels = table.Levels();
    int stars = 0;
    // The total runs over all levels reached, not just this card's, so every card shows the same
    // caption. The second bound keeps Stars in range should Biggest lie past the table's end.
    for (int i = 0; i <= table.Biggest() && i < levels; ++i) stars += table.Stars(i);
    if (ke::Text* t = frameText.Get())
    {
        t->rectTransform()->SetAnchoredPosition({30, 0});
        t->rectTransform()->SetSizeWithCurrentAnchors(ke::RectTransform::Axis::Horizontal, 190);
        t->text = ZevBasic::Format("{0}/{1}", stars, 3 * levels);
    }
    if (!panel) return;
    // Sixteen levels a card: four rows of four (the grid is laid out for the main mode's fifteen).
    if (auto* grid = panel->GetComponent<ke::GridLayoutGroup>())
    {
        grid->constraintCount = 4;
        grid->cellSize = {140, 140};
        grid->spacing = {12, 36};
    }
    // Card 1 takes indexes 16 to 31; with 20 levels it stops at 19.
    for (int i = UITask::kLevelsPerCard_FB * index; i < UITask::kLevelsPerCard_FB * (index + 1) && i < levels;
         ++i)
        if (ke::GameObject* go =
                Place(taskLevelItemPre, panel.Get(), {1, 1, 1}, "Level_" + std::to_string(i + 1)))
            if (auto* item = go->GetComponent<UITaskLevelItem>())
                item->Init_FB(index, i, table.Stars(i), static_cast<TaskStatus>(table.Status(i)));
}

// [SECTION] UITaskLevelItem

void UITaskLevelItem::Awake()
{
    gm_ = IGameMain::Take(*this);
}

// The shared first half of both Init methods: picks the look, numbers it, shows the part for
// `status` and connects the touch. Returns null when the template lacks that look, and the callers
// then stop.
ke::GameObject* UITaskLevelItem::Prepare(bool fb, int levelIndex, TaskStatus status)
{
    ke::GameObject* look = fb ? FBMode.Get() : mainMode.Get();
    if (ke::GameObject* other = fb ? mainMode.Get() : FBMode.Get()) other->SetActive(false);
    index = levelIndex;
    if (!look) return nullptr;
    look->SetActive(true);
    // The look's children are found by order: 0 unlocked, 1 current, 2 locked. Reordering them in
    // the template swaps the states.
    unlock = ChildObject(look, 0);
    current = ChildObject(look, 1);
    locked = ChildObject(look, 2);
    // Inactive children are included, so the number is written into all three parts before one is
    // shown: index 16 reads 17.
    for (ke::Text* t : look->GetComponentsInChildren<ke::Text>(true))
        t->text = std::to_string(levelIndex + 1);
    ke::Ref<UITaskLevelItem> self(this);
    auto choose = [self](ke::GameObject* go)
    {
        if (auto* b = go ? go->GetComponent<ke::Button>() : nullptr)
            b->onClick.AddListener(
                [self]
                {
                    if (UITaskLevelItem* s = self.Get()) s->ChooseThis();
                });
    };
    auto show = [](const ke::Ref<ke::GameObject>& go, bool on)
    {
        if (go) go->SetActive(on);
    };
    show(unlock, status == TaskStatus::Unlock);
    show(current, status == TaskStatus::Current);
    show(locked, status == TaskStatus::Lock);
    // Only the part on show gets a listener, and a locked level gets none, so it cannot be chosen.
    if (status == TaskStatus::Current) choose(current.Get());
    if (status == TaskStatus::Unlock) choose(unlock.Get());
    return look;
}

/// Shows the first `starCount` stars of `holder`'s child 1 ("on" under each star), in the chapter's art
/// (`rowArt`, `starArt`) when there is a chapter row.
static void ShowStars(IGameMain& gm, ke::GameObject* holder, const std::string* rowArt,
                      const std::string* starArt, int starCount)
{
    ke::GameObject* row = ChildObject(holder, 1);
    if (!row) return;
    row->SetActive(true);
    if (rowArt) SetSprite(gm, row->GetComponent<ke::Image>(), *rowArt);
    for (int i = 0; i < row->transform()->childCount(); ++i)
    {
        ke::Transform* star = row->transform()->GetChild(i);
        if (starArt) SetSprite(gm, star->GetComponent<ke::Image>(), *starArt);
        // With 2 stars, children 0 and 1 are lit and the rest are off.
        if (ke::Transform* on = star->Find("on")) on->gameObject()->SetActive(i < starCount);
    }
}

static void ShowStars_FB(IGameMain& gm, ke::GameObject* holder, const ChapterItem* chapter, int starCount)
{
    ShowStars(gm, holder, chapter ? &chapter->taskItemStarBG_FB : nullptr,
              chapter ? &chapter->taskStar_FB : nullptr, starCount);
}

void UITaskLevelItem::Init_Main(int chapterIndex, int levelIndex, TaskStatus status, int starCount)
{
    if (!Prepare(false, levelIndex, status)) return;
    IGameMain& gm = *gm_.Get();
    ChapterItem* chapter = ChapterArt(gm, chapterIndex);
    const std::string* rowArt = chapter ? &chapter->taskItemStarBG : nullptr;
    const std::string* starArt = chapter ? &chapter->taskStar : nullptr;
    // A reached level is a finished one: its best stars show under its number. The current level shows
    // them only when it was finished before (chosen again from the list).
    if (status == TaskStatus::Unlock && unlock) ShowStars(gm, unlock.Get(), rowArt, starArt, starCount);
    if (status == TaskStatus::Current && current && starCount > 0)
    {
        ShowStars(gm, current.Get(), rowArt, starArt, starCount);
        // The number moves up to y 18 to make room for the stars just shown.
        if (ke::GameObject* label = ChildObject(current.Get(), 0))
            if (auto* r = ke::AsRect(label->transform())) r->SetAnchoredPosition({0, 18});
    }
    if (!chapter) return;
    if (status == TaskStatus::Current && current)
        SetSprite(gm, current->GetComponent<ke::Image>(), chapter->taskItemBG);
    // `unlock` is not checked here because ChildObject accepts null.
    if (status == TaskStatus::Unlock)
        if (ke::GameObject* label = ChildObject(unlock.Get(), 0))
            if (auto* t = label->GetComponent<ke::Text>()) t->color = chapter->textColor;
}

void UITaskLevelItem::Init_FB(int chapterIndex, int levelIndex, int starCount, TaskStatus status)
{
    if (!Prepare(true, levelIndex, status)) return;
    IGameMain& gm = *gm_.Get();
    ChapterItem* chapter = ChapterArt(gm, chapterIndex);
    if (status == TaskStatus::Current && current)
    {
        if (chapter) SetSprite(gm, current->GetComponent<ke::Image>(), chapter->taskItemBG_FB);
        // Unlike in Main, the star row shows even at zero stars.
        ShowStars_FB(gm, current.Get(), chapter, starCount);
    }
    if (status == TaskStatus::Unlock && unlock)
    {
        if (ke::GameObject* label = ChildObject(unlock.Get(), 0))
            if (auto* t = label->GetComponent<ke::Text>(); t && chapter) t->color = chapter->textColor_FB;
        ShowStars_FB(gm, unlock.Get(), chapter, starCount);
    }
}

void UITaskLevelItem::ChooseThis()
{
    // `this` belongs to the list, which the switch may close: the controller is held apart.
    IGameMain* gm = gm_.Get();
    if (auto* audio = gm->AudioMgr.Get())
        audio->Play(ZevBasic::Common::AudioConst::BtnClick, false, ZevBasic::Common::PlayType::NoLimit,
                    ZevBasic::Common::AudioType::effect);
    GameMode mode = gm->gameMode;
    std::optional<GameStatus> loading = LoadingStateOf(mode), over = OverStateOf(mode);
    // A mode with no loading state ends here, before any table is written.
    if (!loading) return;
    // The chosen level goes into the mode's own table before the state switch, and while `index`
    // can still be read.
    switch (mode)
    {
    case GameMode::Main:
        gm->tables.taskCfg.SetCurrentTaskIndex(index);
        break;
    case GameMode::FBmode:
        gm->tables.taskCfg_FB.SetCurrentTaskIndex_FB(index);
        break;
    case GameMode::YWDmode:
        gm->tables.taskCfg_YWD.SetCurrentTaskIndex_YWD(index);
        break;
    }
    // Nothing of `this` is used past this point.
    GameStatus now = gm->gameStatus();
    if (now == GameStatus::Hall || now == GameStatus::None)
        gm->SwitchToGameStatus(*loading);
    else
    {
        // Chosen inside a live level: its over state tears that level down and loads the chosen one,
        // as a replay does.
        gm->scene().time().timeScale = 1;
        // Cleared before the switch, so no countdown of the old level fires in the chosen one.
        if (auto* timers = TimerCountDown::TimerManager::Instance()) timers->ClearAllTimer();
        gm->SwitchToGameStatus(*over);
    }
    // Goes through the controller, as this entry may be gone. The status is read again because the
    // switch may have changed it since `now`.
    if (gm->UIMgr)
    {
        gm->UIMgr->CloseByPath(ui_paths::UITask);
        // Only a hall the player left: one that the road came back to (a mode that cannot load) stays.
        if (gm->gameStatus() != GameStatus::Hall) gm->UIMgr->CloseByPath(ui_paths::UIHall_Real);
    }
}

} // namespace kest
