// SceneReflection: the scene's named objects ("OverCam", "UICam", "Canvas", ...), listed in the scene
// and looked up by key.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/assets/fields.h"
#include "engine/core/game_object.h"

namespace kest
{

/// One entry of the scene's list.
struct ReflectObject
{
    std::string key;
    ke::Ref<ke::GameObject> gameObject;

    static void Fields(ke::StructFields<ReflectObject>& f);
};

class SceneReflection : public ke::Component
{
public:
    /// The entries as the scene lists them; keys are unique.
    std::vector<ReflectObject> reflectObject;

    /// Builds the lookup from the list. A key listed twice is logged and its first entry kept.
    void Init();
    /// The object under `key`, or null (an absent key, or an object that is gone).
    ke::GameObject* GetObject(std::string_view key) const;
    /// The T on the object under `key` (the object itself for GameObject, its transform for
    /// Transform types), or null.
    template <class T>
    T* Get(std::string_view key) const
    {
        ke::GameObject* go = GetObject(key);
        if constexpr (std::is_same_v<T, ke::GameObject>)
            return go;
        else
            return go ? go->GetComponent<T>() : nullptr;
    }

private:
    std::map<std::string, ke::Ref<ke::GameObject>, std::less<>> reflectObjectDic;
};

} // namespace kest
