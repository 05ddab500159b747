#pragma once
// GlobalEvents<T>: one process-wide bus per payload type.
//
//   GlobalEvents<Explosion>::Happened.Add(this, &Crate::OnExplosion);
//   GlobalEvents<Explosion>::Call(explosion);
//
// GlobalEvents<> is the payload-free base, so buses of every type fit in one list.
// A handler subscribed with an owner (a component) ends with that owner.

#include "platform/base/Event.h"
#include "platform/base/Trackable.h"

#include <algorithm>
#include <functional>
#include <vector>

namespace tethrix {

template <class T = void>
class GlobalEvents;

template <>
class GlobalEvents<void> {
public:
    virtual ~GlobalEvents() = default;

protected:
    GlobalEvents() = default;
};

class GlobalEventsMaitenance {
public:
    /// Appends `eventSystem` unless it is already listed.
    static void RegisterNewEventSystem(GlobalEvents<>* eventSystem) {
        auto& list = globalEvents();
        if (std::find(list.begin(), list.end(), eventSystem) == list.end()) list.push_back(eventSystem);
    }
    /// Every bus that ever got a first subscriber, in that order.
    static const std::vector<GlobalEvents<>*>& RegisteredEventSystems() { return globalEvents(); }

private:
    static std::vector<GlobalEvents<>*>& globalEvents() {
        static std::vector<GlobalEvents<>*> list;
        return list;
    }
};

template <class T>
class GlobalEvents : public GlobalEvents<void> {
public:
    /// The bus of this payload type, made with no subscribers on first request.
    static GlobalEvents& EventSystemInstance() {
        static GlobalEvents s_eventSystemInstance;
        return s_eventSystemInstance;
    }

    /// Delivers `eventData` to the current subscribers.
    static void Call(T eventData) { EventSystemInstance().SafeCall(eventData); }

    /// Runs every subscriber in subscription order; does nothing without subscribers.
    void SafeCall(T eventData) { m_eventBackingDelegate.Raise(eventData); }

    /// The subscription side of the bus.
    class HappenedEvent {
    public:
        template <class O>
        void Add(O* owner, void (O::*fn)(T)) {
            auto& bus = EventSystemInstance();
            bus.RegisterIfEmpty();
            bus.m_eventBackingDelegate.Add(owner, fn);
        }
        /// A handler tied to `owner`'s lifetime (null: lasts for the process).
        void Add(const platform::Trackable* owner, std::function<void(T)> fn) {
            auto& bus = EventSystemInstance();
            bus.RegisterIfEmpty();
            bus.m_eventBackingDelegate.Add(owner, std::move(fn));
        }
        /// Removes the last subscription of `fn` on `owner`.
        template <class O>
        void Remove(O* owner, void (O::*fn)(T)) {
            EventSystemInstance().m_eventBackingDelegate.Remove(owner, fn);
        }
        /// Removes every handler tied to `owner`.
        void RemoveAll(const platform::Trackable* owner) { EventSystemInstance().m_eventBackingDelegate.RemoveAll(owner); }
        int Count() const { return EventSystemInstance().m_eventBackingDelegate.Count(); }
    };
    static inline HappenedEvent Happened;

private:
    GlobalEvents() = default;

    void RegisterIfEmpty() {
        if (m_eventBackingDelegate.Empty()) GlobalEventsMaitenance::RegisterNewEventSystem(this);
    }

    platform::Event<T> m_eventBackingDelegate;
};

}  // namespace tethrix
