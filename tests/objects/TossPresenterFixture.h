#pragma once
// The scene's pool of thrown objects for a headless test: a TossObjectPresenter
// making its copies from the bundled crate template (15 of them).

#include "app/GameTypes.h"
#include "objects/TossObjectPresenter.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/content/ContentLibrary.h"
#include "platform/engine/Engine.h"
#include "platform/scene/World.h"

#include <gtest/gtest.h>

#include <vector>

namespace tethrix::testing {

inline TossObjectPresenter* MakeCratePresenter(platform::World& world, platform::ContentLibrary& content) {
    platform::ComponentRegistry::Instance().RegisterAll(
        {platform::Engine::RegisterEngineTypes, app::RegisterGameTypes});
    std::vector<platform::ContentError> errors;
    platform::TemplateRef crate = content.LoadTemplate("templates/toss_crate.json", errors);
    for (const auto& error : errors) ADD_FAILURE() << error.ToString();
    world.BeginConstruction();
    auto* presenter = world.CreateObject("TossObjectPresenter")->AddComponent<TossObjectPresenter>();
    presenter->_tossObjects = {crate};
    world.EndConstruction();
    return presenter;
}

}  // namespace tethrix::testing
