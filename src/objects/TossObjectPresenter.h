#pragma once
// Owns the scene's pool of thrown objects (15 made when it wakes) and hands
// them to the ranged enemies.

#include "core/Singleton.h"
#include "objects/TossPool.h"
#include "platform/content/TemplateRef.h"

#include <optional>
#include <string_view>
#include <vector>

namespace tethrix {

class TossObject;

class TossObjectPresenter : public Singleton<TossObjectPresenter> {
public:
    static constexpr std::string_view kTypeName = "TossObjectPresenter";
    static constexpr int kPrewarmCount = 15;

    // Authored: the throwable templates.
    std::vector<platform::TemplateRef> _tossObjects;

    /// An object taken from the pool, active; null when the scene has no throwable template.
    TossObject* GetTossObject();
    /// Identity rotation, then back into the pool.
    void ReturnToPool(TossObject& tossObject);

    const TossPool* Pool() const { return _tossPool ? &*_tossPool : nullptr; }

protected:
    void OnCreate() override;

private:
    std::optional<TossPool> _tossPool;
};

}  // namespace tethrix
