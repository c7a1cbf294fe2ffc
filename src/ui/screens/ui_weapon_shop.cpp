/*
 * Runs a shop of up to three weapon slots, some paid with gold and the others with a rewarded
 * video. Start binds the slots to the prefab's children, fills them from the weapon table's offer
 * lists and moves them onto points of the reward room. A purchase ends in the slot's
 * RewardSuccess, whichever way it was paid. Closing goes through Leave, which raises the gold
 * offset of the offers left behind and sends the hero out of the room.
 */
#include "ui/screens/ui_weapon_shop.h"

#include "data/stored.h"
#include "engine/tween/tween.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "framework/event_dispatch.h"
#include "framework/mono_behavier_ex.h"
#include "framework/text_format.h"
#include "hero/kest_player.h"
#include "interfaces/i_game_main.h"
#include "tasks/kest_task_reward.h"
#include "ui/screens/reward_grants.h"
#include "ui/screens/ui_show_reward.h"

namespace kest
{

namespace tw = ke::tween;
using EventDispatchSync::EventConst;
using EventDispatchSync::EventDispatch;
using ZevBasic::MonoBehavierEx;

inline constexpr const char* kNotEnoughGold = "Not Enough Gold";

// [SECTION] Slots

void UIWeaponItem::Init(int index, UIWeaponShop* shop, int weaponIndex, int tmpListIndex, bool ad,
                        ke::SpriteHandle sprite, ke::SpriteHandle btnSpriteUp, ke::SpriteHandle btnSpriteDown,
                        int goldValue)
{
    itemIndex = index;
    host = shop;
    // Two different indices: weaponCfgIndex is the row in the weapon table, used to grant and show
    // the weapon, while tmpCfgIndex is the position in the gold or video offer list, which Leave
    // uses to find the offer again.
    weaponCfgIndex = weaponIndex;
    tmpCfgIndex = tmpListIndex;
    isAD = ad;
    goldVlaue = goldValue;
    if (ke::Image* img = ImgIndex.Get())
    {
        img->sprite = std::move(sprite);
        img->preserveAspect = true;
        img->SetEnabled(bool(img->sprite)); // a picture not drawn yet shows nothing, not a blank plate
        img->gameObject()->SetActive(true);
    }
    if (ke::Button* b = buyButton.Get())
    {
        b->transition = ke::Button::Transition::SpriteSwap;
        b->spriteState.pressedSprite = std::move(btnSpriteDown);
        b->spriteState.disabledSprite = {};
        if (ke::Image* look = b->image()) look->sprite = std::move(btnSpriteUp);
        // The button's badge says how it is paid.
        if (ke::Transform* coin = b->transform()->Find("Coin")) coin->gameObject()->SetActive(!isAD);
        if (ke::Transform* video = b->transform()->Find("Video")) video->gameObject()->SetActive(isAD);
        b->gameObject()->SetActive(true);
        // The listener keeps this slot's address, so UIWeaponItems must not be resized or refilled
        // once its slots have been through Init.
        b->onClick.AddListener([this] { OnBuyClick(); });
    }
    if (ke::Text* t = TexInfo.Get()) t->text = isAD ? "" : std::to_string(goldVlaue);
}

void UIWeaponItem::OnBuyClick()
{
    // Stops a second purchase of the same slot and a click on a slot that holds no offer.
    if (isBuyed || !filled()) return;
    IGameMain& gm = host->gm();
    const WeaponCfg::SkinStruct& row = gm.tables.weaponCfg.SkinStructs[size_t(weaponCfgIndex)];
    const std::string index = std::to_string(weaponCfgIndex);
    if (isAD)
    {
        // Noted before the video starts, because Ins_OnADPlayResult receives only the video's id
        // and key and needs this to find the slot.
        host->currentADIndex = itemIndex;
        SendPlayEvent(gm, "Click_GetWeapon", {{"WeaponID", row.key}},
                      ZevBasic::Format("Click_GetWeapon:Mode_{0}:Level_{1}:WeaponID_{2}", PlayMode(gm),
                                       PlayLevel(gm), index),
                      true);
        UIWeaponItem* self = this;
        PlayRewardVideo(gm,
                        [self, &gm]
                        {
                            if (GrantWeapon(gm.tables, self->weaponCfgIndex)) self->RewardSuccess(true);
                        });
        // Nothing is granted yet; the weapon is handed over only when the video reports success.
        return;
    }
    // A failed purchase leaves the slot as it was, so the player can try again after earning gold.
    if (!BuyWeapon(gm.tables, weaponCfgIndex, goldVlaue))
    {
        gm.Tip(kNotEnoughGold);
        return;
    }
    SendPlayEvent(gm, "Click_Buy", {{"WeaponID", row.key}, {"Coin", std::to_string(goldVlaue)}},
                  ZevBasic::Format("Click_Buy:Mode_{0}:Level_{1}:WeaponID_{2}:Coin_{3}", PlayMode(gm),
                                   PlayLevel(gm), index, goldVlaue),
                  true);
    RewardSuccess(false);
}

void UIWeaponItem::RewardSuccess(bool)
{
    // This mark makes later clicks and the shop's own video listener pass over the slot, and keeps
    // Leave from raising the offset of a weapon that was taken.
    isBuyed = true;
    IGameMain& gm = host->gm();
    UIShowReward::Show(gm, gm.tables.weaponCfg.SkinStructs[size_t(weaponCfgIndex)].UIImg, "NEW WEAPON");
    if (ke::Button* b = buyButton.Get()) b->gameObject()->SetActive(false);
    if (ke::Text* t = TexInfo.Get()) t->text = "";
}

// [SECTION] The shop

void UIWeaponShop::Awake()
{
    CusUIBase::Awake();
    gm_ = IGameMain::Take(*this);
}

void UIWeaponShop::OnEnable()
{
    EventDispatch::RegisterReceiver<int>(EventConst::UpdateGold, this, &UIWeaponShop::OnUpdateGold);
    // Depends on Awake having set gm_. OnDisable undoes both registrations, so they do not pile up
    // when the shop is hidden and shown again.
    if (IGameMain* g = gm_.Get())
        adListener_.Enable(*g, [this](int id, const std::string& key) { Ins_OnADPlayResult(id, key); });
}

void UIWeaponShop::OnDisable()
{
    EventDispatch::UnRegisterReceiver(EventConst::UpdateGold, this, &UIWeaponShop::OnUpdateGold);
    adListener_.Disable();
}

void UIWeaponShop::Start()
{
    if (!gm_) return;
    // The slots must exist before LoadCfg, which fills only what it finds in UIWeaponItems, and
    // InitUIPos needs the widgets bound here.
    InitUIWeaponItems();
    LoadCfg();
    goldValue = gm().tables.userCfg.Gold();
    // Shown value and target start out equal, so the counter opens on the real amount and rolls
    // only when the gold changes.
    goldAim = goldValue;
    OnUpdateGoldText();
    InitUIPos();
    if (!M_Buttons.empty())
    {
        ke::Ref<ke::Button> leave = M_Buttons.front();
        // The first button is held back for 3 seconds; the Ref is asked again then, as the button
        // may no longer exist.
        if (leave) leave->gameObject()->SetActive(false);
        MonoBehavierEx::Wait(this, 3.0f,
                             [leave]
                             {
                                 if (ke::Button* b = leave.Get()) b->gameObject()->SetActive(true);
                             });
    }
}

void UIWeaponShop::InitUIWeaponItems()
{
    UIWeaponItems.clear();
    ke::Transform* parent = SkinItemParent.Get();
    const int n = parent ? parent->childCount() : 0;
    if (n <= 2) ke::LogError("武器皮肤子物体未设置");
    // Fewer than three children is logged but not fatal: the shop goes on with as many slots as
    // there are, or none without a parent.
    UIWeaponItems.resize(size_t(std::min(n, 3)));
    for (int i = 0; i < int(UIWeaponItems.size()); ++i)
    {
        UIWeaponItem& item = UIWeaponItems[size_t(i)];
        item.itemIndex = i;
        item.host = this;
        ke::Transform* slot = parent->GetChild(i);
        // Expected layout of a slot: child 0 is a holder whose first child is the picture, and
        // child 1 is the button whose first child is the price text. A missing part stays null,
        // and the code using it checks for that.
        ke::Transform* holder = slot->childCount() > 0 ? slot->GetChild(0) : nullptr;
        ke::Transform* picture = holder && holder->childCount() > 0 ? holder->GetChild(0) : nullptr;
        ke::Transform* button = slot->childCount() > 1 ? slot->GetChild(1) : nullptr;
        item.ImgIndex = picture ? picture->GetComponent<ke::Image>() : nullptr;
        item.buyButton = button ? button->GetComponent<ke::Button>() : nullptr;
        ke::Transform* price = button && button->childCount() > 0 ? button->GetChild(0) : nullptr;
        item.TexInfo = price ? price->GetComponent<ke::Text>() : nullptr;
        // Button and picture stay hidden until Init turns them on, so a slot that gets no offer
        // shows neither.
        if (item.buyButton) item.buyButton->gameObject()->SetActive(false);
        if (item.ImgIndex) item.ImgIndex->gameObject()->SetActive(false);
        if (item.TexInfo) item.TexInfo->text = "";
    }
}

void UIWeaponShop::LoadCfg()
{
    IGameMain& g = gm();
    WeaponCfg& w = g.tables.weaponCfg;
    w.GetWeaponTmpList(g.gameMode, tempGoldList, tempADList);
    auto picture = [&](int row)
    {
        const std::string& path = w.SkinStructs[size_t(row)].UIImg;
        // A missing picture gives an empty handle, which makes Init disable the image while the
        // offer itself stays.
        return g.Assets->Exists(path) ? g.Assets->Load<ke::Sprite>(path) : ke::SpriteHandle{};
    };
    size_t slot = 0;
    // Gold offers take the first slots, two at most, and video offers fill the rest. With three
    // slots, one gold offer and four video offers, slot 0 costs gold and slots 1 and 2 a video.
    for (size_t i = 0; i < tempGoldList.size() && i < 2 && slot < UIWeaponItems.size(); ++i, ++slot)
        UIWeaponItems[slot].Init(int(slot), this, tempGoldList[i]->Index, int(i), false,
                                 picture(tempGoldList[i]->Index), coinBtnUp, coinBtnDown,
                                 tempGoldList[i]->GoldOffset());
    for (size_t j = 0; j < tempADList.size() && slot < UIWeaponItems.size(); ++j, ++slot)
        UIWeaponItems[slot].Init(int(slot), this, tempADList[j]->Index, int(j), true,
                                 picture(tempADList[j]->Index), adBtnUp, adBtnDown, 0);
}

void UIWeaponShop::InitUIPos()
{
    IGameMain& g = gm();
    ke::GameObject* room = g.taskReward.Get();
    taskReward = room ? room->GetComponent<KestTaskReward>() : nullptr;
    KestTaskReward* r = taskReward.Get();
    // Without the reward room the widgets keep the positions they have in the prefab.
    if (!r) return;
    auto place = [](ke::Transform* widget, ke::Transform* point)
    {
        auto* rt = widget ? ke::AsRect(widget) : nullptr;
        ke::Vec2 local;
        // The world point is converted into the space of the widget's own parent, since the
        // anchored position is relative to that parent. If the conversion fails the widget stays
        // put.
        if (rt && point && MonoBehavierEx::WorldPosToUIPos(rt->parent(), point->position(), local))
            rt->SetAnchoredPosition(local);
    };
    for (size_t i = 0; i < UIWeaponItems.size(); ++i)
    {
        UIWeaponItem& item = UIWeaponItems[i];
        ke::Image* img = item.ImgIndex.Get();
        // Slot i goes with point i. It is the picture's holder that is moved, so whatever else
        // hangs under the holder moves along.
        if (ke::Transform* points = r->pointPar.Get(); points && int(i) < points->childCount())
            place(img ? img->transform()->parent() : nullptr, points->GetChild(int(i)));
        if (ke::Transform* keys = r->keyPar.Get(); keys && int(i) < keys->childCount())
            place(item.buyButton ? item.buyButton->transform() : nullptr, keys->GetChild(int(i)));
    }
}

void UIWeaponShop::OnUpdateGold(int)
{
    goldAim = gm().tables.userCfg.Gold();
    ke::Ref<UIWeaponShop> self(this);
    // The roll starts from the number on screen, not from the last target, so a change during a
    // roll does not make it jump. Going from 500 to 300 counts down over 0.8 seconds.
    tw::Int(this, goldValue, goldAim, 0.8f,
            [self](int v)
            {
                if (UIWeaponShop* s = self.Get())
                {
                    s->goldValue = v;
                    s->OnUpdateGoldText();
                }
            });
}

void UIWeaponShop::OnUpdateGoldText()
{
    if (ke::Text* t = textGold.Get()) t->text = std::to_string(goldValue);
}

void UIWeaponShop::Ins_OnADPlayResult(int id, const std::string& key)
{
    if (!IsWatchedVideo(id, key) || currentADIndex < 0 || size_t(currentADIndex) >= UIWeaponItems.size())
        return;
    UIWeaponItem& item = UIWeaponItems[size_t(currentADIndex)];
    // Cleared before the grant, so one click on a video button pays out at most once through this
    // listener.
    currentADIndex = -1;
    // The slot may already have been settled by the callback given to PlayRewardVideo.
    if (item.isBuyed || !item.isAD || !item.filled()) return;
    if (GrantWeapon(gm().tables, item.weaponCfgIndex)) item.RewardSuccess(true);
}

void UIWeaponShop::OnButtonClickCallBack(const std::string& name, ke::Button*)
{
    if (name == "BtnHall" || name == "BtnNext") Close();
}

void UIWeaponShop::OnClose()
{
    CusUIBase::OnClose();
    Leave();
}

void UIWeaponShop::Leave()
{
    // Runs once per shop, otherwise a second call would raise the same offsets again.
    if (left_ || !gm_) return;
    left_ = true;
    adListener_.Disable();
    // Only what was on offer and left behind: a taken weapon, or a slot the lists could not fill, is not.
    StoreBatch(
        [&]
        {
            for (const UIWeaponItem& item : UIWeaponItems)
            {
                if (!item.filled() || item.isBuyed) continue;
                // tmpCfgIndex counts within one list only, so the list has to be chosen by how the
                // slot is paid. Both lists must still be as LoadCfg filled them.
                WeaponCfg::Candidates& list = item.isAD ? tempADList : tempGoldList;
                if (item.tmpCfgIndex >= 0 && size_t(item.tmpCfgIndex) < list.size())
                    list[size_t(item.tmpCfgIndex)]->RaiseGoldOffset();
            }
        });
    // The hero is sent out whether or not anything was bought, provided InitUIPos found the room.
    if (KestTaskReward* r = taskReward.Get())
        if (KestPlayer* hero = r->player.Get()) hero->RewardLevelOut();
}

} // namespace kest
