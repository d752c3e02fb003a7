/*
 * Builds a match from the given contents, leaving out nulls and repeats.
 */
#include "board/MatchSolution.h"

#include "board/SlotContent.h"
#include "platform/SpaceContext.h"

#include <algorithm>

namespace KMatchThree::Core {

MatchSolution::MatchSolution(const std::vector<std::shared_ptr<SlotContent>>& given,
                             std::shared_ptr<Platform::SpaceContext> context)
    : context(std::move(context)) {
    contents.reserve(given.size());
    for (auto& content : given)
        if (content && std::find(contents.begin(), contents.end(), content) == contents.end())
            contents.push_back(content);
    // Counted after the filtering: a, b, null, a gives 2. Later changes to the contents do not
    // alter it.
    potential = count();
}

} // namespace KMatchThree::Core
