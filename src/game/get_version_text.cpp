/*
 * Writes the version label once, on Awake, into the assigned text or else its own object's Text.
 */
#include "game/get_version_text.h"

#include "engine/core/game_object.h"
#include "engine/ui/text.h"
#include "game/game_const.h"

namespace kest
{

void GetVersionText::Awake()
{
    if (!text) text = GetComponent<ke::Text>();
    if (ke::Text* t = text.Get())
        t->text = VersionText();
    else
        ke::LogError(ke::Str("GetVersionText on ", gameObject()->name(), " has no Text to write to"));
}

} // namespace kest
