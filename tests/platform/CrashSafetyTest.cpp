#include "platform/AtomicFile.h"
#include "tests/platform/CrashSubjects.h"
#include "tests/platform/PlatformTestTypes.h"
#include "tests/platform/TempFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <random>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

// A process that dies at any moment of a save (SIGKILL: no handler, no flush) leaves a file that
// the next start reads whole, holding either the save before the one under way or that one. The
// writers are processes of their own, forked by pindlewood_crash_writer, which the test starts.
namespace {

namespace fs = std::filesystem;
using Platform::AtomicFile;
using PindlewoodTests::CrashSubject;

// Where to kill a writer: after `acks` saves it reported, then either after a spin of `spin` turns
// or at the step of the write (counted from 1 in its run) that its hook names.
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
        subject = CrashSubject::Make(GetParam());
        subject->Open(folder);
        ASSERT_TRUE(subject->Save(1));
        StartServer();
    }
    void TearDown() override {
        if (commands)
            std::fclose(commands);
        if (answers >= 0)
            ::close(answers);
        if (server > 0)
            ::waitpid(server, nullptr, 0);
        std::error_code error;
        if (folder != temp.Path())
            fs::remove_all(folder, error);
    }

    void StartServer() {
        int in[2], out[2];
        ASSERT_EQ(::pipe(in), 0);
        ASSERT_EQ(::pipe(out), 0);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        for (int end : {in[0], in[1], out[0], out[1]})
            posix_spawn_file_actions_addclose(&actions, end);
        std::vector<std::string> args = {PINDLEWOOD_CRASH_WRITER, GetParam(), folder.string()};
        std::vector<char*> argv;
        for (auto& arg : args)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        int spawned = ::posix_spawn(&server, PINDLEWOOD_CRASH_WRITER, &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(in[0]);
        ::close(out[1]);
        commands = ::fdopen(in[1], "w");
        answers = out[0];
        ASSERT_EQ(spawned, 0);
    }
    bool ReadByte(char& byte) { return ::read(answers, &byte, 1) == 1; }

    // Starts a writer, kills it as told and checks what the next start reads. True when the kill
    // caught a write half-way (it left a temporary file).
    bool KillOnce(const Kill& kill) {
        bool midWrite = false;
        KillAndCheck(kill, midWrite);
        return midWrite;
    }

    void KillAndCheck(const Kill& kill, bool& midWrite) {
        int base = subject->ReadFresh(folder).value_or(std::pair{-1, -1}).first;
        ASSERT_GE(base, 1);
        std::fprintf(commands, "%d %d\n", kill.write, static_cast<int>(kill.step));
        std::fflush(commands);
        char byte;
        ASSERT_TRUE(ReadByte(byte) && byte == 'P' && ReadByte(byte) && byte == '\n') << "the server does not answer";
        int acks = 0;
        // A hook's kill says first whether the save under way was already in place ('N') or not.
        std::optional<char> verdict;
        auto take = [&](char got) {
            if (got == '+')
                ++acks;
            else if (got == 'N' || got == 'O')
                verdict = got;
            else
                return false;
            return true;
        };
        bool ended = false;
        while (!ended && acks < kill.acks) {
            ASSERT_TRUE(ReadByte(byte)) << "the server ended";
            ended = !take(byte);
        }
        if (kill.write == 0 && !ended) {
            volatile long turns = 0;
            for (long i = 0; i < kill.spin; ++i)
                turns = turns + 1;
            std::fputs("K\n", commands);
            std::fflush(commands);
        }
        while (!ended) {
            ASSERT_TRUE(ReadByte(byte)) << "the server ended";
            ended = !take(byte);
        }
        ASSERT_EQ(byte, 'W') << "the writer ended on its own";
        ASSERT_TRUE(ReadByte(byte) && byte == '\n');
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

    PindlewoodTests::TempFolder temp;
    fs::path folder;
    std::unique_ptr<CrashSubject> subject;
    pid_t server = 0;
    FILE* commands = nullptr;
    int answers = -1;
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
