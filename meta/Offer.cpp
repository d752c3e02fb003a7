/*
 * Keeps the offer catalogue and a queue of offers waiting to be shown. Order appends to the queue
 * and ShowOfferOrdered consumes it from the front, while ShowOffer without arguments looks at the
 * queue first and draws from the catalogue only when the queue is empty.
 */
#include "meta/Offer.h"

#include "platform/CatalogCipher.h"
#include "platform/ComposedPopup.h"
#include "serialization/Reader.h"
#include "serialization/Writer.h"
#include "utility/KRandom.h"

#include <vector>

namespace Kovrel::Offers {

// An empty ID is reported as no ID at all.
std::optional<std::string> Offer::GetID() const {
    if (ID.empty())
        return std::nullopt;
    return ID;
}

void Offer::Serialize(Serialization::Writer& writer) const { writer.Write("ID", ID); }

void Offer::Deserialize(Serialization::Reader& reader) { reader.Read("ID", ID); }

Platform::PrototypeStorage<Offer>& Offer::storage() {
    static Platform::PrototypeStorage<Offer> offers(StorageName);
    // A static initializer runs once, so the decoder is set on the first call, before any caller
    // receives the storage.
    static bool deciphered = (offers.SetDecoder(Platform::CatalogCipher::Decoder(StorageName)), true);
    (void)deciphered;
    return offers;
}

std::deque<std::shared_ptr<UXOffer>>& UXOffer::ordered() {
    static std::deque<std::shared_ptr<UXOffer>> queue;
    return queue;
}

void UXOffer::Order(const std::shared_ptr<UXOffer>& offer) {
    if (offer)
        ordered().push_back(offer);
}

void UXOffer::ShowOfferOrdered() {
    if (ordered().empty())
        return;
    auto offer = ordered().front();
    // Removed before Show runs, so an offer that queues or shows others from Show finds the queue
    // already advanced.
    ordered().pop_front();
    offer->Show();
}

void UXOffer::ShowOffer(const std::shared_ptr<UXOffer>& offer) {
    if (offer)
        offer->Show();
}

void UXOffer::ShowOffer() {
    if (!ordered().empty()) {
        ShowOffer(ordered().front());
        return;
    }
    std::vector<std::shared_ptr<UXOffer>> ready;
    for (auto& offer : storage().GetItems<UXOffer>())
        if (offer->parameters != Parameters::OrderOnly && offer->IsReady())
            ready.push_back(offer);
    if (ready.empty())
        return;
    ShowOffer(KRandom::main()->ValueRange(ready));
}

void UXOffer::Serialize(Serialization::Writer& writer) const {
    Offer::Serialize(writer);
    writer.Write("parameters", static_cast<int>(parameters));
}

void UXOffer::Deserialize(Serialization::Reader& reader) {
    Offer::Deserialize(reader);
    int value = static_cast<int>(parameters);
    reader.Read("parameters", value);
    // Only the lowest bit counts: 3 loads as OrderOnly, 2 as None.
    parameters = (value & 1) ? Parameters::OrderOnly : Parameters::None;
}

void UXOfferComposedPage::Show() {
    if (auto page = MakePage())
        page->Show(HostID);
}

} // namespace Kovrel::Offers
