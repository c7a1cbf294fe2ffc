// What every fuzz program shares: one quiet game instance made current for the whole process, and a
// scratch asset folder the inputs are written into so loaders read them the way the game does.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/core/game.h"

namespace kf
{

/// The process's game instance (headless, seed 1, memory store, no console echo), current on this
/// thread from the first call on.
ke::Game& FuzzGame();

/// A folder of its own under $TMPDIR (else /dev/shm, else /tmp), removed when the process exits.
const std::filesystem::path& ScratchRoot();

/// Writes `data` to `resourcePath` ("Assets/F/x.json") under ScratchRoot(); aborts when it cannot,
/// since every later read would then test nothing.
void WriteScratchAsset(std::string_view resourcePath, const uint8_t* data, size_t size);

/// Stops the process as a found fault, with the reason on stderr (libFuzzer then keeps the input).
[[noreturn]] void Fault(const std::string& why);

} // namespace kf
