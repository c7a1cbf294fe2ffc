// AnimController: an animation controller asset — parameters, states with keyframe tracks and hooks,
// and the transitions between states. Read-only once loaded; animators share it.
//
// File format (JSON; docs/arch/anim.md has the whole of it):
//   { "parameters": [ {"name": "Vx", "type": "float"}, {"name": "Hit", "type": "trigger"} ],
//     "defaultState": "Idle",
//     "states": [
//       { "name": "Idle", "length": 1, "loop": true,
//         "tracks": [ {"path": "Body/Arm", "property": "rotation", "keys": [[0, 0], [0.5, 20], [1, 0]]} ],
//         "transitions": [ {"to": "Run", "conditions": [ {"param": "Vx", "op": ">", "value": 0.1} ]} ] },
//       { "name": "Attack", "length": 0.8, "hooks": [ {"type": "DartSpawner", "elite": true} ],
//         "transitions": [ {"to": "Idle", "exitTime": 1, "duration": 0.1} ] } ],
//     "anyState": [ {"to": "Hurt", "conditions": [ {"param": "Hit"} ]} ] }
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/property_track.h"
#include "engine/anim/state_hook.h"
#include "engine/assets/asset_loader.h"
#include "engine/assets/fields.h"

namespace ke
{

/// The hash of a state or parameter name (32-bit FNV-1a), for callers that keep hashes.
uint32_t AnimHash(std::string_view name);

enum class AnimParamType : uint8_t
{
    Float,
    Int,
    Bool,
    Trigger
};

struct AnimParameter
{
    std::string name;
    uint32_t hash = 0;
    AnimParamType type = AnimParamType::Float;
    double defaultValue = 0; ///< bools and triggers as 0 or 1
};

enum class AnimConditionOp : uint8_t
{
    Equals,   ///< "==" (bools: the default, with value true; triggers: "is set")
    NotEqual, ///< "!="
    Greater,  ///< ">"
    Less      ///< "<"
};

struct AnimCondition
{
    int param = -1;
    AnimConditionOp op = AnimConditionOp::Equals;
    double value = 1;
};

struct AnimTransition
{
    int to = -1;
    std::vector<AnimCondition> conditions; ///< all must hold
    bool hasExitTime = false;
    float exitTime = 1; ///< normalised time of the source state from which the transition may fire
    float duration = 0; ///< cross-fade length: a fraction of the source state's length, or seconds
    bool fixedDuration = false;
    float offset = 0;                 ///< normalised time at which the destination starts
    bool canTransitionToSelf = false; ///< any-state transitions only: may re-enter the current state
};

struct AnimTrack
{
    int binding = -1;         ///< index into AnimController::bindings()
    std::vector<float> times; ///< seconds from the state's start, non-decreasing
    std::vector<float> numbers;
    std::vector<Vec3> vectors;
    std::vector<Color> colors;
    std::vector<std::string> sprites;
};

struct AnimHook
{
    const StateHookType* type = nullptr;
    std::vector<std::unique_ptr<HookFieldValue>> fields;
};

struct AnimState
{
    std::string name;
    uint32_t hash = 0;
    float length = 1; ///< seconds of one pass at speed 1
    bool loop = false;
    float speed = 1;
    std::vector<AnimTrack> tracks;
    std::vector<AnimHook> hooks;
    std::vector<AnimTransition> transitions; ///< tried in order
};

/// A property on an object below the animator that some state animates.
struct AnimBinding
{
    std::string path; ///< child path from the animator's object ("" is the object itself)
    const PropertyTrackType* property = nullptr;
};

class AnimController
{
public:
    static std::unique_ptr<AnimController> LoadAsset(const AssetSource& src, std::string& error);
    /// Builds a controller from JSON already in memory; `file` names it in messages.
    static std::unique_ptr<AnimController> FromJson(const Json& j, const std::string& file,
                                                    std::string& error);

    const std::string& file() const { return file_; }
    const std::vector<AnimState>& states() const { return states_; }
    const std::vector<AnimParameter>& parameters() const { return parameters_; }
    const std::vector<AnimTransition>& anyState() const { return anyState_; }
    const std::vector<AnimBinding>& bindings() const { return bindings_; }
    /// The state an animator starts in (the first one unless "defaultState" names another); -1 when
    /// the controller has no states.
    int defaultState() const { return defaultState_; }

    /// Index of a state or parameter, or -1.
    int FindState(std::string_view name) const;
    int FindStateByHash(uint32_t hash) const;
    int FindParameter(std::string_view name) const;

private:
    friend class AnimControllerReader;
    std::string file_;
    std::vector<AnimState> states_;
    std::vector<AnimParameter> parameters_;
    std::vector<AnimTransition> anyState_;
    std::vector<AnimBinding> bindings_;
    int defaultState_ = -1;
};

} // namespace ke
