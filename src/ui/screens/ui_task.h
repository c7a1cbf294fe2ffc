// UITask: the level list of the current mode. Chapter cards (UITaskItem) lie side by side on a strip
// the player swipes; each card holds a grid of level buttons (UITaskLevelItem): locked, the current
// level, or a reached level to replay. Choosing one starts it. The main mode has a card per chapter of
// the chapter table; the dart mode a card per 16 levels, with stars.
#pragma once

#include <string>

#include "data/game_enums.h"
#include "engine/assets/template.h"
#include "engine/core/math.h"
#include "engine/ui/event_data.h"
#include "ui/ui_base.h"

namespace ke
{
class Image;
class RectTransform;
class Text;
} // namespace ke

namespace kest
{

/// The state of one level in the list.
enum class TaskStatus : int32_t
{
    Unlock = 0,  ///< reached before; playable
    Current = 1, ///< the mode's current level
    Lock = 2,    ///< beyond the furthest level reached
};

/// Resource paths of a card and a level button.
inline constexpr const char* kUITaskItemPath = "Assets/KestGame/Resources/Game/UI/UITaskItem.prefab";
inline constexpr const char* kUITaskLevelItemPath =
    "Assets/KestGame/Resources/Game/UI/UITaskLevelItem.prefab";

class IGameMain;
struct GameTables;
struct TaskCfg_FB;
struct TaskCfg_YWD;

class UITask : public ZevBasic::UI::CusUIBase
{
public:
    /// Card pitch on the strip and the strip's step per card (main, dart).
    static constexpr float kCardWidth = 693, kStep = 689.5f, kStep_FB = 673;
    static constexpr int kLevelsPerCard_FB = 16;

    ke::Ref<ke::RectTransform> content; ///< the strip; its parent's parent is the scroll view
    ke::Vec3 scaleRate{1, 0.9f, 1};     ///< a card out of focus, main mode
    ke::Vec3 scaleRate_FB{0.95f, 0.9f, 1};
    int curChapIndex = 0; ///< the card in focus
    float startX = 0;     ///< strip x when a drag began
    int fbChapterCount = 0;

    void Awake() override;
    void Start() override;
    void OnBeginDrag(const ke::PointerEventData& e);
    void OnEndDrag(const ke::PointerEventData& e);
    void OnButtonClickCallBack(const std::string&, ke::Button*) override {}

    /// Number of cards built.
    int CardCount() const;

    /// The dart or the knife table, as their level lists read them (the same card layout).
    struct ThrowTable
    {
        TaskCfg_FB* fb = nullptr;
        TaskCfg_YWD* ywd = nullptr;

        static ThrowTable Of(GameTables& tables, GameMode mode);
        int Levels() const;
        int Current() const;
        int Biggest() const;
        int Stars(int i) const;
        int Status(int i) const;
    };

private:
    void BuildMain(const ke::AssetHandle<ke::Template>& card, const ke::AssetHandle<ke::Template>& level);
    void BuildFB(const ke::AssetHandle<ke::Template>& card, const ke::AssetHandle<ke::Template>& level);
    ke::Vec3 OutOfFocusScale() const;
    float Step() const;

    ke::Ref<IGameMain> gm_;
};

class UITaskItem : public ke::Component
{
public:
    ke::Ref<ke::Text> frameText;  ///< the card's caption (with an outline)
    ke::Ref<ke::Image> starImg;   ///< a star beside the caption (dart mode)
    ke::Ref<ke::Transform> panel; ///< the grid the level buttons go into

    /// The card of main-mode chapter `chapterIndex`: its art and the buttons of its 15 levels.
    void Init_Main(int chapterIndex, const ke::AssetHandle<ke::Template>& taskLevelItemPre);
    /// Dart- or knife-mode card `index`: the star total and the buttons of its 16 levels.
    void Init_FB(int index, const ke::AssetHandle<ke::Template>& taskLevelItemPre);

    void Awake() override;

private:
    ke::Ref<IGameMain> gm_;
};

class UITaskLevelItem : public ke::Component
{
public:
    ke::Ref<ke::GameObject> mainMode, FBMode;        ///< the two looks; one is hidden
    ke::Ref<ke::GameObject> unlock, current, locked; ///< children 0, 1, 2 of the look in use
    int index = 0;                                   ///< the level index

    /// A main-mode level: its number, its state and, once finished (`starCount` above 0, or any reached
    /// level), its best stars.
    void Init_Main(int chapterIndex, int index, TaskStatus status, int starCount = 0);
    void Init_FB(int chapterIndex, int index, int starCount, TaskStatus status);
    /// Plays the click, makes this level current and starts it; closes the list and the hall.
    void ChooseThis();

    void Awake() override;

private:
    ke::Ref<IGameMain> gm_;
    /// Shared part of the two Inits: the look in use, the number and the state; returns the look.
    ke::GameObject* Prepare(bool fb, int index, TaskStatus status);
};

} // namespace kest
