/*
 * Keeps its own shown flag, read from the scene's counter at creation, and on each accepted press
 * flips it, applies it to the counter and rewrites the label.
 */
#include "ui/ShowHideFpsCounter.h"

#include "platform/scene/World.h"
#include "ui/FpsCounter.h"

namespace tethrix {

void ShowHideFpsCounter::OnCreate() {
    MyButton::OnCreate();
    // Looked up, not FpsCounter::Instance(): that would make an empty one.
    if (FpsCounter* counter = GetWorld().FindFirst<FpsCounter>())
        isShow = counter->IsShow();
    else
        SetInteractable(false);
    RefreshText();
}

void ShowHideFpsCounter::ClickButton() {
    MyButton::ClickButton();
    // The base press has its own check, but this one keeps Instance() below from making a counter
    // in a scene without one.
    if (!interactable) return;
    isShow = !isShow;
    FpsCounter::Instance().SetActiveFpsCounter(isShow);
    RefreshText();
}

void ShowHideFpsCounter::RefreshText() {
    if (text) text->text = isShow ? "Hide FPS" : "Show FPS";
}

}  // namespace tethrix
