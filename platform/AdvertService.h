#pragma once

#include <functional>
#include <memory>
#include <string>

// The advert service: whether an advert of a kind is ready, and showing one. A rewarded advert
// calls its reward back only when it was watched to its end; the status callback hears, once the
// advert is over, whether it was shown at all. Which service runs is installed at start-up; this
// machine's is the FakeAdvertService. Main thread only.
namespace Platform {

enum class AdvertKind { None = 0, Interstitial = 1, Rewarded = 2 };

class AdvertService {
public:
    virtual ~AdvertService() = default;

    virtual bool IsReady(AdvertKind kind) const = 0;
    // `forced` shows an interstitial even when the player saw one a moment ago.
    virtual void Show(AdvertKind kind, bool forced, std::function<void()> onReward,
                      std::function<void(bool shown)> onStatus) = 0;

    // The service in use: the installed one, else a fake with no advert ready.
    static AdvertService& Current();
    static void Install(std::shared_ptr<AdvertService> service);
    // Back to the default (tests).
    static void Uninstall();
};

// The adverts on this machine: none is ready until a test or the debug panel's group "Adverts"
// says so; a shown advert plays until it is told how it ended (watched or skipped), and a ready
// advert is used up by showing it.
class FakeAdvertService final : public AdvertService, public std::enable_shared_from_this<FakeAdvertService> {
public:
    inline static const std::string DebugGroup = "Adverts";

    bool IsReady(AdvertKind kind) const override;
    void Show(AdvertKind kind, bool forced, std::function<void()> onReward, std::function<void(bool)> onStatus) override;

    void SetReady(AdvertKind kind, bool ready);
    // Whether an advert is playing.
    bool IsShowing() const { return showing != AdvertKind::None; }
    // Ends the advert that plays: watched to its end (a rewarded one rewards) or skipped.
    void Finish(bool watched);
    // The debug panel's actions ("Rewarded Ready", "Watch To End", "Skip").
    void AddDebugActions();

private:
    bool rewardedReady = false;
    bool interstitialReady = false;
    AdvertKind showing = AdvertKind::None;
    std::function<void()> reward;
    std::function<void(bool)> status;
};

} // namespace Platform
