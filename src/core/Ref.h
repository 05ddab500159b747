#pragma once
// Ref<T>: one value shared by reference. Owners hold it through
// std::shared_ptr<Ref<T>>, so a change made through one is seen by all.

#include <utility>

namespace tethrix {

template <class T>
class Ref {
public:
    explicit Ref(T reference) : value(std::move(reference)) {}

    const T& Value() const { return value; }
    void SetValue(T newValue) { value = std::move(newValue); }

private:
    T value;
};

}  // namespace tethrix
