#pragma once

#include "platform/PurchaseService.h"
#include "serialization/ISerializable.h"
#include "utility/DateTime.h"
#include "utility/OrderedMap.h"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The purchase service on this machine: a stand-in store that sells the products of the data
// catalogue's "Data/StoreProducts.ks" (each with its SKU, price, currency and, for subscriptions,
// period and store) and answers purchases as it is told, by a test or from the debug panel's group
// "Purchases": unavailable (the shipped game's answer, so nothing is granted unpaid), bought,
// failed with a reason, waiting for approval, or bought but delivered only at the next start (as
// when the game stops in the middle of a purchase). A purchase stays unfinished until the game
// answers Complete or confirms it; unfinished purchases are delivered again at every start. What
// the store remembers (unfinished purchases, owned products, subscriptions) is kept in its own
// file in the persistent data directory, so it outlives the run. Answers come one frame later,
// on the global scheduler. Main thread only.
namespace Platform::Purchasing {

class FakePurchaseService final : public IPurchaseService, public std::enable_shared_from_this<FakePurchaseService> {
public:
    enum class Answer { Unavailable, Succeed, Fail, Pending, DeliverAtNextStart };

    // A product as the catalogue file lists it.
    class Listing final : public Kovrel::Serialization::ISerializable {
    public:
        std::string SKU;
        float price = 0;
        std::string currency;
        // ISO 8601 ("P1M"); subscriptions only.
        std::string period;
        // Where a subscription is reported from: GooglePlay (running or not) or AppleAppStore
        // (with its expiry).
        std::string store = GooglePlay;
        bool available = true;

        // "SKU", "price", "currency", "period", "store", "available".
        void Serialize(Kovrel::Serialization::Writer& writer) const override;
        void Deserialize(Kovrel::Serialization::Reader& reader) override;
    };

    // One purchase the store made.
    class Transaction final : public Kovrel::Serialization::ISerializable {
    public:
        enum class State { Unfinished = 0, AwaitingApproval = 1 };
        std::string ID;
        std::string SKU;
        State state = State::Unfinished;

        // "ID", "SKU", "state".
        void Serialize(Kovrel::Serialization::Writer& writer) const override;
        void Deserialize(Kovrel::Serialization::Reader& reader) override;
    };

    // What the store remembers between runs.
    class Memory final : public Kovrel::Serialization::ISerializable {
    public:
        std::int64_t lastTransaction = 0;
        std::vector<std::shared_ptr<Transaction>> transactions;
        // SKU of a bought non-consumable to its transaction.
        Kovrel::OrderedMap<std::string, std::string> owned;
        // SKU of a subscription to its expiry (UTC ticks).
        Kovrel::OrderedMap<std::string, std::int64_t> subscriptions;

        // "lastTransaction", "transactions", "owned", "subscriptions".
        void Serialize(Kovrel::Serialization::Writer& writer) const override;
        void Deserialize(Kovrel::Serialization::Reader& reader) override;
    };

    inline static const std::string ProductsFile = "StoreProducts.ks";
    inline static const std::string MemoryFile = "FakeStore.ks";
    inline static const std::string DebugGroup = "Purchases";
    // A memory file above this is refused.
    static constexpr std::size_t MaxMemoryBytes = 1u << 20;

    struct Options {
        // Empty: "Data/FakeStore.ks" in the persistent data directory.
        std::filesystem::path memoryFile;
        // False: remembers only for the run and never reads or writes a file (previews).
        bool persistent = true;
        // The UTC clock of subscriptions; the device's by default.
        std::function<Kovrel::DateTime()> utcNow;
    };

    FakePurchaseService();
    explicit FakePurchaseService(Options options);
    ~FakePurchaseService() override;

    void Initialize(std::shared_ptr<IStoreListener> listener, const ConfigurationBuilder& configuration) override;

    Answer CurrentAnswer() const { return answer; }
    // How the next purchases are answered; a failure gives the reason.
    void SetAnswer(Answer value, PurchaseFailureReason reason = PurchaseFailureReason::UserCancelled);
    // Makes the next starts fail with the reason (none: they succeed).
    void SetInitializeFailure(std::optional<InitializationFailureReason> reason) { initializeFailure = reason; }
    // Approves the purchases waiting for approval: they are delivered now, or at the next start
    // while the store is not started.
    void ApprovePending();
    // Sells these products instead of the catalogue file's (tests).
    void SetProducts(std::vector<std::shared_ptr<Listing>> listings);
    // The products the catalogue file lists, read afresh (each damaged one logged and skipped).
    static std::vector<std::shared_ptr<Listing>> ReadProducts();

    const Memory& Remembered() const { return memory; }
    bool IsStarted() const { return controller != nullptr; }
    // Runs the answers that are due now, without waiting for the next frame (tests).
    void DeliverDue();

private:
    class Controller;
    class Extensions;
    friend class Controller;
    friend class Extensions;

    void LoadMemory();
    void SaveMemory();
    std::filesystem::path MemoryPath() const;
    const Listing* FindListing(const std::string& sku) const;
    Kovrel::DateTime Now() const;
    void Later(std::function<void()> answer);
    void Start();
    void Purchase(const std::shared_ptr<Product>& product);
    std::shared_ptr<Transaction> NewTransaction(const Product& product, Transaction::State state);
    void Deliver(const std::shared_ptr<Transaction>& transaction);
    void Finish(const std::string& transactionID);
    void Confirm(const Product& product);
    void RefreshProduct(Product& product) const;
    void Restore(std::function<void(bool)> done);
    void AddDebugActions();

    Options options;
    Answer answer = Answer::Unavailable;
    PurchaseFailureReason failure = PurchaseFailureReason::UserCancelled;
    std::optional<InitializationFailureReason> initializeFailure;
    std::optional<std::vector<std::shared_ptr<Listing>>> listings;
    Memory memory;
    bool memoryLoaded = false;
    std::shared_ptr<IStoreListener> listener;
    ConfigurationBuilder configuration;
    std::shared_ptr<Controller> controller;
    std::shared_ptr<Extensions> extensions;
    // Transactions answered Pending in this run, which ConfirmPendingPurchase may finish.
    std::vector<std::string> delivered;
    std::vector<std::function<void()>> due;
    bool purchasing = false;
    bool answering = false;
};

} // namespace Platform::Purchasing
