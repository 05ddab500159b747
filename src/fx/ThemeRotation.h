#pragma once
// The persistent half of a look rotation: an index into a list of looks and a
// count of wins since the index last moved, both kept in the preferences store.

#include <string_view>

namespace tethrix {

/// `index` folded into 0..count-1; 0 when count < 1.
int WrapThemeIndex(int index, int count);

/// The index stored under `key` (0 when absent), folded into 0..count-1 so that a
/// list shortened after the index was stored still has an entry to show. 0 when count < 1.
int ReadThemeIndex(std::string_view key, int count);

/// One won level: counter + 1; when it reaches `changeAt` (never when that is
/// below 1), the index moves to the next of `count` entries (wrapping), the
/// counter restarts and the index is stored. The counter is stored in any case.
void CountThemeWin(int& index, int& counter, int changeAt, int count, std::string_view indexKey,
                   std::string_view counterKey);

}  // namespace tethrix
