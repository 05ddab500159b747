#pragma once
// Developer control: opens the level scene of the chosen entry (build index
// _levelID + 1; index 0 is the start-up scene).

#include "ui/MyButton.h"

namespace tethrix {

class DevLoadLevelButton : public MyButton {
public:
    void Init(int levelId) { _levelID = levelId; }
    int LevelID() const { return _levelID; }

protected:
    void ClickButton() override;

private:
    int _levelID = 0;
};

}  // namespace tethrix
