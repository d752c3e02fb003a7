#pragma once

#include "platform/ComposedPopup.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Platform {
class SceneObject;
}

// A popup page that offers up to three goods, each in an element of the template `layoutName`
// (side by side in a horizontal row when there are several). The goods are chosen once, when the
// page is first built. With `closeOnBuy`, a press of a good's buy button also ends the page. A tap
// on the backdrop closes it.
namespace Kovrel::Store {

class StoreGood;

class StoreItemOfferPage : public Platform::ComposedPopup {
public:
    inline static const std::string HostID = "Popup";
    inline static const std::string DefaultLayout = "StoreItemComposed";
    static constexpr std::size_t MaxGoods = 3;

    std::string layoutName;
    // Built once; none until then.
    std::optional<std::vector<std::shared_ptr<StoreGood>>> goods;
    bool closeOnBuy = false;

    explicit StoreItemOfferPage(std::string layoutName);

    // The goods to offer.
    virtual std::vector<std::shared_ptr<StoreGood>> GetGoods() const = 0;

    // Fills the shown goods again.
    void Refresh() override;

protected:
    void Building() override;

private:
    void Fill(Platform::SceneObject& element, StoreGood& good);

    std::vector<std::pair<std::weak_ptr<Platform::SceneObject>, std::weak_ptr<StoreGood>>> shown;
};

// The packs that grant one access key, by `offerOrder` (equal orders in catalogue order); it ends
// when one is bought.
class UnlockPackOfferPage final : public StoreItemOfferPage {
public:
    std::string unlockKey;

    UnlockPackOfferPage(std::string unlockKey, std::string layoutName);

    std::vector<std::shared_ptr<StoreGood>> GetGoods() const override;
};

} // namespace Kovrel::Store
