// "{0}"-style formatting for the game's texts and log lines: the engine's formatter under the
// framework's name (see engine/core/text_format.h for the rules).
//
//   ZevBasic::Format("level {0} of {1}", 3, 15)   -> "level 3 of 15"
//   ZevBasic::Format("{0:F2}s", 1.5f)             -> "1.50s"
#pragma once

#include "engine/core/text_format.h"

namespace ZevBasic
{

using ke::Format;

} // namespace ZevBasic
