#pragma once
// Progress of the level-template system, read from and written to the
// preferences store on every access (nothing is cached). Each write flushes.

namespace tethrix {

class Statistics {
public:
    /// Template levels won, plus one. 1 when never stored.
    static int PlayerLevel();
    static void SetPlayerLevel(int value);
    /// Index of the level template to play. 0 when never stored.
    static int CurrentLevelNumber();
    static void SetCurrentLevelNumber(int value);
    /// The authored template order was played through once; stored as 1 or 0,
    /// true only for exactly 1.
    static bool AllLevelsCompleted();
    static void SetAllLevelsCompleted(bool value);
};

}  // namespace tethrix
