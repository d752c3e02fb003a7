#pragma once

#include "platform/Component.h"
#include "serialization/ISerializable.h"
#include "utility/Color.h"
#include "utility/OrderedMap.h"

#include <memory>
#include <optional>
#include <string>

// A colour scheme of the UI: colours by entry name ("Main.Field", "IAP"). The main scheme is the
// one the UI shows, read from the data catalogue's "Data/TintScheme.ks" on first use; a level
// map's accent changes its entries. A list row can carry a scheme of its own and repaint itself
// with it. Objects that take a colour from a scheme carry a TintSchemeTarget naming the entry.
// Main thread only.
namespace Platform {

class SceneObject;

class TintScheme final : public Kovrel::Serialization::ISerializable,
                         public std::enable_shared_from_this<TintScheme> {
public:
    inline static const std::string FileName = "TintScheme.ks";

    Kovrel::OrderedMap<std::string, Color> colors;

    // The scheme the UI shows.
    static const std::shared_ptr<TintScheme>& Main();
    // Reads the main scheme again from the catalogue (tests, tools).
    static void ReloadMain();

    std::optional<Color> Find(const std::string& entry) const;
    // The entry's colour; `fallback` when the scheme lacks it.
    Color Get(const std::string& entry, Color fallback = Color::White()) const;
    void Set(const std::string& entry, Color color) { colors.Set(entry, color); }

    // Binds every scheme target on the body and under it (inactive ones too) to this scheme and
    // repaints it. Targets that were never bound follow the main scheme.
    void Repaint(const SceneObject& body);
    // Repaints every live target from its scheme (the UI refresh does).
    static void RefreshTargets();

    // "colors": the entries in order.
    void Serialize(Kovrel::Serialization::Writer& writer) const override;
    void Deserialize(Kovrel::Serialization::Reader& reader) override;
};

// Takes its colour from an entry of a scheme: sets it on every renderer of its object when it is
// enabled and whenever its scheme repaints. An entry the scheme lacks leaves the colours alone.
class TintSchemeTarget final : public ComponentOf<TintSchemeTarget> {
public:
    std::string entry;

    TintSchemeTarget() = default;
    TintSchemeTarget(const TintSchemeTarget& other);
    ~TintSchemeTarget() override;

    // The scheme it follows: the one that last repainted its body, else the main one.
    std::shared_ptr<TintScheme> Scheme() const;
    void Bind(const std::shared_ptr<TintScheme>& scheme) { bound = scheme; }
    void Repaint();

    // The component's keys, then "entry".
    void Serialize(Kovrel::Serialization::Writer& writer) const override;
    void Deserialize(Kovrel::Serialization::Reader& reader) override;

protected:
    void Awake() override;
    void OnEnable() override { Repaint(); }
    void OnDestroy() override;

private:
    std::weak_ptr<TintScheme> bound;
    bool listed = false;
};

} // namespace Platform
