// Registers the drag screens for templates.
#pragma once

namespace kest
{

/// UIMouseCtrl (once per process).
void RegisterInputTypes();

} // namespace kest
