// Shared pieces of the anim tests: a recording hook, a colour/sprite target for property tracks, and
// a fixture that builds controllers from JSON text.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "engine/anim/anim_types.h"
#include "engine/anim/animator.h"
#include "engine/core/game.h"
#include "support/harness.h"

namespace kt
{

/// Where the hooks of an animator record; it lives on the animator's object.
struct HookLog : ke::Component
{
    std::vector<std::string>* events = nullptr; // "State:enter" / "State:exit", owned by the test
    std::map<std::string, int> updates;
};

/// Records enter and exit (with its tag when set) and counts updates. The event list is taken at the
/// first entry: a destroyed object's components no longer show through GetComponent.
struct RecHook : ke::StateHook
{
    std::string tag;
    int enters = 0;
    float lastDt = 0;
    std::vector<std::string>* out = nullptr;
    std::string Name(const ke::AnimStateInfo& s) const
    {
        return tag.empty() ? s.name() : s.name() + "/" + tag;
    }
    void OnStateEnter(ke::Animator& a, const ke::AnimStateInfo& s) override
    {
        ++enters;
        if (HookLog* l = a.GetComponent<HookLog>()) out = l->events;
        if (out) out->push_back(Name(s) + ":enter");
    }
    void OnStateUpdate(ke::Animator& a, const ke::AnimStateInfo& s, float dt) override
    {
        lastDt = dt;
        if (HookLog* l = a.GetComponent<HookLog>()) ++l->updates[Name(s)];
    }
    void OnStateExit(ke::Animator&, const ke::AnimStateInfo& s) override
    {
        if (out) out->push_back(Name(s) + ":exit");
    }
};

/// A component with a colour and a sprite name, bound as "TestTint.color" and "TestTint.sprite".
struct TestTint : ke::Component
{
    ke::Color color;
    std::string sprite;
};

inline void RegisterAnimTestTypes()
{
    ke::RegisterAnimTypes();
    static std::once_flag once;
    std::call_once(once,
                   []
                   {
                       ke::StateHookRegistry::Global().Register<RecHook>("Rec").Field("tag", &RecHook::tag);
                       auto& props = ke::PropertyTrackRegistry::Global();
                       props.Register("TestTint.color", ke::TrackType::Color,
                                      [](ke::GameObject& go) -> ke::TrackSetter
                                      {
                                          ke::Ref<TestTint> t(go.GetComponent<TestTint>());
                                          if (!t) return {};
                                          return [t](const ke::TrackValue& v)
                                          {
                                              if (TestTint* x = t.Get()) x->color = v.color;
                                          };
                                      });
                       props.Register("TestTint.sprite", ke::TrackType::Sprite,
                                      [](ke::GameObject& go) -> ke::TrackSetter
                                      {
                                          ke::Ref<TestTint> t(go.GetComponent<TestTint>());
                                          if (!t) return {};
                                          return [t](const ke::TrackValue& v)
                                          {
                                              if (TestTint* x = t.Get()) x->sprite = std::string(v.sprite);
                                          };
                                      });
                   });
}

class AnimTest : public ::testing::Test
{
protected:
    void SetUp() override { RegisterAnimTestTypes(); }

    /// A controller from JSON text; fails the test when it does not load.
    ke::AssetHandle<ke::AnimController> Controller(const std::string& text)
    {
        std::string error;
        auto c = ke::AnimController::FromJson(ke::Json::parse(text), "test.controller", error);
        EXPECT_TRUE(c) << error;
        return ke::AssetHandle<ke::AnimController>(std::shared_ptr<const ke::AnimController>(std::move(c)),
                                                   "test.controller");
    }

    /// An object named `name` with a hook log and an animator playing `ctrl`.
    ke::Animator* Animated(const ke::AssetHandle<ke::AnimController>& ctrl, const std::string& name = "Hero")
    {
        ke::GameObject* go = h.scene().CreateObject(name);
        go->AddComponent<HookLog>()->events = &events;
        auto* a = go->AddComponent<ke::Animator>();
        a->SetController(ctrl);
        return a;
    }

    int Updates(ke::Animator* a, const std::string& state)
    {
        return a->GetComponent<HookLog>()->updates[state];
    }

    /// Enters minus exits per state name: every value is 0 once all hooks are balanced.
    std::map<std::string, int> Balance() const
    {
        std::map<std::string, int> b;
        for (auto& e : events)
        {
            auto colon = e.rfind(':');
            b[e.substr(0, colon)] += e.substr(colon + 1) == "enter" ? 1 : -1;
        }
        return b;
    }
    bool Balanced() const
    {
        for (auto& [k, v] : Balance())
            if (v != 0) return false;
        return true;
    }

    std::vector<std::string> events;
    Harness h;
};

using Events = std::vector<std::string>;

} // namespace kt
