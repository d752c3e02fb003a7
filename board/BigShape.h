#pragma once

#include "utility/Generator.h"
#include "utility/GridPoint.h"

// The slots a big content covers, as offsets from its anchor slot (the content's own slot). The
// big content's module links the content into every slot at anchor + offset that the board has.
namespace KMatchThree::Core {

class BigShape {
public:
    virtual ~BigShape() = default;
    // The offsets, lazily; the anchor's own (0, 0) among them.
    virtual Kovrel::Generator<Platform::GridPoint> GetCoords() const = 0;
};

// A rectangle of slots reaching right and up from the anchor: (x, y) for x in 0 .. width - 1
// (outer) and y in 0 .. height - 1 (inner).
class RectBigShape final : public BigShape {
public:
    explicit RectBigShape(Platform::GridPoint size) : size(size) {}

    const Platform::GridPoint size;

    Kovrel::Generator<Platform::GridPoint> GetCoords() const override { return Coords(size); }

private:
    static Kovrel::Generator<Platform::GridPoint> Coords(Platform::GridPoint size) {
        for (int x = 0; x < size.x; ++x)
            for (int y = 0; y < size.y; ++y)
                co_yield Platform::GridPoint(x, y);
    }
};

} // namespace KMatchThree::Core
