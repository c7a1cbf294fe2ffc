// Sounds: the recipe of every sound the game plays, by file name.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "synth.h"

namespace sfx
{

struct Sound
{
    std::string file;             ///< name inside the audio folder, as the game names it
    std::function<Buffer()> make; ///< renders it
};

/// Every sound, in a fixed order.
std::vector<Sound> AllSounds();

} // namespace sfx
