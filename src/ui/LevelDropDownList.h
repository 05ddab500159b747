#pragma once
// Developer control: a list of the level scenes ("Level 0", "Level 1", ...);
// choosing entry i points its load button at scene i + 1.

#include "platform/base/Handle.h"
#include "platform/scene/Component.h"
#include "platform/ui/Dropdown.h"
#include "ui/DevLoadLevelButton.h"

namespace tethrix {

class LevelDropDownList : public platform::Component {
public:
    platform::Handle<DevLoadLevelButton> _devLoadLevelButton;  ///< authored
    platform::Handle<platform::Dropdown> levelDropdownList;     ///< authored

protected:
    void OnCreate() override;

private:
    void LevelChosen(int index);
};

}  // namespace tethrix
