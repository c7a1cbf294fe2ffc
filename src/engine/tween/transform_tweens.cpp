// Tweens of transforms: moves, scales, rotations, shakes and punches.
#include <cmath>

#include "engine/core/game.h"
#include "engine/tween/tween.h"

namespace ke::tween
{

// [SECTION] Moves and scales

Tween Move(Transform* t, Vec3 to, float d)
{
    // To keeps the transform through a Ref, so neither lambda runs once it is gone.
    return To(
        t, [](Transform& tr) { return tr.position(); },
        [](Transform& tr, const Vec3& p) { tr.SetPosition(p); }, to, d);
}

Tween LocalMove(Transform* t, Vec3 to, float d)
{
    return To(
        t, [](Transform& tr) { return tr.localPosition(); },
        [](Transform& tr, const Vec3& p) { tr.SetLocalPosition(p); }, to, d);
}

Tween Scale(Transform* t, Vec3 to, float d)
{
    return To(
        t, [](Transform& tr) { return tr.localScale(); },
        [](Transform& tr, const Vec3& s) { tr.SetLocalScale(s); }, to, d);
}

Tween Scale(Transform* t, float uniform, float d)
{
    // Sets the three axes to one value, so a scale that was not uniform ends up uniform.
    return Scale(t, Vec3{uniform, uniform, uniform}, d);
}

// Returns a reference into `v`, so Axis can use it both to read and to write. An axis other than 0
// or 1 means z.
static float& At(Vec3& v, int axis)
{
    return axis == 0 ? v.x : axis == 1 ? v.y : v.z;
}

/// One axis of a vector property; the other axes are read anew at each step, so tweens of different
/// axes of the same object combine.
template <class Get, class Set>
static Tween Axis(Transform* t, int axis, float to, float d, Get get, Set set)
{
    // The float `to` makes this a float tween, although the property is a vector.
    return To(
        t,
        [get, axis](Transform& tr)
        {
            Vec3 p = get(tr);
            return At(p, axis);
        },
        [get, set, axis](Transform& tr, float v)
        {
            // With the property at {1, 5, 0} and v = 2, this writes {2, 5, 0}. A vector remembered
            // from the start would undo what a tween of another axis wrote meanwhile.
            Vec3 p = get(tr);
            At(p, axis) = v;
            set(tr, p);
        },
        to, d);
}

// This and the next five functions give Axis its getter and setter pairs. The local position and
// local scale pairs also serve the shakes and punches through Path.
static Vec3 WorldPos(Transform& t)
{
    return t.position();
}
static void SetWorldPos(Transform& t, Vec3 p)
{
    t.SetPosition(p);
}
static Vec3 LocalPos(Transform& t)
{
    return t.localPosition();
}
static void SetLocalPos(Transform& t, Vec3 p)
{
    t.SetLocalPosition(p);
}
static Vec3 LocalScale(Transform& t)
{
    return t.localScale();
}
static void SetLocalScale(Transform& t, Vec3 s)
{
    t.SetLocalScale(s);
}

Tween MoveX(Transform* t, float x, float d)
{
    // The axis index and the getter pair must agree with the function's name: 0, 1, 2 are x, y, z.
    return Axis(t, 0, x, d, WorldPos, SetWorldPos);
}
Tween MoveY(Transform* t, float y, float d)
{
    return Axis(t, 1, y, d, WorldPos, SetWorldPos);
}
Tween MoveZ(Transform* t, float z, float d)
{
    return Axis(t, 2, z, d, WorldPos, SetWorldPos);
}
Tween LocalMoveX(Transform* t, float x, float d)
{
    return Axis(t, 0, x, d, LocalPos, SetLocalPos);
}
Tween LocalMoveY(Transform* t, float y, float d)
{
    return Axis(t, 1, y, d, LocalPos, SetLocalPos);
}
Tween LocalMoveZ(Transform* t, float z, float d)
{
    return Axis(t, 2, z, d, LocalPos, SetLocalPos);
}
Tween ScaleX(Transform* t, float x, float d)
{
    return Axis(t, 0, x, d, LocalScale, SetLocalScale);
}
Tween ScaleY(Transform* t, float y, float d)
{
    return Axis(t, 1, y, d, LocalScale, SetLocalScale);
}
Tween ScaleZ(Transform* t, float z, float d)
{
    return Axis(t, 2, z, d, LocalScale, SetLocalScale);
}

// [SECTION] Rotations

/// The end angle nearest the start, so that a rotation never goes the long way round.
static float Nearest(float from, float to)
{
    // fmod keeps the sign of its first argument, so d lies between -360 and 360 and one correction
    // is enough. From 350 to 10, d goes from -340 to 20 and the end becomes 370. An exact half
    // turn keeps its direction.
    float d = std::fmod(to - from, 360.0f);
    if (d > 180) d -= 360;
    if (d < -180) d += 360;
    return from + d;
}

// Looks up the tween just made and gives it an `adjust` hook that rewrites the end from the start
// and leaves the start alone. The Vec3 form serves Rotate and LocalRotate, the float form RotateZ
// and LocalRotateZ.
static void SetShortPath(Tween tw)
{
    TweenSystem* sys = TweenSystem::Current();
    if (!sys) return;
    // A null or differently typed tween makes the cast null; if both casts fail, nothing is
    // changed.
    if (auto* p = dynamic_cast<PropertyTween<Vec3>*>(sys->Get(tw.id())))
        p->adjust = [](Vec3& a, Vec3& b) { b = {Nearest(a.x, b.x), Nearest(a.y, b.y), Nearest(a.z, b.z)}; };
    else if (auto* f = dynamic_cast<PropertyTween<float>*>(sys->Get(tw.id())))
        f->adjust = [](float& a, float& b) { b = Nearest(a, b); };
}

Tween Rotate(Transform* t, Vec3 euler, float d)
{
    Tween tw = To(
        t, [](Transform& tr) { return tr.eulerAngles(); },
        [](Transform& tr, const Vec3& e) { tr.SetEulerAngles(e); }, euler, d);
    // Has to come after To, as it finds the tween by its id.
    SetShortPath(tw);
    return tw;
}

Tween LocalRotate(Transform* t, Vec3 euler, float d)
{
    Tween tw = To(
        t, [](Transform& tr) { return tr.localEulerAngles(); },
        [](Transform& tr, const Vec3& e) { tr.SetLocalEulerAngles(e); }, euler, d);
    SetShortPath(tw);
    return tw;
}

Tween RotateZ(Transform* t, float z, float d)
{
    Tween tw = To(
        t, [](Transform& tr) { return tr.eulerAngles().z; },
        [](Transform& tr, float v)
        {
            // x and y are read anew at each step, so only z is driven by this tween.
            Vec3 e = tr.eulerAngles();
            tr.SetEulerAngles({e.x, e.y, v});
        },
        z, d);
    SetShortPath(tw);
    return tw;
}

Tween LocalRotateZ(Transform* t, float z, float d)
{
    Tween tw = To(
        t, [](Transform& tr) { return tr.localEulerAngles().z; },
        [](Transform& tr, float v)
        {
            // The setter takes all three angles, so the present x and y are passed back with the
            // new z.
            Vec3 e = tr.localEulerAngles();
            tr.SetLocalEulerAngles({e.x, e.y, v});
        },
        z, d);
    SetShortPath(tw);
    return tw;
}

// [SECTION] Shakes and punches

template <class Get, class Set>
static Tween Path(Transform* t, float d, Get get, Set set, std::function<void(std::vector<Vec3>&)> make)
{
    // Builds the tween by hand where the others use To, because an OffsetPathTween also needs
    // `makePath`.
    TweenSystem* sys = TweenSystem::Current();
    if (!sys)
    {
        LogError("tween: no game runs on this thread");
        return {};
    }
    auto* p = sys->Create<OffsetPathTween>();
    Ref<Transform> ref(t);
    p->owner = Ref<Object>(ref);
    // Marks the tween as tied to an object; ownerless tweens leave this unset.
    p->hasOwner = true;
    p->get = [ref, get]() -> Vec3
    {
        Transform* tr = ref.Get();
        return tr ? get(*tr) : Vec3{};
    };
    p->set = [ref, set](const Vec3& v)
    {
        if (Transform* tr = ref.Get()) set(*tr, v);
    };
    // Only stored here, so a shake draws no random numbers at this point.
    p->makePath = std::move(make);
    p->duration = std::max(0.0f, d);
    // The fading is already in the path's points; another ease would warp their timing.
    p->ease = Ease::Linear;
    return Tween(p->id);
}

static int Segments(float duration, int vibrato)
{
    // At least 2, because the first and last points are zero and a single segment would have
    // nothing between them. With vibrato 10, 0.5 s gives 5 segments, while 0.1 s gives 1, raised
    // to 2.
    return std::max(2, int(std::lround(vibrato * duration)));
}

/// Offsets that each turn roughly against the last, from the game's random source.
static std::function<void(std::vector<Vec3>&)> ShakePath(float duration, Vec3 strength, int vibrato,
                                                         float randomness, bool fadeOut)
{
    // Captures by copy, since the function runs after ShakePath has returned.
    return [=](std::vector<Vec3>& path)
    {
        Game* g = Game::Current();
        if (!g) return;
        Random& rnd = g->random;
        int n = Segments(duration, vibrato);
        float r = std::clamp(randomness, 0.0f, 180.0f);
        float angle = rnd.Range(0.0f, 360.0f);
        // n segments need n + 1 points. The loop fills only the inner ones, so the first and last
        // offsets stay zero and the shake begins and ends at the start value.
        path.assign(size_t(n) + 1, Vec3{});
        for (int i = 1; i < n; ++i)
        {
            // With r = 0 each shake reverses the last exactly; with r = 180 it may go in any
            // direction. The first keeps its random angle.
            if (i > 1) angle += 180 + rnd.Range(-r, r);
            // With n = 5 the fade runs 0.8, 0.6, 0.4, 0.2.
            float k = fadeOut ? float(n - i) / float(n) : 1.0f;
            float a = angle * kDeg2Rad;
            // x and z share the cosine, so they swing together, while y follows the sine.
            path[size_t(i)] = Scale(strength, Vec3{std::cos(a), std::sin(a), std::cos(a)}) * k;
        }
    };
}

static std::function<void(std::vector<Vec3>&)> PunchPath(float duration, Vec3 punch, int vibrato,
                                                         float elasticity)
{
    return [=](std::vector<Vec3>& path)
    {
        int n = Segments(duration, vibrato);
        float e = std::clamp(elasticity, 0.0f, 1.0f);
        path.assign(size_t(n) + 1, Vec3{});
        for (int i = 1; i < n; ++i)
        {
            float decay = float(n - i) / float(n);
            // Odd points go towards the punch, even ones to the other side scaled by e. With n = 4
            // and e = 0.5 the factors are 0.75, -0.25, 0.25.
            path[size_t(i)] = punch * (decay * ((i & 1) ? 1.0f : -e));
        }
    };
}

static Vec3 LocalEuler(Transform& t)
{
    return t.localEulerAngles();
}
static void SetLocalEuler(Transform& t, Vec3 e)
{
    t.SetLocalEulerAngles(e);
}

Tween ShakePosition(Transform* t, float d, Vec3 strength, int vibrato, float randomness, bool fadeOut)
{
    // `d` is given twice, as the tween's length and for the segment count; the two must match or
    // the shakes per second would be off.
    return Path(t, d, LocalPos, SetLocalPos, ShakePath(d, strength, vibrato, randomness, fadeOut));
}

Tween ShakePosition(Transform* t, float d, float strength, int vibrato, float randomness, bool fadeOut)
{
    // No strength on z, so depth stays at its start value.
    return ShakePosition(t, d, Vec3{strength, strength, 0}, vibrato, randomness, fadeOut);
}

Tween ShakeRotation(Transform* t, float d, Vec3 strength, int vibrato, float randomness, bool fadeOut)
{
    // The strength is in degrees, as the offsets apply to Euler angles.
    return Path(t, d, LocalEuler, SetLocalEuler, ShakePath(d, strength, vibrato, randomness, fadeOut));
}

Tween ShakeScale(Transform* t, float d, Vec3 strength, int vibrato, float randomness, bool fadeOut)
{
    return Path(t, d, LocalScale, SetLocalScale, ShakePath(d, strength, vibrato, randomness, fadeOut));
}

Tween ShakeScale(Transform* t, float d, float strength, int vibrato, float randomness, bool fadeOut)
{
    // z scale is left alone, as with the float form of ShakePosition.
    return ShakeScale(t, d, Vec3{strength, strength, 0}, vibrato, randomness, fadeOut);
}

Tween PunchPosition(Transform* t, Vec3 punch, float d, int vibrato, float elasticity)
{
    return Path(t, d, LocalPos, SetLocalPos, PunchPath(d, punch, vibrato, elasticity));
}

Tween PunchRotation(Transform* t, Vec3 punch, float d, int vibrato, float elasticity)
{
    return Path(t, d, LocalEuler, SetLocalEuler, PunchPath(d, punch, vibrato, elasticity));
}

Tween PunchScale(Transform* t, Vec3 punch, float d, int vibrato, float elasticity)
{
    // The punch is an offset, not a factor. Over 1 s with vibrato 10, the first point has decay
    // 0.9, so a punch of 0.2 on a scale of 1 peaks at 1.18.
    return Path(t, d, LocalScale, SetLocalScale, PunchPath(d, punch, vibrato, elasticity));
}

} // namespace ke::tween
