/*
 * Plays level attempts as a state machine that BeforeFrame steps from NoLevel through Starting,
 * Playing and Ended to Pressed. Taps and direct calls act on the game, and the verdict comes back
 * through the GameLoop's win and lose events, which write the report and move the phase on. An
 * emptied gameLoop_ tells that the scene is gone; only then is an attempt counted as closed and
 * the next GameLoop looked for.
 */
#include "autoplay/Autoplay.h"

#include "autoplay/ScreenTaps.h"
#include "flow/GameLoop.h"
#include "flow/LoadSystem.h"
#include "platform/log/Log.h"

#include <array>

namespace tethrix::autoplay {

using platform::Vector2;

std::string AttemptReport::Line() const {
    // Level 0 prints as "-", since such a scene has no level counter.
    std::string counter = level > 0 ? std::to_string(level) : std::string("-");
    return platform::Format("Autoplay attempt {}: level {} ({}) {} in {:.1f} s game time", attempt, counter, scene,
                            verdict == Verdict::Win ? "win" : "lose", seconds);
}

Autoplay::Autoplay(platform::World& world, platform::InputSystem& input, AutoplayMode mode,
                   std::optional<int> attempts)
    : world_(world), input_(input), mode_(mode), attempts_(attempts), bot_(world, input), randomTaps_(world, input) {}

void Autoplay::BeginAttempt(GameLoop& gameLoop) {
    gameLoop_ = &gameLoop;
    phase_ = Phase::Starting;
    sceneStart_ = world_.GetClock().time;
    lastStartTap_ = -1e9;
    lastSpot_.reset();
    settled_ = 0;
    nextButtonCheck_ = 0;
    // Attempt numbers count starts, so a scene that ends before its verdict still uses one up and
    // started_ can run ahead of closed_.
    ++started_;
    gameLoop.OnWinGame.Add(this, [this] { EndAttempt(Verdict::Win); });
    gameLoop.OnLoseGame.Add(this, [this] { EndAttempt(Verdict::Lose); });
    if (mode_ == AutoplayMode::Bot) bot_.BeginAttempt();
    if (mode_ == AutoplayMode::Random) randomTaps_.BeginAttempt();
}

void Autoplay::EndAttempt(Verdict verdict) {
    // The first verdict counts; a later win or lose event of the same scene adds no second report.
    if (phase_ != Phase::Starting && phase_ != Phase::Playing) return;
    phase_ = Phase::Ended;
    AttemptReport report;
    report.attempt = started_;
    const auto* loader = world_.FindFirst<LoadSystem>();
    report.level = loader ? loader->Level() : 0;
    report.scene = world_.ActiveSceneName();
    report.verdict = verdict;
    report.seconds = world_.GetClock().time - sceneStart_;
    platform::Log::Info(report.Line());
    reports_.push_back(std::move(report));
}

void Autoplay::PressEndButton() {
    const double now = world_.GetClock().time;
    if (now < nextButtonCheck_) return;
    nextButtonCheck_ = now + kButtonCheckInterval;
    std::optional<ButtonSpot> spot = FindEndLevelButton(world_);
    // The first sighting gives 0 and each equal one after it adds 1, so with kSettledChecks at 3
    // the tap comes on the fourth matching look, at least 0.15 s after the first. A moved or
    // missing button starts the count again.
    settled_ = spot && spot == lastSpot_ ? settled_ + 1 : 0;
    lastSpot_ = spot;
    if (!spot || settled_ < kSettledChecks) return;
    Tap(input_, spot->centre);
    phase_ = Phase::Pressed;
}

void Autoplay::BeforeFrame() {
    if (Done()) return;
    if (!gameLoop_) {
        // The scene of the last attempt is gone: that attempt is closed (a
        // random tap may have pressed the end button before the autoplay did).
        if (phase_ == Phase::Pressed || phase_ == Phase::Ended) ++closed_;
        if (phase_ == Phase::Starting || phase_ == Phase::Playing)
            platform::Log::Warning("Autoplay: a level scene ended before its verdict");
        // Resetting the phase keeps one attempt from being counted again on later frames that find
        // no GameLoop.
        phase_ = Phase::NoLevel;
        if (Done()) return;
        if (auto* gameLoop = world_.FindFirst<GameLoop>()) BeginAttempt(*gameLoop);
        else return;
    }
    GameLoop& gameLoop = *gameLoop_;
    const double now = world_.GetClock().time;
    if (mode_ == AutoplayMode::Random) randomTaps_.Update();
    switch (phase_) {
        case Phase::NoLevel:
            break;
        case Phase::Starting: {
            if (gameLoop.IsStartedGame()) {
                phase_ = Phase::Playing;
                break;
            }
            if (now - sceneStart_ < kStartDelay || now - lastStartTap_ < kStartRetry) break;
            // The play area below the middle of the window, where no interface element takes the press.
            const float w = static_cast<float>(input_.ScreenWidth()), h = static_cast<float>(input_.ScreenHeight());
            for (Vector2 spot : std::array<Vector2, 3>{{{w * 0.5f, h * 0.6f}, {w * 0.5f, h * 0.45f}, {w * 0.3f, h * 0.7f}}}) {
                if (InterfaceTakesPress(world_, spot)) continue;
                Tap(input_, spot);
                // Set only after a real tap: if the interface covers all three spots, the next
                // frame tries again without waiting for kStartRetry.
                lastStartTap_ = now;
                break;
            }
            break;
        }
        case Phase::Playing:
            // The developer win / lose buttons end the attempt with exactly these calls.
            if (mode_ == AutoplayMode::Win) gameLoop.WinGame();
            else if (mode_ == AutoplayMode::Lose) gameLoop.LoseGame();
            else bot_.Update();
            break;
        case Phase::Ended:
            PressEndButton();
            break;
        case Phase::Pressed:  // one press per attempt: a second one would report the verdict twice
            break;
    }
}

}  // namespace tethrix::autoplay
