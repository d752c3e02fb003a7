#pragma once

#include "level/ActionNode.h"

#include <memory>

// The level-script node that holds the level's field layout record and builds the field from a
// fresh clone of it when triggered: it replaces a field pushed into it (once that field's gameplay
// waits for a move, slid out and killed), builds its own in the puzzle space, raises the player's
// attention (the space offers the level boosters and shows page "Field"), shows the field once
// that page is current, takes the field's level failure, pushes "Output" with [field] and starts
// the field. A trigger while its field lives does nothing. Ports: 0 "Trigger" (input, top),
// 1 "Output" (output, bottom); a pull of "Output" offers the current field.
//
// The field is held weakly: one level script serves every play of its level, and a field holds
// its space.
namespace KMatchThree::Core {

class Level;

class BuildLevelNode final : public ActionNode {
public:
    // The page on which a built field shows, and the page of a failed level.
    inline static const char* const FieldPage = "Field";
    inline static const char* const LevelFailedPage = "LevelFailed";

    std::shared_ptr<Level> level;

    std::string GetIconName() const override { return "LevelIcon"; }
    // The field this node built; none before the first build or once it is gone.
    std::shared_ptr<Field> field() const { return builtField.lock(); }

    Kovrel::Routine Logic(const Platform::PortValues& args) override;
    Platform::PortValues OnPortPulled(const Platform::GraphPort& source,
                                      const Platform::GraphPort& target) override;
    // The level-failed handler of the built field: it slides out and dies on the space's
    // scheduler, page "LevelFailed" shows, and with an active life system a life is locked for
    // the next try (or the no-life popup shows when none is left).
    void OnLevelFail();

    // The node's "ID", then "level".
    void Serialize(Kovrel::Serialization::Writer& writer) const override;
    void Deserialize(Kovrel::Serialization::Reader& reader) override;

private:
    static Kovrel::Routine Run(std::shared_ptr<BuildLevelNode> self, std::weak_ptr<Field> incoming);
    static Kovrel::Routine RemoveField(std::weak_ptr<Field> field);

    std::weak_ptr<Field> builtField;
};

} // namespace KMatchThree::Core
