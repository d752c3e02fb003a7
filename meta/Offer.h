#pragma once

#include "platform/PrototypeStorage.h"
#include "platform/StorageElement.h"

#include <deque>
#include <memory>
#include <optional>
#include <string>

namespace Platform {
class ComposedPopup;
}

// Offers put before the player outside the store: the catalogue of them is the enciphered
// storage "Offers". Nothing in the game shows an offer yet and no kind of offer exists; the
// framework stands ready: offers queued to be shown in order, or one drawn at random among the
// ready ones. Main thread only.
namespace Kovrel::Offers {

class Offer : public Platform::IStorageElement, public std::enable_shared_from_this<Offer> {
public:
    inline static const std::string StorageName = "Offers";

    std::string ID;

    virtual void Show() = 0;

    std::optional<std::string> GetID() const override;
    Platform::StorageMarks GetStorageMarks() const override { return Platform::StorageMarks::None; }

    // "ID".
    void Serialize(Serialization::Writer& writer) const override;
    void Deserialize(Serialization::Reader& reader) override;

    // The catalogue of offers, deciphered with the catalogue's key.
    static Platform::PrototypeStorage<Offer>& storage();

protected:
    Offer() = default;
};

// An offer with parameters: one marked OrderOnly is shown only from the queue, never drawn.
class UXOffer : public Offer {
public:
    enum class Parameters { None = 0, OrderOnly = 1 };

    Parameters parameters = Parameters::None;

    virtual bool IsReady() const = 0;

    // Queues an offer to be shown in order.
    static void Order(const std::shared_ptr<UXOffer>& offer);
    // Shows the first queued offer and takes it off the queue.
    static void ShowOfferOrdered();
    static void ShowOffer(const std::shared_ptr<UXOffer>& offer);
    // The first queued offer; else one drawn evenly (global generator) among the ready catalogue
    // offers that are not OrderOnly; else nothing.
    static void ShowOffer();
    static std::deque<std::shared_ptr<UXOffer>>& ordered();

    // The offer's keys, then "parameters".
    void Serialize(Serialization::Writer& writer) const override;
    void Deserialize(Serialization::Reader& reader) override;
};

// An offer shown as a page on the popup host "Offer".
class UXOfferComposedPage : public UXOffer {
public:
    inline static const std::string HostID = "Offer";

    void Show() override;

protected:
    virtual std::shared_ptr<Platform::ComposedPopup> MakePage() = 0;
};

} // namespace Kovrel::Offers
