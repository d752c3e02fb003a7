#pragma once

#include "platform/EntityBody.h"
#include "platform/PooledBody.h"

#include <memory>

namespace Platform {
class TextLabel;
}

// One place in the level's UI that shows a limitation's counter: the body a limitation emits into
// each rectangle tagged "Field.Limitation". Its label is the first text label of the body; a body
// handed back empties it.
namespace KMatchThree::Core {

class LevelLimitationBody final : public Platform::ComponentOf<LevelLimitationBody, Platform::EntityBody>,
                                  public Platform::IPooledBody {
public:
    std::shared_ptr<Platform::TextLabel> label() const { return labelRef.lock(); }
    void SetText(const std::string& text);

    bool IsPooled() const override { return true; }
    // The label becomes empty.
    void Rollout() override;

protected:
    void Awake() override;

private:
    std::weak_ptr<Platform::TextLabel> labelRef;
};

} // namespace KMatchThree::Core
