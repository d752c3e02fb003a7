#pragma once

#include <memory>

// The one store of a kind that the game uses (its save container, its settings, its
// preferences), made by Store::MakeMain on first use; tests put their own in place. The frame
// loop flushes the ones that exist. Main thread only.
namespace Platform {

template <class Store> class MainStore {
public:
    static Store& Main() {
        auto& store = Slot();
        if (!store)
            store = Store::MakeMain();
        return *store;
    }
    static void SetMain(std::shared_ptr<Store> store) { Slot() = std::move(store); }
    // Flushes the main store when there is one; true when nothing is left to write.
    static bool FlushMain() {
        auto& store = Slot();
        return !store || store->Flush();
    }

private:
    static std::shared_ptr<Store>& Slot() {
        static std::shared_ptr<Store> store;
        return store;
    }
};

} // namespace Platform
