/*
 * Draws from a pool of unused numbers: each draw removes its value, and an empty pool is refilled
 * before the next. With a count of 3, the fourth draw starts a new cycle and may repeat the third.
 */
#include "core/RandomNoRepeate.h"

#include "platform/log/Log.h"
#include "platform/scene/Time.h"

namespace tethrix {

using platform::Log;

void RandomNoRepeate::SetCount(int value) {
    count = value;
    Init();
}

int RandomNoRepeate::GetAvailable() {
    CheckAvailableIds();
    // Still empty after the refill means the count is zero or negative.
    if (available.empty()) {
        Log::Error(platform::Format("RandomNoRepeate: nothing to draw with a count of {0}", count));
        return -1;
    }
    int index = platform::Random::Range(0, static_cast<int>(available.size()));
    int value = available[static_cast<std::size_t>(index)];
    available.erase(available.begin() + index);
    return value;
}

void RandomNoRepeate::Init() {
    available.clear();
    for (int i = 0; i < count; ++i) available.push_back(i);
}

void RandomNoRepeate::CheckAvailableIds() {
    if (available.empty()) Init();
}

}  // namespace tethrix
