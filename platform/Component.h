#pragma once

#include "serialization/ISerializable.h"

#include <memory>

// The base of everything attached to a scene object: drawing data, tags, label templates and the
// game's own behaviours. A component is a stored class, so body templates can list components by
// their registered type names; copying a scene object copies its components through Duplicate.
// The owning scene object drives the hooks: Awake once when the object becomes live (created,
// instantiated, or attached under a live object), OnEnable and OnDisable whenever the component's
// effective state changes (live, active in the hierarchy, enabled), OnDestroy once when the
// object is destroyed. Components of template prototypes never receive hooks.
namespace Platform {

class SceneObject;

class Component : public virtual Kovrel::Serialization::ISerializable,
                  public std::enable_shared_from_this<Component> {
public:
    ~Component() override = default;

    // The scene object this component is attached to; none before it is attached or once the
    // object is gone.
    std::shared_ptr<SceneObject> Owner() const { return owner.lock(); }

    bool IsEnabled() const { return enabled; }
    void SetEnabled(bool value);
    // True between OnEnable and OnDisable: attached to a live, active object and enabled.
    bool IsActiveAndEnabled() const { return hooked; }
    bool IsDestroyed() const { return destroyed; }

    // A copy of this component for a copied scene object, not attached to anything.
    virtual std::shared_ptr<Component> Duplicate() const = 0;

    // Called by the clip player after a clip has written animated values into the component's
    // object, so components that derive state from those values can refresh it.
    virtual void OnAnimate() {}

    void Serialize(Kovrel::Serialization::Writer& writer) const override;
    void Deserialize(Kovrel::Serialization::Reader& reader) override;

protected:
    Component() = default;
    // A copy keeps the settings, never the attachment or the hook state.
    Component(const Component& other)
        : Kovrel::Object(other), Kovrel::Serialization::ISerializable(other),
          std::enable_shared_from_this<Component>(), enabled(other.enabled) {}
    Component& operator=(const Component&) = delete;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class SceneObject;

    // Runs the enable or disable hook when the effective state differs from the last one.
    void Refresh(bool objectActive);

    std::weak_ptr<SceneObject> owner;
    bool enabled = true;
    bool awoken = false;
    bool hooked = false;
    bool destroyed = false;
};

// Gives a component class its Duplicate by copy construction: derive from
// ComponentOf<MyComponent, Base> instead of Base.
template <class Derived, class Base = Component> class ComponentOf : public Base {
public:
    std::shared_ptr<Component> Duplicate() const override {
        return std::make_shared<Derived>(static_cast<const Derived&>(*this));
    }

protected:
    ComponentOf() = default;
    ComponentOf(const ComponentOf&) = default;
};

} // namespace Platform
