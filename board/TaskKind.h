#pragma once

#include <string_view>

// The board tells the turn loop's tasks apart by the names their kinds are registered under, since
// the tasks themselves belong to the level run.
namespace KMatchThree::Core {

class LevelGameplayTask;

// Whether the task is of the kind registered under `fullName` ("KMatchThree.Core.WaitTask") or of
// a kind derived from it; false while no kind of that name is registered.
bool IsTaskOfKind(const LevelGameplayTask& task, std::string_view fullName);

} // namespace KMatchThree::Core
