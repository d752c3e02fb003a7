#include "app/GameView.h"

#include "board/ContentOverlay.h"
#include "board/Field.h"
#include "board/LevelScriptBase.h"
#include "board/LevelScriptOrdered.h"
#include "board/LevelWorld.h"
#include "level/Booster.h"
#include "level/BuildLevelNode.h"
#include "level/LevelRunServices.h"
#include "level/PuzzleSpace.h"
#include "meta/InitialPoint.h"
#include "meta/LevelButton.h"
#include "meta/LevelMap.h"
#include "meta/LevelMapLocation.h"
#include "meta/LevelMapSpace.h"
#include "meta/StoreGood.h"
#include "meta/StoreGoodButton.h"
#include "online/IntroManager.h"
#include "platform/ActionButton.h"
#include "platform/AssetCatalog.h"
#include "platform/ClipPlayer.h"
#include "platform/FrameLoop.h"
#include "platform/GlobalScheduler.h"
#include "platform/Page.h"
#include "platform/PageSwitcher.h"
#include "platform/SceneObject.h"
#include "platform/SpaceContext.h"
#include "platform/Spaces.h"
#include "platform/TaggedBehaviour.h"
#include "platform/UIAnchors.h"
#include "platform/UIInput.h"
#include "platform/UILayout.h"
#include "platform/UIRect.h"
#include "platform/UIRoot.h"
#include "platform/VirtualScrollList.h"
#include "platform/physics/Physics2D.h"
#include "presentation/SlotRendererLegacy.h"
#include "utility/IClock.h"

namespace Pindlewood {

using KMatchThree::Core::LevelMapSpace;
using KMatchThree::Core::PuzzleSpace;

namespace {

// Half the view's height in world units while a level plays, as in the level view.
constexpr float LevelHalfHeight = 6.4f;
// The pages whose contents the game lays over the shipped pages, by page ID.
const char* const PageContents[] = {"Loading", "LevelSelected", "LevelComplete", "LevelFailed"};
const char* const BackButton = "LevelSelected.Back";
const char* const LevelPageTemplate = "LevelPage";
// The store, opened by a tap on a booster the player has none of; its back button returns to the
// page it was opened from.
const char* const StorePage = "Store";
const char* const StorePageTemplate = "Page.Store";
const char* const StoreBackButton = "Store.Back";
// A press goes down, stays down for a frame and comes up; then the game is let run a while.
constexpr int PressDownFrames = 2;
constexpr int PressRestFrames = 10;

} // namespace

std::shared_ptr<KMatchThree::Field> GameView::PlayedField() {
    auto space = PuzzleSpace::Current();
    auto script = space ? space->Context()->GetArgument<KMatchThree::Core::LevelScriptBase>() : nullptr;
    if (!script)
        return nullptr;
    for (auto& node : script->Nodes())
        if (auto build = std::dynamic_pointer_cast<KMatchThree::Core::BuildLevelNode>(node))
            return build->field();
    return nullptr;
}

namespace {

// The map's level buttons that exist now.
std::vector<std::shared_ptr<KMatchThree::Seasons::LevelButton>> MapButtons() {
    std::vector<std::shared_ptr<KMatchThree::Seasons::LevelButton>> buttons;
    auto& space = LevelMapSpace::Current();
    auto map = space ? space->Map() : nullptr;
    if (!map)
        return buttons;
    for (auto& info : map->locationInfos)
        if (info.location)
            for (auto& button : info.location->buttons)
                if (button && button->IsAlive())
                    buttons.push_back(button);
    return buttons;
}

bool PageSettled(const std::string& id) {
    auto& switcher = Platform::PageSwitcher::Current();
    auto page = switcher.CurrentPage();
    return page && page->ID() == id && !switcher.IsAnimating();
}

} // namespace

std::unique_ptr<GameView> GameView::Make(std::string& error) {
    auto& catalog = Platform::AssetCatalog::Main();
    for (const char* name : {"UI.Canvas", "UI.Pages", "UI.PopupHost", LevelPageTemplate})
        if (!catalog.HasBody(name)) {
            error = std::string("the body catalogue has no \"") + name + "\"";
            return nullptr;
        }
    std::unique_ptr<GameView> view(new GameView());
    view->camera.orthographicSize = LevelHalfHeight;
    // The level's page stands apart from the canvas: the board is drawn between its background
    // and the canvas's pages.
    view->levelPage = catalog.Instantiate(LevelPageTemplate);
    view->canvas = catalog.Instantiate("UI.Canvas");
    view->pages = catalog.Instantiate("UI.Pages", view->canvas);
    for (const char* id : PageContents) {
        auto page = view->pages->Find(id);
        std::string content = std::string("Page.") + id + ".Content";
        if (page && catalog.HasBody(content))
            catalog.Instantiate(content, page);
    }
    if (auto map = view->pages->Find("Map"); map && catalog.HasBody("UI.LifeBar")) {
        // At the top of the map, left of its settings button, whatever the screen's shape.
        auto bar = catalog.Instantiate("UI.LifeBar", map);
        auto rect = bar->GetComponent<Platform::UIRect>();
        Platform::Vector2 size = rect ? rect->Size() : Platform::Vector2{};
        auto anchors = bar->AddComponent<Platform::UIAnchors>();
        anchors->anchorMin = anchors->anchorMax = {0.5f, 1};
        anchors->offsetMin = {-60, -110};
        if (rect)
            rect->SetSize(size);
        anchors->Apply();
    }
    // The settings page's side host under the popups' host: popups come over it.
    if (catalog.HasBody("UI.SidebarHost"))
        catalog.Instantiate("UI.SidebarHost", view->canvas);
    catalog.Instantiate("UI.PopupHost", view->canvas);
    for (auto& back : Platform::TaggedBehaviour::Find<Platform::ActionButton>(BackButton))
        back->SetAction([] { Platform::GlobalScheduler::Update().Start(Platform::PageSwitcher::Current().Show("Map")); });

    // A level's space sees as much as the level view does, and its page shows while it lives.
    GameView* self = view.get();
    view->spaceCreated = Platform::Spaces::onCreated() += [self](const std::shared_ptr<Platform::PlaySpace>& space) {
        if (std::dynamic_pointer_cast<PuzzleSpace>(space)) {
            space->Camera().orthographicSize = LevelHalfHeight;
            space->Camera().viewportWidth = self->camera.viewportWidth;
            space->Camera().viewportHeight = self->camera.viewportHeight;
            // Before the space's launch, which looks for the page's labels and areas.
            self->levelPage->SetActive(true);
        }
    };
    view->Fit();
    return view;
}

GameView::~GameView() {
    if (spaceCreated)
        Platform::Spaces::onCreated().Remove(*spaceCreated);
    Platform::Spaces::Reset();
    LevelMapSpace::Close();
    if (intro)
        intro->Destroy();
    if (canvas)
        canvas->Destroy();
    if (levelPage)
        levelPage->Destroy();
    Platform::UIInput::Reset();
}

std::string GameView::MapOfPlayersWorld() {
    const auto& worlds = KMatchThree::Core::LevelWorld::all();
    std::string world = worlds.empty() || !worlds.back() ? "" : worlds.back()->name;
    for (auto& candidate : worlds) {
        if (!candidate)
            continue;
        bool open = false;
        for (auto& level : candidate->levels)
            if (level && level->ID && KMatchThree::Core::LevelRunServices::BestScore(candidate->name, *level->ID) <= 0)
                open = true;
        if (open) {
            world = candidate->name;
            break;
        }
    }
    for (auto& map : KMatchThree::Seasons::LevelMap::storage().GetItems())
        if (map && map->worldName == world && map->GetID())
            return *map->GetID();
    return world;
}

void GameView::Begin() {
    begun = true;
    // The intro shows on "Loading" while the online start-up runs, at least its minimum time.
    intro = Platform::SceneObject::Create("Intro", canvas);
    intro->AddComponent<IntroManager>();
    auto page = intro->AddComponent<IntroPage>();
    introDone = page->OnDone += [] {
        if (KMatchThree::InitialPoint::showLevelMap)
            KMatchThree::InitialPoint::showLevelMap(MapOfPlayersWorld());
    };
    AddStorePage();
    auto loading = Platform::PageSwitcher::Current().Show(PuzzleSpace::LoadingPage, true);
    Platform::GlobalScheduler::Update().Start(std::move(loading));
}

void GameView::AddStorePage() {
    // After the start-up: the store's list fills itself from the store catalogue when it is made.
    // It is laid over the shipped "Store" page, which keeps its clips, and without one it is a
    // page of its own.
    auto& catalog = Platform::AssetCatalog::Main();
    if (!catalog.HasBody(StorePageTemplate))
        return;
    auto shipped = pages->Find(StorePage);
    if (shipped && shipped->Find(StorePageTemplate))
        return;
    auto store = catalog.Instantiate(StorePageTemplate, shipped ? shipped : pages);
    if (!store)
        return;
    if (!shipped)
        store->SetActive(false);
    else if (auto own = store->GetComponent<Platform::Page>())
        store->RemoveComponent(*own);
    for (auto& back : Platform::TaggedBehaviour::Find<Platform::ActionButton>(StoreBackButton))
        back->SetAction([] {
            auto& switcher = Platform::PageSwitcher::Current();
            auto going = switcher.PreviousPage() ? switcher.GoBack() : switcher.Show(PuzzleSpace::MapPage);
            Platform::GlobalScheduler::Update().Start(std::move(going));
        });
    // Laid out with the rest of the canvas at the next frame.
    fittedViewport = {};
}

Platform::TouchTracker& GameView::Touches() {
    if (auto space = PuzzleSpace::Current())
        return space->Touches();
    if (auto& map = LevelMapSpace::Current())
        return map->Touches();
    return uiTouches;
}

std::vector<std::shared_ptr<Platform::SceneObject>> GameView::Roots() const {
    if (auto space = PuzzleSpace::Current())
        return {space->Root(), levelPage, canvas};
    if (auto& map = LevelMapSpace::Current())
        return {map->Root(), canvas};
    return {canvas};
}

std::string GameView::CurrentPage() const {
    auto page = Platform::PageSwitcher::Current().CurrentPage();
    return page ? page->ID() : "";
}

void GameView::Step(float deltaSeconds) {
    if (steppedClock)
        steppedClock->Advance(deltaSeconds);
    auto& touches = Touches();
    PlayScript();
    swipes.Play(PlayedField(), touches);
    Platform::UIInput::Process(touches);
    Platform::Physics2D::Simulate(deltaSeconds);
    // The global routines and the puzzle space; the map's space is the map's own.
    Platform::FrameLoop::Step(deltaSeconds);
    if (auto map = LevelMapSpace::Current())
        map->Step(deltaSeconds);
    else if (&touches == &uiTouches)
        uiTouches.EndFrame();
    Platform::ClipPlayer::AdvanceAll(deltaSeconds);
    KMatchThree::Core::ContentOverlay::AdvanceAll();
    KMatchThree::Core::SlotRendererLegacy::UpdateAll();
    Fit();
}

void GameView::Fit() {
    // The window shows what the live space's camera sees, at the window's size.
    Platform::ViewCamera* live = nullptr;
    if (auto space = PuzzleSpace::Current())
        live = &space->Camera();
    else if (auto& map = LevelMapSpace::Current())
        live = &map->Camera();
    if (live) {
        bool resized = live->viewportWidth != camera.viewportWidth || live->viewportHeight != camera.viewportHeight;
        live->viewportWidth = camera.viewportWidth;
        live->viewportHeight = camera.viewportHeight;
        auto& map = LevelMapSpace::Current();
        if (resized && map && live == &map->Camera() && map->Map())
            map->Map()->OnScreenResize();
        camera.position = live->position;
        camera.orthographicSize = live->orthographicSize;
    }
    // The level's page takes touches only while a level is played; it stays up until the start-up
    // has bound its buttons.
    if (begun && !PuzzleSpace::Current() && levelPage->ActiveSelf())
        levelPage->SetActive(false);
    for (auto& root : {canvas, levelPage})
        root->GetComponent<Platform::UIRoot>()->FitToCamera(camera);
    Platform::Vector2 viewport{camera.viewportWidth, camera.viewportHeight};
    if (viewport != fittedViewport || camera.orthographicSize != fittedSize) {
        fittedViewport = viewport;
        fittedSize = camera.orthographicSize;
        Platform::UILayoutGroup::RebuildAll(*canvas);
        Platform::UILayoutGroup::RebuildAll(*levelPage);
    }
}

std::optional<Platform::Vector2> GameView::PressPoint(const std::string& target) {
    if (Platform::PageSwitcher::Current().IsAnimating())
        return std::nullopt;
    for (auto& button : MapButtons())
        if (button->level && button->level->ID == target) {
            auto body = button->BodyObject();
            // A locked button is tapped too: it ignores the tap.
            if (!body || !PageSettled(PuzzleSpace::MapPage))
                return std::nullopt;
            return body->Position().XY();
        }
    auto buttons = Platform::TaggedBehaviour::Find<Platform::ActionButton>(target);
    for (auto& tagged : Platform::TaggedBehaviour::FindByTag<Platform::ActionButton>(target))
        buttons.push_back(tagged);
    // A shown item of a list by its ID: a booster's button, or the buy button of a store's good.
    for (auto& list : Platform::TaggedBehaviour::All<Platform::VirtualScrollList>()) {
        if (!list->IsActiveAndEnabled())
            continue;
        for (std::size_t index : list->ShownIndices()) {
            auto& item = list->Items()[index];
            auto body = list->BodyOf(index);
            if (auto booster = std::dynamic_pointer_cast<KMatchThree::Core::Booster>(item);
                booster && body && booster->ItemID() == target) {
                if (auto button = body->GetComponent<Platform::ActionButton>())
                    buttons.push_back(button);
            } else if (auto good = std::dynamic_pointer_cast<Kovrel::Store::StoreGood>(item);
                       good && body && good->ID == target) {
                auto goodButton = body->GetComponent<Kovrel::Store::StoreGoodButton>();
                if (auto button = goodButton ? goodButton->Buy() : nullptr)
                    buttons.push_back(button);
            }
        }
    }
    for (auto& button : buttons) {
        auto owner = button->Owner();
        auto rect = owner ? owner->GetComponent<Platform::UIRect>() : nullptr;
        if (rect && button->IsInteractable() && owner->ActiveInHierarchy())
            return rect->WorldRect().center();
    }
    return std::nullopt;
}

void GameView::PlayScript() {
    // A gesture waits for the gestures before it, a press for every gesture before it too.
    while (!script.empty() && !std::holds_alternative<Press>(script.front())) {
        if (auto* swipe = std::get_if<SwipePlayer::Swipe>(&script.front()))
            swipes.Add(*swipe);
        else
            swipes.Add(std::get<SwipePlayer::Drag>(script.front()));
        script.pop_front();
    }
    if (script.empty() || swipes.Left() > 0)
        return;
    if (!pressFrame) {
        if (pressRest > 0) {
            --pressRest;
            return;
        }
        auto point = PressPoint(std::get<Press>(script.front()).target);
        if (!point)
            return;
        pressPoint = *point;
        pressFrame = 0;
    }
    const int frame = (*pressFrame)++;
    Platform::Touch touch;
    touch.finger = SwipePlayer::Finger;
    touch.position = pressPoint;
    touch.phase = frame == 0 ? Platform::TouchPhase::Began
                             : frame >= PressDownFrames ? Platform::TouchPhase::Ended : Platform::TouchPhase::Stationary;
    Touches().Inject(touch);
    if (touch.phase == Platform::TouchPhase::Ended) {
        script.pop_front();
        pressFrame.reset();
        pressRest = PressRestFrames;
    }
}

} // namespace Pindlewood
