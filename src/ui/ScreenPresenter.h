#pragma once
// The scene's screen set: after the game loop's verdict it puts a fresh copy
// of the win screen (1.5 s after a win) or the lose screen (1 s after a loss)
// under the canvas on its own object.

#include "core/Singleton.h"
#include "platform/content/TemplateRef.h"
#include "platform/ui/Canvas.h"

#include <string_view>

namespace tethrix {

class ScreenPresenter : public Singleton<ScreenPresenter> {
public:
    static constexpr std::string_view kTypeName = "ScreenPresenter";

    platform::TemplateRef winScreen;   ///< authored: a template whose root is a WinScreen
    platform::TemplateRef loseScreen;  ///< authored: a template whose root is a LoseScreen

    /// The win screen, 1 s from now.
    void ShowWinScreen();
    /// A copy of `screen` under the canvas, `delay` seconds from now, with a selection haptic.
    void ShowScreen(const platform::TemplateRef& screen, float delay);

protected:
    void OnCreate() override;

private:
    void GameLoop_OnWinGame();
    void GameLoop_OnLoseGame();
    platform::FrameTask ShowAfter(platform::TemplateRef screen, float delay);

    platform::Handle<platform::Canvas> _canvas;
};

}  // namespace tethrix
