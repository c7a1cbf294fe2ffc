/*
 * Lists the wardrobe's entries and applies what the player touches. A tab button leads to
 * RefreshContent, which destroys the old entries and builds one per table row that suits the game
 * mode, using the short Init for locked rows and the long one for unlocked. A touch on an unlocked
 * entry arrives in OnBtnClick, which stores the row in the config table, moves the frame, reports
 * the event and has the screen refresh the worn models. The tables hold the choice; entries only
 * mirror it when built, so a rebuilt list shows the right frame.
 */
#include "ui/screens/ui_skin.h"

#include "engine/tween/tween.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_tweens.h"
#include "framework/text_format.h"
#include "interfaces/flow_screens.h"
#include "interfaces/i_game_main.h"
#include "ui/screens/reward_grants.h"
#include "ui/screens/ui_hall_real.h"

namespace kest
{

namespace tw = ke::tween;

// [SECTION] Entries

void UISkinItem::Init(ke::SpriteHandle sprite, int num, bool isChoose, UISkin* skin, SkinEnum sEnum,
                      bool isOther, bool isOtherChoose)
{
    if (ke::Image* r = role.Get())
    {
        r->sprite = std::move(sprite);
        r->SetEnabled(bool(r->sprite));
    }
    uISkin = skin;
    number = num;
    skinEnum = sEnum;
    isOtherHand = isOther;
    locked = false;
    // Which flag counts depends on the hand: an other-hand entry ignores `isChoose`, since each
    // hand keeps its own chosen row.
    SetChoose(isOther ? isOtherChoose : isChoose);
    // Every call adds one more listener, so this Init suits a fresh entry only; RefreshContent
    // builds new entries instead of reusing old ones.
    if (ke::Button* b = button.Get()) b->onClick.AddListener([this] { OnBtnClick(); });
    // A main-hand effect's picture sits a little lower and larger in its frame.
    if (sEnum == SkinEnum::weaponEffect && !isOther && num != 0)
        if (ke::Image* r = role.Get())
        {
            ke::Transform* t = r->transform();
            // Both changes are relative to the template's values: scale 1 becomes 1.25 and y 0
            // becomes -5. Row 0 keeps the template's placing.
            t->SetLocalPosition(t->localPosition() + ke::Vec3{0, -5, 0});
            t->SetLocalScale(t->localScale() * 1.25f);
        }
}

void UISkinItem::Init(ke::SpriteHandle sprite)
{
    // `number` stays -1 and `uISkin` empty for a locked entry, so OnBtnClick must return before it
    // uses either.
    locked = true;
    if (ke::Image* f = bgFrame.Get()) f->gameObject()->SetActive(false);
    if (ke::Button* b = button.Get()) b->SetInteractable(false);
    if (ke::Image* r = role.Get())
    {
        r->sprite = std::move(sprite);
        r->color = ke::Color(0, 0, 0, 1);
        r->SetEnabled(bool(r->sprite));
    }
    if (ke::Transform* lock = transform()->Find("Lock")) lock->gameObject()->SetActive(true);
}

void UISkinItem::SetChoose(bool isChoose)
{
    ke::Image* f = bgFrame.Get();
    if (!f) return;
    if (bgs.size() > 1) f->sprite = bgs[isChoose ? 1 : 0];
    ke::Color c = f->color;
    c.a = isChoose ? 1.0f : 0.0f;
    f->color = c;
}

void UISkinItem::OnBtnClick()
{
    UISkin* screen = uISkin.Get();
    if (!screen || locked) return;
    screen->PlayClickSound();
    IGameMain& gm = screen->gm();
    GameTables& t = gm.tables;
    std::string key, name, param;
    // `number` is a row of the table, not a place in the list, so it indexes SkinStructs directly
    // even when the mode has filtered rows out.
    switch (skinEnum)
    {
    case SkinEnum::skin:
        t.skinCfg.SetCurrentSkinIndex(number);
        key = t.skinCfg.SkinStructs[size_t(number)].key;
        name = "Click_Skin";
        param = "SkinId";
        break;
    case SkinEnum::weapon:
        isOtherHand ? t.weaponCfg.SetCurrentWeaponSkinIndex_OtherHand(number)
                    : t.weaponCfg.SetCurrentWeaponSkinIndex(number);
        key = t.weaponCfg.SkinStructs[size_t(number)].key;
        name = "Click_Weapon";
        param = "WeaponId";
        break;
    case SkinEnum::weaponEffect:
        isOtherHand ? t.weaponEffectCfg.SetCurrentWeaponEffectIndex_OtherHand(number)
                    : t.weaponEffectCfg.SetCurrentWeaponEffectIndex(number);
        key = t.weaponEffectCfg.SkinStructs[size_t(number)].key;
        name = "Click_Effect";
        param = "EffectId";
        break;
    }
    // All frames are cleared first, then this one is set, so one entry at most stays lit.
    for (UISkinItem* item : screen->Items()) item->SetChoose(false);
    SetChoose(true);
    // A weapon's label comes out as Click_Weapon:Mode_(mode):Level_(level):WeaponId_(key); the
    // names are joined first, then Format fills the numbered slots.
    SendPlayEvent(
        gm, name, {{param, key}},
        ZevBasic::Format(name + ":Mode_{0}:Level_{1}:" + param + "_{2}", PlayMode(gm), PlayLevel(gm), key));
    // Runs after the table has the new row, because the models are dressed from the stored choice.
    screen->RefreshModel();
}

// [SECTION] The screen

void UISkin::Awake()
{
    CusUIBase::Awake();
    gm_ = IGameMain::Take(*this);
}

void UISkin::Start()
{
    if (!gm_) return;
    if (ke::RectTransform* bg = bgDown.Get()) bgDownOriPos = bg->anchoredPosition();
    ChooseTab(0);
    RefreshContent("Skin");
    if (ke::RectTransform* bg = bgDown.Get()) tw::AnchorPosY(bg, 875, 0.5f);
    if (gm().gameMode == GameMode::FBmode) RefreshModel();
    IGameMain& g = gm();
    SendPlayEvent(g, "Click_Skin Shop", {},
                  ZevBasic::Format("Click_Skin Shop:Mode_{0}:Level_{1}", PlayMode(g), PlayLevel(g)));
}

void UISkin::ChooseTab(int index)
{
    ke::Transform* tabs = btnPar.Get();
    if (!tabs) return;
    // Every tab is reset before one is chosen, so the previous one shrinks and can be touched
    // again.
    for (int i = 0; i < tabs->childCount(); ++i)
        ChooseOrUnChoose(tabs->GetChild(i)->GetComponent<ke::Button>(), false);
    if (index < tabs->childCount()) ChooseOrUnChoose(tabs->GetChild(index)->GetComponent<ke::Button>(), true);
}

void UISkin::ChooseOrUnChoose(ke::Button* btn, bool isChoose)
{
    if (!btn) return;
    if (ke::RectTransform* rt = ke::AsRect(btn->transform()))
        rt->SetSizeDelta(isChoose ? onChooseSize : unChooseSize);
    // The open tab takes no touches, which spares a rebuild of the list already shown.
    btn->SetInteractable(!isChoose);
}

void UISkin::OnButtonClickCallBack(const std::string& name, ke::Button*)
{
    // Must agree with the order of the tabs under btnPar; any other button name gives -1 and
    // changes nothing here.
    const int tab = name == "Weapon" ? 1 : name == "Skin" ? 0 : name == "Effect" ? 2 : -1;
    if (tab < 0) return;
    ChooseTab(tab);
    RefreshContent(name);
}

ke::SpriteHandle UISkin::Picture(const std::string& path)
{
    IGameMain& g = gm();
    return !path.empty() && g.Assets->Exists(path) ? g.Assets->Load<ke::Sprite>(path) : ke::SpriteHandle{};
}

UISkinItem* UISkin::MakeItem(const char* path, const char* kind, size_t row)
{
    ke::GameObject* go = gm().CreateGameObjectPath(path, content.Get());
    if (go)
        go->SetName(
            ke::Str(kind, "Item_", row)); // "WeaponItem_3": scripts and tests find an entry by its row
    UISkinItem* item = go ? go->GetComponent<UISkinItem>() : nullptr;
    // An instance without the UISkinItem component is destroyed, or it would stay in the grid as a
    // stray cell and be counted by FitContent.
    if (!item)
    {
        if (go) scene().Destroy(go);
        return nullptr;
    }
    go->transform()->SetLocalScale({1, 1, 1});
    go->transform()->SetLocalPosition({});
    return item;
}

void UISkin::RefreshContent(const std::string& str)
{
    shownTab = str;
    // Child 0 is taken again and again until none is left, so the loop ends only because Destroy
    // detaches the child at once.
    if (ke::Transform* c = content.Get())
        while (c->childCount() > 0) scene().Destroy(c->GetChild(0)->gameObject());
    GameTables& t = gm().tables;
    const GameMode mode = gm().gameMode;
    if (str == "Skin")
    {
        for (size_t i = 0; i < t.skinCfg.SkinStructs.size(); ++i)
        {
            const SkinCfg::SkinStruct& row = t.skinCfg.SkinStructs[i];
            UISkinItem* item = MakeItem(kSkinItemPath, "Skin", i);
            if (!item) continue;
            if (row.isUnLock())
                item->Init(Picture(row.UIImg), int(i), int(i) == t.skinCfg.CurrentSkinIndex(), this,
                           SkinEnum::skin, false, false);
            else
                item->Init(Picture(row.UIImg));
        }
    }
    else if (str == "Weapon")
    {
        for (size_t i = 0; i < t.weaponCfg.SkinStructs.size(); ++i)
        {
            const WeaponCfg::SkinStruct& row = t.weaponCfg.SkinStructs[i];
            const bool mainHand = row.type == WeaponType::sword || row.type == WeaponType::knife;
            // FBmode lists FB weapons, Main and YWDmode list swords and knives, and other modes
            // list all. Skipped rows leave gaps, so the entries may be rows 0, 2 and 5.
            const bool fits = mode == GameMode::FBmode ? row.type == WeaponType::FB
                              : mode == GameMode::Main || mode == GameMode::YWDmode ? mainHand
                                                                                    : true;
            if (!fits) continue;
            UISkinItem* item = MakeItem(kSkinItemWeaponPath, "Weapon", i);
            if (!item) continue;
            // An FB weapon belongs to the other hand: its flag sends the choice to the OtherHand
            // index, and its frame follows that index too.
            if (row.isUnLock())
                item->Init(Picture(row.UIImg), int(i), int(i) == t.weaponCfg.CurrentWeaponSkinIndex(), this,
                           SkinEnum::weapon, row.type == WeaponType::FB,
                           int(i) == t.weaponCfg.CurrentWeaponSkinIndex_OtherHand());
            else
                item->Init(Picture(row.UIImg));
        }
    }
    else if (str == "Effect")
    {
        for (size_t i = 0; i < t.weaponEffectCfg.SkinStructs.size(); ++i)
        {
            const WeaponEffectCfg::SkinStruct& row = t.weaponEffectCfg.SkinStructs[i];
            const bool fits = mode == GameMode::FBmode ? row.type == WeaponEffectType::FB_Effect
                              : mode == GameMode::Main || mode == GameMode::YWDmode
                                  ? row.type == WeaponEffectType::Classic_Effect
                                  : true;
            if (!fits) continue;
            UISkinItem* item = MakeItem(kSkinItemEffectPath, "Effect", i);
            if (!item) continue;
            // A locked effect brings its own picture, UIImgBlack, where locked skins and weapons
            // use the ordinary one.
            if (row.isUnLock())
                item->Init(Picture(row.UIImg), int(i), int(i) == t.weaponEffectCfg.CurrentWeaponEffectIndex(),
                           this, SkinEnum::weaponEffect, row.type == WeaponEffectType::FB_Effect,
                           int(i) == t.weaponEffectCfg.CurrentWeaponEffectIndex_OtherHand());
            else
                item->Init(Picture(row.UIImgBlack));
        }
    }
    FitContent();
}

void UISkin::FitContent()
{
    auto* rt = content ? ke::AsRect(content.Get()) : nullptr;
    auto* grid = content ? content->GetComponent<ke::GridLayoutGroup>() : nullptr;
    if (!rt || !grid) return;
    int columns = 0, rows = 0, perAxis = 0;
    grid->CellCounts(content->childCount(), columns, rows, perAxis);
    // Rows plus the gaps between them: 3 rows of 100 with spacing 10 and no padding give 320. The
    // max keeps an empty list from subtracting a gap.
    const float h = grid->padding.vertical() + float(rows) * grid->cellSize.y +
                    float(std::max(rows - 1, 0)) * grid->spacing.y;
    rt->SetSizeDelta({rt->sizeDelta().x, h});
    rt->SetAnchoredPosition({rt->anchoredPosition().x, 0});
}

std::vector<UISkinItem*> UISkin::Items() const
{
    std::vector<UISkinItem*> out;
    if (ke::Transform* c = content.Get())
        for (int i = 0; i < c->childCount(); ++i)
            if (auto* item = c->GetChild(i)->GetComponent<UISkinItem>()) out.push_back(item);
    return out;
}

void UISkin::RefreshModel()
{
    IGameMain& g = gm();
    if (auto* hall =
            g.UIMgr ? dynamic_cast<UIHall_Real*>(g.UIMgr->GetUIByPath(ui_paths::UIHall_Real)) : nullptr)
        hall->RefreshModel(false);
    RefreshLiveHero(g);
}

void UISkin::OnClose()
{
    CusUIBase::OnClose();
    // Read through the Ref rather than gm(), which dereferences unchecked, because the Ref may be
    // empty by now.
    IGameMain* g = gm_.Get();
    if (!g || !g->UIMgr) return;
    if (auto* hall = dynamic_cast<UIHall_Real*>(g->UIMgr->GetUIByPath(ui_paths::UIHall_Real)))
        hall->MoveUp(false);
}

} // namespace kest
