/*
 * Sets off five kinds of bomb, one after another, in the first shipped level that has a level to
 * build. Each case gets a fresh space and field from a clone of that level, swaps the content of
 * one slot for the bomb and hits it as the player would. Time is then advanced by hand until the
 * bomb is gone and the matching pool is empty, while a handler on the space counts the effects by
 * body name.
 */
#include "board/Effect.h"
#include "board/Field.h"
#include "board/HitContext.h"
#include "board/Level.h"
#include "board/LevelContent.h"
#include "board/LevelGameplay.h"
#include "board/LevelScriptOrdered.h"
#include "board/LevelWorld.h"
#include "board/MatchingPool.h"
#include "board/Slot.h"
#include "board/Slots.h"
#include "level/BuildLevelNode.h"
#include "level/PuzzleSpace.h"
#include "meta/InitialPoint.h"
#include "platform/CatalogText.h"
#include "platform/ClipPlayer.h"
#include "platform/EngineTime.h"
#include "platform/SpaceContext.h"
#include "serialization/ISerializableExtensions.h"
#include "utility/TypeCatalog.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

// The shipped bombs go off in the first shipped level with the shipped effect bodies, and the pass they
// hold ends.
namespace {

using namespace KMatchThree::Core;

TEST(ShippedBombs, EachGoesOffInAShippedLevelWithItsEffectsAndThePassEnds) {
    struct Case {
        const char* bomb;
        std::vector<std::string> effects;
    };
    // The names are a minimum: a case passes when each listed effect appears, and further effects
    // don't fail it.
    const std::vector<Case> cases{{"LinedBombH", {"LinedExplosion", "SlotHighlight"}},
                                  {"LinedBombV", {"LinedExplosion", "SlotHighlight"}},
                                  {"JumpingBomb", {"JumpingFly", "SlotHighlight"}},
                                  {"ColorBomb", {"ColorNode", "SlotHighlight"}},
                                  {"Bomb", {"SlotHighlight"}}};
    Platform::CatalogText::ResetRoot();
    LevelContent::storage().Reload();
    KMatchThree::InitialPoint::LoadLevels();
    std::shared_ptr<BuildLevelNode> build;
    std::shared_ptr<LevelScriptOrdered> script;
    // Levels are loaded only until one yields a build node; the rest are left untouched. Within
    // that level the last fitting node is kept.
    for (auto& world : LevelWorld::all())
        for (auto& level : world->levels)
            if (!build) {
                level->LoadCompletely().RunToEnd();
                for (auto& node : level->Nodes())
                    if (auto found = std::dynamic_pointer_cast<BuildLevelNode>(node); found && found->level) {
                        build = found;
                        script = level;
                    }
            }
    ASSERT_NE(build, nullptr);
    for (auto& test : cases) {
        SCOPED_TRACE(test.bomb);
        Platform::EngineTime::Current().Reset();
        auto space = std::make_shared<PuzzleSpace>();
        space->Context()->SetArgument<LevelScriptBase>(script);
        auto field = KMatchThree::Field::Create(Kovrel::Serialization::ISerializableExtensions::Clone(build->level), space);
        space->Add(field);
        field->BuildStage().RunToEnd();
        field->ApplyTransform({Platform::Vector2(), 1});
        std::map<std::string, int> seen;
        // Subscribed after the build stage, so that only effects added from here on are counted.
        space->onItemAdded += [&](const std::shared_ptr<Platform::SpaceEntity>& item) {
            if (auto effect = std::dynamic_pointer_cast<Kovrel::Effects::Effect>(item))
                ++seen[effect->BodyName()];
        };
        field->gameplay->SetState(LevelGameplay::State::Playing, true);
        auto pool = MatchingPool::Get(*field->GetContext());
        // Opened before the hit, since the loop below takes an empty pool as the sign that the
        // pass has ended.
        pool->Open();
        auto slot = field->slots->Get({2, 2});
        auto bomb = Kovrel::Serialization::ISerializableExtensions::Clone(LevelContent::GetItem<SlotContent>(test.bomb));
        ASSERT_NE(bomb, nullptr);
        // The slot must hold content at this point. The old content is killed first, then the bomb
        // joins the field and the slot before it is hit.
        slot->GetCurrentContent()->Kill();
        field->AddContent(bomb);
        slot->AddContent(bomb);
        bomb->HitAndScore(HitContext::Create(*field->GetContext(), slot, HitReason::Player));
        int frames = 0;
        // At most 600 steps of 1/60 second, which is 10 seconds. The clock moves first, so the
        // space and the clips step at the new time.
        for (; frames < 600 && (bomb->IsAlive() || !pool->IsEmpty()); ++frames) {
            Platform::EngineTime::Current().Advance(1.0f / 60);
            space->Step(1.0f / 60);
            Platform::ClipPlayer::AdvanceAll(1.0f / 60);
        }
        // Reaching 600 means the time ran out; a bomb that finishes on the very last step fails
        // too.
        EXPECT_LT(frames, 600);
        // A name that was never seen is inserted with 0 and so fails the check.
        for (auto& name : test.effects)
            EXPECT_GT(seen[name], 0) << name;
        // The pool is disposed while its space still exists.
        pool->Dispose();
        space->Destroy();
    }
    Platform::EngineTime::Current().Reset();
}

} // namespace
