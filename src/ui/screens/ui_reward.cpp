/*
 * Runs the chest room: each key opens one chest for gold, the last key may win the featured prize,
 * and a watched video opens the chests that are left. Start lays the chests over the points of the
 * room, fills the pool coinNum and takes the featured prize from the after-boss queue. OpenBox and
 * OpenBoxAll both go through FlyAndOpen and then draw from that pool, which shrinks with each
 * draw. Counts of the openings still running decide when buttons come back, and OnClose puts a
 * prize not won at the end of the queue.
 */
#include "ui/screens/ui_reward.h"

#include <algorithm>
#include <cmath>

#include "data/stored.h"
#include "data/stored_keys.h"
#include "engine/anim/animator.h"
#include "engine/core/game.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "framework/mono_behavier_ex.h"
#include "framework/text_format.h"
#include "hero/kest_player.h"
#include "interfaces/i_game_main.h"
#include "tasks/kest_task_reward.h"

namespace kest
{

using ZevBasic::MonoBehavierEx;

namespace
{

constexpr const char* kBoxEffect = "Assets/KestGame/Resources/Game/Effect/prefabs/Effect_UI_box.prefab";
constexpr const char* kBoxOpenEffect =
    "Assets/KestGame/Resources/Game/Effect/prefabs/Effect_UI_box_dakai.prefab";
constexpr const char* kPrizeEffect = "Assets/KestGame/Resources/Game/Effect/prefabs/Effect_UI_wupin.prefab";
constexpr const char* kPreviewEffect =
    "Assets/KestGame/Resources/Game/Effect/prefabs/Effect_UIReward_jinbiLight.prefab";

// Gives null for a null parent or an index out of range, so lookups can be chained, as GrantGold
// does from the display down to its label.
ke::Transform* ChildOf(ke::Transform* t, int i)
{
    return t && i >= 0 && i < t->childCount() ? t->GetChild(i) : nullptr;
}

void Show(ke::Transform* t, bool on)
{
    if (t) t->gameObject()->SetActive(on);
}

std::string Times(int n)
{
    return ZevBasic::Format("x{0}", n);
}

} // namespace

bool UIReward::isGuided()
{
    return GetStoredInt(keys::UIRewardGuid, 0) == 1;
}

ke::Transform* UIReward::Chest(int i) const
{
    return ChildOf(boxParent.Get(), i);
}
ke::Transform* UIReward::Display(int i) const
{
    return ChildOf(rewardImgParent.Get(), i);
}
ke::Transform* UIReward::FlyingKey(int i) const
{
    return ChildOf(moveKeyParent.Get(), i);
}
ke::Transform* UIReward::KeyIcon(int i) const
{
    return ChildOf(keyParent.Get(), i);
}

// A chest is marked as opened by its own position: both ways of opening push it by kOpenedShift in
// z, and this compares it with the z that Start noted. The shift must therefore stay above 0.3 in
// size, and nothing else may move a chest that far in z. An index without a noted z counts as
// unopened.
bool UIReward::IsOpened(int i) const
{
    ke::Transform* chest = Chest(i);
    return chest && size_t(i) < chestZ_.size() && std::abs(chest->position().z - chestZ_[size_t(i)]) >= 0.3f;
}

// Puts a UI element over a world point, in its parent's coordinates; if the conversion fails, the
// element stays where it is.
void UIReward::SetUIPoint(ke::Vec3 oriPoint, ke::Transform* ui)
{
    auto* rt = ui ? ke::AsRect(ui) : nullptr;
    ke::Vec2 local;
    if (rt && MonoBehavierEx::WorldPosToUIPos(rt->parent(), oriPoint, local)) rt->SetAnchoredPosition(local);
}

// [SECTION] Start

void UIReward::Awake()
{
    gm_ = IGameMain::Take(*this);
}

void UIReward::Start()
{
    if (!gm_) return;
    IGameMain& gm = *gm_.Get();
    OnADEnable();
    ke::GameObject* room = gm.taskReward.Get();
    taskReward = room ? room->GetComponent<KestTaskReward>() : nullptr;
    ke::Transform* points = taskReward ? taskReward->pointPar.Get() : nullptr;
    Show(finger.Get(), false);
    if (!isGuided())
    {
        // Stored before the finger is shown, so the hint gets one chance only, even if this visit
        // is cut short.
        SetStoredInt(keys::UIRewardGuid, 1);
        if (ke::Transform* first = ChildOf(points, 0); first && finger)
        {
            Show(finger.Get(), true);
            SetUIPoint(first->position() + ke::Vec3{0.08f, 0, 0}, finger.Get());
        }
    }
    if (moveKey) moveKeyPos = moveKey->position();
    moveKeyPositions.clear();
    if (ke::Transform* keys = moveKeyParent.Get())
        for (int i = 0; i < keys->childCount(); ++i)
            moveKeyPositions.push_back(keys->GetChild(i)->position());

    if (ke::Transform* icons = keyParent.Get())
    {
        for (int i = 0; i < icons->childCount(); ++i)
            if (auto* img = icons->GetChild(i)->GetComponent<ke::Image>()) img->sprite = keyOn;
        Show(icons, false);
        ke::Ref<ke::Transform> ref(icons);
        MonoBehavierEx::Wait(this, 1.0f, [ref] { Show(ref.Get(), true); });
    }
    const int chests = boxParent ? boxParent->childCount() : 0;
    chestZ_.assign(size_t(chests), 0);
    for (int i = 0; i < chests; ++i)
    {
        ke::Transform* chest = Chest(i);
        if (ke::Transform* p = ChildOf(points, i)) SetUIPoint(p->position(), chest);
        if (ke::GameObject* fx = gm.CreateGameObjectPath(kBoxEffect, chest))
            fx->transform()->SetLocalScale({1, 1, 1});
        // Noted after SetUIPoint has placed the chest, because IsOpened measures the shift from
        // here.
        chestZ_[size_t(i)] = chest->position().z;
        if (auto* b = chest->GetComponent<ke::Button>()) b->onClick.AddListener([this, i] { ChestClick(i); });
    }
    if (ke::Transform* displays = rewardImgParent.Get())
        for (int i = 0; i < displays->childCount(); ++i)
        {
            ke::Transform* d = displays->GetChild(i);
            if (ke::Transform* p = ChildOf(points, i)) SetUIPoint(p->position(), d);
            Show(ChildOf(d, 1), false);
            Show(d, false);
        }
    if (ADGetKey) ADGetKey->onClick.AddListener([this] { OnClickAD(); });
    if (NoThank) NoThank->onClick.AddListener([this] { OnClickNoThank(); });
    if (close) close->onClick.AddListener([this] { CloseRewardLevel(); });
    SetButtonShown(ADGetKey.Get(), false);
    SetButtonShown(NoThank.Get(), false);
    SetButtonShown(close.Get(), false);
    if (close) close->SetInteractable(false);

    // Eight gold amounts and the featured mark, which has to stay last: PickRandomCoin leaves the
    // last entry out and PickSkin removes it. A draw takes its entry away, so no amount comes
    // twice.
    coinNum = {5, 10, 15, 20, 25, 30, 35, 40, kFeatured};

    AfterBossRewardCfg& queue = gm.tables.afterBossRewardCfg;
    if (queue.keysListCount() > 0)
    {
        needUnlockSkinStr = queue.GetFirst();
        featured_ = FindPrize(gm.tables, needUnlockSkinStr);
    }
    const bool gold = featured_.kind == FeaturedPrize::Kind::Gold;
    if (ke::Image* img = bestRewardShowImg.Get())
    {
        if (!gold && gm.Assets->Exists(featured_.picture))
            img->sprite = gm.Assets->Load<ke::Sprite>(featured_.picture);
        // A picture not drawn yet shows nothing rather than a blank plate.
        img->SetEnabled(!gold && img->sprite);
        img->preserveAspect = true;
    }
    if (ke::GameObject* g = bestRewardGold.Get()) g->SetActive(gold);
    if (ke::Text* t = bestRewardGoldText.Get()) t->text = Times(noSkinCoin);
    ke::Transform* preview = bestRewardShowImg ? bestRewardShowImg->transform() : nullptr;
    if (ke::GameObject* fx = preview ? gm.CreateGameObjectPath(kPreviewEffect, preview) : nullptr)
        fx->transform()->SetLocalScale({1.5f, 1.5f, 1.5f});
}

// [SECTION] Opening with the keys

void UIReward::ChestClick(int i)
{
    Show(finger.Get(), false);
    ke::Transform* chest = Chest(i);
    if (!chest || keyNum <= 0 || IsOpened(i)) return;
    // The shift and the lower key count are set before the routine starts, so a second click on
    // the same chest is turned away while its key still flies.
    chest->SetPosition(chest->position() + ke::Vec3{0, 0, kOpenedShift});
    keyNum -= 1;
    StartRoutine(OpenBox(i));
    if (keyNum <= 0)
    {
        Show(keyParent.Get(), false);
        if (tip) tip->gameObject()->SetActive(false);
        CloseAllBoxCilck();
    }
}

// Flies key c to chest c, plays the opening and ends 1.2 s later, when the caller shows the
// content. The key is picked by chest index, so openings that overlap move different keys. With no
// key the chest opens without a flight; with no chest the routine ends before the animation and
// the caller still grants.
ke::Routine UIReward::FlyAndOpen(int c, ke::Vec3 from, ke::Vec3 parkAt)
{
    ke::Transform* key = FlyingKey(c);
    ke::Transform* chest = Chest(c);
    if (key) key->SetPosition(from);
    co_await ke::Seconds(0.05);
    while (key && chest)
    {
        const ke::Vec3 to = chest->position();
        const ke::Vec3 d = to - key->position();
        const float dist = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
        if (dist < 0.05f) break;
        // Never longer than the distance left, so the key cannot fly past: at distance 0.5 with
        // 0.2 allowed in this frame, it moves by 0.2 / 0.5 = 0.4 of d.
        const float step = std::min(dist, keyMoveSpeed * ke::Game::Current()->time.deltaTime);
        key->SetPosition(key->position() + d * (step / dist));
        co_await ke::NextFrame();
    }
    if (key) key->SetPosition(parkAt);
    if (!chest) co_return;
    if (auto* anim = chest->GetComponent<ke::Animator>()) anim->Play("BoxAnima");
    Show(ChildOf(chest, 0), false);
    if (ke::GameObject* fx = gm_->CreateGameObjectPath(kBoxOpenEffect, chest))
        fx->transform()->SetLocalScale({1, 1, 1});
    co_await ke::Seconds(1.2);
}

ke::Routine UIReward::OpenBox(int c)
{
    tmp += 1;
    if (ADGetKey) ADGetKey->SetInteractable(false);
    if (NoThank) NoThank->SetInteractable(false);
    ke::Vec3 from = moveKeyPos;
    // ChestClick has already lowered keyNum, so it is the index of the icon just used: 3 keys
    // become 2, and icon 2, the third, turns to keyOff.
    if (ke::Transform* icon = KeyIcon(keyNum))
    {
        if (auto* img = icon->GetComponent<ke::Image>()) img->sprite = keyOff;
        from = icon->position() + ke::Vec3{0, 0, -0.1f};
    }
    co_await FlyAndOpen(c, from, moveKeyPos);
    ShowDisplay(c);
    // Read after the flight, so clicks made meanwhile count. If three quick clicks use up the
    // keys, keyNum is 0 and tmp is 3: the first two to finish see 3 and 2 and draw gold, the last
    // sees 1 and makes the roll.
    const int k = keyNum;
    const int t = tmp;
    tmp -= 1;
    if (k == 0 && t == 1)
    {
        // The last key's opening, with no other under way: the one roll for the featured prize.
        if (ke::Game::Current()->random.Range(0, 100) < 20)
        {
            PickSkin();
            GrantFeatured(c);
        }
        else
            GrantGold(c, PickRandomCoin());
        co_await ke::Seconds(1.0);
        SetButtonShown(ADGetKey.Get(), true);
        SetButtonShown(NoThank.Get(), true);
    }
    else
        GrantGold(c, PickRandomCoin());
    // An opening still under way keeps both buttons locked; NoThank also stays locked after
    // leaving.
    if (tmp == 0)
    {
        if (ADGetKey) ADGetKey->SetInteractable(true);
        if (NoThank && !left_) NoThank->SetInteractable(true);
    }
}

void UIReward::ShowDisplay(int c)
{
    Show(Display(c), true);
}

// The gold is added before the label is looked up, so a missing display does not lose it. An
// amount of 0, as an empty pool gives, changes nothing.
void UIReward::GrantGold(int c, int amount)
{
    if (amount == 0) return;
    gm_->tables.userCfg.AddGold(amount);
    ke::Transform* gold = ChildOf(Display(c), 0);
    if (ke::Transform* label = ChildOf(gold, 0))
        if (auto* t = label->GetComponent<ke::Text>()) t->text = Times(amount);
}

void UIReward::GrantFeatured(int c)
{
    if (featured_.kind == FeaturedPrize::Kind::Gold)
    {
        GrantGold(c, noSkinCoin);
        return;
    }
    IGameMain& gm = *gm_.Get();
    // Stored before it is shown: closing the room now keeps the prize.
    WinPrize(gm.tables, featured_);
    isSkinUnlock = true;
    ke::Transform* d = Display(c);
    Show(ChildOf(d, 0), false);
    ke::Transform* slot = ChildOf(d, 1);
    Show(slot, true);
    auto* img = slot ? slot->GetComponent<ke::Image>() : nullptr;
    if (!img) return;
    if (ke::GameObject* fx = gm.CreateGameObjectPath(kPrizeEffect, img->transform()))
    {
        fx->transform()->SetLocalScale({1, 1, 1});
        fx->transform()->SetAsFirstSibling();
    }
    if (gm.Assets->Exists(featured_.picture)) img->sprite = gm.Assets->Load<ke::Sprite>(featured_.picture);
    img->SetEnabled(bool(img->sprite));
    img->preserveAspect = true;
    if (KestTaskReward* r = taskReward.Get())
        if (KestPlayer* hero = r->player.Get()) hero->RefreshSkin();
}

// [SECTION] The pool

int UIReward::PickRandomCoin()
{
    // Never the last entry: that is the featured prize while it is in the pool.
    const int n = int(coinNum.size()) - 1;
    // With the full pool n is 8 and the draw is among indexes 0 to 7; a pool with a single entry
    // left gives 0.
    if (n <= 0) return 0;
    const int i = ke::Game::Current()->random.Range(0, n);
    const int a = coinNum[size_t(i)];
    coinNum.erase(coinNum.begin() + i);
    return a;
}

void UIReward::PickSkin()
{
    if (!coinNum.empty()) coinNum.pop_back();
}

// Draws from the whole pool, featured mark included, for the chests that the video opens. If the
// last key has won the prize, the mark is gone and only gold can come.
int UIReward::PickOneInAll()
{
    if (coinNum.empty()) return 0;
    const int i = ke::Game::Current()->random.Range(0, int(coinNum.size()));
    const int a = coinNum[size_t(i)];
    coinNum.erase(coinNum.begin() + i);
    return a;
}

// [SECTION] The video and leaving

void UIReward::OnClickAD()
{
    if (videoUsed_ || left_) return;
    IGameMain& gm = *gm_.Get();
    SendPlayEvent(gm, "Click_GetKeys", {},
                  ZevBasic::Format("Click_GetKeys:Mode_{0}:Level_{1}", PlayMode(gm), PlayLevel(gm)));
    PlayRewardVideo(gm, [this] { OnADOver(); });
}

void UIReward::Ins_OnADPlayResult(int id, const std::string& key)
{
    if (IsWatchedVideo(id, key)) OnADOver();
}

void UIReward::OnADOver()
{
    // The end of the video can be reported by both the callback given to PlayRewardVideo and the
    // ad listener; the flag lets only the first report open chests.
    if (videoUsed_ || left_) return;
    videoUsed_ = true;
    SwitchAllBtnClick(false);
    SetButtonShown(ADGetKey.Get(), false);
    SetButtonShown(NoThank.Get(), false);
    // A display that is not active belongs to a chest not yet opened. The list is made before the
    // routines start, because they switch displays on.
    std::vector<int> closed;
    if (ke::Transform* displays = rewardImgParent.Get())
        for (int i = 0; i < displays->childCount(); ++i)
            if (!displays->GetChild(i)->gameObject()->activeSelf()) closed.push_back(i);
    if (ke::Transform* icons = keyParent.Get())
        for (int i = 0; i < icons->childCount(); ++i)
            if (auto* img = icons->GetChild(i)->GetComponent<ke::Image>()) img->sprite = keyOff;
    // The full count must stand before a routine runs, since each takes one off near its end: with
    // 6 chests left, the sixth to finish brings up the close button.
    openingAll_ = int(closed.size());
    for (int i : closed) StartRoutine(OpenBoxAll(i));
    if (openingAll_ == 0)
    {
        needCheck = false;
        SetButtonShown(close.Get(), true);
        close->SetInteractable(true);
    }
}

ke::Routine UIReward::OpenBoxAll(int index)
{
    ke::Vec3 from = keyParent ? keyParent->position() + ke::Vec3{0, 0, -0.1f} : moveKeyPos;
    ke::Vec3 park = size_t(index) < moveKeyPositions.size() ? moveKeyPositions[size_t(index)] : moveKeyPos;
    if (ke::Transform* chest = Chest(index))
        chest->SetPosition(chest->position() + ke::Vec3{0, 0, kOpenedShift});
    co_await FlyAndOpen(index, from, park);
    ShowDisplay(index);
    const int a = PickOneInAll();
    if (a == kFeatured)
        GrantFeatured(index);
    else
        GrantGold(index, a);
    // The room can be left once every chest has shown what it held.
    if (--openingAll_ == 0 && close)
    {
        needCheck = false;
        SetButtonShown(close.Get(), true);
        close->SetInteractable(!left_);
    }
}

void UIReward::OnClickNoThank()
{
    Leave();
}

void UIReward::CloseRewardLevel()
{
    if (needCheck) return; // not armed yet
    Leave();
}

// The shared way out for NoThank and close: left_ makes sure that RewardLevelOut is called at most
// once, however many clicks arrive.
void UIReward::Leave()
{
    if (left_) return;
    left_ = true;
    if (NoThank) NoThank->SetInteractable(false);
    if (close) close->SetInteractable(false);
    if (ADGetKey) ADGetKey->SetInteractable(false);
    if (KestTaskReward* r = taskReward.Get())
        if (KestPlayer* hero = r->player.Get()) hero->RewardLevelOut();
}

void UIReward::SwitchAllBtnClick(bool canClick)
{
    for (ke::Button* b : GetComponentsInChildren<ke::Button>(true))
        if (b != close.Get()) b->SetInteractable(canClick);
}

void UIReward::CloseAllBoxCilck()
{
    if (ke::Transform* boxes = boxParent.Get())
        for (int i = 0; i < boxes->childCount(); ++i)
            if (auto* b = boxes->GetChild(i)->GetComponent<ke::Button>()) b->SetInteractable(false);
}

void UIReward::SetButtonShown(ke::Button* b, bool shown)
{
    if (b) b->gameObject()->SetActive(shown);
}

void UIReward::OnADEnable()
{
    if (IGameMain* gm = gm_.Get())
        adListener_.Enable(*gm, [this](int id, const std::string& key) { Ins_OnADPlayResult(id, key); });
}

void UIReward::OnADDisable()
{
    adListener_.Disable();
}

void UIReward::OnClose()
{
    UIBase::OnClose();
    OnADDisable();
    IGameMain* gm = gm_.Get();
    if (!gm || needUnlockSkinStr.empty() || isSkinUnlock) return;
    // The prize not won goes to the back of the queue: the next room features the next one.
    AfterBossRewardCfg& queue = gm->tables.afterBossRewardCfg;
    // With A, B, C queued and A not won, the order becomes B, C, A.
    StoreBatch(
        [&]
        {
            queue.ListRemoveFirst();
            queue.ListAdd(needUnlockSkinStr);
        });
}

} // namespace kest
