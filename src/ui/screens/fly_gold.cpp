/*
 * Flies pooled coin objects across the screen. Add converts screen points to world points and
 * gives each coin a TFGroup with two stages, kept in items. Update drives each group: a stage
 * moves the coin until its time is up, GoNext enters the next one, and after the last OnOver marks
 * the group finished. The following Update hands the coin back to its type's pool, from which
 * Spawn takes coins again. The static calls go to the instance in the slot and do nothing without
 * one.
 */
#include "ui/screens/fly_gold.h"

#include <algorithm>

#include "engine/assets/template.h"
#include "engine/core/game.h"
#include "engine/render/camera.h"
#include "framework/instance_slot.h"

namespace kest
{

using Slot = ZevBasic::Common::InstanceSlot<ke::Ref<FlyGold>>;
using CoinPool = ZevBasic::Common::ObjectPool<ke::Ref<ke::GameObject>>;

// Keys must be in ascending x order. With (0,0), (0.5,2), (1,0), t = 0.75 lies halfway along the
// second segment and gives 1. No keys give 0, so an unset offset curve means a straight flight.
float FlyCurve::Evaluate(float t) const
{
    if (keys.empty()) return 0;
    if (t <= keys.front().x) return keys.front().y;
    for (size_t i = 1; i < keys.size(); ++i)
        if (t <= keys[i].x)
        {
            const ke::Vec2 &a = keys[i - 1], &b = keys[i];
            float span = b.x - a.x;
            return span <= 0 ? b.y : a.y + (b.y - a.y) * (t - a.x) / span;
        }
    return keys.back().y;
}

FlyCurve FlyCurve::Linear()
{
    return FlyCurve{{{0, 0}, {1, 1}}};
}

const char* ItemTypeName(FlyGold::ItemType type)
{
    return type == FlyGold::ItemType::jin_gold ? "jin_gold" : "?";
}

} // namespace kest

namespace TFTool
{

TransformState::TransformState(int id, TransformGroup* group, std::unique_ptr<TransformData> d)
    : StateBase<int>(id), data(std::move(d)), group_(group)
{
}

void TransformState::OnEnter(int)
{
    if (ke::Transform* tf = group_->m_TF.Get()) data->Init(tf);
}

void TransformState::OnUpdate()
{
    ke::Transform* tf = group_->m_TF.Get();
    // A destroyed transform counts as an ended stage, so the group still runs through to OnOver
    // and gets removed.
    if (!tf || !data->Handle(tf)) group_->GoNext();
}

void TransformGroup::AddState(std::unique_ptr<TransformData> data)
{
    // Numbers start at 0 and match cur, which starts at -1, so the first GoNext enters stage 0.
    m_SM.AddState(std::make_unique<TransformState>(itemCount++, this, std::move(data)));
}

void TransformGroup::GoNext()
{
    ++cur;
    if (cur < itemCount)
        m_SM.GoState(cur);
    else if (OnOver)
        OnOver();
}

void TransformGroup::OnUpdate()
{
    m_SM.OnUpdate();
}

} // namespace TFTool

namespace kest
{

// [SECTION] A stage

static float Now()
{
    return float(ke::Game::Current()->time.time);
}

void FlyGold::TFData::Init(ke::Transform* tf)
{
    if (noBegin) beginPos = tf->position();
    startTime = Now();
    // Points up with the path's own length, so the offset curve is a fraction of the distance: 0.5
    // on a path of 4 units lifts the coin by 2.
    offsetDir = {0, (endPos - beginPos).Length(), 0};
}

bool FlyGold::TFData::Handle(ke::Transform* tf)
{
    float t = Now() - startTime;
    // Time is clamped to the stage's length, so a late frame does not overshoot. A stage of zero
    // length jumps straight to its end.
    float s = time > 0 ? (posAc ? posAc->Evaluate(std::min(t, time) / time) : 1) : 1;
    ke::Vec3 d = endPos - beginPos;
    float len = d.Length();
    ke::Vec3 dir = len > 0 ? d * (1 / len) : ke::Vec3{};
    // Sampled at the eased progress, not at raw time, so the arc stays tied to the place on the
    // path.
    float off = offsetAc ? offsetAc->Evaluate(s) : 0;
    tf->SetPosition(beginPos + dir * (len * s) + offsetDir * off);
    return t < time;
}

// [SECTION] The component

FlyGold* FlyGold::Ins()
{
    Slot* slot = Slot::Current();
    return slot ? slot->instance.Get() : nullptr;
}

void FlyGold::Awake()
{
    if (Slot* slot = Slot::Current()) slot->instance = this;
    items.clear();
    pool_.clear();
}

void FlyGold::OnDestroy()
{
    // Clears the slot only if it still holds this object, so a newer instance stays registered.
    if (Slot* slot = Slot::Current(); slot && slot->instance.Get() == this) slot->instance.Reset();
}

float FlyGold::ScreenZ()
{
    // Computed once and then kept; moving the component or camera later does not change it.
    if (z == -3.4028235e38f)
    {
        ke::Camera* cam = m_Camera ? m_Camera.Get() : ke::Camera::main();
        z = cam ? cam->WorldToScreenPoint(transform()->position()).z : 0;
    }
    return z;
}

ke::GameObject* FlyGold::Spawn(ItemType type)
{
    auto& pool = pool_[type];
    if (!pool)
    {
        size_t t = size_t(type);
        std::string where = t < path.size() ? "Assets/KestGame/Resources/" + path[t] + ".prefab" : "";
        pool = std::make_unique<CoinPool>(
            [where, type](CoinPool::Deliver deliver)
            {
                ke::AssetLoader& loader = ke::Game::Current()->Service<ke::AssetLoader>();
                ke::AssetHandle<ke::Template> tmpl;
                if (!where.empty()) tmpl = loader.Load<ke::Template>(where);
                if (!tmpl)
                {
                    ke::LogError(std::string("FlyGold no type:") + ItemTypeName(type));
                    deliver({});
                    return;
                }
                deliver(ke::Ref<ke::GameObject>(ke::Instantiate(tmpl)));
            },
            [](ke::Ref<ke::GameObject> go)
            {
                if (ke::GameObject* g = go.Get()) g->scene().Destroy(g);
            });
    }
    while (true)
    {
        // Read before Get, which may use up the spare. An empty result from a spare means that the
        // pooled coin was destroyed, so the next is tried; without a spare the creation itself
        // failed, and looping would not end.
        bool spare = pool->Count() > 0;
        ke::GameObject* go = pool->Get().Get();
        if (go || !spare) return go;
    }
}

void FlyGold::Add(ke::Vec2 start, ke::Vec2 end, int count, ItemType type, bool isSound)
{
    ke::Camera* cam = m_Camera ? m_Camera.Get() : ke::Camera::main();
    // A positive count also keeps the division by count below valid.
    if (!cam || count <= 0) return;
    float depth = ScreenZ();
    ke::Vec3 from = cam->ScreenToWorldPoint({start.x, start.y, depth});
    ke::Vec3 to = cam->ScreenToWorldPoint({end.x, end.y, depth});
    ke::Random& random = ke::Game::Current()->random;
    for (int i = 0; i < count; ++i)
    {
        ke::Vec2 p = start + ke::Vec2{random.Range(range.xMin(), range.xMax()),
                                      random.Range(range.yMin(), range.yMax())};
        ke::Vec3 mid = cam->ScreenToWorldPoint({p.x, p.y, depth});
        ke::GameObject* coin = Spawn(type);
        if (!coin)
        {
            ke::LogError(std::string("No FlyGold:") + ItemTypeName(type));
            return;
        }
        coin->transform()->SetParent(transform(), true);
        coin->transform()->SetLocalScale({scaleFactor, scaleFactor, scaleFactor});
        coin->SetActive(true);

        auto group = std::make_unique<TFGroup>();
        group->m_TF = coin->transform();
        group->type = type;
        group->isSound = isSound;
        auto first = std::make_unique<TFData>();
        first->time = time;
        first->beginPos = from;
        first->endPos = mid;
        // Points at this component's own curves, which live as long as the groups in items.
        first->posAc = &posAc;
        first->offsetAc = &offsetAc;
        auto second = std::make_unique<TFData>();
        // The stagger lengthens the flight instead of delaying it. With four coins and time1 = 0.5
        // the second stages last 0.5, 0.75, 1.0 and 1.25 seconds.
        second->time = float(i) / float(count) + time1;
        second->beginPos = mid;
        second->endPos = to;
        second->posAc = &posAc1;
        second->offsetAc = &offsetAc1;
        group->AddState(std::move(first));
        group->AddState(std::move(second));
        TFGroup* g = group.get();
        // Only sets a flag, because this runs inside the group's own update and destroying the
        // group there would pull it out from under the call.
        group->OnOver = [g] { g->IsOver = true; };
        coin->transform()->SetPosition(from);
        items.push_back(std::move(group));
        g->GoNext();
    }
}

// Leaves the entry in items; the caller must remove it, or the same coin would be pooled twice.
void FlyGold::Release(TFGroup& item)
{
    if (ke::Transform* tf = item.m_TF.Get())
    {
        tf->SetPosition({0, 0, 1000});
        tf->gameObject()->SetActive(false);
        auto& pool = pool_[item.type];
        if (pool) pool->Add(ke::Ref<ke::GameObject>(tf->gameObject()));
    }
}

void FlyGold::Update()
{
    for (size_t i = 0; i < items.size();)
    {
        TFGroup& g = *items[i];
        if (g.IsOver)
        {
            Release(g);
            // The next group slides into this index, so i stays as it is.
            items.erase(items.begin() + long(i));
            continue;
        }
        g.OnUpdate();
        ++i;
    }
}

// [SECTION] Static faces

void FlyGold::Play(ke::Vec2 start, ke::Vec2 end, int count, ItemType type, bool isSound)
{
    if (FlyGold* f = Ins()) f->Add(start, end, count, type, isSound);
}

void FlyGold::Play_Random(ke::Vec2 start, ke::Vec2 end, int count, const std::vector<ItemType>& types)
{
    FlyGold* f = Ins();
    if (!f || types.empty()) return;
    ke::Random& random = ke::Game::Current()->random;
    // Each coin is a burst of one, so its index is 0 and its second stage lasts exactly time1,
    // without stagger.
    for (int i = 0; i < count; ++i)
        f->Add(start, end, 1, types[size_t(random.Range(0, int(types.size())))], true);
}

void FlyGold::ReleaseAll()
{
    FlyGold* f = Ins();
    if (!f) return;
    for (auto& g : f->items) f->Release(*g);
    f->items.clear();
}

void FlyGold::ClearPool()
{
    FlyGold* f = Ins();
    if (!f) return;
    // Comes first so that coins in flight are back in their pools before these are cleared.
    ReleaseAll();
    for (auto& [type, pool] : f->pool_)
        if (pool) pool->Clear();
}

} // namespace kest
