#pragma once

#include "board/LevelContent.h"
#include "utility/Event.h"

#include <memory>
#include <optional>
#include <string>

// A field extension that caps how many chips of one kind the extended generators make: while the
// field holds `count` chips of its content ID (counted at the start of each gravity phase, plus
// those generated since), the generators leave out the cases of that chip. Charges and default
// generators are not capped. Chips destroyed during a phase count until the next one starts.
namespace KMatchThree::Core {

class ChipGeneratorController;
class Slots;

class ChipLimiter : public LevelExtension {
public:
    // The content ID of the capped chip; a limiter without one caps nothing.
    std::optional<std::string> chipID;
    int count = 0;
    int currentCount = 0;

    // The field's slot map and the controller the limiter registered with; none off a field.
    std::shared_ptr<Slots> slots() const { return slotsRef.lock(); }
    std::shared_ptr<ChipGeneratorController> controller() const { return controllerRef.lock(); }

    // True when the content is not the capped chip or the cap is not reached yet.
    bool IsAllowed(const LevelContent& content) const;

    // The base kinds, then ContentIDVariable, then CountVariable.
    Kovrel::Routine GetVariblesTypes() const override;
    // A ContentIDVariable sets the chip, a CountVariable the cap; others are ignored.
    void SetupVariable(const std::shared_ptr<ContentInfoVariable>& variable) override;
    // The level content steps, then the slot map, the task and generation events and the
    // controller's list.
    void OnAddToSpace(Platform::PlaySpace& space) override;
    // Stops listening and leaves the controller's list.
    void OnRemoveFromSpace(Platform::PlaySpace& space) override;
    // A limiter shows nothing.
    std::shared_ptr<Platform::EntityBody> EmitBody() override { return nullptr; }

private:
    // A gravity phase starts: the count becomes the number of such chips on visible slots.
    void Recount();
    void OnGenerate(const LevelContent& chip);

    std::weak_ptr<Slots> slotsRef;
    std::weak_ptr<ChipGeneratorController> controllerRef;
    std::optional<Kovrel::EventToken> taskToken;
    std::optional<Kovrel::EventToken> generateToken;
};

} // namespace KMatchThree::Core
