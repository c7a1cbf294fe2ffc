/*
 * Turns a JSON description of an animation state machine into an AnimController, refusing the
 * whole document at the first error. LoadAsset reads the JSON and FromJson runs an
 * AnimControllerReader over it, which fills the controller's lists directly and reports failures
 * through the shared ParseContext. Names are resolved to indices while reading, so the order
 * matters: parameters come first, then the state names, then the full states, then the any-state
 * transitions and the default state. The Find methods serve both the reader and later lookups by
 * name or hash.
 */
#include "engine/anim/anim_controller.h"

#include <cmath>
#include <initializer_list>

#include "engine/anim/anim_types.h"

namespace ke
{

// 32-bit FNV-1a: each byte is mixed in by xor before the multiplication, and the unsigned product
// wraps by design. Changing the order or a constant changes every hash, so stored hashes would no
// longer match. An empty name returns the starting value.
uint32_t AnimHash(std::string_view name)
{
    uint32_t h = 2166136261u;
    for (char ch : name)
    {
        // The cast gives bytes above 127 the same value whether char is signed or not.
        h ^= uint8_t(ch);
        h *= 16777619u;
    }
    return h;
}

// Linear search in file order that gives -1 when nothing matches; the reader turns that into an
// error.
int AnimController::FindState(std::string_view name) const
{
    for (size_t i = 0; i < states_.size(); ++i)
        if (states_[i].name == name) return int(i);
    return -1;
}

int AnimController::FindStateByHash(uint32_t hash) const
{
    // Only hashes are compared, so if two state names shared one, the earlier state would be
    // found.
    for (size_t i = 0; i < states_.size(); ++i)
        if (states_[i].hash == hash) return int(i);
    return -1;
}

int AnimController::FindParameter(std::string_view name) const
{
    for (size_t i = 0; i < parameters_.size(); ++i)
        if (parameters_[i].name == name) return int(i);
    return -1;
}

// [SECTION] Reader

class AnimControllerReader
{
public:
    // Keeps references only, so the controller and the context must outlive the reader.
    AnimControllerReader(AnimController& out, ParseContext& c) : out_(out), c_(c) {}

    bool Read(const Json& j)
    {
        if (!j.is_object()) return c_.Fail(Str("expected an object, got ", JsonTypeName(j)));
        // Unknown fields are errors, so a misspelled optional field is reported instead of
        // silently keeping its default.
        if (!Keys(j, {"parameters", "states", "anyState", "defaultState"})) return false;
        // Parameters go first because conditions inside states and any-state transitions store
        // indices into this list.
        if (j.contains("parameters") && !ReadList(j, "parameters", &AnimControllerReader::ReadParameter))
            return false;
        if (!j.contains("states")) return c_.Fail("a controller needs \"states\"");
        // A first pass gathers just the names, so the first state can have a transition to one
        // that is read later.
        if (!CollectStateNames(j["states"])) return false;
        if (!ReadList(j, "states", &AnimControllerReader::ReadState)) return false;
        if (j.contains("anyState"))
        {
            PathScope ps(c_, "anyState");
            const Json& list = j["anyState"];
            if (!list.is_array()) return c_.Fail(Str("expected an array, got ", JsonTypeName(list)));
            for (size_t i = 0; i < list.size(); ++i)
            {
                PathScope pi(c_, i);
                AnimTransition t;
                if (!ReadTransition(list[i], t, true)) return false;
                out_.anyState_.push_back(std::move(t));
            }
        }
        // The first state is the default unless the document names another; an empty state list
        // leaves -1.
        out_.defaultState_ = out_.states_.empty() ? -1 : 0;
        if (j.contains("defaultState"))
        {
            PathScope ps(c_, "defaultState");
            std::string name;
            if (!ParseField(j["defaultState"], name, c_)) return false;
            out_.defaultState_ = out_.FindState(name);
            if (out_.defaultState_ < 0) return c_.Fail(Str("no state \"", name, "\""));
        }
        return true;
    }

private:
    bool Keys(const Json& j, std::initializer_list<std::string_view> allowed)
    {
        for (auto& [key, _] : j.items())
        {
            bool known = false;
            for (std::string_view a : allowed) known = known || key == a;
            if (!known)
            {
                // Puts the offending field itself into the context before failing.
                PathScope ps(c_, key);
                return c_.Fail(Str("unknown field \"", key, "\""));
            }
        }
        return true;
    }

    /// Reads `j[key]` into `v` when present.
    template <class V>
    bool Opt(const Json& j, const char* key, V& v)
    {
        // An absent field counts as success and leaves v at its default. Required fields therefore
        // need their own contains check before this call.
        if (!j.contains(key)) return true;
        PathScope ps(c_, key);
        return ParseField(j[key], v, c_);
    }

    // Runs one member function over the array and stops at its first failure. The caller makes
    // sure that the key exists.
    bool ReadList(const Json& j, const char* key, bool (AnimControllerReader::*fn)(const Json&))
    {
        PathScope ps(c_, key);
        const Json& list = j[key];
        if (!list.is_array()) return c_.Fail(Str("expected an array, got ", JsonTypeName(list)));
        for (size_t i = 0; i < list.size(); ++i)
        {
            PathScope pi(c_, i);
            if (!(this->*fn)(list[i])) return false;
        }
        return true;
    }

    // [SECTION] Parameters

    bool ReadParameter(const Json& j)
    {
        if (!j.is_object()) return c_.Fail(Str("expected an object, got ", JsonTypeName(j)));
        if (!Keys(j, {"name", "type", "default"})) return false;
        AnimParameter p;
        if (!j.contains("name")) return c_.Fail("a parameter needs a \"name\"");
        if (!Opt(j, "name", p.name)) return false;
        // A second check, because an empty string is present and parses well but cannot serve as a
        // name.
        if (p.name.empty()) return c_.Fail("a parameter needs a \"name\"");
        // FindParameter returns the first match, so a second parameter with the same name could
        // never be reached.
        if (out_.FindParameter(p.name) >= 0)
            return c_.Fail(Str("parameter \"", p.name, "\" is declared twice"));
        p.hash = AnimHash(p.name);
        // A parameter without a "type" is a float.
        std::string type = "float";
        if (!Opt(j, "type", type)) return false;
        if (type == "float")
            p.type = AnimParamType::Float;
        else if (type == "int")
            p.type = AnimParamType::Int;
        else if (type == "bool")
            p.type = AnimParamType::Bool;
        else if (type == "trigger")
            p.type = AnimParamType::Trigger;
        else
        {
            PathScope ps(c_, "type");
            return c_.Fail(Str("unknown parameter type \"", type, "\" (float, int, bool or trigger)"));
        }
        if (j.contains("default"))
        {
            PathScope ps(c_, "default");
            if (!ReadParamValue(j["default"], p.type, p.defaultValue, "a trigger has no default"))
                return false;
        }
        out_.parameters_.push_back(std::move(p));
        return true;
    }

    // Stores every value kind as a double, so defaults and condition values share one
    // representation: 3 becomes 3.0 and true becomes 1. The type decides which JSON is accepted,
    // and the caller supplies the message for triggers, which have no value.
    bool ReadParamValue(const Json& j, AnimParamType type, double& out, const char* triggerMessage)
    {
        switch (type)
        {
        case AnimParamType::Float:
        {
            float f = 0;
            if (!ParseField(j, f, c_)) return false;
            out = f;
            return true;
        }
        case AnimParamType::Int:
        {
            int i = 0;
            if (!ParseField(j, i, c_)) return false;
            out = i;
            return true;
        }
        case AnimParamType::Bool:
        {
            bool b = false;
            // Only a JSON boolean is accepted; 0 and 1 are refused here.
            if (!j.is_boolean()) return c_.Fail(Str("expected true or false, got ", JsonTypeName(j)));
            b = j.get<bool>();
            out = b ? 1 : 0;
            return true;
        }
        case AnimParamType::Trigger:
            return c_.Fail(triggerMessage);
        }
        return false;
    }

    // [SECTION] States

    bool CollectStateNames(const Json& list)
    {
        PathScope ps(c_, "states");
        if (!list.is_array()) return c_.Fail(Str("expected an array, got ", JsonTypeName(list)));
        for (size_t i = 0; i < list.size(); ++i)
        {
            PathScope pi(c_, i);
            const Json& s = list[i];
            if (!s.is_object()) return c_.Fail(Str("expected an object, got ", JsonTypeName(s)));
            // ReadState later takes the name without checking it, so this test must stay at least
            // as strict.
            if (!s.contains("name") || !s["name"].is_string() || s["name"].get<std::string>().empty())
                return c_.Fail("a state needs a \"name\"");
            std::string name = s["name"].get<std::string>();
            // Transitions refer to states by name, so a repeated name would make their destination
            // ambiguous.
            for (auto& n : stateNames_)
                if (n == name) return c_.Fail(Str("state \"", name, "\" is declared twice"));
            stateNames_.push_back(name);
        }
        return true;
    }

    // Gives a state's final index before the state itself exists. This holds because both lists
    // follow file order and any failure ends the load: with Idle, Run and Die, "Die" is 2 even
    // while Idle is being read.
    int StateIndex(std::string_view name) const
    {
        for (size_t i = 0; i < stateNames_.size(); ++i)
            if (stateNames_[i] == name) return int(i);
        return -1;
    }

    bool ReadState(const Json& j)
    {
        if (!Keys(j, {"name", "length", "loop", "speed", "tracks", "hooks", "transitions"})) return false;
        AnimState s;
        s.name = j["name"].get<std::string>();
        s.hash = AnimHash(s.name);
        if (!Opt(j, "length", s.length) || !Opt(j, "loop", s.loop) || !Opt(j, "speed", s.speed)) return false;
        // Written as a negated comparison so that NaN fails too, along with 0 and negative
        // lengths; isfinite then rejects infinity.
        if (!(s.length > 0) || !std::isfinite(s.length))
        {
            PathScope ps(c_, "length");
            return c_.Fail("a state's length must be above 0 seconds");
        }
        // Zero and negative speeds pass; only NaN and the infinities are refused.
        if (!std::isfinite(s.speed))
        {
            PathScope ps(c_, "speed");
            return c_.Fail("a state's speed must be a finite number");
        }
        if (j.contains("tracks") && !ReadItems(j, "tracks", s, &AnimControllerReader::ReadTrack))
            return false;
        if (j.contains("hooks") && !ReadItems(j, "hooks", s, &AnimControllerReader::ReadHook)) return false;
        if (j.contains("transitions"))
        {
            PathScope ps(c_, "transitions");
            const Json& list = j["transitions"];
            if (!list.is_array()) return c_.Fail(Str("expected an array, got ", JsonTypeName(list)));
            for (size_t i = 0; i < list.size(); ++i)
            {
                PathScope pi(c_, i);
                AnimTransition t;
                if (!ReadTransition(list[i], t, false)) return false;
                s.transitions.push_back(std::move(t));
            }
        }
        // Added only once complete, at the same position as its name in stateNames_.
        out_.states_.push_back(std::move(s));
        return true;
    }

    // Like ReadList, but hands the state being built to the item reader and checks that each item
    // is an object, so ReadTrack and ReadHook need not.
    bool ReadItems(const Json& j, const char* key, AnimState& s,
                   bool (AnimControllerReader::*fn)(const Json&, AnimState&))
    {
        PathScope ps(c_, key);
        const Json& list = j[key];
        if (!list.is_array()) return c_.Fail(Str("expected an array, got ", JsonTypeName(list)));
        for (size_t i = 0; i < list.size(); ++i)
        {
            PathScope pi(c_, i);
            if (!list[i].is_object()) return c_.Fail(Str("expected an object, got ", JsonTypeName(list[i])));
            if (!(this->*fn)(list[i], s)) return false;
        }
        return true;
    }

    // [SECTION] Tracks

    bool ReadTrack(const Json& j, AnimState& s)
    {
        if (!Keys(j, {"path", "property", "keys"})) return false;
        std::string path, property;
        if (!Opt(j, "path", path)) return false;
        if (!j.contains("property")) return c_.Fail("a track needs a \"property\"");
        if (!Opt(j, "property", property)) return false;
        // The property's registered type decides how the key values below are parsed.
        const PropertyTrackType* prop = PropertyTrackRegistry::Global().Find(property);
        if (!prop)
        {
            PathScope ps(c_, "property");
            return c_.Fail(Str("unknown property \"", property, "\""));
        }
        AnimTrack t;
        t.binding = Binding(path, prop);
        // Equal binding indices mean the same path and property, and two such tracks in one state
        // would compete for one value.
        for (auto& other : s.tracks)
            if (other.binding == t.binding)
                return c_.Fail(
                    Str("property \"", property, "\" of \"", path, "\" has two tracks in this state"));
        // Opened before the check so that missing, malformed and empty keys are all reported under
        // "keys".
        PathScope ps(c_, "keys");
        if (!j.contains("keys") || !j["keys"].is_array() || j["keys"].empty())
            return c_.Fail("a track needs \"keys\": [[time, value], ...]");
        const Json& keys = j["keys"];
        for (size_t i = 0; i < keys.size(); ++i)
        {
            PathScope pi(c_, i);
            if (!ReadKey(keys[i], prop->type, t)) return false;
        }
        s.tracks.push_back(std::move(t));
        return true;
    }

    // Returns the index of a path and property pair, adding it on first use. States that animate
    // the same property of the same object share one index: if Idle and Run both use one property
    // of "Body", the second gets the first's entry. Properties are compared by pointer, so prop
    // must be the registry's own entry.
    int Binding(const std::string& path, const PropertyTrackType* prop)
    {
        auto& list = out_.bindings_;
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i].path == path && list[i].property == prop) return int(i);
        list.push_back({path, prop});
        return int(list.size()) - 1;
    }

    bool ReadKey(const Json& k, TrackType type, AnimTrack& t)
    {
        if (!k.is_array() || k.size() != 2) return c_.Fail("a key is [time, value]");
        float time = 0;
        {
            PathScope p0(c_, size_t(0));
            if (!ParseField(k[0], time, c_)) return false;
            if (time < 0) return c_.Fail("a key's time cannot be negative");
            // Equal times are allowed, so 0, 0.5, 0.5, 1 is accepted, while 0.4 after 0.5 is
            // refused.
            if (!t.times.empty() && time < t.times.back()) return c_.Fail("key times must not decrease");
        }
        PathScope p1(c_, size_t(1));
        // One value list is used per track, chosen by the property's type. Each key adds one value
        // there and one time below, so the same index finds both. A value that fails to parse
        // leaves the lists uneven, but the load then fails and the controller is discarded.
        switch (type)
        {
        case TrackType::Float:
            t.numbers.push_back(0);
            if (!ParseField(k[1], t.numbers.back(), c_)) return false;
            break;
        case TrackType::Vec3:
            t.vectors.push_back({});
            if (!ParseField(k[1], t.vectors.back(), c_)) return false;
            break;
        case TrackType::Color:
            t.colors.push_back({});
            if (!ParseField(k[1], t.colors.back(), c_)) return false;
            break;
        case TrackType::Sprite:
            t.sprites.push_back({});
            if (!ParseField(k[1], t.sprites.back(), c_)) return false;
            break;
        }
        t.times.push_back(time);
        return true;
    }

    // [SECTION] Hooks

    bool ReadHook(const Json& j, AnimState& s)
    {
        if (!j.contains("type") || !j["type"].is_string()) return c_.Fail("a hook needs a \"type\"");
        std::string typeName = j["type"].get<std::string>();
        AnimHook h;
        // The hook type supplies its own set of fields, which is why Keys is not used for hooks.
        h.type = StateHookRegistry::Global().Find(typeName);
        if (!h.type)
        {
            PathScope ps(c_, "type");
            return c_.Fail(Str("unknown hook type \"", typeName, "\""));
        }
        for (auto& [key, value] : j.items())
        {
            // "type" has already been used to choose the hook and is not one of its fields.
            if (key == "type") continue;
            PathScope ps(c_, key);
            const HookFieldInfo* f = h.type->FindField(key);
            if (!f) return c_.Fail(Str("hook \"", typeName, "\" has no field \"", key, "\""));
            // A null result means that parsing failed. Fields left out of the JSON add no entry to
            // h.fields.
            auto v = f->parse(value, c_);
            if (!v) return false;
            h.fields.push_back(std::move(v));
        }
        s.hooks.push_back(std::move(h));
        return true;
    }

    // [SECTION] Transitions

    bool ReadTransition(const Json& j, AnimTransition& t, bool anyState)
    {
        if (!j.is_object()) return c_.Fail(Str("expected an object, got ", JsonTypeName(j)));
        // canTransitionToSelf is accepted just for any-state transitions; in a state's own list it
        // is an unknown field.
        if (anyState ? !Keys(j, {"to", "conditions", "exitTime", "duration", "fixedDuration", "offset",
                                 "canTransitionToSelf"})
                     : !Keys(j, {"to", "conditions", "exitTime", "duration", "fixedDuration", "offset"}))
            return false;
        std::string to;
        if (!j.contains("to")) return c_.Fail("a transition needs \"to\"");
        if (!Opt(j, "to", to)) return false;
        // Looks in the collected names rather than out_.states_, which is still being filled while
        // states are read.
        t.to = StateIndex(to);
        if (t.to < 0)
        {
            PathScope ps(c_, "to");
            return c_.Fail(Str("no state \"", to, "\""));
        }
        // Presence decides, not the value: "exitTime": 0 is still an exit time.
        t.hasExitTime = j.contains("exitTime");
        if (!Opt(j, "exitTime", t.exitTime) || !Opt(j, "duration", t.duration) ||
            !Opt(j, "fixedDuration", t.fixedDuration) || !Opt(j, "offset", t.offset) ||
            !Opt(j, "canTransitionToSelf", t.canTransitionToSelf))
            return false;
        if (t.exitTime < 0 || t.duration < 0 || t.offset < 0)
            return c_.Fail("exitTime, duration and offset cannot be negative");
        if (anyState && t.hasExitTime)
        {
            PathScope ps(c_, "exitTime");
            return c_.Fail("an any-state transition has no exit time");
        }
        if (j.contains("conditions"))
        {
            PathScope ps(c_, "conditions");
            const Json& list = j["conditions"];
            if (!list.is_array()) return c_.Fail(Str("expected an array, got ", JsonTypeName(list)));
            for (size_t i = 0; i < list.size(); ++i)
            {
                PathScope pi(c_, i);
                AnimCondition cond;
                if (!ReadCondition(list[i], cond)) return false;
                t.conditions.push_back(cond);
            }
        }
        // Something has to trigger the transition. A lone "to" fails, as does an empty conditions
        // array, but adding "exitTime": 0 is enough.
        if (t.conditions.empty() && !t.hasExitTime)
            return c_.Fail("a transition needs conditions or an exit time");
        return true;
    }

    // Resolves the parameter first, because its type decides which operators and values are
    // allowed.
    bool ReadCondition(const Json& j, AnimCondition& cond)
    {
        if (!j.is_object()) return c_.Fail(Str("expected an object, got ", JsonTypeName(j)));
        if (!Keys(j, {"param", "op", "value"})) return false;
        std::string name, op;
        if (!j.contains("param")) return c_.Fail("a condition needs a \"param\"");
        if (!Opt(j, "param", name) || !Opt(j, "op", op)) return false;
        cond.param = out_.FindParameter(name);
        if (cond.param < 0)
        {
            PathScope ps(c_, "param");
            return c_.Fail(Str("no parameter \"", name, "\""));
        }
        AnimParamType type = out_.parameters_[size_t(cond.param)].type;
        if (type == AnimParamType::Trigger)
        {
            // Naming the trigger is the whole condition, so cond keeps its default op and value.
            if (j.contains("op") || j.contains("value"))
                return c_.Fail("a trigger condition has no op or value");
            return true;
        }
        // A missing op means equality. For a float that is then refused below, so float conditions
        // must spell out > or <.
        if (op.empty() || op == "==")
            cond.op = AnimConditionOp::Equals;
        else if (op == "!=")
            cond.op = AnimConditionOp::NotEqual;
        else if (op == ">")
            cond.op = AnimConditionOp::Greater;
        else if (op == "<")
            cond.op = AnimConditionOp::Less;
        else
        {
            PathScope ps(c_, "op");
            return c_.Fail(Str("unknown op \"", op, "\" (==, !=, > or <)"));
        }
        // Bools take only == and !=, floats only > and <, and ints all four.
        bool ordered = cond.op == AnimConditionOp::Greater || cond.op == AnimConditionOp::Less;
        if (type == AnimParamType::Bool && ordered) return c_.Fail("a bool compares with == or !=");
        if (type == AnimParamType::Float && !ordered) return c_.Fail("a float compares with > or <");
        if (!j.contains("value"))
        {
            if (type != AnimParamType::Bool) return c_.Fail("the condition needs a \"value\"");
            // A bool without a value is compared with true: {"param": "dead"} holds when dead is
            // true, and adding "op": "!=" reverses it.
            cond.value = 1;
            return true;
        }
        PathScope ps(c_, "value");
        // The message is empty because triggers have already returned above.
        return ReadParamValue(j["value"], type, cond.value, "");
    }

    AnimController& out_;
    ParseContext& c_;
    // State names in file order, filled by CollectStateNames before any transition is read.
    std::vector<std::string> stateNames_;
};

// [SECTION] Loading

std::unique_ptr<AnimController> AnimController::FromJson(const Json& j, const std::string& file,
                                                         std::string& error)
{
    // Must come before reading, since tracks and hooks look up their types in the global
    // registries. It runs on every load, so it has to tolerate repeated calls.
    RegisterAnimTypes();
    auto out = std::make_unique<AnimController>();
    out->file_ = file;
    ParseContext c;
    c.file = file;
    AnimControllerReader reader(*out, c);
    // On failure the half-filled controller is destroyed and the caller gets null with the message
    // in error. On success error is left untouched.
    if (!reader.Read(j))
    {
        error = c.error;
        return nullptr;
    }
    return out;
}

std::unique_ptr<AnimController> AnimController::LoadAsset(const AssetSource& src, std::string& error)
{
    Json j;
    if (!ReadJsonAsset(src, j, error)) return nullptr;
    // The resource path becomes the controller's file_ and the file name in the parse context.
    return FromJson(j, src.resourcePath, error);
}

} // namespace ke
