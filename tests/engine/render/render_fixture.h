// A headless game with the render module, a temporary asset folder and helpers to build sprites,
// cameras and renderers.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "engine/core/game.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite_renderer.h"
#include "support/harness.h"

namespace kt
{

namespace fs = std::filesystem;

/// Sum of the triangle areas of `idx` over `v` (screen or local units), solid or not.
template <class V>
inline float TriangleArea(const std::vector<V>& v, const std::vector<uint32_t>& idx, size_t first = 0,
                          size_t end = SIZE_MAX)
{
    float a = 0;
    end = std::min(end, idx.size());
    for (size_t i = first; i + 2 < end; i += 3)
        a +=
            std::fabs(ke::Cross(v[idx[i + 1]].pos - v[idx[i]].pos, v[idx[i + 2]].pos - v[idx[i]].pos)) * 0.5f;
    return a;
}

inline ke::SpriteHandle BuildSprite(const ke::SpriteDef& def, const std::string& name)
{
    std::string err;
    auto s = ke::Sprite::Build(def, err, name);
    EXPECT_TRUE(s) << err;
    return ke::MakeSpriteHandle(std::move(s), name);
}

/// A `units` x `units` square of one colour, pivot in the centre (100 pixels per unit).
inline ke::SpriteHandle Square(ke::Color c, float units = 1, float stroke = 0, ke::Color strokeColor = {})
{
    ke::SpriteDef d;
    d.size = {units * 100, units * 100};
    ke::ShapeDef s;
    s.type = ke::ShapeType::Box;
    s.center = {units * 50, units * 50};
    s.size = {units * 100 - stroke, units * 100 - stroke};
    s.fill = c;
    s.stroke = strokeColor;
    s.strokeWidth = stroke;
    d.shapes.push_back(s);
    return BuildSprite(d, "square");
}

/// A disc of `radiusUnits`, pivot in the centre.
inline ke::SpriteHandle Disc(ke::Color c, float radiusUnits = 0.5f, float stroke = 0,
                             ke::Color strokeColor = {})
{
    ke::SpriteDef d;
    float r = radiusUnits * 100;
    d.size = {2 * r, 2 * r};
    ke::ShapeDef s;
    s.type = ke::ShapeType::Circle;
    s.center = {r, r};
    s.radius = r - stroke * 0.5f;
    s.fill = c;
    s.stroke = strokeColor;
    s.strokeWidth = stroke;
    d.shapes.push_back(s);
    return BuildSprite(d, "disc");
}

class RenderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ke::RegisterRenderTypes();
        dir = fs::path(::testing::TempDir()) /
              ("kest_render_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
        h.game().SetService(std::make_unique<ke::AssetLoader>(dir));
    }
    void TearDown() override { fs::remove_all(dir); }

    ke::Game& game() { return h.game(); }
    ke::Scene& scene() { return h.scene(); }
    ke::RenderSystem& rs() { return game().Service<ke::RenderSystem>(); }
    ke::AssetLoader& loader() { return game().Service<ke::AssetLoader>(); }

    void Write(const std::string& path, const std::string& text)
    {
        fs::create_directories((dir / path).parent_path());
        std::ofstream(dir / path) << text;
    }

    /// A camera at (x, y, -10) with the default size.
    ke::Camera* MakeCamera(const std::string& name = "Main Camera", ke::Vec2 at = {}, bool isMain = true)
    {
        ke::GameObject* go = scene().CreateObject(name);
        go->transform()->SetPosition({at.x, at.y, -10});
        auto* c = go->AddComponent<ke::Camera>();
        c->isMain = isMain;
        return c;
    }

    ke::SpriteRenderer* AddSprite(const std::string& name, ke::Vec3 at, ke::SpriteHandle sprite,
                                  ke::Transform* parent = nullptr)
    {
        ke::GameObject* go = scene().CreateObject(name, parent);
        go->transform()->SetPosition(at);
        auto* r = go->AddComponent<ke::SpriteRenderer>();
        r->sprite = std::move(sprite);
        return r;
    }

    /// Paths of the last built frame's records, in draw order.
    std::vector<std::string> DrawnPaths()
    {
        std::vector<std::string> out;
        for (auto& r : rs().frame().records()) out.push_back(r.path);
        return out;
    }

    const ke::DrawRecord* Record(const std::string& path)
    {
        for (auto& r : rs().frame().records())
            if (r.path == path) return &r;
        return nullptr;
    }

    const ke::DrawList& Build()
    {
        rs().SetRecording(true);
        return rs().BuildFrame();
    }

    Harness h;
    fs::path dir;
};

/// Logical screen point of a world point seen by the default camera at the origin.
inline ke::Vec2 DefaultScreen(ke::Vec2 world)
{
    return {540 + world.x * 108, 960 + world.y * 108};
}

} // namespace kt
