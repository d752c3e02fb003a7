#pragma once

#include "utility/GridPoint.h"
#include "utility/Object.h"
#include "utility/Routine.h"

#include <memory>
#include <vector>

// What the board asks of the bodies that draw the field itself: the body of the slot map (the
// board behind the contents, rebuilt at every bake and shown or hidden with the field) and the
// field-area renderer that layout blocks draw their areas into. The field presentation provides
// both; the board finds them on the bodies its templates make.
namespace KMatchThree::Core {

class IFieldAreaRenderer : public virtual Kovrel::Object {
public:
    // Adds cells to the area; the area is the union of everything given.
    virtual void AddPoints(const std::vector<Platform::GridPoint>& points) = 0;
};

class ISlotsBody : public virtual Kovrel::Object {
public:
    // Rebuilds the board's cells from the slot map's coordinates, in their order.
    virtual void Rebuild(std::vector<Platform::GridPoint> coordinates) = 0;
    // Play the body's show and hide animations; each ends when its animation is done.
    virtual Kovrel::Routine Show() = 0;
    virtual Kovrel::Routine Hide() = 0;
    // The renderer into which layout blocks draw; none when the body has none.
    virtual std::shared_ptr<IFieldAreaRenderer> FieldAreaRenderer() const = 0;
};

} // namespace KMatchThree::Core
