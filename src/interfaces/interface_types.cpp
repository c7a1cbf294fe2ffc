/*
 * Registers the scene's object list component with its one field; the lookup map is left out
 * because Init derives it from that list.
 */
#include "interfaces/interface_types.h"

#include <mutex>

#include "engine/assets/registry.h"
#include "interfaces/scene_reflection.h"

namespace kest
{

void RegisterInterfaceTypes()
{
    static std::once_flag once;
    // Repeated calls do nothing, and a concurrent call waits for the first.
    std::call_once(once,
                   []
                   {
                       ke::ComponentRegistry::Global()
                           .Register<SceneReflection>("SceneReflection")
                           .Field("reflectObject", &SceneReflection::reflectObject);
                   });
}

} // namespace kest
