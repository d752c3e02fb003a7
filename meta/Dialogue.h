#pragma once

#include "platform/SpaceEntity.h"
#include "utility/Event.h"
#include "utility/OrderedMap.h"
#include "utility/Routine.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Platform {
class SceneObject;
}
namespace KMatchThree::Core {
class FieldRectController;
}

// The story scene of a level: characters that slide in at the sides of the screen, a speech
// bubble with a line and an arrow to its speaker, and a tap to go on. One lives in a puzzle space
// at a time, made by the first dialogue node that needs it; while it is there, the UI areas
// around the field keep their message layout. Its places on screen are scene objects tagged
// "Character.Left", "Character.Right", "Character.LeftBack", "Character.RightBack" and
// "Character.Bubble" (of several, the first active one counts), optionally with "Show" and
// "Hide" clips; the tap is the button "Dialogue.TapToContinue".
//
// A dialogue acts while a dialogue node runs its instructions and while the field areas blend:
// one act at a time. Everything runs on the space's scheduler and stops with the space.
namespace Kovrel::Dialogues {

class Character;
class SpeachBubble;

class Dialogue final : public Platform::SpaceEntity {
public:
    Dialogue();
    enum class Side { Left = 0, Right = 1, LeftBack = 2, RightBack = 3 };
    static constexpr std::array<Side, 4> AllSides{Side::Left, Side::Right, Side::LeftBack, Side::RightBack};
    static std::string SideName(Side side);

    inline static const std::string AnchorTag = "Character.";
    inline static const std::string BubblePlace = "Bubble";
    inline static const std::string TapToContinueID = "Dialogue.TapToContinue";
    inline static const std::string ActingError = "It already acting!";

    // The act in progress; ends the act when destroyed (or when Dispose ends it first).
    class ActToken {
    public:
        ActToken() = default;
        explicit ActToken(std::weak_ptr<Dialogue> owner) : owner(std::move(owner)) {}
        ActToken(ActToken&& other) noexcept = default;
        ActToken& operator=(ActToken&& other) noexcept;
        ActToken(const ActToken&) = delete;
        ActToken& operator=(const ActToken&) = delete;
        ~ActToken() { Dispose(); }
        void Dispose();

    private:
        std::weak_ptr<Dialogue> owner;
    };

    // The characters on screen, at most one per side.
    Kovrel::OrderedMap<Side, std::shared_ptr<Character>> characters;
    // The bubble on screen; none.
    std::shared_ptr<SpeachBubble> bubble;
    // The template bubbles are made from (not stored).
    std::string bubbleTemplate;
    // The space's field-area controller, once found.
    std::shared_ptr<KMatchThree::Core::FieldRectController> fieldRectController;

    bool IsActing() const { return acting; }
    // Starts an act; an error with "It already acting!" while one runs.
    ActToken Act();
    // Ends the act.
    void Dispose() { acting = false; }
    // Leaves the space when no character is on screen.
    void Release();

    // Routines.
    Kovrel::Routine Show(Side side, std::string characterName);
    Kovrel::Routine Hide(Side side);
    Kovrel::Routine Say(Side side, std::string text);
    Kovrel::Routine HideBubble();
    Kovrel::Routine TapToContinue();
    // Waits for no act, acts, and moves the field areas into (true) or out of (false) their
    // message layout, to the end of the blend.
    Kovrel::Routine AnimateRects(bool state);

    // The scene objects tagged "Character." + name, and the first of them active in the hierarchy.
    static std::vector<std::shared_ptr<Platform::SceneObject>> GetParents(const std::string& name);
    static std::shared_ptr<Platform::SceneObject> GetParent(const std::string& name);
    static std::shared_ptr<Platform::SceneObject> GetParent(Side side) { return GetParent(SideName(side)); }

    // Puts the characters and the bubble back on the places that are active now (after a screen
    // resize), the characters shown.
    void Refresh();

    void OnAddToSpace(Platform::PlaySpace& space) override;
    void OnRemoveFromSpace(Platform::PlaySpace& space) override;
    // The bubble's arrow follows its speaker.
    bool WantsUpdate() const override { return true; }
    void UpdateFrame(Platform::PlaySpace& space) override;

    // Not stored.
    void Serialize(Kovrel::Serialization::Writer&) const override {}
    void Deserialize(Kovrel::Serialization::Reader&) override {}

private:
    std::shared_ptr<Dialogue> Self() { return std::static_pointer_cast<Dialogue>(shared_from_this()); }
    void SetCharacter(Side side, const std::shared_ptr<Character>& character);
    void SetBubble(const std::shared_ptr<SpeachBubble>& value);
    void TakeController(const std::shared_ptr<KMatchThree::Core::FieldRectController>& controller);

    static Kovrel::Routine Showing(std::shared_ptr<Dialogue> self, Side side, std::string characterName);
    static Kovrel::Routine Hiding(std::shared_ptr<Dialogue> self, Side side);
    static Kovrel::Routine Saying(std::shared_ptr<Dialogue> self, Side side, std::string text);
    static Kovrel::Routine HidingBubble(std::shared_ptr<Dialogue> self);
    static Kovrel::Routine TappingToContinue();
    static Kovrel::Routine Animating(std::shared_ptr<Dialogue> self, bool state);

    bool acting = false;
    std::optional<Kovrel::EventToken> resizeToken;
    std::optional<Kovrel::EventToken> itemAddedToken;
};

} // namespace Kovrel::Dialogues
