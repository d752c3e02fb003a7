/*
 * Tests build a small board from rows of text, put chips on it, and then step it by hand one frame
 * at a time, so that positions, impulses and opacities can be compared with values worked out from
 * the frame length Dt. Two body templates registered in the main asset catalogue supply what the
 * chips wear: an icon to bounce with a clip to play, or an overlay to fade. The straight physic
 * that a board adds to its field holds the bounce settings, and tests change them to show which
 * condition lets a push through. A frame usually runs before the first push, because the push
 * takes its first step with the delta of the frame before.
 */
#include "tests/board/SlotFixtures.h"

#include "board/BlockChip.h"
#include "board/Chip.h"
#include "board/CoconutCandy.h"
#include "board/ContentOverlay.h"
#include "board/ExplosionParameters.h"
#include "board/Level.h"
#include "board/LevelScriptOrdered.h"
#include "board/SimpleChip.h"
#include "board/SlotInfo.h"
#include "board/StraightChipPhysic.h"
#include "platform/AssetCatalog.h"
#include "platform/BodyTemplate.h"
#include "platform/Clip.h"
#include "platform/ClipLibrary.h"
#include "platform/ClipPlayer.h"
#include "platform/SceneObject.h"
#include "platform/SpaceContext.h"
#include "platform/Sprite.h"
#include "platform/SpriteRenderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

// The chip kinds, the visual bounce of chip icons, the push of explosions and landings, and the
// overlay fade of simple chips.
namespace {

using namespace SlotTests;
using KMatchThree::Core::BlockChip;
using KMatchThree::Core::CoconutCandy;
using KMatchThree::Core::ContentOverlay;
using KMatchThree::Core::ExplosionParameters;
using KMatchThree::Core::FastForwardSimulation;
using KMatchThree::Core::IDefaultSlotContent;
using KMatchThree::Core::IShuffled;
using KMatchThree::Core::SimpleChip;
using KMatchThree::Core::StraightChipPhysic;
using Platform::SceneObject;
using Platform::Vector2;

// A chip body with a bouncing "Icon" child and a "Landing" clip; one with an overlay child.
const char* const IconBody = "ChipTests.IconBody";
const char* const OverlayBody = "ChipTests.OverlayBody";

// Builds an object by hand without giving it to any space; it serves as a part of a template, not
// as something that lives on a board.
std::shared_ptr<SceneObject> Dormant(const std::string& name, const std::shared_ptr<SceneObject>& parent = nullptr) {
    auto object = std::make_shared<SceneObject>();
    object->SetName(name);
    if (parent)
        object->SetParent(parent);
    return object;
}

// The template is named after its root object, so the constant used to name the root is also the
// name a chip passes to SetBodyName.
void AddBody(const std::shared_ptr<SceneObject>& root) {
    auto body = std::make_shared<Platform::BodyTemplate>();
    body->name = root->Name();
    body->root = root;
    Platform::AssetCatalog::Main().Add(body, "chip tests");
}

void PrepareBodies() {
    // The main catalogue outlives a single test while each ChipBoard calls this function, so the
    // flag keeps the two templates from being added again.
    static bool prepared = false;
    if (prepared)
        return;
    prepared = true;
    auto iconRoot = Dormant(IconBody);
    Dormant("Icon", iconRoot);
    auto library = std::make_shared<Platform::ClipLibrary>();
    auto landing = std::make_shared<Platform::Clip>();
    landing->name = "Landing";
    // Four frames long, so the clip is still running when a test looks at it right after the frame
    // of the landing.
    landing->length = 4 * Dt;
    library->clips.push_back(landing);
    iconRoot->AddComponent(library);
    iconRoot->AddComponent(std::make_shared<Platform::ClipPlayer>());
    AddBody(iconRoot);

    auto overlayRoot = Dormant(OverlayBody);
    auto overlay = Dormant("Overlay", overlayRoot);
    overlay->AddComponent(std::make_shared<Platform::SpriteRenderer>());
    overlay->AddComponent(std::make_shared<ContentOverlay>());
    AddBody(overlayRoot);
}

// Counts landings so that a test can stop on the exact frame of one; the call to the base keeps
// the normal landing behaviour in place.
class LandingChip : public SimpleChip {
public:
    int landings = 0;
    void OnLand() override {
        ++landings;
        SimpleChip::OnLand();
    }
};

// A board whose straight physic bounces.
struct ChipBoard : Board {
    explicit ChipBoard(const std::vector<std::string>& rows) : Board(rows) {
        PrepareBodies();
        physic->bouncing = true;
        field->AddContent(physic);
    }

    // Body name and position are set before Put, so the chip already has both when it enters the
    // slot. The coordinates must belong to a drawn slot, because At(x, y) is dereferenced.
    // LandingChip is the default kind; tests of other kinds name theirs.
    template <class C = LandingChip> std::shared_ptr<C> Chip(int x, int y, const std::string& body = IconBody) {
        auto chip = std::make_shared<C>();
        chip->SetBodyName(body);
        chip->SetPosition(At(x, y)->Position());
        return Put(x, y, chip);
    }

    // Declared after the constructor, yet ready in its body: member initialisers run before the
    // constructor body, though after the Board base has been built.
    std::shared_ptr<StraightChipPhysic> physic = std::make_shared<StraightChipPhysic>();
};

// The offset is local to the chip, so it shows the bounce alone, without the chip's place on the
// board. The chip must have an icon.
float IconX(const KMatchThree::Core::Chip& chip) { return chip.icon->LocalPosition().x; }

TEST(Chip, ASmallImpulseAtRestMovesTheIconOnceAndRestsTheNextFrame) {
    ChipBoard board({"."});
    auto chip = board.Chip(0, 0);
    ASSERT_NE(chip->icon, nullptr);
    Vector2 at = chip->Position();
    // This frame provides the delta that the immediate first step of the push will use.
    board.Frame();

    chip->AddImpuls({0.05f, 0});
    // The first step runs at once with the last frame's delta; the spring leaves too little to go on.
    EXPECT_FLOAT_EQ(IconX(*chip), 0.05f * Dt * (1 - Dt));
    // The impulse is spent within the first step, but the chip still counts as bouncing until the
    // next frame has put the icon back at zero.
    EXPECT_EQ(chip->impuls, Vector2());
    EXPECT_TRUE(chip->bouncing);
    board.Frame();
    EXPECT_EQ(chip->icon->LocalPosition(), Platform::Vector3(0, 0, 0));
    EXPECT_FALSE(chip->bouncing);
    // Visual only: the chip itself never moved.
    EXPECT_EQ(chip->Position(), at);
    EXPECT_EQ(chip->slotModule->Slot(), board.At(0, 0));
}

TEST(Chip, ImpulsesAreCutToTheLargestAndNeedBouncingAnimationsAndAnIcon) {
    ChipBoard board({"..."});
    auto chip = board.Chip(0, 0);
    board.Frame();
    chip->AddImpuls({1, 0});
    ASSERT_TRUE(chip->bouncing);
    // This push meets a bounce that is already running, and impuls is read before another frame
    // can damp it, so the limit itself is visible.
    chip->AddImpuls({100, 0});
    EXPECT_FLOAT_EQ(chip->impuls.Magnitude(), board.physic->impulsMax);
    Vector2 at = chip->Position();
    // The cap of 400 frames turns a bounce that never settles into a failed check instead of an
    // endless loop.
    for (int frame = 0; frame < 400 && chip->bouncing; ++frame)
        board.Frame();
    EXPECT_FALSE(chip->bouncing);
    EXPECT_EQ(chip->icon->LocalPosition(), Platform::Vector3(0, 0, 0));
    EXPECT_EQ(chip->Position(), at);

    // A broken push is no push: the icon never turns into NaN.
    const float inf = std::numeric_limits<float>::infinity();
    // One bad component is enough to refuse the whole vector. Cutting to the largest length would
    // not help here: scaling an infinite component by limit / infinity is infinity times zero,
    // which is NaN.
    for (Vector2 broken : {Vector2(std::nanf(""), 0), Vector2(0, inf), Vector2(-inf, 1)}) {
        chip->AddImpuls(broken);
        EXPECT_EQ(chip->impuls, Vector2());
        EXPECT_FALSE(chip->bouncing);
    }

    auto bare = board.Chip(1, 0, "");
    EXPECT_EQ(bare->icon, nullptr);
    bare->AddImpuls({1, 0});
    EXPECT_EQ(bare->impuls, Vector2());

    board.physic->bouncing = false;
    chip->AddImpuls({1, 0});
    EXPECT_EQ(chip->impuls, Vector2());
    // Bouncing is switched on again so that the fast-forward simulation is the one remaining
    // reason for the next push to be refused.
    board.physic->bouncing = true;
    board.field->SetSimulation(std::make_shared<FastForwardSimulation>());
    chip->AddImpuls({1, 0});
    EXPECT_EQ(chip->impuls, Vector2());
    EXPECT_FALSE(chip->bouncing);
}

TEST(Chip, AnExplosionPushesTheChipsInReachByTheSquareOfTheirCloseness) {
    ChipBoard board({"....", "...."});
    auto left = board.Chip(0, 0);
    auto middle = board.Chip(1, 0);
    auto right = board.Chip(2, 0);
    // This chip is 0.7 units from the centre, as near as left and right, so the wall put on its
    // slot is what keeps it still.
    auto covered = board.Chip(1, 1);
    board.Put<TWall>(1, 1);
    // Two slots across and one up is 0.7 * sqrt(5), about 1.57 units, just over the reach of 2 *
    // 0.7 = 1.4.
    auto far = board.Chip(3, 1);
    board.Frame();

    auto parameters = std::make_shared<ExplosionParameters>();
    parameters->radius = 2;
    parameters->force = 2;
    board.field->Explode(middle->Position(), parameters);
    // 0.7 units from the centre of a reach of 1.4: k = 0.5, so 0.7 * 2 * 0.25 = 0.35.
    EXPECT_FLOAT_EQ(IconX(*left), -0.35f * Dt * (1 - Dt));
    EXPECT_FLOAT_EQ(IconX(*right), 0.35f * Dt * (1 - Dt));
    EXPECT_EQ(IconX(*middle), 0);
    EXPECT_FALSE(covered->bouncing);
    // (3, 1) lies beyond the reach.
    EXPECT_FALSE(far->bouncing);

    // Nothing without parameters, without reach, or without effects.
    for (int frame = 0; frame < 400 && (left->bouncing || right->bouncing); ++frame)
        board.Frame();
    board.field->Explode(middle->Position(), nullptr);
    parameters->radius = 0;
    board.field->Explode(middle->Position(), parameters);
    // The radius is restored so that the simulation alone decides the last case.
    parameters->radius = 2;
    board.field->SetSimulation(std::make_shared<FastForwardSimulation>());
    board.field->Explode(middle->Position(), parameters);
    for (auto& chip : {left, middle, right})
        EXPECT_FALSE(chip->bouncing);
    EXPECT_FALSE(std::isnan(IconX(*left)));
}

TEST(Chip, ALandingPlaysItsClipAndPushesTheChipsAroundWhileBouncingIsOn) {
    // The last row is y = 0, so the faller drops down the left column to (0, 0) and lands right
    // beside the chip resting at (1, 0).
    ChipBoard board({".", ".", ".."});
    board.physic->landBouncing->radius = 2;
    board.physic->landBouncing->force = 1;
    board.slots->Bake();
    auto resting = board.Chip(1, 0);
    auto faller = board.Chip(0, 2);
    board.Frame();
    faller->StartSimulation();
    for (int frame = 0; frame < 30 && faller->landings == 0; ++frame)
        board.Frame();
    ASSERT_EQ(faller->landings, 1);
    ASSERT_NE(faller->lcAnimator->animator, nullptr);
    EXPECT_TRUE(faller->lcAnimator->animator->IsPlaying("Landing"));
    // Same rule as for an explosion, with force 1: the neighbour is 0.7 away in a reach of 1.4, so
    // the push is 0.7 * 1 * 0.25 = 0.175, to the right. The loop stopped on the landing frame, so
    // just the first step has been taken.
    EXPECT_FLOAT_EQ(IconX(*resting), 0.7f * 0.25f * Dt * (1 - Dt));
    EXPECT_EQ(resting->slotModule->Slot(), board.At(1, 0));
}

TEST(Chip, TheKindsTakeTheirColourBodyAndPlaceAsTheirDesignSays) {
    ChipBoard board({"...."});
    auto coconut = board.Chip<CoconutCandy>(0, 0, "");
    EXPECT_EQ(coconut->colorInfo(), KMatchThree::Core::ItemColorInfo::Universal);
    // Type records are compared by address, so this asks for the very record of Chip, not for an
    // equal one.
    EXPECT_EQ(&coconut->GetContentBaseType(), &Kovrel::Utilities::TypeOf<KMatchThree::Core::Chip>());

    // A simple chip wears the level design's chip body when the design names one.
    auto script = std::make_shared<KMatchThree::Core::LevelScriptOrdered>();
    script->chipBody = IconBody;
    // Stored under the base type, which is the key it is looked up by. The context shares this
    // object, so changing chipBody later affects chips placed afterwards without setting the
    // argument again.
    board.field->GetContext()->SetArgument<KMatchThree::Core::LevelScriptBase>(script);
    auto plain = board.Chip<SimpleChip>(1, 0, "");
    EXPECT_EQ(plain->BodyName(), IconBody);
    EXPECT_NE(plain->icon, nullptr);
    script->chipBody = "";
    auto own = board.Chip<SimpleChip>(2, 0, OverlayBody);
    EXPECT_EQ(own->BodyName(), OverlayBody);
    EXPECT_NE(dynamic_cast<IShuffled*>(own.get()), nullptr);
    KMatchThree::Core::Level level;
    KMatchThree::Core::SlotInfo slotInfo;
    EXPECT_TRUE(static_cast<IDefaultSlotContent&>(*own).IsSuitableForNewSlot(level, slotInfo));

    // A block chip leaves its slot before its destruction plays, so the chips above can fall.
    auto blocker = board.Chip<BlockChip>(3, 0, "");
    auto destroying = blocker->Destroying();
    // A single step is taken on purpose: the slot has to be free by the first pause of the
    // routine, not just at its end.
    destroying.Step();
    EXPECT_FALSE(board.At(3, 0)->HasBaseContent<KMatchThree::Core::Chip>());
    blocker->breakLines = true;
    EXPECT_TRUE(static_cast<const KMatchThree::Core::ILineBreaker&>(*blocker).BreakTheLine());
}

TEST(Chip, LeavingTheFieldStopsTheBounceAndRestsTheIcon) {
    ChipBoard board({"."});
    auto chip = board.Chip(0, 0);
    board.Frame();
    chip->AddImpuls({3, 0});
    ASSERT_TRUE(chip->bouncing);
    // Stands for a scale left over from an animation, to show that leaving resets scale as well as
    // position.
    chip->icon->SetLocalScale({2, 2, 2});
    // Held separately so that the icon can still be examined once the chip has been killed.
    auto icon = chip->icon;
    std::size_t running = board.space->Scheduler().Count();
    chip->HideAndKill();
    EXPECT_FALSE(chip->bouncing);
    EXPECT_EQ(chip->impuls, Vector2());
    // Exactly one routine goes away, the bounce; one left running would go on moving the icon of a
    // dead chip.
    EXPECT_EQ(board.space->Scheduler().Count(), running - 1);
    EXPECT_EQ(icon->LocalPosition(), Platform::Vector3(0, 0, 0));
    EXPECT_EQ(icon->LocalScale(), Platform::Vector3(1, 1, 1));
}

TEST(Chip, TheOverlayFadesTheShownSpriteOutAndTheWantedOneIn) {
    ChipBoard board({"."});
    auto chip = board.Chip<SimpleChip>(0, 0, OverlayBody);
    auto overlay = chip->BodyObject()->GetComponentInChildren<ContentOverlay>(true);
    ASSERT_NE(overlay, nullptr);
    auto renderer = overlay->Owner()->GetComponent<Platform::SpriteRenderer>();
    EXPECT_EQ(renderer->GetColor().a, 0);
    // Overlay fades are advanced by their own static call, so it has to follow each board frame
    // for the opacity to keep step with the frames.
    auto frames = [&](int count) {
        for (int i = 0; i < count; ++i) {
            board.Frame();
            ContentOverlay::AdvanceAll();
        }
    };

    // One opacity unit per second: 8 frames of 1/16 s up to 0.5, and one more to see it is there.
    auto star = std::make_shared<Platform::Sprite>();
    chip->SetOverlay(star);
    EXPECT_TRUE(overlay->IsFading());
    frames(8);
    EXPECT_EQ(renderer->GetSprite(), star);
    EXPECT_FLOAT_EQ(renderer->GetColor().a, 0.5f);
    frames(1);
    EXPECT_FALSE(overlay->IsFading());

    // A sprite wanted during a fade is picked up: the shown one fades out first.
    auto ring = std::make_shared<Platform::Sprite>();
    chip->SetOverlay(ring);
    frames(3);
    EXPECT_EQ(renderer->GetSprite(), star);
    // Three frames down from 0.5: 0.5 - 3/16 = 0.3125.
    EXPECT_FLOAT_EQ(renderer->GetColor().a, 0.3125f);
    // Replaces ring before it was ever shown. The five remaining sixteenths run down to exactly
    // zero with star still in place, and the frame after that makes the change, straight to no
    // sprite.
    chip->SetOverlay(nullptr);
    frames(5);
    EXPECT_EQ(renderer->GetSprite(), star);
    EXPECT_EQ(renderer->GetColor().a, 0);
    frames(1);
    EXPECT_EQ(renderer->GetSprite(), nullptr);
    EXPECT_FALSE(overlay->IsFading());

    // Enabled again, it shows the wanted sprite at once; disabled, it forgets it.
    overlay->sprite = ring;
    overlay->SetEnabled(false);
    EXPECT_EQ(overlay->sprite, nullptr);
    // The field is written directly, without SetOverlay, so no fade begins; enabling then applies
    // the sprite at the full opacity of 0.5.
    overlay->sprite = ring;
    overlay->SetEnabled(true);
    EXPECT_EQ(renderer->GetSprite(), ring);
    EXPECT_FLOAT_EQ(renderer->GetColor().a, 0.5f);
    EXPECT_FALSE(overlay->IsFading());
}

} // namespace
