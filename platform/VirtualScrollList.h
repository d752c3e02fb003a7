#pragma once

#include "platform/BodyPool.h"
#include "platform/TaggedBehaviour.h"
#include "platform/UIPointer.h"
#include "platform/UIRefreshHook.h"

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// A scrolling list that makes bodies only for the items in view. Its object's layout rectangle
// is the viewport; items stand one after another from the top (or the left), each as tall (or
// wide) as its body template's rectangle, stretched across the viewport. A body that scrolls
// out goes back to the list's pool by its template name and is handed out again, rolled out
// (IPooledBody), for the next item that needs that template; each body shown is filled by its
// item. Dragging scrolls it; the scroll position is held between the start and the end. While
// it is shown, every refresh of all UI fills its bodies again, and so does showing it again. Found by ID or tag
// ("LevelBoosterList", "FieldBoosterList"). Main thread only.
namespace Platform {

class SceneObject;

// An item of a scroll list: it names the template of its body and fills a body.
class IVirtualScrollItem {
public:
    virtual ~IVirtualScrollItem() = default;
    virtual std::string GetBodyPrefabName() const = 0;
    virtual void SetupBody(SceneObject& body) = 0;
};

class VirtualScrollList final : public ComponentOf<VirtualScrollList, TaggedBehaviour>, public IUIDragTarget {
public:
    // Stored as the integer.
    enum class Direction { Vertical = 0, Horizontal = 1 };

    Direction direction = Direction::Vertical;
    // Room between items and before the first and after the last, in layout units.
    float spacing = 0;
    float padding = 0;

    VirtualScrollList() = default;
    // A copy has the settings, never the items or bodies.
    VirtualScrollList(const VirtualScrollList& other);
    ~VirtualScrollList() override;

    const std::vector<std::shared_ptr<IVirtualScrollItem>>& Items() const { return items; }
    // Shows these items from the start of the list; the bodies of the old ones go to the pool.
    void SetItems(std::vector<std::shared_ptr<IVirtualScrollItem>> value);
    void Clear() { SetItems({}); }
    // Lays the list out again (after a resize) and fills the bodies that come into view.
    void Initialize();
    // Fills every body in view again from its item (the UI refresh does).
    void Refresh();

    float ScrollPosition() const { return scroll; }
    // The furthest the list can scroll: 0 when everything fits.
    float MaxScroll() const;
    void SetScrollPosition(float value);
    void ScrollBy(float delta) { SetScrollPosition(scroll + delta); }
    // Scrolls so that the item's middle is at the viewport's middle, as far as the list goes.
    void CenterOn(std::size_t index);
    void CenterOn(const IVirtualScrollItem& item);

    // Where item `index` starts and how long it is along the list; none for an index out of range.
    std::optional<std::pair<float, float>> ItemSpan(std::size_t index) const;
    // The body of an item while it is in view; none otherwise.
    std::shared_ptr<SceneObject> BodyOf(std::size_t index) const;
    // Indices of the items with bodies, in order.
    std::vector<std::size_t> ShownIndices() const;
    std::size_t PooledCount(const std::string& templateName) const;

    bool IsDraggable() const override { return IsActiveAndEnabled() && MaxScroll() > 0; }
    void OnDrag(Vector2 worldDelta) override;

    // The tagged behaviour's keys, then "direction", "spacing", "padding".
    void Serialize(Kovrel::Serialization::Writer& writer) const override;
    void Deserialize(Kovrel::Serialization::Reader& reader) override;

protected:
    void OnEnable() override;
    void OnDisable() override { refresh.Stop(); }
    void OnDestroy() override;

private:
    struct Shown {
        std::string templateName;
        std::shared_ptr<SceneObject> body;
    };

    float ViewportLength() const;
    float LengthOfTemplate(const std::string& name);
    void Measure();
    // Gives bodies to the items in view and takes them from the others.
    void UpdateShown();
    void Place(std::size_t index, SceneObject& body) const;
    void Release(std::size_t index);
    BodyPool& Pool();

    std::vector<std::shared_ptr<IVirtualScrollItem>> items;
    std::vector<float> starts;
    std::vector<float> lengths;
    float contentLength = 0;
    float scroll = 0;
    std::map<std::size_t, Shown> shown;
    std::map<std::string, float> templateLengths;
    std::unique_ptr<BodyPool> pool;
    UIRefreshHook refresh;
};

} // namespace Platform
