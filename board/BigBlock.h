#pragma once

#include "board/BigShape.h"
#include "board/SlotContent.h"

#include <memory>

// Blocks that cover several slots. The content's multiple-slot module asks for the shape when the
// block is put into its anchor slot and links the block into every other slot of the shape that
// the board has.
namespace KMatchThree::Core {

class BigBlock : public Block, public IBigSlotContent {
public:
    // The offsets of the covered slots from the anchor slot.
    std::shared_ptr<BigShape> GetBigShape() const override = 0;

protected:
    BigBlock() = default;
};

// A 2 x 2 box reaching right and up from its slot, destroyed by the first hit that reaches it,
// also by a match beside any of its slots. The shape is not stored: every big simple block covers
// 2 x 2 slots.
class BigSimpleBlock : public DestroyableContent<BigBlock>, public INearHitDestroyable {
public:
    const std::shared_ptr<BigShape> shape = std::make_shared<RectBigShape>(Platform::GridPoint(2, 2));

    std::shared_ptr<BigShape> GetBigShape() const override { return shape; }
};

} // namespace KMatchThree::Core
