// Shared helpers for the physics tests: a harness with its world, object builders and an event
// recorder component.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/physics/physics.h"
#include "support/harness.h"

namespace kt
{

/// Records every contact callback its object receives as "Kind:OtherName" (OtherName "null" when the
/// other side is gone), and runs an optional hook on each.
class Recorder : public ke::Component, public ke::CollisionHandler2D, public ke::TriggerHandler2D
{
public:
    std::vector<std::string> events;
    std::vector<ke::Collision2D> collisions; ///< copies; pointers inside are only for the call
    std::function<void(const std::string& kind, ke::Collider2D* other)> hook;
    /// Also written here when set: outlives the component when a test destroys its object.
    std::shared_ptr<std::vector<std::string>> mirror;

    void OnCollisionEnter2D(const ke::Collision2D& c) override { Add("CollisionEnter", c); }
    void OnCollisionStay2D(const ke::Collision2D& c) override { Add("CollisionStay", c); }
    void OnCollisionExit2D(const ke::Collision2D& c) override { Add("CollisionExit", c); }
    void OnTriggerEnter2D(ke::Collider2D* o) override { Add("TriggerEnter", o); }
    void OnTriggerStay2D(ke::Collider2D* o) override { Add("TriggerStay", o); }
    void OnTriggerExit2D(ke::Collider2D* o) override { Add("TriggerExit", o); }

    /// Events of one kind, in order.
    std::vector<std::string> Of(const std::string& kind) const
    {
        std::vector<std::string> out;
        for (auto& e : events)
            if (e.rfind(kind + ":", 0) == 0) out.push_back(e);
        return out;
    }
    size_t Count(const std::string& kind) const { return Of(kind).size(); }
    /// Events without the stays.
    std::vector<std::string> Changes() const
    {
        std::vector<std::string> out;
        for (auto& e : events)
            if (e.find("Stay:") == std::string::npos) out.push_back(e);
        return out;
    }

private:
    void Add(const std::string& kind, ke::Collider2D* other)
    {
        events.push_back(kind + ":" + (other ? other->name() : std::string("null")));
        if (mirror) mirror->push_back(events.back());
        if (hook) hook(kind, other);
    }
    void Add(const std::string& kind, const ke::Collision2D& c)
    {
        collisions.push_back(c);
        Add(kind, c.collider);
    }
};

enum class Body
{
    None, ///< no Rigidbody2D: a static collider
    Dynamic,
    Kinematic,
    Static,
};

inline const char* Name(Body b)
{
    switch (b)
    {
    case Body::None:
        return "None";
    case Body::Dynamic:
        return "Dynamic";
    case Body::Kinematic:
        return "Kinematic";
    default:
        return "Static";
    }
}

class PhysicsTest : public ::testing::Test
{
protected:
    Harness h;

    ke::PhysicsWorld& world() { return h.game().Service<ke::PhysicsWorld>(); }

    ke::GameObject* Object(const std::string& name, ke::Vec2 pos, ke::Transform* parent = nullptr)
    {
        ke::GameObject* go = h.scene().CreateObject(name, parent);
        go->transform()->SetLocalPosition({pos.x, pos.y, 0});
        return go;
    }

    ke::Rigidbody2D* AddBody(ke::GameObject* go, Body type)
    {
        if (type == Body::None) return nullptr;
        auto* rb = go->AddComponent<ke::Rigidbody2D>();
        rb->SetBodyType(type == Body::Dynamic     ? ke::RigidbodyType2D::Dynamic
                        : type == Body::Kinematic ? ke::RigidbodyType2D::Kinematic
                                                  : ke::RigidbodyType2D::Static);
        return rb;
    }

    /// An object with a box collider (and a body of `type`).
    ke::GameObject* Box(const std::string& name, ke::Vec2 pos, ke::Vec2 size, Body type = Body::Dynamic,
                        bool trigger = false)
    {
        ke::GameObject* go = Object(name, pos);
        AddBody(go, type);
        auto* box = go->AddComponent<ke::BoxCollider2D>();
        box->SetSize(size);
        box->SetTrigger(trigger);
        return go;
    }

    ke::GameObject* Ground(ke::Vec2 pos = {0, -0.5f}, ke::Vec2 size = {40, 1})
    {
        return Box("Ground", pos, size, Body::None);
    }

    /// Runs whole frames until `n` more physics steps have run.
    void Steps(int n)
    {
        const uint64_t target = world().stepCount() + uint64_t(n);
        while (world().stepCount() < target) h.RunFrames(1);
    }

    /// A log that outlives the recorder, without the stays.
    static std::vector<std::string> Changes(const std::vector<std::string>& log)
    {
        std::vector<std::string> out;
        for (auto& e : log)
            if (e.find("Stay:") == std::string::npos) out.push_back(e);
        return out;
    }

    static ke::Vec2 Pos(ke::GameObject* go) { return go->transform()->position().xy(); }
};

} // namespace kt
