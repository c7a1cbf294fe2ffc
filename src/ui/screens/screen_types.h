// Registration of the hall, over screen, level list and small widgets for templates.
#pragma once

namespace kest
{

/// Registers UIHall_Real, UIHall_Real_ScrollView, UIOver, UITask, UITaskItem, UITaskLevelItem, UIGuid,
/// UISimpleMsg, UITransitionEffet, UITransitionEffect and FlyGold (with the game's types). Once per
/// process.
void RegisterScreenTypes();

} // namespace kest
