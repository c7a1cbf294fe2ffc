#include "bot_objects.h"

#include <algorithm>
#include <cmath>

#include "enemies/kest_enemy.h"
#include "engine/core/game.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "items/gold_item.h"
#include "level/arrow_item.h"
#include "level/bricks_item.h"
#include "level/disappear_btn_item.h"
#include "level/gravity_item.h"
#include "level/rope_item.h"
#include "level/spikeweed_btn_item.h"
#include "level/tnt_item.h"
#include "level/up_down_item.h"

namespace kbot
{

namespace
{

/// Below this speed (units/s) a body counts as at rest.
constexpr float kStill = 0.05f;
/// A box this far from where it stood has been moved.
constexpr float kBoxMoved = 0.3f;

ke::Vec2 At(const ke::Component* c)
{
    return c->transform()->position().xy();
}

template <class T>
std::vector<T*> Live(ke::Game& game)
{
    return game.scene.FindObjectsOfType<T>();
}

/// The shuttle of a point riding `body`, which goes from `orgin` to `end` and back.
Shuttle Riding(ke::Vec2 point, const ke::Rigidbody2D* body, ke::Vec2 orgin, ke::Vec2 end, ke::Vec2 target,
               float speed)
{
    Shuttle s;
    s.at = point;
    if (!body) return s;
    const ke::Vec2 offset = point - body->transform()->position().xy();
    s.a = orgin + offset;
    s.b = end + offset;
    s.towardB = ke::Distance(target, end) < 1e-4f;
    s.speed = speed;
    return s;
}

Shuttle Still(ke::Vec2 p)
{
    Shuttle s;
    s.at = s.a = s.b = p;
    return s;
}

} // namespace

ke::Vec2 Shuttle::In(float seconds) const
{
    if (!moves()) return at;
    const float len = ke::Distance(a, b);
    float along = ke::Distance(a, at) + (towardB ? 1.0f : -1.0f) * speed * seconds;
    along = std::fmod(std::fabs(along), 2 * len);
    if (along > len) along = 2 * len - along;
    return ke::Lerp(a, b, along / len);
}

std::vector<ObjectView> ObserveObjects(ke::Game& game)
{
    std::vector<ObjectView> out;
    auto add = [&out](ObjectKind k, Shuttle s) { out.push_back({k, s}); };
    for (kest::TntItem* t : Live<kest::TntItem>(game))
        if (!t->isBoom) add(ObjectKind::Tnt, Still(At(t)));
    for (kest::ArrowItem* a : Live<kest::ArrowItem>(game))
        if (!a->isShooted && !a->isBroken) add(ObjectKind::Bow, Still(At(a)));
    for (kest::RopeItem* r : Live<kest::RopeItem>(game))
    {
        if (r->ropeStatus != kest::RopeStatus::None) continue;
        // The last segment (on the weight) does not cut: every other one does.
        for (size_t i = 0; i + 1 < r->Ropes.size(); i += 2)
            if (ke::Collider2D* seg = r->Ropes[i].Get()) add(ObjectKind::Rope, Still(At(seg)));
    }
    for (kest::GravityItem* g : Live<kest::GravityItem>(game)) add(ObjectKind::Box, Still(At(g)));
    for (kest::SpikeweedBtnItem* s : Live<kest::SpikeweedBtnItem>(game))
        if (ke::Collider2D* plate = s->EnterClickBtn.Get(); plate && !s->attack)
            add(ObjectKind::Plate, Still(At(plate)));
    for (kest::DisappearBtnItem* d : Live<kest::DisappearBtnItem>(game))
        if (ke::Collider2D* plate = d->EnterClickBtn.Get(); plate && plate->enabled())
            add(ObjectKind::Plate, Riding(At(plate), d->body.Get(), d->orgin, d->end, d->target, d->speed));
    for (kest::BricksItem* b : Live<kest::BricksItem>(game)) add(ObjectKind::Bumper, Still(At(b)));
    for (kest::UpDownItem* u : Live<kest::UpDownItem>(game))
        if (ke::Rigidbody2D* body = u->body.Get())
            add(ObjectKind::Platform, Riding(At(body), body, u->orgin, u->end, u->target, u->speed));
    return out;
}

std::vector<ke::Vec2> ObserveCoins(ke::Game& game)
{
    std::vector<ke::Vec2> out;
    for (kest::GoldItem* g : Live<kest::GoldItem>(game))
        if (!g->isDropCoin && !g->picked) out.push_back(At(g));
    return out;
}

std::vector<ke::Vec2> BoxPositions(ke::Game& game)
{
    std::vector<ke::Vec2> out;
    for (kest::GravityItem* g : Live<kest::GravityItem>(game)) out.push_back(At(g));
    return out;
}

LevelBaseline TakeBaseline(ke::Game& game)
{
    LevelBaseline b;
    for (kest::TntItem* t : Live<kest::TntItem>(game)) b.crates += !t->isBoom;
    for (kest::ArrowItem* a : Live<kest::ArrowItem>(game)) b.bows += !a->isShooted && !a->isBroken;
    b.boxes = BoxPositions(game);
    return b;
}

int CountSetOff(ke::Game& game, const LevelBaseline& before)
{
    // Spent crates and bows are removed soon after: count what is left unspent.
    int crates = 0, bows = 0;
    for (kest::TntItem* t : Live<kest::TntItem>(game)) crates += !t->isBoom;
    for (kest::ArrowItem* a : Live<kest::ArrowItem>(game)) bows += !a->isShooted && !a->isBroken;
    int n = std::max(0, before.crates - crates) + std::max(0, before.bows - bows);
    for (kest::RopeItem* r : Live<kest::RopeItem>(game)) n += r->ropeStatus != kest::RopeStatus::None;
    for (kest::SpikeweedBtnItem* s : Live<kest::SpikeweedBtnItem>(game)) n += s->attack;
    for (kest::DisappearBtnItem* d : Live<kest::DisappearBtnItem>(game))
        if (ke::Collider2D* plate = d->EnterClickBtn.Get()) n += !plate->enabled();
    // A box counts once it left where it stood (the boxes keep their order in the scene).
    const std::vector<ke::Vec2> now = BoxPositions(game);
    for (size_t i = 0; i < now.size() && i < before.boxes.size(); ++i)
        n += ke::Distance(now[i], before.boxes[i]) > kBoxMoved;
    return n;
}

bool LevelBusy(ke::Game& game, const ke::Rigidbody2D* hero)
{
    const int platforms = game.scene.layers().NameToLayer("MovingBox");
    for (ke::Rigidbody2D* rb : game.scene.FindObjectsOfType<ke::Rigidbody2D>())
    {
        if (rb == hero || rb->bodyType() == ke::RigidbodyType2D::Static) continue;
        if (rb->gameObject()->layer() == platforms) continue;
        // Patrols walk for ever; the watch asks whether one can reach her on its own.
        if (rb->gameObject()->GetComponent<kest::KestEnemy>()) continue;
        if (rb->velocity().Length() >= kStill) return true;
    }
    // A crate reached by a blast goes off a moment later, while everything may be still.
    for (kest::TntItem* t : game.scene.FindObjectsOfType<kest::TntItem>())
        if (t->isBoom) return true;
    return false;
}

} // namespace kbot
