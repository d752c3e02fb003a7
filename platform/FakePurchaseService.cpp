/*
 * Plays a store inside the process: it sells listed products, answers purchases as told by
 * SetAnswer, and keeps what was bought in a small file. Initialize queues Start, which builds the
 * products, hands the listener a controller and delivers unfinished transactions again. A purchase
 * is recorded and saved first and delivered on a later frame; it stays in memory until the
 * listener completes it or confirms it through the controller. Answers to the listener go through
 * the Later queue, so they do not arrive inside the call that caused them.
 */
#include "platform/FakePurchaseService.h"

#include "platform/AtomicFile.h"
#include "platform/CatalogText.h"
#include "platform/DebugOverlay.h"
#include "platform/GlobalScheduler.h"
#include "platform/ListDocument.h"
#include "platform/PersistentData.h"
#include "platform/SealedText.h"
#include "serialization/Reader.h"
#include "serialization/Serializator.h"
#include "serialization/Writer.h"
#include "utility/KDebug.h"
#include "utility/Routine.h"

#include <algorithm>
#include <cctype>
#include <chrono>

namespace Platform::Purchasing {

using Kovrel::DateTime;
using Kovrel::TimeSpan;
using Kovrel::KDebug::Log;

namespace {

// The span of an ISO 8601 duration ("P1M", "PT15M", "P1W"); months count 30 days and years 365,
// which is near enough for a stand-in store. None for a text that is not one.
std::optional<TimeSpan> ParsePeriod(const std::string& text) {
    // The shortest duration has three characters, such as "P1M".
    if (text.size() < 3 || text[0] != 'P')
        return std::nullopt;
    std::int64_t ticks = 0;
    bool time = false;
    bool any = false;
    // -1 means no digits are waiting for a unit, which tells a missing number from a written 0.
    std::int64_t number = -1;
    for (std::size_t i = 1; i < text.size(); ++i) {
        char c = text[i];
        if (std::isdigit(static_cast<unsigned char>(c))) {
            number = (number < 0 ? 0 : number) * 10 + (c - '0');
            if (number > 100000)
                return std::nullopt;
            continue;
        }
        // 'T' opens the time part once, and not between a number and its unit.
        if (c == 'T' && number < 0 && !time) {
            time = true;
            continue;
        }
        if (number < 0)
            return std::nullopt;
        std::int64_t unit = 0;
        // The side of the 'T' decides the meaning: "P1M" is 30 days, "PT1M" one minute. A unit on
        // the wrong side stays 0 and is refused below.
        switch (c) {
        case 'Y': unit = time ? 0 : 365 * TimeSpan::TicksPerDay; break;
        case 'M': unit = time ? TimeSpan::TicksPerMinute : 30 * TimeSpan::TicksPerDay; break;
        case 'W': unit = time ? 0 : 7 * TimeSpan::TicksPerDay; break;
        case 'D': unit = time ? 0 : TimeSpan::TicksPerDay; break;
        case 'H': unit = time ? TimeSpan::TicksPerHour : 0; break;
        case 'S': unit = time ? TimeSpan::TicksPerSecond : 0; break;
        default: break;
        }
        if (unit == 0)
            return std::nullopt;
        // Parts add up: "P1Y6M" is 365 + 6 * 30 = 545 days.
        ticks += number * unit;
        number = -1;
        any = true;
    }
    // Digits left without a unit, as in "P15", spoil the whole text.
    if (!any || number >= 0)
        return std::nullopt;
    return TimeSpan::FromTicks(ticks);
}

DateTime DeviceUtcNow() {
    // A tick is 100 nanoseconds counted from the year 1, so the system clock's time since 1970 is
    // shifted by the ticks up to then.
    constexpr std::int64_t UnixEpochTicks = 621355968000000000LL;
    auto since = std::chrono::system_clock::now().time_since_epoch();
    auto ticks = std::chrono::duration_cast<std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>>(since).count();
    return {UnixEpochTicks + ticks, Kovrel::DateTimeKind::Utc};
}

const char* AnswerName(FakePurchaseService::Answer answer) {
    switch (answer) {
    case FakePurchaseService::Answer::Unavailable: return "Unavailable";
    case FakePurchaseService::Answer::Succeed: return "Succeed";
    case FakePurchaseService::Answer::Fail: return "Fail";
    case FakePurchaseService::Answer::Pending: return "Pending";
    case FakePurchaseService::Answer::DeliverAtNextStart: return "Deliver at next start";
    }
    return "";
}

} // namespace

// The store's face towards the game once it has started.
class FakePurchaseService::Controller final : public IStoreController {
public:
    // The service keeps the controller, so the controller refers back weakly; a strong pointer
    // would keep both alive for good.
    Controller(std::weak_ptr<FakePurchaseService> service, std::vector<std::shared_ptr<Product>> products)
        : service(std::move(service)), products(std::move(products)) {}

    // The list is a copy but the products are shared, so callers see what RefreshProduct later
    // changes in them.
    std::vector<std::shared_ptr<Product>> AllProducts() const override { return products; }
    std::shared_ptr<Product> WithID(const std::string& id) const override {
        for (auto& product : products)
            if (product->definition.id == id)
                return product;
        return nullptr;
    }
    void InitiatePurchase(const std::shared_ptr<Product>& product) override {
        // Once the service is gone the request is dropped, and the listener hears nothing.
        if (auto owner = service.lock())
            owner->Purchase(product);
    }
    void ConfirmPendingPurchase(const std::shared_ptr<Product>& product) override {
        if (auto owner = service.lock(); owner && product)
            owner->Confirm(*product);
    }

private:
    std::weak_ptr<FakePurchaseService> service;
    std::vector<std::shared_ptr<Product>> products;
};

// One object plays both roles, so the pointer from GetAppleExtensions lives as long as the
// provider does.
class FakePurchaseService::Extensions final : public IExtensionProvider, public IAppleExtensions {
public:
    explicit Extensions(std::weak_ptr<FakePurchaseService> service) : service(std::move(service)) {}

    IAppleExtensions* GetAppleExtensions() override { return this; }
    void RestoreTransactions(std::function<void(bool)> done) override {
        // With the service gone the callback is answered at once; otherwise Restore answers on a
        // later frame.
        if (auto owner = service.lock())
            owner->Restore(std::move(done));
        else if (done)
            done(false);
    }

private:
    std::weak_ptr<FakePurchaseService> service;
};

void FakePurchaseService::Listing::Serialize(Kovrel::Serialization::Writer& writer) const {
    writer.Write("SKU", SKU);
    writer.Write("price", price);
    writer.Write("currency", currency);
    writer.Write("period", period);
    writer.Write("store", store);
    writer.Write("available", available);
}

void FakePurchaseService::Listing::Deserialize(Kovrel::Serialization::Reader& reader) {
    reader.Read("SKU", SKU);
    reader.Read("price", price);
    reader.Read("currency", currency);
    reader.Read("period", period);
    reader.Read("store", store);
    reader.Read("available", available);
}

void FakePurchaseService::Transaction::Serialize(Kovrel::Serialization::Writer& writer) const {
    writer.Write("ID", ID);
    writer.Write("SKU", SKU);
    writer.Write("state", static_cast<int>(state));
}

void FakePurchaseService::Transaction::Deserialize(Kovrel::Serialization::Reader& reader) {
    reader.Read("ID", ID);
    reader.Read("SKU", SKU);
    int value = 0;
    reader.Read("state", value);
    // A number other than AwaitingApproval's reads as Unfinished, so such a transaction is
    // delivered again rather than left waiting.
    state = value == static_cast<int>(State::AwaitingApproval) ? State::AwaitingApproval : State::Unfinished;
}

void FakePurchaseService::Memory::Serialize(Kovrel::Serialization::Writer& writer) const {
    writer.Write("lastTransaction", lastTransaction);
    writer.Write("transactions", transactions);
    // Owned products map to the ID of the transaction that bought them, subscriptions to their
    // expiry in UTC ticks.
    writer.Write("owned", owned);
    writer.Write("subscriptions", subscriptions);
}

void FakePurchaseService::Memory::Deserialize(Kovrel::Serialization::Reader& reader) {
    reader.Read("lastTransaction", lastTransaction);
    transactions.clear();
    // Entries without an ID are dropped, since finishing and confirming find a transaction by its
    // ID.
    for (auto& transaction : reader.ReadCollection<std::shared_ptr<Transaction>>("transactions"))
        if (transaction && !transaction->ID.empty())
            transactions.push_back(transaction);
    owned.Clear();
    for (auto& [sku, transaction] : reader.ReadDictionary<std::string>("owned"))
        if (sku)
            owned.Set(*sku, transaction);
    subscriptions.Clear();
    for (auto& [sku, expiry] : reader.ReadDictionary<std::int64_t>("subscriptions"))
        if (sku)
            subscriptions.Set(*sku, expiry);
}

FakePurchaseService::FakePurchaseService() : FakePurchaseService(Options{}) {}

FakePurchaseService::FakePurchaseService(Options options) : options(std::move(options)) {}

FakePurchaseService::~FakePurchaseService() = default;

// Applies to purchases made from now on: Purchase reads the answer when it is called. The reason
// matters just for Fail.
void FakePurchaseService::SetAnswer(Answer value, PurchaseFailureReason reason) {
    answer = value;
    failure = reason;
    DebugOverlay::SetEntry(DebugGroup, "Answer",
                           value == Answer::Fail ? std::string("Fail: ") + ToString(reason) : AnswerName(value));
}

void FakePurchaseService::SetProducts(std::vector<std::shared_ptr<Listing>> value) {
    // FindListing dereferences its entries unchecked, so nulls must go before the list is kept.
    std::erase(value, nullptr);
    // Once a list is set, even an empty one, Start no longer reads the products file.
    listings = std::move(value);
}

std::vector<std::shared_ptr<FakePurchaseService::Listing>> FakePurchaseService::ReadProducts() {
    std::vector<std::shared_ptr<Listing>> read;
    // A file that cannot be read leaves the list empty, and Start then reports that no products
    // are available.
    if (auto text = CatalogText::Read(CatalogText::DataFolder, ProductsFile))
        ListDocument::ReadItems(*text, {CatalogText::DataFolder + "/" + ProductsFile, "product", "a product", "a product"},
                                [&read](const std::shared_ptr<Kovrel::Serialization::ISerializable>& item) {
                                    auto listing = std::dynamic_pointer_cast<Listing>(item);
                                    if (listing)
                                        read.push_back(listing);
                                    // The result tells the list reader whether the item was of the
                                    // right type.
                                    return listing != nullptr;
                                });
    return read;
}

DateTime FakePurchaseService::Now() const { return options.utcNow ? options.utcNow() : DeviceUtcNow(); }

// An empty path means that nothing is kept between runs; both LoadMemory and SaveMemory stop on
// it. A file named in the options goes before the default one.
std::filesystem::path FakePurchaseService::MemoryPath() const {
    if (!options.persistent)
        return {};
    if (!options.memoryFile.empty())
        return options.memoryFile;
    auto path = PersistentData::PathOf("Data", MemoryFile);
    return path.value_or(std::filesystem::path());
}

void FakePurchaseService::LoadMemory() {
    if (memoryLoaded)
        return;
    // Set before the attempt, so a second Start neither retries a bad file nor reads old contents
    // over what this run has bought.
    memoryLoaded = true;
    auto path = MemoryPath();
    if (path.empty())
        return;
    std::error_code missing;
    if (!std::filesystem::exists(path, missing))
        return;
    auto bytes = AtomicFile::Read(path, MaxMemoryBytes);
    // The memory is sealed without a key, here and in SaveMemory. A file that is too large or
    // unreadable takes the same path as a damaged one.
    auto opened = bytes ? SealedText::Open(*bytes, std::nullopt) : SealedText::Opened{std::nullopt, "unreadable or too large"};
    if (!opened.text) {
        Log::Error("The stand-in store's memory " + path.string() + " is damaged (" + opened.problem +
                   "): it starts empty and the file is set aside");
        // Moved away so that the next save does not overwrite it.
        AtomicFile::SetAside(path);
        return;
    }
    Kovrel::Serialization::Serializator::FromTextData(memory, *opened.text);
}

void FakePurchaseService::SaveMemory() {
    auto path = MemoryPath();
    if (path.empty())
        return;
    // The folder is made just for the default place; a file named in the options needs its folder
    // to exist already.
    if (options.memoryFile.empty())
        PersistentData::EnsureFolder("Data");
    auto text = Kovrel::Serialization::Serializator::ToTextData(memory);
    // Mode 0600 lets the owner alone read and write the file.
    auto written = AtomicFile::Write(path, SealedText::Seal(text, std::nullopt), 0600);
    if (!written)
        Log::Error("The stand-in store could not keep its memory in " + path.string());
}

// The pointer belongs to the listings, so it should not be kept across SetProducts.
const FakePurchaseService::Listing* FakePurchaseService::FindListing(const std::string& sku) const {
    if (!listings)
        return nullptr;
    for (auto& listing : *listings)
        if (listing->SKU == sku)
            return listing.get();
    return nullptr;
}

// Queues an answer for the next frame. One routine serves all answers queued before it runs, in
// the order they came.
void FakePurchaseService::Later(std::function<void()> answerNow) {
    due.push_back(std::move(answerNow));
    if (answering)
        return;
    answering = true;
    std::weak_ptr<FakePurchaseService> self = weak_from_this();
    // The weak pointer is passed as a parameter because parameters are copied into the coroutine's
    // frame; a capture would die with the lambda object before the routine resumes.
    GlobalScheduler::Update().Start([](std::weak_ptr<FakePurchaseService> self) -> Kovrel::Routine {
        co_yield Kovrel::NextFrame{};
        // The queued callbacks hold a bare `this`. The locked pointer keeps the service alive
        // while they run, and if it is already gone they went with its queue.
        if (auto owner = self.lock())
            owner->DeliverDue();
    }(self));
}

void FakePurchaseService::DeliverDue() {
    // Cleared first, so an answer queued by a callback can start a routine of its own.
    answering = false;
    while (!due.empty()) {
        // Taken out before it runs, because the callback may add to the queue and move its
        // elements. What it adds is drained by this same loop.
        auto now = std::move(due.front());
        due.erase(due.begin());
        now();
    }
}

// The service must be held by a shared_ptr by now: the queue, the debug actions and the controller
// reach it through weak_from_this.
void FakePurchaseService::Initialize(std::shared_ptr<IStoreListener> value, const ConfigurationBuilder& products) {
    listener = std::move(value);
    configuration = products;
    AddDebugActions();
    Later([this] { Start(); });
}

void FakePurchaseService::Start() {
    if (!listener)
        return;
    // A failure set for the start ends it before the products or the memory are read.
    if (initializeFailure) {
        listener->OnInitializeFailed(*initializeFailure, "The stand-in store was told to fail");
        return;
    }
    if (!listings)
        listings = ReadProducts();
    LoadMemory();
    std::vector<std::shared_ptr<Product>> products;
    for (auto& definition : configuration.Products()) {
        auto* listing = FindListing(definition.id);
        // A product that the store does not list is left out, so buying it later fails as
        // unavailable.
        if (!listing)
            continue;
        auto product = std::make_shared<Product>();
        product->definition = definition;
        product->metadata.localizedPrice = listing->price;
        product->metadata.isoCurrencyCode = listing->currency;
        // The period is passed on for Google Play subscriptions alone; NewTransaction still uses
        // the listing's period for the expiry in other stores.
        if (definition.type == ProductType::Subscription && listing->store == GooglePlay && !listing->period.empty())
            product->metadata.subscriptionPeriod = listing->period;
        product->availableToPurchase = listing->available;
        // Needs the memory loaded above, from which it takes ownership and expiry.
        RefreshProduct(*product);
        products.push_back(product);
    }
    if (products.empty()) {
        listener->OnInitializeFailed(InitializationFailureReason::NoProductsAvailable,
                                     "The stand-in store sells none of the products asked for");
        return;
    }
    // Deliver looks products up through the controller, so it must exist before anything is
    // delivered.
    controller = std::make_shared<Controller>(weak_from_this(), std::move(products));
    extensions = std::make_shared<Extensions>(weak_from_this());
    // The listener gets the controller before the first old purchase, so it can confirm that
    // purchase straight away.
    listener->OnInitialized(controller, extensions);
    // What was bought but never finished comes again, oldest first.
    auto unfinished = memory.transactions;
    // Walks a copy, because a delivery that completes erases its transaction from the memory.
    // Those awaiting approval are left for ApprovePending.
    for (auto& transaction : unfinished)
        if (transaction->state == Transaction::State::Unfinished)
            Deliver(transaction);
}

// Brings a product's ownership or subscription state up to date from the memory. Consumables are
// left as they are.
void FakePurchaseService::RefreshProduct(Product& product) const {
    const auto& sku = product.definition.id;
    if (product.definition.type == ProductType::NonConsumable)
        if (auto* transaction = memory.owned.Find(sku))
            product.transactionID = *transaction;
    if (product.definition.type != ProductType::Subscription)
        return;
    auto* listing = FindListing(sku);
    SubscriptionInfo info;
    // A subscription without a listing counts as Google Play's.
    info.store = listing ? listing->store : GooglePlay;
    if (auto* expiry = memory.subscriptions.Find(sku)) {
        DateTime end{*expiry, Kovrel::DateTimeKind::Utc};
        // The moment of expiry itself is no longer subscribed.
        info.isSubscribed = Now() < end;
        info.expireDate = end;
    }
    // Set even when nothing was bought; the info then holds the store but no expiry.
    product.subscription = info;
}

std::shared_ptr<FakePurchaseService::Transaction> FakePurchaseService::NewTransaction(const Product& product,
                                                                                    Transaction::State state) {
    auto transaction = std::make_shared<Transaction>();
    // The counter is saved with the memory, so IDs go on across runs: after 4 comes "fake-5", also
    // when the earlier ones are finished and gone.
    transaction->ID = "fake-" + std::to_string(++memory.lastTransaction);
    transaction->SKU = product.definition.id;
    transaction->state = state;
    memory.transactions.push_back(transaction);
    // The store takes the money now: what the purchase owns is the player's from here on.
    if (product.definition.type == ProductType::NonConsumable)
        memory.owned.Set(product.definition.id, transaction->ID);
    if (product.definition.type == ProductType::Subscription) {
        auto* listing = FindListing(product.definition.id);
        auto span = listing ? ParsePeriod(listing->period) : std::nullopt;
        // The expiry counts from now and replaces an earlier one: "P1M" bought on 1 March ends on
        // 31 March. Without a readable period the span is zero, so the subscription is over at
        // once.
        memory.subscriptions.Set(product.definition.id, (Now() + span.value_or(TimeSpan{})).ticks);
    }
    // Saved before any delivery, so a purchase survives if the game stops before the listener has
    // handled it.
    SaveMemory();
    return transaction;
}

// Checks the product, then a purchase already under way, then the chosen answer, then ownership;
// the first that applies gives the reason for failing.
void FakePurchaseService::Purchase(const std::shared_ptr<Product>& product) {
    auto fail = [this, product](PurchaseFailureReason reason) {
        // Refusals are queued too, so the caller is out of Purchase before the listener hears of
        // them.
        Later([this, product, reason] {
            if (listener)
                listener->OnPurchaseFailed(product, reason);
        });
    };
    if (!product || !controller || !controller->WithID(product->definition.id) || !product->availableToPurchase)
        return fail(PurchaseFailureReason::ProductUnavailable);
    // Lasts from an accepted purchase until its delivery on a later frame.
    if (purchasing)
        return fail(PurchaseFailureReason::ExistingPurchasePending);
    switch (answer) {
    case Answer::Unavailable:
        return fail(PurchaseFailureReason::PurchasingUnavailable);
    case Answer::Fail:
        return fail(failure);
    default:
        break;
    }
    // Tested after the answer, so a store told to fail gives its own reason even for an owned
    // product.
    if (product->definition.type == ProductType::NonConsumable && memory.owned.ContainsKey(product->definition.id))
        return fail(PurchaseFailureReason::DuplicateTransaction);
    if (answer == Answer::Pending) {
        // The listener is told nothing yet; the transaction waits for ApprovePending, and
        // `purchasing` stays false, so other purchases can go on.
        NewTransaction(*product, Transaction::State::AwaitingApproval);
        return;
    }
    auto transaction = NewTransaction(*product, Transaction::State::Unfinished);
    // Left unfinished in the memory, where Start finds it.
    if (answer == Answer::DeliverAtNextStart)
        return;
    purchasing = true;
    Later([this, transaction] {
        // Cleared before the delivery, so the listener may start another purchase from inside
        // ProcessPurchase.
        purchasing = false;
        Deliver(transaction);
    });
}

// Hands a transaction to the listener. If the listener, the controller or the product is absent,
// the transaction stays in the memory for a later start.
void FakePurchaseService::Deliver(const std::shared_ptr<Transaction>& transaction) {
    if (!listener || !controller)
        return;
    auto product = controller->WithID(transaction->SKU);
    if (!product)
        return;
    RefreshProduct(*product);
    // Must follow RefreshProduct, which may write the ID of the stored owning transaction instead.
    product->transactionID = transaction->ID;
    // Complete ends the transaction here. Otherwise its ID waits in `delivered` for Confirm,
    // entered once even when it is delivered again.
    if (listener->ProcessPurchase({product}) == PurchaseProcessingResult::Complete)
        Finish(transaction->ID);
    else if (std::find(delivered.begin(), delivered.end(), transaction->ID) == delivered.end())
        delivered.push_back(transaction->ID);
}

// Forgets the transaction but not what it bought: ownership and expiry stay in the memory. An
// unknown ID causes no save.
void FakePurchaseService::Finish(const std::string& transactionID) {
    std::erase(delivered, transactionID);
    auto removed = std::erase_if(memory.transactions, [&transactionID](const auto& t) { return t->ID == transactionID; });
    if (removed > 0)
        SaveMemory();
}

void FakePurchaseService::Confirm(const Product& product) {
    // A copy, since Finish erases from `delivered` during the walk. All delivered transactions of
    // this product are finished, not just the latest.
    auto waiting = delivered;
    for (auto& id : waiting)
        for (auto& transaction : memory.transactions)
            if (transaction->ID == id && transaction->SKU == product.definition.id) {
                // Finish erases from the list that the inner loop walks, so the loop must stop
                // right after it.
                Finish(id);
                break;
            }
}

void FakePurchaseService::ApprovePending() {
    std::vector<std::shared_ptr<Transaction>> approved;
    for (auto& transaction : memory.transactions)
        if (transaction->state == Transaction::State::AwaitingApproval) {
            transaction->state = Transaction::State::Unfinished;
            approved.push_back(transaction);
        }
    if (approved.empty())
        return;
    // Saved first: if the store has not started yet, the approved transactions are delivered by
    // Start as unfinished ones.
    SaveMemory();
    if (!controller)
        return;
    Later([this, approved] {
        for (auto& transaction : approved)
            Deliver(transaction);
    });
}

// Hands the owned non-consumables to the listener again, then calls `done`, with false when the
// store has not started.
void FakePurchaseService::Restore(std::function<void(bool)> done) {
    Later([this, done = std::move(done)] {
        if (controller)
            for (auto& product : controller->AllProducts())
                if (product->definition.type == ProductType::NonConsumable && memory.owned.ContainsKey(product->definition.id)) {
                    RefreshProduct(*product);
                    // The result is not used: a restore makes no new transaction, so there is
                    // nothing to finish.
                    listener->ProcessPurchase({product});
                }
        if (done)
            done(controller != nullptr);
    });
}

void FakePurchaseService::AddDebugActions() {
    // The overlay is process-wide and may outlive the service, so its actions hold it weakly and
    // do nothing once it is gone.
    std::weak_ptr<FakePurchaseService> self = weak_from_this();
    // Makes the callback for one answer; the default reason has no effect on answers other than
    // Fail.
    auto set = [self](Answer value, PurchaseFailureReason reason = PurchaseFailureReason::UserCancelled) {
        return [self, value, reason] {
            if (auto owner = self.lock())
                owner->SetAnswer(value, reason);
        };
    };
    DebugOverlay::SetEntry(DebugGroup, "Answer", AnswerName(answer));
    DebugOverlay::AddAction(DebugGroup, "Answer Unavailable", set(Answer::Unavailable));
    DebugOverlay::AddAction(DebugGroup, "Answer Succeed", set(Answer::Succeed));
    DebugOverlay::AddAction(DebugGroup, "Answer Cancelled", set(Answer::Fail, PurchaseFailureReason::UserCancelled));
    DebugOverlay::AddAction(DebugGroup, "Answer Declined", set(Answer::Fail, PurchaseFailureReason::PaymentDeclined));
    DebugOverlay::AddAction(DebugGroup, "Answer Pending", set(Answer::Pending));
    DebugOverlay::AddAction(DebugGroup, "Answer At Next Start", set(Answer::DeliverAtNextStart));
    DebugOverlay::AddAction(DebugGroup, "Approve Pending", [self] {
        if (auto owner = self.lock())
            owner->ApprovePending();
    });
}

} // namespace Platform::Purchasing
