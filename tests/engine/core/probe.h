// A component that records its lifecycle calls, for the core tests.
#pragma once

#include <string>
#include <vector>

#include "engine/core/game.h"

namespace kt
{

struct Probe : ke::Component
{
    std::vector<std::string>* out = nullptr;
    std::string tag;
    std::function<void(Probe&, const char*)> on; // optional reaction to a callback

    void Rec(const char* what)
    {
        if (out) out->push_back(tag + ":" + what);
        if (on) on(*this, what);
    }
    void Awake() override { Rec("Awake"); }
    void OnEnable() override { Rec("OnEnable"); }
    void Start() override { Rec("Start"); }
    void FixedUpdate() override { Rec("FixedUpdate"); }
    void Update() override { Rec("Update"); }
    void LateUpdate() override { Rec("LateUpdate"); }
    void OnDisable() override { Rec("OnDisable"); }
    void OnDestroy() override { Rec("OnDestroy"); }
};

inline Probe* AddProbe(ke::GameObject* go, std::vector<std::string>& out, std::string tag)
{
    // Fields must be set before Awake, as a creator does through a template; here the object is
    // inactive or the tag is set right after (Awake recorded with an empty tag is avoided by callers).
    auto* p = go->AddComponent<Probe>();
    p->out = &out;
    p->tag = std::move(tag);
    return p;
}

} // namespace kt
