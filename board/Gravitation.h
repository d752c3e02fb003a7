#pragma once

#include "board/LevelSlotExtension.h"

#include <memory>

// The field extension that gives every slot the falling directions of the level design's gravity
// table, in place of the default Bottom, so gravity can point sideways or up and differ from slot
// to slot. It acts once, when it joins the field; later bakes of the slot map keep the directions
// and only recompute the targets. A slot the table does not list never lets a chip fall.
namespace KMatchThree::Core {

class EachSlotGravitationVariable;

class Gravitation : public LevelSlotExtension {
public:
    // The gravity table handed over by the design; none when the design gave none, and then the
    // board keeps its default directions.
    std::shared_ptr<EachSlotGravitationVariable> info;

    // The variable kinds of the base, then EachSlotGravitationVariable.
    Kovrel::Routine GetVariblesTypes() const override;
    // Keeps the gravity table; other variables are ignored.
    void SetupVariable(const std::shared_ptr<ContentInfoVariable>& variable) override;
    // The level content steps, then the directions of every slot of the field's slot map.
    void OnAddToSpace(Platform::PlaySpace& space) override;
};

} // namespace KMatchThree::Core
