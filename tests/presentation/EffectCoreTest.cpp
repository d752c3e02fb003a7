/*
 * Follows board effects from emit to end: an effect takes a body by template name, the body picks
 * the logic providers that suit it, and their routines run side by side until the last is over or
 * the effect is killed. The templates go once into the shared main catalog, while boards are made
 * afresh, so a test starts with a new field and scheduler. Lengths are multiples of the frame time
 * Dt, which lets the tests count frames. The last two tests need no board and drive sprite
 * repaints and clip events on plain scene objects.
 */
#include "board/Effect.h"
#include "board/ItemColorPalette.h"
#include "board/SetSpriteRepaint.h"
#include "platform/AssetCatalog.h"
#include "platform/BodyTemplate.h"
#include "platform/ClipLibrary.h"
#include "platform/ClipPlayer.h"
#include "platform/HapticPulse.h"
#include "platform/ParticleSystem.h"
#include "platform/SceneObject.h"
#include "platform/SoundLibrary.h"
#include "platform/SoundPlayer.h"
#include "platform/SpaceContext.h"
#include "platform/SpriteMask.h"
#include "platform/SpriteRenderer.h"
#include "platform/TintRepaint.h"
#include "platform/UIGraphic.h"
#include "presentation/AnimationEffectLogicProvider.h"
#include "presentation/AnimationEvent.h"
#include "presentation/ParticlesEffectLogicProvider.h"
#include "presentation/RepaintEffectLogicProvider.h"
#include "presentation/SoundEffectLogicProvider.h"
#include "tests/level/TurnFixtures.h"
#include "tests/platform/ClipFixtures.h"
#include "utility/TypeCatalog.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Kovrel::Effects;
using KMatchThree::Core::ItemColorInfo;
using KMatchThree::Core::ItemColorPalette;
using KMatchThree::Core::SetSpriteRepaint;
using TurnTests::Dt;
using TurnTests::TurnBoard;

// Marks the bodies that the test provider below serves.
class TestEffectMark final : public Platform::ComponentOf<TestEffectMark> {};

// Runs for `frames` frames (the callback's count) and then calls the complete callback, as the
// motion providers do when they arrive.
class CountedCallback final : public IEffectCallback {
public:
    explicit CountedCallback(int frames) : frames(frames) {}
    int frames;
};

// Stands beside the real providers and is found through the type catalog, where PrepareOnce
// registers it. The callbacks set how long it runs, so a test can choose the length of an effect
// without a clip.
class TestEffectLogicProvider final : public IEffectLogicProvider {
public:
    bool IsSuitable(const EffectBody& body) const override {
        auto object = body.Owner();
        return object && object->GetComponent<TestEffectMark>();
    }
    // Not a coroutine itself: it looks up the callbacks while the reference to the list is valid
    // and hands them on as shared pointers. A coroutine started with the reference could outlive
    // the list.
    Kovrel::Routine Logic(std::shared_ptr<Platform::SpaceContext>, const EffectCallbacks& callbacks,
                          std::shared_ptr<Effect>) const override {
        return Run(FindCallback<CountedCallback>(callbacks), FindCallback<CompleteCallback>(callbacks));
    }

private:
    // The parameters are taken by value, so the suspended routine keeps both callbacks alive.
    // Being static, it does not depend on the provider either.
    static Kovrel::Routine Run(std::shared_ptr<CountedCallback> count, std::shared_ptr<CompleteCallback> complete) {
        // With no count the loop is skipped and the completion comes at once; with a count of 5
        // the routine yields five times first.
        for (int i = 0; count && i < count->frames; ++i)
            co_yield Kovrel::NextFrame{};
        // Reached only when the loop runs out. Stopping the suspended routine drops it before this
        // point, which is why a killed effect reports no completion.
        if (complete && complete->onComplete)
            complete->onComplete();
    }
};

std::shared_ptr<Platform::Sprite> NamedSprite(const std::string& name) {
    auto sprite = std::make_shared<Platform::Sprite>();
    sprite->name = name;
    return sprite;
}

// Builds a template and adds it to the main catalog. Child components go onto one child object, so
// a test can check that they are found below the root. Without effectBody the template is an
// ordinary body that Effect::Emit has to refuse.
void AddBody(const std::string& name, std::vector<std::shared_ptr<Platform::Component>> components,
             std::vector<std::shared_ptr<Platform::Component>> childComponents = {}, bool effectBody = true) {
    auto root = std::make_shared<Platform::SceneObject>();
    root->SetName(name);
    if (effectBody)
        root->AddComponent(std::make_shared<EffectBody>());
    for (auto& component : components)
        root->AddComponent(component);
    if (!childComponents.empty()) {
        auto child = std::make_shared<Platform::SceneObject>();
        child->SetName("Child");
        for (auto& component : childComponents)
            child->AddComponent(component);
        child->SetParent(root);
    }
    auto body = std::make_shared<Platform::BodyTemplate>();
    body->name = name;
    body->root = root;
    Platform::AssetCatalog::Main().Add(body, "effect tests");
}

// The clips share one length, so a test that counts frames need not care which of them plays.
std::shared_ptr<Platform::ClipLibrary> Clips(std::vector<std::string> names, float length) {
    auto library = std::make_shared<Platform::ClipLibrary>();
    for (auto& name : names)
        library->clips.push_back(PindlewoodTests::MoveClip(name, length));
    return library;
}

// The names under which PrepareOnce adds the templates. The common prefix keeps them apart from
// other bodies in the shared catalog.
const char* const Bare = "EffectTests.Bare";
const char* const Clip = "EffectTests.Clip";
// Has a clip and a player but no clip named "Start", the one an effect plays, so no provider suits
// it.
const char* const NoStart = "EffectTests.NoStart";
const char* const Everything = "EffectTests.Everything";
const char* const Counted = "EffectTests.Counted";
const char* const NotAnEffect = "EffectTests.NotAnEffect";
const char* const Sparks = "EffectTests.Sparks";

// The catalogs live as long as the program, so a second run would add the same names again. It is
// called wherever templates or sprites are needed, since tests can be run singly or in another
// order.
void PrepareOnce() {
    static bool prepared = false;
    if (prepared)
        return;
    prepared = true;
    auto& catalog = Kovrel::Utilities::TypeCatalog::Application();
    auto& module = catalog.AddModule("Pindlewood.Tests.Effects", {"Pindlewood"});
    // The types have to be registered before the first emit: a body keeps the providers it has
    // once chosen, and one chosen earlier would lack the test provider.
    catalog.Register<TestEffectMark, Platform::Component>(module, "EffectTests.TestEffectMark");
    catalog.Register<TestEffectLogicProvider, IEffectLogicProvider>(module, "EffectTests.TestEffectLogicProvider");

    auto& assets = Platform::AssetCatalog::Main();
    for (auto* name : {"EffectTests.Red", "EffectTests.Green"})
        assets.Add(NamedSprite(name), "effect tests");

    AddBody(Bare, {});
    // Two clips of four frames: "Start" and "Other".
    AddBody(Clip, {Clips({"Start", "Other"}, 4 * Dt), std::make_shared<Platform::ClipPlayer>()});
    AddBody(NoStart, {Clips({"Other"}, 4 * Dt), std::make_shared<Platform::ClipPlayer>()});
    auto sounds = std::make_shared<Platform::SoundLibrary>();
    sounds->sounds.push_back(PindlewoodTests::NamedSound("Start"));
    auto particles = std::make_shared<Platform::ParticleSystem>();
    // Two frames of emission and two of life end within the clip's four frames, so the clip
    // decides how long this body's effect lasts.
    particles->duration = 2 * Dt;
    particles->startLifetime = 2 * Dt;
    AddBody(Everything,
            {std::make_shared<TestEffectMark>(), Clips({"Start"}, 4 * Dt), std::make_shared<Platform::ClipPlayer>(),
             sounds, std::make_shared<Platform::SoundPlayer>()},
            {particles, std::make_shared<Platform::TintRepaint>()});
    // No clip, sound or particles, so the length of the run comes from the CountedCallback alone.
    AddBody(Counted, {std::make_shared<TestEffectMark>()});
    AddBody(NotAnEffect, {Clips({"Start"}, 4 * Dt), std::make_shared<Platform::ClipPlayer>()}, {}, false);
    auto sparks = std::make_shared<Platform::ParticleSystem>();
    // The last particle is born by the third frame and lives two more, which makes five frames.
    sparks->duration = 3 * Dt;
    sparks->startLifetime = 2 * Dt;
    AddBody(Sparks, {}, {sparks});
}

struct EffectBoard : TurnBoard {
    EffectBoard() {
        PrepareOnce();
        palette = std::make_shared<ItemColorPalette>();
        // The place in the list is the colour's ID: 1 is red and 2 is green.
        palette->colors = {Platform::Color::White(), Platform::Color(1, 0, 0, 1), Platform::Color(0, 1, 0, 1)};
        // As content of the field, the palette is found through the field's context when an effect
        // asks for a colour.
        field->AddContent(palette);
    }
    std::shared_ptr<ItemColorPalette> palette;
};

template <class P> bool HasProvider(const Effect& effect) {
    // An effect that is over has no body and so no providers.
    auto body = effect.effectBody();
    if (!body)
        return false;
    for (auto& provider : body->GetLogicProviders())
        if (std::dynamic_pointer_cast<P>(provider))
            return true;
    return false;
}

TEST(Effect, AnEffectIsEmittedOnlyFromAnEffectTemplateAndTakesOneFieldDraw) {
    EffectBoard board;
    auto& random = board.field->Random();
    // The last value of the field's generator shows whether a draw has been made, without making
    // one.
    const auto before = random.Last();
    // An empty name, an unknown one, and a template that exists but has no EffectBody.
    for (auto* name : {"", "EffectTests.Missing", NotAnEffect})
        EXPECT_EQ(Effect::Emit(*board.field, name, {1, 2}, {}), nullptr) << name;
    // A refused emit must leave the random sequence as it was, or later draws on the field would
    // shift. Nor may it leave an effect in the context.
    EXPECT_EQ(random.Last(), before);
    EXPECT_TRUE(board.field->GetContext()->GetMembers<Effect>().empty());

    auto effect = Effect::Emit(*board.field, Clip, {1, 2});
    ASSERT_NE(effect, nullptr);
    // A second generator goes on from the same seed and value. After one step the two agree, so
    // the emit made exactly one draw.
    Kovrel::KRandom expected(random.SeedValue(), before);
    expected.Next();
    EXPECT_EQ(random.Last(), expected.Last());
    EXPECT_EQ(effect->Position(), Platform::Vector2(1, 2));
    EXPECT_EQ(board.field->GetContext()->GetMember<Effect>(), effect);
    // The basic emit places nothing.
    auto loose = Effect::Emit(Clip, {0, 0}, Effect::emptyCallbacks);
    ASSERT_NE(loose, nullptr);
    // This form knows no field or space: it makes the effect without a body, and the field's
    // sequence does not move.
    EXPECT_EQ(loose->Body(), nullptr);
    EXPECT_EQ(random.Last(), expected.Last());
}

TEST(Effect, AnEffectLivesWhileItsProvidersRunAndReportsItsEndOnce) {
    EffectBoard board;
    // Nothing suitable: dead within the emit.
    for (auto* name : {Bare, NoStart}) {
        // The emit still returns an effect, not null, though it has already ended, lost its body
        // and left the context. A caller has to ask IsAlive.
        auto effect = Effect::Emit(*board.field, name, {0, 0});
        ASSERT_NE(effect, nullptr) << name;
        EXPECT_FALSE(effect->IsAlive()) << name;
        EXPECT_EQ(effect->Body(), nullptr) << name;
        EXPECT_TRUE(board.field->GetContext()->GetMembers<Effect>().empty()) << name;
    }

    auto effect = Effect::Emit(*board.field, Clip, {0, 0});
    int ended = 0;
    // A listener added after the emit can hear the end because the clip is still running; for the
    // two bodies above it would come too late.
    effect->onEnd += [&] { ++ended; };
    EXPECT_TRUE(HasProvider<AnimationEffectLogicProvider>(*effect));
    // Kept here because the effect lets go of its body at the end, and its state is checked after
    // that.
    auto body = effect->BodyObject();
    ASSERT_NE(body, nullptr);
    EXPECT_TRUE(body->ActiveInHierarchy() || !board.field->root);
    EXPECT_TRUE(body->GetComponent<Platform::ClipPlayer>()->IsPlaying("Start"));
    int frames = 0;
    // The limit of 20 turns an effect that does not end into a failed check instead of an endless
    // loop.
    while (effect->IsAlive() && frames < 20) {
        board.Frame();
        ++frames;
    }
    // Seen over in the frame after the clip has played out.
    EXPECT_EQ(frames, 5);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(effect->Body(), nullptr);
    // The body object outlives the effect but is switched off, so it is not left showing.
    EXPECT_FALSE(body->ActiveInHierarchy());
    // Killing an effect that is over changes nothing, and its end is not reported again.
    effect->Kill();
    EXPECT_EQ(ended, 1);
}

TEST(Effect, AKilledEffectStopsItsLogicRunsNoCompletionAndReportsItsEnd) {
    struct Case {
        std::string name;
        std::function<void(EffectBoard&, Effect&)> end;
        bool completed;
    };
    // The callback below runs for 5 frames, so 8 are enough to arrive and 2 are too few. The 8
    // frames after a kill would bring out a completion that came late.
    const std::vector<Case> cases = {
        {"arrives", [](EffectBoard& board, Effect&) { board.Frames(8); }, true},
        {"killed by its owner", [](EffectBoard& board, Effect& effect) {
             board.Frames(2);
             effect.Kill();
             board.Frames(8);
         }, false},
        {"its field removed", [](EffectBoard& board, Effect&) {
             board.Frames(2);
             // The effect belongs to the field's context and ends with it, although nobody kills
             // it directly.
             board.field->Kill();
             board.Frames(8);
         }, false},
    };
    for (auto& c : cases) {
        EffectBoard board;
        int completed = 0;
        auto effect = Effect::Emit(*board.field, Counted, {0, 0},
                                   {std::make_shared<CountedCallback>(5),
                                    std::make_shared<CompleteCallback>([&] { ++completed; })});
        ASSERT_NE(effect, nullptr) << c.name;
        int ended = 0;
        // The end is reported in all three cases, unlike the completion, so clean-up that must
        // happen belongs to onEnd.
        effect->onEnd += [&] { ++ended; };
        EXPECT_TRUE(effect->IsRunning()) << c.name;
        c.end(board, *effect);
        EXPECT_EQ(completed, c.completed ? 1 : 0) << c.name;
        EXPECT_EQ(ended, 1) << c.name;
        EXPECT_FALSE(effect->IsAlive()) << c.name;
        EXPECT_FALSE(effect->IsRunning()) << c.name;
        // No routine may stay behind in the scheduler, where it would go on running for an effect
        // that has ended.
        EXPECT_EQ(board.space->Scheduler().Count(), 0u) << c.name;
    }
}

TEST(Effect, ProvidersAreKeptInTheirOrderAndRunSideBySide) {
    EffectBoard board;
    // The body comes from the pool; a frame in, its sound is no repeat of an earlier run's.
    board.Frame();
    // The list of played sounds is static and may hold sounds of earlier tests, which would spoil
    // the count below.
    Platform::SoundPlayer::ClearPlayed();
    // The test provider is done after one frame while the clip goes on, so the effect has to wait
    // for its slowest provider.
    auto effect = Effect::Emit(*board.field, Everything, {0, 0}, {std::make_shared<CountedCallback>(1)});
    ASSERT_NE(effect, nullptr);
    std::vector<std::string> kinds;
    for (auto& provider : effect->effectBody()->GetLogicProviders())
        kinds.push_back(Kovrel::Utilities::TypeOf(typeid(*provider)).Name());
    // The order is part of the check: the providers of the presentation come first and the test's
    // own last. The names are without their namespaces.
    EXPECT_EQ(kinds, (std::vector<std::string>{"AnimationEffectLogicProvider", "SoundEffectLogicProvider",
                                               "ParticlesEffectLogicProvider", "RepaintEffectLogicProvider",
                                               "TestEffectLogicProvider"}));
    ASSERT_EQ(Platform::SoundPlayer::Played().size(), 1u);
    EXPECT_EQ(Platform::SoundPlayer::Played()[0].name, "Start");
    // The clip of four frames is the longest.
    board.Frames(4);
    // The clip has played its four frames by now, but its end is noticed in the next one.
    EXPECT_TRUE(effect->IsAlive());
    board.Frame();
    EXPECT_FALSE(effect->IsAlive());
    // A pooled body keeps its choice.
    auto again = Effect::Emit(*board.field, Everything, {0, 0}, {});
    // This emit passes no callbacks and still finds five providers, since the choice rests on the
    // body's components and not on what the caller hands in.
    EXPECT_EQ(again->effectBody()->GetLogicProviders().size(), 5u);
}

TEST(Effect, ParticlesPlayUntilTheyAreGoneAndAreThenCleared) {
    EffectBoard board;
    auto effect = Effect::Emit(*board.field, Sparks, {0, 0});
    ASSERT_TRUE(HasProvider<ParticlesEffectLogicProvider>(*effect));
    // Fetched while the effect has its body, so that the particles can still be asked after the
    // end. The system sits on the child, hence the search below the root.
    auto system = effect->BodyObject()->GetComponentsInChildren<Platform::ParticleSystem>(true).at(0);
    EXPECT_TRUE(system->IsPlaying());
    // Three frames of emission, then two of the last particles' life.
    board.Frames(4);
    // Emission stopped after the third frame, but the last particles live until the fifth, and the
    // effect waits for them.
    EXPECT_TRUE(effect->IsAlive());
    board.Frame();
    EXPECT_FALSE(effect->IsAlive());
    // The body goes back for reuse, and particles left on it would show up in the next effect.
    EXPECT_FALSE(system->IsAlive());
}

TEST(Effect, TheRepaintTakesTheFirstColourFromThePaletteOfItsContext) {
    for (bool onField : {true, false}) {
        EffectBoard board;
        // Two repaints are given and the first one counts. The palettes differ at both IDs, so the
        // colour tells which callback and which palette were used: on the field ID 2 is green and
        // ID 1 red, in the space they are black and blue.
        EffectCallbacks callbacks = {std::make_shared<RepaintCallback>(ItemColorInfo::ByID(2)),
                                     std::make_shared<RepaintCallback>(ItemColorInfo::ByID(1))};
        std::shared_ptr<Effect> effect;
        if (onField) {
            effect = Effect::Emit(*board.field, Everything, {0, 0}, callbacks);
        } else {
            // In a space, the space's context gives the palette.
            auto spacePalette = std::make_shared<ItemColorPalette>();
            spacePalette->colors = {Platform::Color::White(), Platform::Color(0, 0, 1, 1), Platform::Color(0, 0, 0, 1)};
            board.space->Add(spacePalette);
            // Emitted into the space directly, the effect does not see the field's palette, even
            // though the board has one.
            effect = Effect::Emit(*board.space, Everything, {0, 0}, callbacks);
        }
        ASSERT_NE(effect, nullptr);
        auto tint = effect->BodyObject()->GetComponentsInChildren<Platform::TintRepaint>(true).at(0);
        EXPECT_EQ(tint->LastColor(), onField ? Platform::Color(0, 1, 0, 1) : Platform::Color(0, 0, 0, 1)) << onField;
        // An effect on the field still runs in the space that the field belongs to.
        EXPECT_EQ(effect->Space(), board.space) << onField;
        board.Frames(8);
        EXPECT_FALSE(effect->IsAlive()) << onField;
    }
}

TEST(SetSpriteRepaint, TheSpriteGoesToTheMaskWhenAskedOrToTheImage) {
    // There is no EffectBoard here to do it, and the repaint finds its sprites by name in the
    // catalog.
    PrepareOnce();
    // The mask takes the sprite when asked to; a UI image when there is no renderer; nothing else.
    auto masked = Platform::SceneObject::Create("Masked");
    auto mask = std::make_shared<Platform::SpriteMask>();
    masked->AddComponent(std::make_shared<Platform::SpriteRenderer>());
    masked->AddComponent(mask);
    auto maskRepaint = std::make_shared<SetSpriteRepaint>();
    // The object has a renderer as well, so it is this flag that sends the sprite to the mask.
    maskRepaint->setSpriteMask = true;
    maskRepaint->sprites = {std::make_shared<SetSpriteRepaint::SpriteInfo>(1, "EffectTests.Red")};
    masked->AddComponent(maskRepaint);
    // Called once the components are in place, because it looks for its target among them. The 1
    // passed to SetColor is the ID given to the SpriteInfo.
    maskRepaint->Initialize();
    maskRepaint->SetColor(1);
    ASSERT_NE(mask->GetSprite(), nullptr);
    EXPECT_EQ(mask->GetSprite()->name, "EffectTests.Red");

    auto image = Platform::SceneObject::Create("Image");
    auto graphic = std::make_shared<Platform::UIGraphic>();
    image->AddComponent(graphic);
    auto imageRepaint = std::make_shared<SetSpriteRepaint>();
    imageRepaint->sprites = maskRepaint->sprites;
    image->AddComponent(imageRepaint);
    imageRepaint->Initialize();
    imageRepaint->SetColor(1);
    ASSERT_NE(graphic->GetSprite(), nullptr);
    // The lookup gives the very sprite that was set, not another of the same name.
    EXPECT_EQ(imageRepaint->GetSprite(1), graphic->GetSprite());

    auto empty = Platform::SceneObject::Create("Empty");
    auto lone = std::make_shared<SetSpriteRepaint>();
    empty->AddComponent(lone);
    lone->Initialize();
    // With neither a renderer, a mask nor an image there is nothing to set, and SetColor must
    // return without touching anything.
    EXPECT_FALSE(lone->HasSetter());
    lone->SetColor(1);
    for (auto& object : {masked, image, empty})
        object->Destroy();
}

TEST(AnimationEvent, ClipEventsRaiseTheEventAtTheirIndexOrVibrate) {
    auto object = Platform::SceneObject::Create("Animated");
    auto library = std::make_shared<Platform::ClipLibrary>();
    auto clip = PindlewoodTests::MoveClip("Start", 4 * Dt);
    // The first cue carries the index 1 and falls in the first frame; the second carries 0.8 and
    // falls in the second. Both lie well inside the four frames played below.
    clip->events = {PindlewoodTests::ClipCue(Dt, "EmitAnimationEvent", 1), PindlewoodTests::ClipCue(2 * Dt, "Vibrate", 0.8f)};
    library->clips.push_back(clip);
    object->AddComponent(library);
    auto player = std::make_shared<Platform::ClipPlayer>();
    object->AddComponent(player);
    auto relay = std::make_shared<AnimationEvent>();
    // Two places, so the valid indices are 0 and 1. They have to exist before the handlers are
    // added.
    relay->emit.resize(2);
    std::vector<int> raised;
    relay->emit[0] += [&] { raised.push_back(0); };
    relay->emit[1] += [&] { raised.push_back(1); };
    object->AddComponent(relay);
    // The requests are static, so older ones are dropped to make the last check speak for this
    // clip alone.
    Platform::HapticPulse::ClearRequests();

    // The nearest indices outside the list on either side. They are ignored, so a clip with a
    // wrong index does no harm.
    for (int index : {-1, 2})
        relay->EmitAnimationEvent(index);
    EXPECT_TRUE(raised.empty());
    relay->EmitAnimationEvent(0);
    EXPECT_EQ(raised, std::vector<int>{0});

    player->Play("Start");
    for (int i = 0; i < 4; ++i)
        Platform::ClipPlayer::AdvanceAll(Dt);
    // The 0 is from the direct call above and the 1 from the clip's cue, which is raised once
    // although the clip runs on for three more frames.
    EXPECT_EQ(raised, (std::vector<int>{0, 1}));
    EXPECT_FALSE(Platform::HapticPulse::Requests().empty());
    object->Destroy();
}

} // namespace
