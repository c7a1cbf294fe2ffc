// WAV output: 16-bit mono PCM, written to a temporary file and renamed into place so that readers (or
// another build writing the same file) never see half a file.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace sfx
{

/// Writes `samples` (-1..1) at `rate` Hz; false with the reason in `error`.
bool WriteWav(const std::filesystem::path& file, const std::vector<float>& samples, int rate,
              std::string& error);

} // namespace sfx
