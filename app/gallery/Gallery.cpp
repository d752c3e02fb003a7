/*
 * Builds a grid of body templates once, then keeps them moving. The constructor picks the grid and
 * camera size, and Place makes each body ready to show: it fills in sample content, measures and
 * fits the result, and records the resting pose. Step is the driver: it reads taps, counts down
 * the pauses and calls PlayNext, which puts the recorded pose back before starting a clip.
 */
#include "app/gallery/Gallery.h"

#include "platform/AssetCatalog.h"
#include "platform/ClipLibrary.h"
#include "platform/ClipPlayer.h"
#include "platform/EngineTime.h"
#include "platform/MeshRenderer.h"
#include "platform/SceneObject.h"
#include "platform/ShapeMeshBuilder.h"
#include "platform/SoundPlayer.h"
#include "platform/Sprite.h"
#include "platform/SpriteRenderer.h"
#include "platform/TextLabel.h"
#include "platform/UIRoot.h"
#include "platform/window/DrawList.h"
#include "platform/physics/Physics2D.h"
#include "presentation/IShardParticles.h"
#include "presentation/SlotRenderer.h"
#include "presentation/SlotRendererLegacy.h"
#include "presentation/SlotsBody.h"

#include <algorithm>
#include <cmath>

namespace Pindlewood {

using namespace Platform;

namespace {

constexpr float NameSize = 0.2f;
constexpr float CaptionSize = 0.14f;
// Text is measured roughly: DejaVu Sans averages a little over half its line height a letter.
constexpr float LetterWidth = 0.55f;

std::shared_ptr<TextLabel> AddLabel(const std::shared_ptr<SceneObject>& parent, const std::string& name,
                                    Vector2 at, float size, Color color) {
    auto object = SceneObject::Create(name, parent);
    object->SetLocalPosition(at);
    auto label = object->AddComponent<TextLabel>();
    label->SetSortingLayer("Interface");
    label->SetSize(size);
    label->SetColor(color);
    return label;
}

// The first point makes a box of no size, so bounds stay empty only while nothing was measured and
// the origin is not pulled in by default.
void Grow(std::optional<Rect>& bounds, Vector2 point) {
    if (!bounds) {
        bounds = Rect(point.x, point.y, 0, 0);
        return;
    }
    bounds = Rect::MinMax(std::min(bounds->xMin(), point.x), std::min(bounds->yMin(), point.y),
                          std::max(bounds->xMax(), point.x), std::max(bounds->yMax(), point.y));
}

// Walks the tree and carries each object's transform down to its children; an inactive object
// drops its whole subtree.
void GrowBy(const SceneObject& object, const Affine2D& parent, std::optional<Rect>& bounds) {
    if (!object.ActiveSelf()) return;
    Affine2D world = parent.Then(Affine2D::Local(object));
    auto corners = [&](Vector2 min, Vector2 max) {
        // All four corners are needed: once an object is turned, any of them can be the outermost.
        for (Vector2 corner : {min, max, Vector2{min.x, max.y}, Vector2{max.x, min.y}})
            Grow(bounds, world.Apply(corner));
    };
    for (auto& component : object.Components()) {
        if (auto sprite = std::dynamic_pointer_cast<SpriteRenderer>(component);
            sprite && sprite->GetSprite()) {
            Vector2 half = sprite->GetSprite()->size / 2;
            corners(-half, half);
        } else if (auto label = std::dynamic_pointer_cast<TextLabel>(component)) {
            // Half the estimated width: "Sample" at size 0.2 gives 0.2 * 0.55 * 6 / 2 = 0.33.
            float half = label->Size() * LetterWidth * static_cast<float>(label->Text().size()) / 2;
            corners({-half, -label->Size() / 2}, {half, label->Size() / 2});
        } else if (auto builder = std::dynamic_pointer_cast<ShapeMeshBuilder>(component)) {
            auto mesh = builder->GetMesh();
            if (mesh && !mesh->IsEmpty()) {
                Rect box = mesh->Bounds();
                corners(box.min(), box.max());
            }
        } else if (auto meshRenderer = std::dynamic_pointer_cast<MeshRenderer>(component)) {
            // A mesh that no shape builder fills (the legacy plate builds its own).
            auto& mesh = meshRenderer->GetMesh();
            if (mesh && !mesh->IsEmpty() && !object.GetComponent<ShapeMeshBuilder>()) {
                Rect box = mesh->Bounds();
                corners(box.min(), box.max());
            }
        }
    }
    for (auto& child : object.Children())
        GrowBy(*child, world, bounds);
}

// Field grounds and area plates show a sample of cells: a ring of twelve with a notch.
void FillFieldAreas(const SceneObject& body) {
    using KMatchThree::Core::SlotRenderer;
    for (auto& plate : body.GetComponentsInChildren<KMatchThree::Core::SlotRendererLegacy>(true)) {
        plate->Preview();
        plate->RebuildImmediate();
    }
    const std::vector<GridPoint> sample = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {0, 1}, {2, 1},
                                           {3, 1}, {0, 2}, {1, 2}, {2, 2}, {3, 2}, {1, 3}};
    // The ground lays out the sample first. When it has a slot renderer or ends up with slots, the
    // areas below are left as they are; otherwise each area shows its own preview shape.
    if (auto ground = body.GetComponent<KMatchThree::Core::SlotsBody>()) {
        ground->Rebuild(sample);
        if (ground->slotRenderer || !ground->Slots().empty())
            return;
    }
    for (auto& area : body.GetComponentsInChildren<SlotRenderer>(true))
        area->PreviewShape();
}

void FillEmptyLabels(const SceneObject& object) {
    for (auto& label : object.GetComponents<TextLabel>())
        if (label->Text().empty()) label->SetText(Gallery::SampleText);
    for (auto& child : object.Children())
        FillEmptyLabels(*child);
}

} // namespace

Gallery::Gallery(const AssetCatalog& catalog, float aspect) : root(SceneObject::Create("Gallery")) {
    // Pages are laid out in pixels over the whole screen: they show in the game, not here.
    auto names = catalog.Names(BodyTemplate::KindName);
    std::erase_if(names, [&](const std::string& name) { return catalog.HasBody<UIRoot>(name); });
    // At least one, so the search below still runs and leaves a usable camera size when no body
    // remains.
    std::size_t count = std::max<std::size_t>(names.size(), 1);
    aspect = aspect > 0 ? aspect : 1;

    // The column count that shows the bodies largest in this view.
    std::size_t columns = 1;
    float bestHeight = 0;
    // Each column count needs a view tall enough for its rows and, through the aspect, wide enough
    // for its columns; the smallest such height wins. Ten bodies at aspect 0.5625 need 17 with one
    // column, 8.5 with two (five rows) and about 9.07 with three (the width decides), so two are
    // chosen. The strict comparison keeps the fewer columns on a tie.
    for (std::size_t tried = 1; tried <= count; ++tried) {
        std::size_t rows = (count + tried - 1) / tried;
        float needed =
            std::max(static_cast<float>(rows) * CellHeight, static_cast<float>(tried) * CellWidth / aspect);
        if (tried == 1 || needed < bestHeight) {
            bestHeight = needed;
            columns = tried;
        }
    }
    std::size_t rows = (count + columns - 1) / columns;
    camera.orthographicSize = bestHeight / 2 * 1.05f;

    for (std::size_t i = 0; i < names.size(); ++i) {
        float column = static_cast<float>(i % columns), row = static_cast<float>(i / columns);
        // Centres the grid on the origin with the first row on top: with two columns and five rows
        // the first cell is at (-0.85, 3.4).
        Vector2 centre{(column - static_cast<float>(columns - 1) / 2) * CellWidth,
                       (static_cast<float>(rows - 1) / 2 - row) * CellHeight};
        auto cell = SceneObject::Create(names[i], root);
        cell->SetLocalPosition(centre);
        Place(names[i], cell, catalog.Instantiate(names[i]), centre);
    }
}

Gallery::~Gallery() {
    // Bursts stop first, while the gallery still holds the bodies they run on.
    bursts.StopAll();
    exhibits.clear();
    root->Destroy();
}

void Gallery::Place(const std::string& name, const std::shared_ptr<SceneObject>& cell,
                    const std::shared_ptr<SceneObject>& body, Vector2 centre) {
    Exhibit exhibit;
    exhibit.cell = Rect::Centered(centre, {CellWidth, CellHeight});

    // A faint card behind each body shows the grid.
    auto card = SceneObject::Create("Card", cell);
    auto cardRenderer = card->AddComponent<SpriteRenderer>();
    auto cardSprite = std::make_shared<Sprite>();
    cardSprite->shape = SpriteShape::RoundedRectangle;
    cardSprite->size = {CellWidth - 0.12f, CellHeight - 0.12f};
    cardSprite->cornerRadius = 0.12f;
    cardSprite->color = Color(1, 1, 1, 0.06f);
    cardRenderer->SetSprite(cardSprite);
    cardRenderer->SetSortingOrder(-1000);

    AddLabel(cell, "Name", {0, -0.5f}, NameSize, Color(0.93f, 0.93f, 0.96f))->SetText(name);
    exhibit.caption = AddLabel(cell, "Clip", {0, -0.7f}, CaptionSize, Color(0.6f, 0.66f, 0.78f));

    if (body) {
        // The body hangs under a frame that centres and fits what it draws, so its clips still
        // move its own root as they would in play.
        auto frame = SceneObject::Create("Frame", cell);
        // Labels and fields are filled before measuring, because both can change the size the body
        // is fitted by.
        FillEmptyLabels(*body);
        FillFieldAreas(*body);
        body->SetParent(frame);
        if (auto bounds = RestBounds(*body)) {
            float largest = std::max(bounds->width, bounds->height);
            // Only shrinks: a body whose larger side is 2.2 gets 0.5, a small one keeps 1. The
            // offset is scaled too, since the frame's scale also moves the body's middle; a middle
            // at x = 0.4 then puts the frame at x = -0.2.
            float fit = largest > BodyBox ? BodyBox / largest : 1.0f;
            Vector2 middle = bounds->center();
            frame->SetLocalScale({fit, fit, 1});
            frame->SetLocalPosition(Vector2{-middle.x * fit, 0.15f - middle.y * fit});
        } else {
            frame->SetLocalPosition(Vector2{0, 0.15f});
        }
        exhibit.body = body;
        exhibit.player = body->GetComponent<ClipPlayer>();
        exhibit.sounds = body->GetComponent<SoundPlayer>();
        exhibit.shards = body->GetComponent<Kovrel::Effects::IShardParticles>();
        if (auto library = body->GetComponent<ClipLibrary>(); library && exhibit.player)
            for (auto& clip : library->clips)
                if (clip && !clip->name.empty()) exhibit.clips.push_back(clip->name);
        // Has to come before the first clip plays, or a half-animated pose would be taken for the
        // resting one.
        Remember(body, exhibit.rest);
    } else {
        // The exhibit is still added; with no player and no shards, Step and PlayNext pass over
        // it.
        exhibit.caption->SetText("(cannot be made)");
    }
    exhibits.push_back(std::move(exhibit));
}

// Time and physics move first, then running bursts, then taps and pauses choose new clips. The
// clip players advance after that, so a clip started here already gets this frame's time.
void Gallery::Step(float deltaSeconds) {
    EngineTime::Current().Advance(deltaSeconds);
    Physics2D::Simulate(deltaSeconds);
    bursts.Step();
    // The tap is tested against the cell rectangles as they are, so its position has to be in the
    // gallery's own units.
    for (auto& touch : touches.Touches())
        if (touch.phase == TouchPhase::Began)
            for (auto& exhibit : exhibits)
                if (exhibit.cell.Contains(touch.position)) PlayNext(exhibit);
    for (auto& exhibit : exhibits) {
        // The wait starts at zero, so the first burst plays at once; after that it counts down
        // only while no burst is playing.
        if (exhibit.shards && !exhibit.shards->IsPlaying()) {
            if (exhibit.wait > 0) {
                exhibit.wait -= deltaSeconds;
            } else {
                exhibit.shards->Play(bursts);
                exhibit.caption->SetText("Burst");
                exhibit.wait = Pause;
            }
        }
        // The wait was set when the clip started but is counted only from here, once the clip has
        // ended: 0.4 seconds is about 24 frames at 60 a second.
        if (!exhibit.player || exhibit.clips.empty() || exhibit.player->IsPlaying()) continue;
        if (exhibit.wait > 0)
            exhibit.wait -= deltaSeconds;
        else
            PlayNext(exhibit);
    }
    ClipPlayer::AdvanceAll(deltaSeconds);
    KMatchThree::Core::SlotRendererLegacy::UpdateAll();
    touches.EndFrame();
}

void Gallery::PlayNext(Exhibit& exhibit) {
    if (!exhibit.player || exhibit.clips.empty()) return;
    const std::string& clip = exhibit.clips[exhibit.next % exhibit.clips.size()];
    exhibit.next = (exhibit.next + 1) % exhibit.clips.size();
    // A clip need not touch everything the last one moved, and a tap can cut one off midway, so
    // leftovers are cleared before playing.
    Restore(exhibit.rest);
    exhibit.player->NotifyAnimate();
    exhibit.player->Play(clip);
    exhibit.caption->SetText(clip);
    exhibit.wait = Pause;
    // Silent without an audio output: headless, played sounds would only pile up in the record.
    if (exhibit.sounds && SoundPlayer::Sink() && exhibit.sounds->HasSound(clip)) exhibit.sounds->Play(clip);
}

// Goes through the whole tree, inactive objects too, and keeps local values, so a pose does not
// depend on where the frame puts the body.
void Gallery::Remember(const std::shared_ptr<SceneObject>& object, std::vector<Rest>& into) {
    Rest rest;
    rest.object = object;
    rest.position = object->LocalPosition();
    rest.rotation = object->LocalRotation();
    rest.scale = object->LocalScale();
    rest.active = object->ActiveSelf();
    for (auto& renderer : object->GetComponents<Renderer>())
        rest.colors.emplace_back(renderer, renderer->GetColor());
    into.push_back(std::move(rest));
    for (auto& child : object->Children())
        Remember(child, into);
}

// Objects and renderers that are gone are skipped; ones added after Remember are not in the list
// and stay as they are.
void Gallery::Restore(const std::vector<Rest>& rest) {
    for (auto& held : rest) {
        auto object = held.object.lock();
        if (!object) continue;
        object->SetLocalPosition(held.position);
        object->SetLocalRotation(held.rotation);
        object->SetLocalScale(held.scale);
        object->SetActive(held.active);
        for (auto& [renderer, color] : held.colors)
            if (auto alive = renderer.lock()) alive->SetColor(color);
    }
}

std::optional<Rect> Gallery::RestBounds(const SceneObject& body) {
    std::optional<Rect> bounds;
    GrowBy(body, Affine2D{}, bounds);
    // Only a box with neither width nor height counts as nothing; a flat line is kept and still
    // centred.
    if (bounds && bounds->width <= 0 && bounds->height <= 0) return std::nullopt;
    return bounds;
}

} // namespace Pindlewood
