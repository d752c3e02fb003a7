#pragma once

#include "board/BigShape.h"
#include "board/Field.h"
#include "board/HitContext.h"
#include "board/LevelEvents.h"
#include "board/LevelGameplay.h"
#include "board/MatchingPool.h"
#include "board/Score.h"
#include "board/Slot.h"
#include "board/SlotContent.h"
#include "board/SlotModule.h"
#include "board/Slots.h"
#include "level/PuzzleSpace.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Small boards and slot content kinds for the tests of slots, the slot map and the slot content
// lifecycle. Kinds record what happens to them; boards are drawn as rows of text.
namespace SlotTests {

using KMatchThree::Field;
using KMatchThree::LevelScriptEvents;
using KMatchThree::Core::BigShape;
using KMatchThree::Core::Block;
using KMatchThree::Core::Chip;
using KMatchThree::Core::ChipGenerator;
using KMatchThree::Core::DestroyableContent;
using KMatchThree::Core::HitContext;
using KMatchThree::Core::HitReason;
using KMatchThree::Core::IBigSlotContent;
using KMatchThree::Core::IColored;
using KMatchThree::Core::ILineBreaker;
using KMatchThree::Core::INearHitDestroyable;
using KMatchThree::Core::ISlotRectModifier;
using KMatchThree::Core::ItemColorInfo;
using KMatchThree::Core::LayeredContent;
using KMatchThree::Core::LevelGameplay;
using KMatchThree::Core::MatchingPool;
using KMatchThree::Core::PuzzleSpace;
using KMatchThree::Core::RectBigShape;
using KMatchThree::Core::Slot;
using KMatchThree::Core::SlotModifier;
using KMatchThree::Core::Slots;
using Platform::GridPoint;

// Exact in binary, so a pause of 0.2 s ends at the fourth frame.
constexpr float Dt = 0.0625f;

// Registers the kinds below and the bodies they use (once per process).
void PrepareOnce();

// Body templates: a content body with a TintRepaint and an "Awake" clip; the slot map's body
// with a SlotsBody, "Show"/"Hide" clips of two frames, a plate ("Plate") and a slot sprite
// ("Slot"); an effect body.
inline const char* const ContentBody = "SlotTests.ContentBody";
inline const char* const BoardBody = "SlotTests.BoardBody";
inline const char* const EffectBody = "SlotTests.Effect";

// What the kinds' hooks saw, in order.
struct Journal {
    std::vector<std::string> entries;
    void Note(const std::string& entry) { entries.push_back(entry); }
};

// A coloured chip whose visible destruction lasts `destroyFrames` frames.
class TChip : public DestroyableContent<Chip>, public IColored {
public:
    TChip() { reward = 10; }
    int destroyFrames = 0;
    std::shared_ptr<Journal> journal;

    bool IsUniqueContent() const override { return true; }
    ItemColorInfo colorInfo() const override { return Chip::colorInfo(); }
    void SetColorInfo(const ItemColorInfo& value) override { Chip::SetColorInfo(value); }
    Kovrel::Routine Destroying() override;
    void OnStartDestroying() override { Note("OnStartDestroying"); }
    void OnEndDestroying() override { Note("OnEndDestroying"); }

private:
    void Note(const std::string& entry) {
        if (journal)
            journal->Note(entry);
    }
};

// A layered box that a match beside it hits.
class TBox : public LayeredContent<Block>, public INearHitDestroyable, public ILineBreaker {
public:
    TBox() {
        reward = 5;
        count = current = 1;
        layerReward = 2;
    }
    std::vector<int> layerChanges;
    bool IsUniqueContent() const override { return true; }
    bool BreakTheLine() const override { return Block::BreakTheLine(); }
    void OnChangeLayer(int layer) override { layerChanges.push_back(layer); }
};

// A block that is no content to hit: a plain obstacle or hole for falling.
class TWall : public Block {
public:
    bool IsUniqueContent() const override { return true; }
};

// A layered modifier (jelly).
class TJelly : public LayeredContent<SlotModifier> {
public:
    TJelly() {
        reward = 3;
        count = current = 1;
        layerReward = 1;
    }
    bool IsUniqueContent() const override { return false; }
};

// A modifier that cannot be hit (a tag).
class TTag : public SlotModifier {
public:
    bool IsUniqueContent() const override { return false; }
};

// A destroyable generator: hits on its slot must never reach it.
class TGenerator : public DestroyableContent<ChipGenerator> {
public:
    bool IsUniqueContent() const override { return true; }
    std::shared_ptr<KMatchThree::Core::ContentInfo> GetNextChipInfo() override { return nullptr; }
};

// A 2 x 2 block that a match beside any of its slots hits.
class TBigBox : public DestroyableContent<Block>, public IBigSlotContent, public INearHitDestroyable {
public:
    TBigBox() { reward = 7; }
    std::shared_ptr<BigShape> shape = std::make_shared<RectBigShape>(GridPoint(2, 2));
    bool IsUniqueContent() const override { return true; }
    std::shared_ptr<BigShape> GetBigShape() const override { return shape; }
};

// A coloured layered block that changes colour when it loses a layer.
class TPaintedBox : public LayeredContent<Block>, public IColored {
public:
    TPaintedBox() {
        count = current = 2;
        layerReward = 4;
    }
    bool IsUniqueContent() const override { return true; }
    ItemColorInfo colorInfo() const override { return Block::colorInfo(); }
    void SetColorInfo(const ItemColorInfo& value) override { Block::SetColorInfo(value); }
    void OnChangeLayer(int) override { SetColorInfo(ItemColorInfo::ByID(colorInfo().ID + 1)); }
};

// A modifier that widens its slot's rectangle by `grow` on every side.
class TWideTag : public SlotModifier, public ISlotRectModifier {
public:
    float grow = 0.1f;
    bool IsUniqueContent() const override { return false; }
    Platform::Rect ModifySlotRect(Platform::Rect rect) const override {
        return {rect.x - grow, rect.y - grow, rect.width + 2 * grow, rect.height + 2 * grow};
    }
};

// A field with a gameplay (with its score), a slot map and one slot per '.' or letter of the
// rows (top row first); ' ' leaves a gap. The matching pool starts closed.
struct Board {
    explicit Board(const std::vector<std::string>& rows, std::int64_t seed = 7,
                   const std::string& mapBody = "");
    ~Board();
    Board(const Board&) = delete;
    Board& operator=(const Board&) = delete;

    std::shared_ptr<PuzzleSpace> space = std::make_shared<PuzzleSpace>();
    std::shared_ptr<LevelScriptEvents> scriptEvents = std::make_shared<LevelScriptEvents>();
    std::shared_ptr<Field> field;
    std::shared_ptr<LevelGameplay> gameplay;
    std::shared_ptr<Slots> slots;

    std::shared_ptr<Slot> At(int x, int y) const;
    // Registers the content with the field and puts it into the slot.
    template <class T> std::shared_ptr<T> Put(int x, int y, std::shared_ptr<T> content) {
        field->AddContent(content);
        At(x, y)->AddContent(content);
        return content;
    }
    template <class T> std::shared_ptr<T> Put(int x, int y) { return Put(x, y, std::make_shared<T>()); }

    std::shared_ptr<MatchingPool> Pool() const { return MatchingPool::Get(*field->GetContext()); }
    std::shared_ptr<HitContext> HitOf(const std::vector<GridPoint>& coordinates, HitReason reason) const;

    // One frame as the game runs it: engine time, the space with its field, the clips.
    void Frame();
    void Frames(int count);
};

} // namespace SlotTests
