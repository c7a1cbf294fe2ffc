/*
 * Turns the scene's keyed list into a map and answers lookups from it. GetObject reads only the
 * map, so Init must run first, and again after the list changes.
 */
#include "interfaces/scene_reflection.h"

namespace kest
{

void ReflectObject::Fields(ke::StructFields<ReflectObject>& f)
{
    f.Add("key", &ReflectObject::key).Add("gameObject", &ReflectObject::gameObject);
}

void SceneReflection::Init()
{
    reflectObjectDic.clear();
    // emplace never overwrites, so the first entry wins.
    for (const ReflectObject& e : reflectObject)
        if (!reflectObjectDic.emplace(e.key, e.gameObject).second)
            ke::LogError(
                ke::Str("SceneReflection: key \"", e.key, "\" is listed twice; its first object is used"));
}

ke::GameObject* SceneReflection::GetObject(std::string_view key) const
{
    auto it = reflectObjectDic.find(key);
    return it == reflectObjectDic.end() ? nullptr : it->second.Get();
}

} // namespace kest
