/*
 * Builds small playable boards from rows of text and steps them by hand. The first board registers
 * the test content kinds in the type catalog and the body templates in the asset catalog, where
 * later boards find them. A board then sets up its level, field, gameplay and slot map in that
 * order, since each needs the one before, and finally adds the slots. Engine time is shared and is
 * reset when a board is made and when it is destroyed, so a second board alive at the same time
 * would disturb the clock of the first.
 */
#include "tests/board/SlotFixtures.h"

#include "board/Effect.h"
#include "board/Level.h"
#include "platform/AssetCatalog.h"
#include "platform/BodyTemplate.h"
#include "platform/ClipLibrary.h"
#include "platform/ClipPlayer.h"
#include "platform/EngineTime.h"
#include "platform/SceneObject.h"
#include "platform/SpaceContext.h"
#include "platform/TintRepaint.h"
#include "platform/MeshRenderer.h"
#include "platform/SpriteRenderer.h"
#include "presentation/SlotRenderer.h"
#include "presentation/SlotsBody.h"
#include "tests/platform/ClipFixtures.h"
#include "utility/TypeCatalog.h"

namespace SlotTests {

namespace {

// The count is taken by value and so lives in the coroutine itself, whatever happens to the
// caller. With 0 it finishes without yielding a frame.
Kovrel::Routine WaitFrames(int frames) {
    for (int i = 0; i < frames; ++i)
        co_yield Kovrel::NextFrame{};
}

// Registers a body template under `name` and returns its root, so that the caller can still hang
// children on it. Each clip lasts 2 * Dt = 0.125 s, two frames. Without clips the body gets
// neither a library nor a player.
std::shared_ptr<Platform::SceneObject> AddBody(const std::string& name, const std::vector<std::string>& clips,
                                               const std::vector<std::shared_ptr<Platform::Component>>& components) {
    auto root = std::make_shared<Platform::SceneObject>();
    root->SetName(name);
    if (!clips.empty()) {
        auto library = std::make_shared<Platform::ClipLibrary>();
        for (auto& clip : clips)
            library->clips.push_back(PindlewoodTests::MoveClip(clip, 2 * Dt));
        root->AddComponent(library);
        root->AddComponent(std::make_shared<Platform::ClipPlayer>());
    }
    for (auto& component : components)
        root->AddComponent(component);
    auto body = std::make_shared<Platform::BodyTemplate>();
    body->name = name;
    body->root = root;
    Platform::AssetCatalog::Main().Add(body, "slot tests");
    return root;
}

} // namespace

// Not a coroutine itself: the journal entry is made at the call, before the returned routine runs,
// and `destroyFrames` is read at that moment, so changing it later has no effect on a destruction
// under way.
Kovrel::Routine TChip::Destroying() {
    Note("Destroying");
    return WaitFrames(destroyFrames);
}

void PrepareOnce() {
    static bool prepared = false;
    if (prepared)
        return;
    prepared = true;
    auto& catalog = Kovrel::Utilities::TypeCatalog::Application();
    auto& module = catalog.AddModule("Pindlewood.Tests.Slots", {"Pindlewood", "kovrel.core"});
    using KMatchThree::Core::IDestroyable;
    using KMatchThree::Core::ILayered;
    // Each registration gives the kind, then its content base, then its interfaces, including
    // those it inherits through a template such as DestroyableContent. The lists are written by
    // hand and have to be kept in step with the classes in the header.
    catalog.Register<TChip, Chip, IColored, IDestroyable>(module, "SlotTests.TChip");
    catalog.Register<TBox, Block, ILayered, INearHitDestroyable, ILineBreaker>(module, "SlotTests.TBox");
    catalog.Register<TWall, Block>(module, "SlotTests.TWall");
    catalog.Register<TJelly, SlotModifier, ILayered>(module, "SlotTests.TJelly");
    catalog.Register<TTag, SlotModifier>(module, "SlotTests.TTag");
    catalog.Register<TGenerator, ChipGenerator, IDestroyable>(module, "SlotTests.TGenerator");
    catalog.Register<TBigBox, Block, IBigSlotContent, INearHitDestroyable>(module, "SlotTests.TBigBox");
    catalog.Register<TPaintedBox, Block, ILayered, IColored>(module, "SlotTests.TPaintedBox");
    catalog.Register<TWideTag, SlotModifier, ISlotRectModifier>(module, "SlotTests.TWideTag");

    AddBody(ContentBody, {"Awake"}, {std::make_shared<Platform::TintRepaint>()});
    auto slotsBody = std::make_shared<KMatchThree::Core::SlotsBody>();
    // The two paths are the names of the child objects made below, so a name and its path must
    // change together.
    slotsBody->slotRendererPath = "Plate";
    slotsBody->slotBackgroundPath = "Slot";
    auto board = AddBody(BoardBody, {"Show", "Hide"}, {slotsBody});
    auto plate = std::make_shared<Platform::SceneObject>();
    plate->SetName("Plate");
    plate->AddComponent(std::make_shared<KMatchThree::Core::SlotRenderer>());
    plate->AddComponent(std::make_shared<Platform::MeshRenderer>());
    plate->SetParent(board);
    auto slot = std::make_shared<Platform::SceneObject>();
    slot->SetName("Slot");
    slot->AddComponent(std::make_shared<Platform::SpriteRenderer>());
    slot->SetParent(board);
    // An effect that lives while its "Start" clip plays (two frames).
    AddBody(EffectBody, {"Start"}, {std::make_shared<Kovrel::Effects::EffectBody>()});
}

Board::Board(const std::vector<std::string>& rows, std::int64_t seed, const std::string& mapBody) {
    PrepareOnce();
    Platform::EngineTime::Current().Reset();
    space->Context()->SetArgument<LevelScriptEvents>(scriptEvents);
    auto level = std::make_shared<KMatchThree::Core::Level>();
    level->randomSeed = seed;
    int height = static_cast<int>(rows.size());
    // The longest row sets the width; shorter rows leave a gap at their right end. Rows of 2 and 3
    // characters give a level of 3 x 2.
    int width = 0;
    for (auto& row : rows)
        width = std::max(width, static_cast<int>(row.size()));
    level->size = GridPoint(width, height);
    field = Field::Create(level, space);
    space->Add(field);

    gameplay = std::make_shared<LevelGameplay>();
    gameplay->state = LevelGameplay::State::Playing;
    gameplay->scoreEffect = EffectBody;
    gameplay->score =
        std::make_shared<KMatchThree::Core::Score>(KMatchThree::Core::LevelStars(), scriptEvents);
    gameplay->slotRenderer = mapBody;
    // The gameplay makes the slot map when it joins.
    field->AddContent(gameplay);
    field->gameplay = gameplay;
    // Can only be read after the gameplay has joined the field, as the map does not exist before
    // that.
    slots = gameplay->slots;
    field->slots = slots;

    for (int row = 0; row < height; ++row)
        for (int x = 0; x < static_cast<int>(rows[static_cast<std::size_t>(row)].size()); ++x) {
            // Any character but a space makes an empty slot; letters choose no content, which
            // tests add with Put.
            if (rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(x)] == ' ')
                continue;
            // Rows are drawn from the top while y grows upwards: with three rows, row 0 is y = 2
            // and row 2 is y = 0.
            GridPoint coordinate(x, height - 1 - row);
            auto slot = std::make_shared<Slot>(coordinate);
            slots->all.Add(coordinate, slot);
            field->AddContent(slot);
        }
}

Board::~Board() {
    space->Destroy();
    Platform::EngineTime::Current().Reset();
}

// Hidden slots are found as well, after the visible ones. A gap gives null, and Put uses the
// result unchecked, so it needs a coordinate with a slot.
std::shared_ptr<Slot> Board::At(int x, int y) const {
    if (auto slot = slots->Get(GridPoint(x, y)))
        return slot;
    if (const auto* hiddenSlot = slots->hidden.Find(GridPoint(x, y)))
        return *hiddenSlot;
    return nullptr;
}

// The group keeps the order and any repeats of the coordinates; one without a slot goes in as null
// and is not skipped.
std::shared_ptr<HitContext> Board::HitOf(const std::vector<GridPoint>& coordinates, HitReason reason) const {
    HitContext::Group group;
    for (auto coordinate : coordinates)
        group.push_back(At(coordinate.x, coordinate.y));
    return HitContext::Create(*field->GetContext(), std::move(group), reason);
}

// The clock moves first, so that whatever runs in the space's step already sees the new time;
// clips advance last.
void Board::Frame() {
    Platform::EngineTime::Current().Advance(Dt);
    space->Step(Dt);
    Platform::ClipPlayer::AdvanceAll(Dt);
}

void Board::Frames(int count) {
    for (int i = 0; i < count; ++i)
        Frame();
}

} // namespace SlotTests
