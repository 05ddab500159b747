/*
 * An accepted press runs the base click, then has ThemeChanger change the theme.
 */
#include "ui/ThemeChangeButton.h"

#include "fx/ThemeChanger.h"

namespace tethrix {

void ThemeChangeButton::ClickButton() {
    if (!interactable) return;
    MyButton::ClickButton();
    ThemeChanger::Instance().ForceChangeTheme();
}

}  // namespace tethrix
