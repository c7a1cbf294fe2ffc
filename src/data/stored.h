// Reads and writes of the current game instance's device store. Nothing is cached: every get reads the
// store and every set writes through, so a value written by one screen is what every reader sees next.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/storage/prefs.h"

namespace kest
{

/// The device store of the game instance running on this thread.
/// @warning Only call with a game instance current on the thread (the game, a test harness).
ke::Prefs& Store();

/// True exactly when the stored integer is 1 (a missing key reads as `def`).
bool GetStoredBool(std::string_view key, bool def);
/// Stores 1 for true, 0 for false.
void SetStoredBool(std::string_view key, bool value);
int GetStoredInt(std::string_view key, int def);
void SetStoredInt(std::string_view key, int value);

/// `v` clamped into the indexes of a table of `count` rows; 0 for an empty table.
int ClampIndex(int v, size_t count);

/// a + b, held at the ends of the 32-bit range instead of wrapping.
int SaturatingAdd(int a, int b);
/// A stored count that bounds a loop or an allocation: the value under `key`, or `def` with an error
/// naming the key when it lies outside 0..max.
int GetStoredCount(std::string_view key, int def, int max);

/// Runs `body` as one store transaction; false when its writes did not land.
bool StoreBatch(const std::function<void()>& body);

} // namespace kest
