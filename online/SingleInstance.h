#pragma once

#include <memory>

// The single-instance rule of the online scene's behaviours: the first live one is the instance,
// a later one is switched off and stays out of the way; the instance is forgotten when destroyed.
template <class T> class SingleInstance {
public:
    static std::shared_ptr<T> Get() { return Slot().lock(); }
    // True when `self` is (now) the instance.
    static bool Claim(T& self) {
        if (auto current = Get(); current && current.get() != &self) {
            self.SetEnabled(false);
            return false;
        }
        Slot() = std::static_pointer_cast<T>(self.shared_from_this());
        return true;
    }
    static void Release(const T& self) {
        if (Get().get() == &self)
            Slot().reset();
    }

private:
    static std::weak_ptr<T>& Slot() {
        static std::weak_ptr<T> slot;
        return slot;
    }
};
