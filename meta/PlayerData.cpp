#include "meta/PlayerData.h"

#include "meta/LevelProgressModule.h"

namespace KMatchThree::Meta {

const std::shared_ptr<LevelProgressModule>& PlayerData::levelProgress() {
    static const std::shared_ptr<LevelProgressModule> module = std::make_shared<LevelProgressModule>();
    return module;
}

} // namespace KMatchThree::Meta
