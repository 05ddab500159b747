#pragma once
// The autoplay driver: plays level attempts one after another by itself.
//
// An attempt runs from its level scene's load to the verdict and the press of
// the end window's (or screen's) button; it is closed when that press has led
// to the next scene load. Per attempt:
//  1. a tap on the play area starts play (the launcher's first tap);
//  2. play: the bot fights (Bot), random taps land (RandomTaps, from the load
//     to the scene's end), or the attempt is ended at once the way the
//     developer win / lose buttons end it;
//  3. at the verdict one report line is logged (see AttemptReport::Line);
//  4. once the victory / losing window or the win / lose screen shows its
//     button in full and it has stopped moving, a tap at its centre.
// Every press goes through the input system at window pixels. Call
// BeforeFrame once before each engine frame.

#include "autoplay/AutoplayMode.h"
#include "autoplay/Bot.h"
#include "autoplay/EndLevelButton.h"
#include "autoplay/RandomTaps.h"
#include "platform/base/Handle.h"
#include "platform/base/Trackable.h"
#include "platform/input/InputSystem.h"
#include "platform/scene/World.h"

#include <optional>
#include <string>
#include <vector>

namespace tethrix {
class GameLoop;
}

namespace tethrix::autoplay {

enum class Verdict { Win, Lose };

struct AttemptReport {
    int attempt = 0;     ///< 1 for the first attempt of the run
    int level = 0;       ///< the level counter; 0 when the scene plays alone, without the level loader
    std::string scene;   ///< the scene's name
    Verdict verdict = Verdict::Win;
    double seconds = 0;  ///< game time from the scene load to the verdict

    /// "Autoplay attempt 3: level 3 (level03) win in 27.4 s game time"
    std::string Line() const;
};

class Autoplay : public platform::Trackable {
public:
    /// Seconds after a scene load before the tap that starts play, and between retries of it.
    static constexpr double kStartDelay = 0.3;
    static constexpr double kStartRetry = 1.0;
    /// Seconds between two looks for the end button, and how many looks in a
    /// row must find it in the same place and size before it is pressed.
    static constexpr double kButtonCheckInterval = 0.05;
    static constexpr int kSettledChecks = 3;

    /// `attempts`: stop after that many closed attempts; none: play on.
    Autoplay(platform::World& world, platform::InputSystem& input, AutoplayMode mode, std::optional<int> attempts);

    void BeforeFrame();

    /// The number of attempts asked for has been closed.
    bool Done() const { return attempts_ && closed_ >= *attempts_; }
    int ClosedAttempts() const { return closed_; }
    const std::vector<AttemptReport>& Reports() const { return reports_; }

private:
    enum class Phase { NoLevel, Starting, Playing, Ended, Pressed };

    void BeginAttempt(GameLoop& gameLoop);
    void EndAttempt(Verdict verdict);
    void PressEndButton();

    platform::World& world_;
    platform::InputSystem& input_;
    AutoplayMode mode_;
    std::optional<int> attempts_;
    Bot bot_;
    RandomTaps randomTaps_;

    platform::Handle<GameLoop> gameLoop_;  ///< the level scene now played; empty between scenes
    Phase phase_ = Phase::NoLevel;
    double sceneStart_ = 0;
    double lastStartTap_ = -1e9;
    std::optional<ButtonSpot> lastSpot_;
    int settled_ = 0;
    double nextButtonCheck_ = 0;
    int started_ = 0;
    int closed_ = 0;
    std::vector<AttemptReport> reports_;
};

}  // namespace tethrix::autoplay
