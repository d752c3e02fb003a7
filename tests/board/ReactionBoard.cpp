/*
 * Draws a board from rows of letters, reads it back as letters and runs one pending reactor at a
 * time. The storage member is built before the board constructor's body, so the prototypes are
 * loaded by the time letters are turned into contents. Drawing clones those prototypes into slots,
 * and reading walks the same rows and asks each slot what it holds now. Starting a run takes a
 * reactor from the field's list and hands it to the scheduler; finishing steps frames and then
 * copies the outcome the routine left in a shared cell.
 */
#include "tests/board/ReactionBoard.h"

#include "board/Ingredient.h"
#include "board/IngredientTarget.h"
#include "board/Ladybird.h"
#include "board/Reactions.h"
#include "board/Virus.h"
#include "platform/AssetCatalog.h"
#include "platform/BodyTemplate.h"
#include "platform/Clip.h"
#include "platform/ClipLibrary.h"
#include "platform/ClipPlayer.h"
#include "platform/SceneObject.h"
#include "platform/SortingGroup.h"
#include "serialization/ISerializableExtensions.h"

#include <string_view>

namespace ReactionTests {

using namespace KMatchThree::Core;

namespace {

std::shared_ptr<Platform::SceneObject>
Dormant(const std::string& name, const std::shared_ptr<Platform::SceneObject>& parent = nullptr) {
    auto object = std::make_shared<Platform::SceneObject>();
    object->SetName(name);
    if (parent) object->SetParent(parent);
    return object;
}

// Makes a body template in code, with an icon, an optional shell and a clip library, and files it
// in the catalog under its name. Contents find it later by that name alone.
void AddBody(const std::string& name, bool shell) {
    auto root = Dormant(name);
    Dormant("Icon", root);
    if (shell) Dormant("Shell", root)->AddComponent(std::make_shared<Platform::SortingGroup>());
    auto library = std::make_shared<Platform::ClipLibrary>();
    for (auto [clip, frames] : {std::pair{"Awake", 2}, std::pair{"Destroying", DestroyingFrames},
                                std::pair{"Move", 2}, std::pair{"Fly", 2}}) {
        auto made = std::make_shared<Platform::Clip>();
        made->name = clip;
        // Length is given in frame steps, so "Destroying" with 4 frames lasts 4 * Dt and the other
        // clips last 2 * Dt.
        made->length = static_cast<float>(frames) * Dt;
        library->clips.push_back(made);
    }
    root->AddComponent(library);
    root->AddComponent(std::make_shared<Platform::ClipPlayer>());
    auto body = std::make_shared<Platform::BodyTemplate>();
    body->name = name;
    body->root = root;
    Platform::AssetCatalog::Main().Add(body, "reaction tests");
}

void AddBodiesOnce() {
    // The catalog is shared by the whole process while a storage is built for each board, so this
    // flag keeps later boards from filing the same names again.
    static bool added = false;
    if (added) return;
    added = true;
    AddBody(ChipBody, false);
    AddBody(LadybirdBody, true);
}

} // namespace

ReactionStorage::ReactionStorage() {
    AddBodiesOnce();
    // The body names here repeat the values of ChipBody and LadybirdBody as plain text, so
    // changing a constant means changing this text too. Only "Virus" has an "eating" entry;
    // "OtherVirus" has none, and the target names no body.
    LevelContent::storage().LoadText(R"( {
        {"type":"KMatchThree.Core.Virus","ID":"Virus","body":"ReactionTests.Chip","scoreReward":"20",
         "eating":{"type":"KMatchThree.Core.ExplosionParameters","radius":"0","force":"6"}},
        {"type":"KMatchThree.Core.Virus","ID":"OtherVirus","body":"ReactionTests.Chip","scoreReward":"5"},
        {"type":"KMatchThree.Core.Ingredient","ID":"Ingredient","body":"ReactionTests.Chip","scoreReward":"50"},
        {"type":"KMatchThree.Core.Ladybird","ID":"Ladybird","body":"ReactionTests.Ladybird","scoreReward":"70"},
        {"type":"KMatchThree.Core.IngredientTarget","ID":"Target"}
    })");
}

ReactionStorage::~ReactionStorage() {
    // The storage is global, so without this the test prototypes would stay visible to whatever
    // runs next.
    LevelContent::storage().Reload();
}

// The base class makes the slots from the same rows; this body only fills them. Inside it, rows
// means the parameter, while the member keeps a copy for Letters.
ReactionBoard::ReactionBoard(const std::vector<std::string>& rows) : Board(rows), rows(rows) {
    field->AddContent(physic);
    slots->Bake();
    const int height = static_cast<int>(rows.size());
    for (int row = 0; row < height; ++row)
        for (int x = 0; x < static_cast<int>(rows[static_cast<std::size_t>(row)].size()); ++x) {
            // Rows are written top first but y grows upwards: with three rows, row 0 lands on y =
            // 2 and row 2 on y = 0.
            const int y = height - 1 - row;
            char letter = rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(x)];
            // A target first, then what stands on it.
            if (std::string_view("TIB_").find(letter) != std::string_view::npos) {
                Place<IngredientTarget>(x, y, "Target");
                // The letter is reduced to what stands on the target, so the switch below needs no
                // cases for targets: 'T' goes on as 'c', and '_' becomes '.', which adds nothing
                // more.
                letter = letter == 'T' ? 'c' : letter == 'I' ? 'i' : letter == 'B' ? 'L' : '.';
            }
            switch (letter) {
            case 'c': {
                auto chip = std::make_shared<TChip>();
                // This chip is made directly and has no prototype, so its body name must be given
                // by hand, before it joins the slot.
                chip->SetBodyName(ChipBody);
                chip->SetPosition(At(x, y)->Position());
                Put(x, y, chip);
                break;
            }
            case 'V':
                Place<Virus>(x, y, "Virus");
                break;
            case 'v':
                Place<Virus>(x, y, "OtherVirus");
                break;
            case 'i':
                Place<Ingredient>(x, y, "Ingredient");
                break;
            case 'L':
                Place<Ladybird>(x, y, "Ladybird");
                break;
            case 'b':
                Put<TBox>(x, y);
                break;
            case 't':
                Put<TTag>(x, y);
                break;
            // '.' and ' ' end here, and so does an unknown letter: a typing mistake in the rows
            // gives no error, just nothing placed.
            default:
                break;
            }
        }
}

// Works on a clone, so moving it or hitting it leaves the stored prototype as it was for the next
// Place. The slot must exist, since its position is read without a check.
template <class T> std::shared_ptr<T> ReactionBoard::Place(int x, int y, const std::string& id) {
    auto made = Kovrel::Serialization::ISerializableExtensions::Clone(LevelContent::GetItem<T>(id));
    made->SetPosition(At(x, y)->Position());
    return Put(x, y, made);
}

// The template's body is in this source file, so other files can link only against the types
// instantiated here. A further content type needs its own line.
template std::shared_ptr<Virus> ReactionBoard::Place<Virus>(int, int, const std::string&);
template std::shared_ptr<Ingredient> ReactionBoard::Place<Ingredient>(int, int, const std::string&);
template std::shared_ptr<Ladybird> ReactionBoard::Place<Ladybird>(int, int, const std::string&);
template std::shared_ptr<IngredientTarget> ReactionBoard::Place<IngredientTarget>(int, int,
                                                                                  const std::string&);

std::shared_ptr<Reactions> ReactionBoard::Reactions() const {
    // A name before :: is looked up among types and namespaces only, so this reaches the class
    // although the method has the same name.
    return Reactions::Get(*field);
}

// Walks the shape of the rows given at construction, so the result can be compared with such rows
// directly. The first cast that fits decides the letter, which makes the order of the tests
// matter. A target shows only under a chip, ingredient or ladybird, or alone; under a virus or a
// box it is not reported.
std::vector<std::string> ReactionBoard::Letters() const {
    std::vector<std::string> letters;
    const int height = static_cast<int>(rows.size());
    for (int row = 0; row < height; ++row) {
        std::string line;
        for (int x = 0; x < static_cast<int>(rows[static_cast<std::size_t>(row)].size()); ++x) {
            auto slot = At(x, height - 1 - row);
            if (!slot) {
                // A missing slot still takes a column, so the letters after it keep their x.
                line += ' ';
                continue;
            }
            auto current = slot->GetCurrentContent();
            const bool target = slot->HasContent<IngredientTarget>();
            char letter = '.';
            if (auto virus = std::dynamic_pointer_cast<Virus>(current))
                letter = virus->GetID() == "Virus" ? 'V' : 'v';
            else if (std::dynamic_pointer_cast<Ladybird>(current))
                letter = target ? 'B' : 'L';
            else if (std::dynamic_pointer_cast<Ingredient>(current))
                letter = target ? 'I' : 'i';
            else if (std::dynamic_pointer_cast<Chip>(current))
                letter = target ? 'T' : 'c';
            else if (std::dynamic_pointer_cast<Block>(current))
                letter = 'b';
            else if (current)
                letter = target ? '_' : 't';
            line += letter;
        }
        letters.push_back(line);
    }
    return letters;
}

// With fill false the list is used as an earlier Fill left it, so repeated calls can take its
// reactors one after another.
std::shared_ptr<ReactionRun> ReactionBoard::StartFirst(Reaction::Type type, bool fill) {
    auto reactions = Reactions::Get(*field);
    if (fill) reactions->Fill(type);
    if (reactions->reactors.empty()) return nullptr;
    auto reactor = reactions->reactors.front();
    // Taken off before the run starts, so the list no longer holds this reactor when its first
    // step looks at it.
    reactions->reactors.erase(reactions->reactors.begin());
    auto run = std::make_shared<ReactionRun>();
    run->reaction = reactor->reaction();
    run->handle = field->Scheduler().Start(Reactor::Run(reactor, run->running));
    // The routine writes into the shared cell, so a run that ends in its first step has its result
    // here already, with frames still 0.
    run->result = *run->running;
    return run;
}

// Counts only frames after the first step. The limit is compared with the run's total, so Finish
// with 3 and then with 5 adds at most 2 more frames. On reaching the limit the routine is left
// running and the result is the latest one written.
void ReactionBoard::Finish(ReactionRun& run, int maxFrames) {
    while (field->Scheduler().IsRunning(run.handle) && run.frames < maxFrames) {
        Frame();
        ++run.frames;
    }
    run.result = *run.running;
}

std::shared_ptr<ReactionRun> ReactionBoard::RunFirst(Reaction::Type type, bool fill, int maxFrames) {
    auto run = StartFirst(type, fill);
    // Nothing pending gives null, which is passed on for the caller to check.
    if (run) Finish(*run, maxFrames);
    return run;
}

} // namespace ReactionTests
