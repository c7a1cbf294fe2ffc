/*
 * Screens numbers on their way from game code to Box2D: non-finite values are refused, oversized
 * ones are clamped in place, and the caller stores the value only on true. Both overloads log
 * through Report, whose flag belongs to the calling component.
 */
#include <algorithm>
#include <cmath>

#include "engine/assets/registry.h"
#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/physics/physics_internal.h"

namespace ke
{

std::string TypeName(const Component& c)
{
    const ComponentType* type = ComponentRegistry::Global().Find(typeid(c));
    return type ? type->name : "component";
}

// The flag is shared by whichever setters pass it, so one bad anchor also silences a later bad
// motor speed on the same joint.
static void Report(const Component& owner, const char* what, std::string_view value, const char* verdict,
                   bool& reported)
{
    if (reported) return;
    reported = true;
    LogError(Str(TypeName(owner), " on '", owner.transform()->Path(), "': ", what, " ", value, " ", verdict,
                 " (later values of this component are not reported)"));
}

bool CheckPhysicsValue(const Component& owner, const char* what, float& v, bool& reported)
{
    // Must precede the range test: NaN compares false there and would pass, and infinity is to be
    // refused, not clamped.
    if (!std::isfinite(v))
    {
        Report(owner, what, Str(v), "is not a number; refused", reported);
        return false;
    }
    if (std::fabs(v) > kPhysicsLimit)
    {
        Report(owner, what, Str(v), Str("is beyond ", kPhysicsLimit, "; clamped").c_str(), reported);
        v = std::clamp(v, -kPhysicsLimit, kPhysicsLimit);
    }
    return true;
}

bool CheckPhysicsValue(const Component& owner, const char* what, Vec2& v, bool& reported)
{
    // The text only for a report: setters call this every step.
    auto text = [&v] { return Str("(", v.x, ", ", v.y, ")"); };
    if (!std::isfinite(v.x) || !std::isfinite(v.y))
    {
        Report(owner, what, text(), "is not a number; refused", reported);
        return false;
    }
    if (std::fabs(v.x) > kPhysicsLimit || std::fabs(v.y) > kPhysicsLimit)
    {
        Report(owner, what, text(), Str("is beyond ", kPhysicsLimit, "; clamped").c_str(), reported);
        // Each axis is clamped alone, so (200000, 5) becomes (100000, 5) and the direction
        // changes.
        v = {std::clamp(v.x, -kPhysicsLimit, kPhysicsLimit), std::clamp(v.y, -kPhysicsLimit, kPhysicsLimit)};
    }
    return true;
}

} // namespace ke
