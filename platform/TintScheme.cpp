/*
 * Keeps the shared main colour scheme and a list of weak references to the components painted from
 * schemes. A target enters the list in Awake and leaves it in OnDestroy, so RefreshTargets reaches
 * it without walking the scene. When it repaints, a target looks its entry up in the scheme it is
 * bound to, or in the main one, which is loaded on first request. Bindings are weak too: a target
 * does not keep its scheme alive, and falls back to the main scheme once its own is gone.
 */
#include "platform/TintScheme.h"

#include "platform/CatalogDocument.h"
#include "platform/CatalogText.h"
#include "platform/Renderer.h"
#include "platform/SceneObject.h"
#include "serialization/Reader.h"
#include "serialization/Writer.h"
#include "utility/KDebug.h"

#include <algorithm>
#include <vector>

namespace Platform {

namespace {

std::vector<std::weak_ptr<TintSchemeTarget>>& Targets() {
    static std::vector<std::weak_ptr<TintSchemeTarget>> targets;
    return targets;
}

std::shared_ptr<TintScheme>& MainScheme() {
    static std::shared_ptr<TintScheme> scheme;
    return scheme;
}

} // namespace

const std::shared_ptr<TintScheme>& TintScheme::Main() {
    if (!MainScheme())
        ReloadMain();
    return MainScheme();
}

void TintScheme::ReloadMain() {
    // An existing main scheme is refilled in place, so pointers and weak bindings to it stay
    // valid. Entries changed at run time are lost.
    auto scheme = MainScheme() ? MainScheme() : std::make_shared<TintScheme>();
    scheme->colors = {};
    // A cut, blockless or foreign document is logged with its file and not read.
    if (auto text = CatalogText::Read(CatalogText::DataFolder, FileName))
        CatalogDocument::Fill(*scheme, *text, CatalogText::DataFolder + "/" + FileName);
    else
        Kovrel::KDebug::Log::Error("The UI colour scheme " + CatalogText::DataFolder + "/" + FileName +
                                   " is missing; the UI keeps its own colours");
    // Stored even when the document was missing, so Main does not try to load it again on each
    // call.
    MainScheme() = scheme;
}

std::optional<Color> TintScheme::Find(const std::string& entry) const {
    if (auto* found = colors.Find(entry))
        return *found;
    return std::nullopt;
}

Color TintScheme::Get(const std::string& entry, Color fallback) const { return Find(entry).value_or(fallback); }

void TintScheme::Repaint(const SceneObject& body) {
    // Needs a scheme owned by a shared_ptr; on any other, shared_from_this throws.
    auto self = shared_from_this();
    for (auto& target : body.GetComponentsInChildren<TintSchemeTarget>(true)) {
        target->Bind(self);
        target->Repaint();
    }
}

void TintScheme::RefreshTargets() {
    // Walks a copy, since a repaint that wakes or destroys a target would change the list under
    // the loop.
    for (auto& weak : std::vector(Targets()))
        if (auto target = weak.lock(); target && target->IsActiveAndEnabled())
            target->Repaint();
}

void TintScheme::Serialize(Kovrel::Serialization::Writer& writer) const { writer.Write("colors", colors); }

void TintScheme::Deserialize(Kovrel::Serialization::Reader& reader) {
    // Without the entry the present colours stay; with it they are replaced as a whole, not
    // merged.
    if (!reader.FindEntry("colors"))
        return;
    colors = {};
    // Null and empty names are skipped, and of a repeated name the first colour wins.
    for (auto& [entry, color] : reader.ReadDictionary<Color>("colors"))
        if (entry && !entry->empty() && !colors.ContainsKey(*entry))
            colors.Add(*entry, color);
}

// The copy follows the same scheme but leaves listed false, because the list holds the original
// and not the copy until its own Awake runs.
TintSchemeTarget::TintSchemeTarget(const TintSchemeTarget& other)
    : Kovrel::Object(other), Kovrel::Serialization::ISerializable(other), ComponentOf(other), entry(other.entry),
      bound(other.bound) {}

TintSchemeTarget::~TintSchemeTarget() = default;

std::shared_ptr<TintScheme> TintSchemeTarget::Scheme() const {
    if (auto scheme = bound.lock())
        return scheme;
    return TintScheme::Main();
}

void TintSchemeTarget::Repaint() {
    auto object = Owner();
    if (!object || entry.empty())
        return;
    // An entry missing from the bound scheme is not looked up in the main one.
    auto color = Scheme()->Find(entry);
    if (!color)
        return;
    for (auto& renderer : object->GetComponents<Renderer>())
        renderer->SetColor(*color);
}

void TintSchemeTarget::Awake() {
    auto& targets = Targets();
    std::erase_if(targets, [](const std::weak_ptr<TintSchemeTarget>& weak) { return weak.expired(); });
    targets.push_back(std::static_pointer_cast<TintSchemeTarget>(shared_from_this()));
    listed = true;
}

void TintSchemeTarget::OnDestroy() {
    if (!listed)
        return;
    auto& targets = Targets();
    // Expired references go in the same pass, as they do in Awake, so the list does not collect
    // dead targets.
    std::erase_if(targets, [this](const std::weak_ptr<TintSchemeTarget>& weak) {
        auto held = weak.lock();
        return !held || held.get() == this;
    });
    listed = false;
}

void TintSchemeTarget::Serialize(Kovrel::Serialization::Writer& writer) const {
    Component::Serialize(writer);
    writer.Write("entry", entry);
}

void TintSchemeTarget::Deserialize(Kovrel::Serialization::Reader& reader) {
    Component::Deserialize(reader);
    reader.Read("entry", entry);
}

} // namespace Platform
