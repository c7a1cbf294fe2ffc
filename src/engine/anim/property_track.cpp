/*
 * Keeps property types in one process-wide list that is searched from the front by exact name, for
 * registration and lookup alike.
 */
#include "engine/anim/property_track.h"

namespace ke
{

PropertyTrackRegistry& PropertyTrackRegistry::Global()
{
    static PropertyTrackRegistry registry;
    return registry;
}

void PropertyTrackRegistry::Register(std::string name, TrackType type, TrackBinder bind)
{
    if (Find(name)) return;
    types_.push_back({std::move(name), type, std::move(bind)});
}

const PropertyTrackType* PropertyTrackRegistry::Find(std::string_view name) const
{
    for (auto& t : types_)
        if (t.name == name) return &t;
    return nullptr;
}

const char* TrackTypeName(TrackType type)
{
    switch (type)
    {
    case TrackType::Float:
        return "float";
    case TrackType::Vec3:
        return "vector";
    case TrackType::Color:
        return "colour";
    case TrackType::Sprite:
        return "sprite";
    }
    // Reached only by a value outside the enum, since the switch covers all four kinds.
    return "?";
}

} // namespace ke
