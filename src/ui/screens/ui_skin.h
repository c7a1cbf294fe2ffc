// UISkin: the wardrobe. Three tabs list the hero skins, the weapons and the weapon effects of the current
// mode; an unlocked entry is chosen with a touch and worn at once (the hall model, or the hero of the
// live level), a locked one shows as a dark silhouette and does not react. Nothing is unlocked here.
#pragma once

#include <string>
#include <vector>

#include "engine/render/sprite.h"
#include "engine/ui/button.h"
#include "ui/ui_base.h"

namespace ke
{
class Image;
class RectTransform;
} // namespace ke

namespace kest
{

class IGameMain;
class UISkin;

enum class SkinEnum
{
    skin = 0,
    weapon = 1,
    weaponEffect = 2,
};

/// The entry templates, by kind.
inline constexpr const char* kSkinItemPath = "Assets/KestGame/Resources/Game/UI/SkinItem.prefab";
inline constexpr const char* kSkinItemWeaponPath = "Assets/KestGame/Resources/Game/UI/SkinItem_Weapon.prefab";
inline constexpr const char* kSkinItemEffectPath = "Assets/KestGame/Resources/Game/UI/SkinItem_Effect.prefab";

class UISkinItem : public ke::Component
{
public:
    ke::Ref<ke::Button> button;
    std::vector<ke::SpriteHandle> bgs; ///< frame: 0 not chosen, 1 chosen
    ke::Ref<ke::Image> bgFrame;
    ke::Ref<ke::Image> role;
    ke::Ref<UISkin> uISkin;
    int number = -1;
    SkinEnum skinEnum = SkinEnum::skin;
    bool isOtherHand = false;
    bool locked = false;

    /// An unlocked entry of row `num`, chosen when `isChoose` (or `isOtherChoose` for the other hand).
    void Init(ke::SpriteHandle sprite, int num, bool isChoose, UISkin* skin, SkinEnum sEnum, bool isOther,
              bool isOtherChoose);
    /// A locked entry: its silhouette, no frame, no touch.
    void Init(ke::SpriteHandle sprite);
    void SetChoose(bool isChoose);
    void OnBtnClick();
};

class UISkin : public ZevBasic::UI::CusUIBase
{
public:
    ke::Ref<ke::Transform> content;
    ke::Ref<ke::Transform> btnPar;
    ke::Ref<ke::RectTransform> bgDown;
    ke::Vec2 bgDownTarget{0, 0.6f};
    ke::Vec2 bgDownOriPos;
    ke::Vec2 onChooseSize{212, 92};
    ke::Vec2 unChooseSize{176, 78};
    /// The tab shown ("Skin", "Weapon", "Effect").
    std::string shownTab;

    void Awake() override;
    void Start() override;
    void OnClose() override;
    void OnButtonClickCallBack(const std::string& name, ke::Button* button) override;

    void RefreshContent(const std::string& str);
    void ChooseOrUnChoose(ke::Button* btn, bool isChoose);
    /// The hall's model, when the hall is open, and the hero of a live level wear the current choice.
    void RefreshModel();
    /// The entries now listed, in order.
    std::vector<UISkinItem*> Items() const;

    IGameMain& gm() { return *gm_.Get(); }

private:
    UISkinItem* MakeItem(const char* path, const char* kind, size_t row);
    ke::SpriteHandle Picture(const std::string& path);
    void ChooseTab(int index);
    /// The list is as tall as its rows, from the top of the view.
    void FitContent();

    ke::Ref<IGameMain> gm_;
};

} // namespace kest
