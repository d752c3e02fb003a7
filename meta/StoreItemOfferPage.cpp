/*
 * Builds an offer from the goods a subclass chooses and fills it again on demand. Building settles
 * the goods, adds an element for each and passes both to Fill, which lets the good set up its body
 * and records the pair in `shown`. Refresh takes its work from those pairs. UnlockPackOfferPage
 * chooses by looking for its access key in the catalogue's packs.
 */
#include "meta/StoreItemOfferPage.h"

#include "meta/StoreGood.h"
#include "meta/StoreGoodButton.h"
#include "meta/StoreItemComposed.h"
#include "meta/StorePack.h"
#include "platform/ActionButton.h"
#include "platform/SceneObject.h"

#include <algorithm>

namespace Kovrel::Store {

StoreItemOfferPage::StoreItemOfferPage(std::string layoutName) : layoutName(std::move(layoutName)) {
    closeOnBackground = true;
}

void StoreItemOfferPage::Building() {
    shown.clear();
    if (!goods) {
        std::vector<std::shared_ptr<StoreGood>> chosen;
        for (auto& good : GetGoods()) {
            // Nulls and repeats take no place: from A, A, null, B, C, D the page keeps A, B, C.
            if (!good || std::find(chosen.begin(), chosen.end(), good) != chosen.end())
                continue;
            chosen.push_back(good);
            if (chosen.size() == MaxGoods)
                break;
        }
        // Stored even when empty, so a later build does not ask GetGoods again.
        goods = std::move(chosen);
    }
    if (goods->empty())
        return;
    if (goods->size() == 1) {
        if (auto element = AddElement(layoutName))
            Fill(*element, *goods->front());
        return;
    }
    auto row = AddElement(HorizontalLayoutTemplate);
    if (!row)
        return;
    for (auto& good : *goods) {
        auto element = AddElement(layoutName, row);
        if (!element)
            break;
        Fill(*element, *good);
    }
}

void StoreItemOfferPage::Fill(Platform::SceneObject& element, StoreGood& good) {
    auto composed = element.GetComponent<StoreItemComposed>();
    auto button = composed ? composed->Button() : nullptr;
    if (!button)
        return;
    // The good sets up the object that holds the button, which may lie below the element.
    good.SetupBody(button->Owner() ? *button->Owner() : element);
    shown.emplace_back(element.weak_from_this(), std::static_pointer_cast<StoreGood>(good.shared_from_this()));
    if (!closeOnBuy)
        return;
    if (auto buy = button->Buy())
        buy->onClick.AddListener(Weakly([](ComposedPopup& page) { page.Close(); }));
}

void StoreItemOfferPage::Refresh() {
    // Fill appends to `shown`, so the loop walks a copy; growing the vector under the loop would
    // invalidate its iterators. Pairs whose element or good is gone drop out, as only Fill puts
    // them back.
    auto filled = shown;
    shown.clear();
    for (auto& [element, good] : filled) {
        auto object = element.lock();
        auto held = good.lock();
        if (object && held)
            Fill(*object, *held);
    }
}

UnlockPackOfferPage::UnlockPackOfferPage(std::string unlockKey, std::string layoutName)
    : StoreItemOfferPage(std::move(layoutName)), unlockKey(std::move(unlockKey)) {
    closeOnBuy = true;
}

std::vector<std::shared_ptr<StoreGood>> UnlockPackOfferPage::GetGoods() const {
    std::vector<std::shared_ptr<StorePack>> packs;
    for (auto& pack : StoreItem::storage().GetItems<StorePack>()) {
        auto keys = pack->GetAccessKeys();
        if (std::find(keys.begin(), keys.end(), unlockKey) != keys.end())
            packs.push_back(pack);
    }
    // Orders 2, 1, 1 for packs A, B, C give B, C, A.
    std::stable_sort(packs.begin(), packs.end(), [](const auto& a, const auto& b) { return a->offerOrder < b->offerOrder; });
    return {packs.begin(), packs.end()};
}

} // namespace Kovrel::Store
