/*
 * Answers discovery queries by walking the catalogue with coroutines, and remembers which thread
 * is the main one. The walks are stacked: inheritors filter the types, and the types come from the
 * related modules in catalogue order. Each public query wraps its walk in a Sequence that holds a
 * callable to start it.
 */
#include "utility/Utils.h"

#include <atomic>
#include <mutex>
#include <optional>
#include <thread>

namespace Kovrel::Utilities {

namespace {
std::mutex mainThreadGuard;
// Empty until SetMainThread runs; until then IsMainThread answers false on every thread.
std::optional<std::thread::id> mainThread;
Generator<const Module*> WalkModules(const Module* own, bool wholeApplication) {
    if (!wholeApplication) {
        co_yield own;
        co_return;
    }
    // The loop stays open across each co_yield, so no module may be added while a walk is under
    // way.
    for (auto& module : TypeCatalog::Application().Modules())
        if (module.get() == own || module->References(own->FullName()))
            co_yield module.get();
}

Generator<const TypeInfo*> WalkTypes(const TypeInfo* context, bool wholeApplication) {
    for (const Module* module : Utils::GetAllRelatedAssembies(*context, wholeApplication))
        for (const TypeInfo* type : module->Types())
            co_yield type;
}

Generator<const TypeInfo*> WalkInheritors(const TypeInfo* wanted, bool exclude, bool wholeApplication) {
    for (const TypeInfo* candidate : Utils::GetAllTypes(*wanted, wholeApplication)) {
        if (exclude && candidate == wanted)
            continue;
        // A type is assignable from itself, which is why `exclude` needs its own test above.
        if (wanted->IsAssignableFrom(*candidate))
            co_yield candidate;
    }
}

} // namespace

void Utils::SetMainThread() {
    std::lock_guard lock(mainThreadGuard);
    mainThread = std::this_thread::get_id();
}

bool Utils::IsMainThread() {
    std::lock_guard lock(mainThreadGuard);
    return mainThread && *mainThread == std::this_thread::get_id();
}

Sequence<const Module*> Utils::GetAllRelatedAssembies(const TypeInfo& contextType, bool wholeApplication) {
    // The callable captures pointers by value, since the reference parameter ends with this call.
    const Module* own = &contextType.GetModule();
    return Sequence<const Module*>([own, wholeApplication] { return WalkModules(own, wholeApplication); });
}

Sequence<const TypeInfo*> Utils::GetAllTypes(const TypeInfo& contextType, bool wholeApplication) {
    const TypeInfo* context = &contextType;
    return Sequence<const TypeInfo*>([context, wholeApplication] { return WalkTypes(context, wholeApplication); });
}

Sequence<const TypeInfo*> Utils::FindInheritorTypes(const TypeInfo& type, bool exclude, bool wholeApplication) {
    const TypeInfo* wanted = &type;
    return Sequence<const TypeInfo*>(
        [wanted, exclude, wholeApplication] { return WalkInheritors(wanted, exclude, wholeApplication); });
}

// A null type gives false. The factory is not looked at, so a type that passes can still make Emit
// throw.
bool Utils::IsInstanceReadyType(const TypeInfo* type) {
    return type && !type->IsAbstract() && !type->IsInterface() && !type->IsGenericParameter();
}

} // namespace Kovrel::Utilities
