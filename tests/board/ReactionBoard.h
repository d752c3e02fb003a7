#pragma once

#include "tests/board/SlotFixtures.h"

#include "board/Reaction.h"
#include "board/Reactions.h"
#include "board/StraightChipPhysic.h"

#include <memory>
#include <string>
#include <vector>

// Boards for the reactions of the board's contents: viruses, ingredients and ladybirds drawn as
// letters, the content storage holding their prototypes, and a reaction run as the turn loop runs
// one, a step per frame.
namespace ReactionTests {

using namespace SlotTests;
using KMatchThree::Core::Reaction;
using KMatchThree::Core::Reactor;
using KMatchThree::Core::SlotContent;

// A chip body with an "Icon" child and clips "Awake" (2 frames), "Destroying" (4 frames), "Move"
// and "Fly" (2 frames each); the ladybird's adds a child "Shell" with a sorting group.
inline const char* const ChipBody = "ReactionTests.Chip";
inline const char* const LadybirdBody = "ReactionTests.Ladybird";
inline constexpr int DestroyingFrames = 4;

// The storage for these tests: the viruses "Virus" (first) and "OtherVirus", "Ingredient" (scoring
// 50), "Ladybird" (scoring 70), "Target". Put back to the shipped storage at the end.
struct ReactionStorage {
    ReactionStorage();
    ~ReactionStorage();
};

// One run of a reactor: the last result and the frames it took.
struct ReactionRun {
    std::shared_ptr<Reaction> reaction;
    Reactor::Result result = Reactor::Result::CompleteToContinue;
    int frames = 0;
    std::shared_ptr<Reactor::Result> running = std::make_shared<Reactor::Result>();
    Platform::RoutineHandle handle;
};

// Rows of letters, top row first: 'c' a chip, 'V' a virus, 'v' the other virus, 'i' an
// ingredient, 'L' a ladybird, 'T' an ingredient target under a chip, 'I' an ingredient on a
// target, 'B' a ladybird on a target, '_' a target alone, 'b' a box, 't' a tag alone, '.' an empty
// slot, ' ' no slot.
struct ReactionBoard : Board {
    explicit ReactionBoard(const std::vector<std::string>& rows);

    // A clone of the storage's prototype with that ID, registered and put into the slot.
    template <class T> std::shared_ptr<T> Place(int x, int y, const std::string& id);
    std::shared_ptr<SlotContent> CurrentAt(int x, int y) const { return At(x, y)->GetCurrentContent(); }
    std::shared_ptr<KMatchThree::Core::Reactions> Reactions() const;
    // The letters of the board as it stands now, in the same form as the rows.
    std::vector<std::string> Letters() const;

    // Fills the reactions of the moment (unless `fill` is false), takes the first pending reactor
    // off the list and makes the first step of its run; none when nothing is pending.
    std::shared_ptr<ReactionRun> StartFirst(Reaction::Type type, bool fill = true);
    // Steps the started run to its end (at most `maxFrames` frames).
    void Finish(ReactionRun& run, int maxFrames = 600);
    // Both.
    std::shared_ptr<ReactionRun> RunFirst(Reaction::Type type, bool fill = true, int maxFrames = 600);

    ReactionStorage storage;
    std::vector<std::string> rows;
    std::shared_ptr<KMatchThree::Core::StraightChipPhysic> physic =
        std::make_shared<KMatchThree::Core::StraightChipPhysic>();
};

} // namespace ReactionTests
