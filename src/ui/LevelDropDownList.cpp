/*
 * Fills the dropdown with one name per level and passes each choice on to the load button.
 */
#include "ui/LevelDropDownList.h"

#include "flow/LoadSystem.h"
#include "platform/log/Log.h"

#include <string>
#include <vector>

namespace tethrix {

void LevelDropDownList::OnCreate() {
    if (!levelDropdownList) return;
    std::vector<std::string> names;
    for (int i = 0; i < LoadSystem::Instance().LevelCount(); ++i) names.push_back(platform::Format("Level {0}", i));
    // Cleared first, or entries already in the dropdown would shift the indexes that LevelChosen
    // receives.
    levelDropdownList->ClearOptions();
    levelDropdownList->AddOptions(names);
    levelDropdownList->OnValueChanged.Add(this, &LevelDropDownList::LevelChosen);
}

void LevelDropDownList::LevelChosen(int index) {
    if (_devLoadLevelButton) _devLoadLevelButton->Init(index);
}

}  // namespace tethrix
