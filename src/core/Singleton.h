#pragma once
// Singleton<T>: base of the per-scene managers. Instance() hands out the first
// active T of the loaded scenes, or makes one on a new "[SINGLETON]<name>" object.
//
//   class GameLoop : public Singleton<GameLoop> {
//   public:
//       static constexpr std::string_view kTypeName = "GameLoop";
//   };

#include "core/IDestroyOnLoad.h"
#include "platform/base/Handle.h"
#include "platform/scene/Component.h"
#include "platform/scene/World.h"

#include <string>
#include <string_view>

namespace tethrix {

template <class T>
class Singleton : public platform::Component {
public:
    /// The first active T in the loaded scenes, created empty when there is none.
    /// Callable at any time while a world exists; never returns a destroyed component.
    static T& Instance();
    /// Whether Instance() was read at least once in this process.
    static bool IsInitialize() { return isInitialize; }

private:
    static inline platform::Handle<T> _instance;
    static inline bool isInitialize = false;
};

template <class T>
T& Singleton<T>::Instance() {
    platform::World& world = platform::World::Current();
    // A handle from another world (a test that built a new one) is as stale as a destroyed one.
    if (!_instance || &_instance->GetWorld() != &world) _instance = world.FindFirst<T>();
    if (!_instance) {
        platform::SceneObject* holder = world.CreateObject("[SINGLETON]" + std::string(T::kTypeName));
        _instance = holder->AddComponent<T>();
        if (holder->GetComponent<IDestroyOnLoad>()) holder->MarkPersistent();
    }
    isInitialize = true;
    return *_instance;
}

}  // namespace tethrix
