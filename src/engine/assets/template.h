// Template: a JSON object tree (a prefab) compiled once and instantiated many times.
//
// File format (see docs/architecture.md for the whole of it):
//   { "name": "Enemy", "layer": "Enemy", "active": true,
//     "position": [0, 1, 0], "rotation": [0, 0, 90], "scale": [1, 1, 1],
//     "components": [ { "type": "SpriteRenderer", "enabled": true, "color": "#FF0000" } ],
//     "children": [ { "name": "Hand", ... },
//                   { "template": "Assets/.../Sword.prefab", "name": "Weapon",
//                     "overrides": { "Blade": { "active": false, "SpriteRenderer": { "color": "#FFF" } } } }
//                     ] }
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/asset_loader.h"
#include "engine/assets/registry.h"

namespace ke
{

class Scene;

/// Templates whose objects nest deeper are refused (the scene's walks over a tree are recursive).
constexpr int kMaxTemplateDepth = 64;

struct TemplateComponent
{
    const ComponentType* type = nullptr;
    bool enabled = true;
    std::vector<std::unique_ptr<FieldValue>> fields;
};

struct TemplateNode
{
    std::string name;
    bool active = true;
    int layer = 0;
    Vec3 position{};
    Quat rotation{};
    Vec3 scale{1, 1, 1};
    int parent = -1;
    std::vector<TemplateComponent> components;
    std::string where; ///< file and JSON path of the node, for messages
};

class Template
{
public:
    static std::unique_ptr<Template> LoadAsset(const AssetSource& src, std::string& error);
    /// Compiles a template from JSON already in memory (`file` names it in messages).
    static std::unique_ptr<Template> FromJson(const Json& j, AssetLoader& loader, const std::string& file,
                                              std::string& error);

    /// Nodes in pre-order: every parent before its children; node 0 is the root.
    const std::vector<TemplateNode>& nodes() const { return nodes_; }
    const std::vector<RefSelector>& selectors() const { return selectors_; }
    const std::string& file() const { return file_; }
    /// Levels of objects: 1 for a root alone.
    int depth() const { return depth_; }

private:
    friend class TemplateCompiler;
    std::string file_;
    int depth_ = 0;
    std::vector<TemplateNode> nodes_;
    std::vector<RefSelector> selectors_;
    std::vector<std::shared_ptr<const Template>> nested_; // kept loaded while this one is
};

struct InstantiateOptions
{
    /// Keep the root's authored name instead of appending "(Clone)".
    bool keepName = false;
    /// Place the root here (world when there is no parent, local otherwise) instead of its own pose.
    const Vec3* position = nullptr;
};

/// Creates an instance of `tmpl` under `parent` (a root when null). Components are created and their
/// fields applied before any Awake; then the tree activates. The instance keeps the template alive.
GameObject* Instantiate(const AssetHandle<Template>& tmpl, Transform* parent = nullptr,
                        const InstantiateOptions& options = {});

/// Loads a template by resource path through the current game's loader and instantiates it; null
/// (logged) when it does not load.
GameObject* InstantiatePath(std::string_view resourcePath, Transform* parent = nullptr,
                            const InstantiateOptions& options = {});

} // namespace ke
