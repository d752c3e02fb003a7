#include "platform/AtomicFile.h"
#include "platform/SaveContainer.h"
#include "platform/SettingsStore.h"
#include "tests/platform/PlatformTestTypes.h"
#include "tests/platform/TempFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

// A process that dies at any moment of a save (SIGKILL: no handler, no flush) leaves a file that
// the next start reads whole, holding either the save before the one under way or that one.
namespace {

namespace fs = std::filesystem;
using Platform::AtomicFile;
using PindlewoodTests::TestCounterModule;
using PindlewoodTests::TestListModule;

// One kind of store under test: each save puts the number in two places, so a file that mixed two
// saves would show two numbers.
class Subject {
public:
    virtual ~Subject() = default;
    virtual void Open(const fs::path& folder) = 0;
    virtual int Stored() = 0;
    virtual void Save(int number) = 0;
    // Both places as a fresh start reads them; none when the file did not read whole.
    virtual std::optional<std::pair<int, int>> ReadFresh(const fs::path& folder) = 0;
    // The file the kills aim at, beside which nothing may be set aside.
    virtual std::string FileName() const = 0;
};

class ContainerSubject final : public Subject {
public:
    void Open(const fs::path& folder) override {
        container = std::make_unique<Platform::SaveContainer>("Player", Platform::SaveContainer::Options{folder, {}});
        container->Load();
    }
    int Stored() override { return container->Get<TestCounterModule>()->value; }
    void Save(int number) override {
        container->Get<TestCounterModule>()->value = number;
        container->Get<TestCounterModule>()->SetDirty();
        container->Get<TestListModule>()->names = {std::to_string(number)};
        container->Get<TestListModule>()->SetDirty();
        if (!container->Flush())
            _exit(3);
    }
    std::optional<std::pair<int, int>> ReadFresh(const fs::path& folder) override {
        Platform::SaveContainer fresh("Player", Platform::SaveContainer::Options{folder, {}});
        fresh.Load();
        if (fresh.LoadedFrom() != Platform::SaveContainer::Source::Main)
            return std::nullopt;
        auto names = fresh.Get<TestListModule>()->names;
        return std::pair{fresh.Get<TestCounterModule>()->value, names.size() == 1 ? std::stoi(names[0]) : -1};
    }
    std::string FileName() const override { return "Player.sav"; }

private:
    std::unique_ptr<Platform::SaveContainer> container;
};

class SettingsSubject final : public Subject {
public:
    static constexpr const char* Key = "A1b2C3d4E5f6G7h8I9j0";

    void Open(const fs::path& folder) override {
        store = std::make_unique<Platform::SettingsStore>(folder);
        store->Load(Key);
    }
    int Stored() override { return store->Get<TestCounterModule>()->value; }
    void Save(int number) override {
        store->Get<TestCounterModule>()->value = number;
        store->Get<TestCounterModule>()->SetDirty();
        store->SetInt("number", number);
        if (!store->Flush())
            _exit(3);
    }
    std::optional<std::pair<int, int>> ReadFresh(const fs::path& folder) override {
        Platform::SettingsStore fresh(folder);
        fresh.Load(Key);
        if (!fresh.HasKey("number"))
            return std::nullopt;
        return std::pair{fresh.Get<TestCounterModule>()->value, static_cast<int>(fresh.GetInt("number"))};
    }
    std::string FileName() const override { return "GameSettings.ks"; }

private:
    std::unique_ptr<Platform::SettingsStore> store;
};

// Where to kill a child: after `acks` saves it reported, then either after a spin of `spin` turns
// or at the step of the write (counted from 1 in this run) that a hook names.
struct Kill {
    int acks = 0;
    long spin = 0;
    int write = 0;
    AtomicFile::Step step = AtomicFile::Step::TempCreated;
};

class CrashSafetyTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        PindlewoodTests::RegisterPlatformTestTypes();
        // A memory file system where there is one: a kill does not care whether data reached the
        // disk, and syncs there cost nothing.
        if (fs::is_directory("/dev/shm")) {
            std::string pattern = "/dev/shm/pindlewood-crash-XXXXXX";
            ASSERT_TRUE(::mkdtemp(pattern.data()));
            folder = pattern;
        } else {
            folder = temp.Path();
        }
        subject = std::string(GetParam()) == "container" ? std::unique_ptr<Subject>(new ContainerSubject)
                                                         : std::unique_ptr<Subject>(new SettingsSubject);
        subject->Open(folder);
        subject->Save(1);
    }
    void TearDown() override {
        std::error_code error;
        if (folder != temp.Path())
            fs::remove_all(folder, error);
    }

    // Runs one child that saves in a loop from the stored number on, kills it as told, and checks
    // what the next start reads. True when the kill caught a write half-way (it left a
    // temporary file).
    bool KillOnce(const Kill& kill) {
        bool midWrite = false;
        KillAndCheck(kill, midWrite);
        return midWrite;
    }

    void KillAndCheck(const Kill& kill, bool& midWrite) {
        int base = subject->ReadFresh(folder).value_or(std::pair{-1, -1}).first;
        ASSERT_GE(base, 1);
        int pipeEnds[2];
        ASSERT_EQ(::pipe(pipeEnds), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipeEnds[0]);
            RunChild(kill, pipeEnds[1]);
        }
        ::close(pipeEnds[1]);
        int acks = 0;
        char byte;
        // A hook's kill says first whether the save under way was already in place ('N') or not.
        std::optional<char> verdict;
        while (acks < kill.acks && ::read(pipeEnds[0], &byte, 1) == 1)
            ++acks;
        if (kill.write == 0) {
            volatile long turns = 0;
            for (long i = 0; i < kill.spin; ++i)
                turns = turns + 1;
            ::kill(child, SIGKILL);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child ended on its own: " << status;
        while (::read(pipeEnds[0], &byte, 1) == 1) {
            if (byte == '+')
                ++acks;
            else
                verdict = byte;
        }
        ::close(pipeEnds[0]);
        for (auto& entry : fs::directory_iterator(folder))
            midWrite = midWrite || entry.path().filename().string().find(".tmp-") != std::string::npos;

        auto read = subject->ReadFresh(folder);
        ASSERT_TRUE(read) << "the file did not read whole";
        EXPECT_EQ(read->first, read->second) << "a mix of two saves";
        if (verdict) {
            EXPECT_EQ(read->first, base + acks + (*verdict == 'N' ? 1 : 0));
        } else {
            EXPECT_GE(read->first, base + acks);
            EXPECT_LE(read->first, base + acks + 1);
        }
        for (auto& entry : fs::directory_iterator(folder))
            EXPECT_EQ(entry.path().filename().string().find(".bad"), std::string::npos) << entry.path();
    }

    [[noreturn]] void RunChild(const Kill& kill, int ackPipe) {
        int writes = 0;
        if (kill.write > 0)
            AtomicFile::SetStepHook([&](AtomicFile::Step step, const fs::path& target) {
                if (step == AtomicFile::Step::TempCreated)
                    ++writes;
                if (writes == kill.write && step == kill.step) {
                    bool inPlace = target.filename() == subject->FileName() && step >= AtomicFile::Step::Renamed;
                    if (::write(ackPipe, inPlace ? "N" : "O", 1) != 1)
                        _exit(4);
                    ::raise(SIGKILL);
                }
            });
        subject->Open(folder);
        for (int number = subject->Stored() + 1;; ++number) {
            subject->Save(number);
            if (::write(ackPipe, "+", 1) != 1)
                _exit(4);
        }
    }

    PindlewoodTests::TempFolder temp;
    fs::path folder;
    std::unique_ptr<Subject> subject;
};

TEST_P(CrashSafetyTest, AKillAtAnyMomentLeavesTheOldSaveOrTheNew) {
    std::mt19937 random(20240518);
    int midWrites = 0;
    for (int i = 0; i < 1000; ++i) {
        SCOPED_TRACE(i);
        Kill kill;
        kill.acks = std::uniform_int_distribution<int>(0, 3)(random);
        kill.spin = std::uniform_int_distribution<long>(0, 200000)(random);
        midWrites += KillOnce(kill) ? 1 : 0;
        if (HasFailure())
            return;
    }
    // The moments were spread over the writes, not only between them.
    EXPECT_GT(midWrites, 0);
}

TEST_P(CrashSafetyTest, AKillAtEveryStepOfAWriteLeavesTheOldSaveOrTheNew) {
    using Step = AtomicFile::Step;
    // The first writes of a run (the container's backup among them), then a later one.
    for (int write : {1, 2, 3, 4})
        for (Step step : {Step::TempCreated, Step::DataWritten, Step::DataSynced, Step::Renamed, Step::FolderSynced}) {
            SCOPED_TRACE(std::to_string(write) + "/" + std::to_string(static_cast<int>(step)));
            EXPECT_EQ(KillOnce(Kill{0, 0, write, step}), step < Step::Renamed);
            if (HasFailure())
                return;
        }
}

INSTANTIATE_TEST_SUITE_P(Stores, CrashSafetyTest, ::testing::Values("container", "settings"));

} // namespace
