// The number and placeholder formatting of UI texts lives in the core, next to the log lines that use
// it too; this name stays for the code that includes it from here.
#pragma once

#include "engine/core/text_format.h"
