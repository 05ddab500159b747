#pragma once
// Draws 0 .. count-1 at random without repeating a value until every value
// of the cycle was drawn. Uses the world's seeded generator.

#include <vector>

namespace tethrix {

class RandomNoRepeate {
public:
    /// Sets the range and starts a fresh cycle.
    void SetCount(int value);
    /// The next value of the current cycle, refilling first when it is used up.
    /// Returns -1 (and logs an error) while the count is not positive.
    int GetAvailable();

private:
    void Init();
    void CheckAvailableIds();

    std::vector<int> available;
    int count = 0;
};

}  // namespace tethrix
