// The writers that the crash tests kill. This process serves the test: for each line "WRITE STEP"
// on standard input it forks a writer and answers "P\n"; the writer opens the store and saves
// increasing numbers in a loop, writing '+' to standard output after each save. With a WRITE
// above 0 the writer kills itself at that step of that write (counted from 1), after writing 'N'
// when the save under way is already in place or 'O' when it is not; with 0 the server kills it
// (SIGKILL) when the next line ("K") comes. Once the writer is dead the server answers "W\n"
// ("E\n" when it ended otherwise), after everything the writer wrote. Forking from this small
// process keeps a kill cheap, also under the sanitizers.
//
// Usage: pindlewood_crash_writer KIND FOLDER

#include "platform/AtomicFile.h"
#include "platform/FrameworkTypes.h"
#include "serialization/CoreTypes.h"
#include "tests/platform/CrashSubjects.h"
#include "tests/platform/PlatformTestTypes.h"
#include "utility/TypeCatalog.h"

#include <csignal>
#include <cstdio>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

void Say(const std::string& what) {
    if (::write(STDOUT_FILENO, what.data(), what.size()) != static_cast<ssize_t>(what.size()))
        _exit(4);
}

[[noreturn]] void RunWriter(const std::string& kind, const std::string& folder, int killWrite, int killStep) {
    auto subject = PindlewoodTests::CrashSubject::Make(kind);
    if (killWrite > 0)
        Platform::AtomicFile::SetStepHook(
            [&subject, killWrite, killStep, writes = 0](Platform::AtomicFile::Step step, const std::filesystem::path& target) mutable {
                if (step == Platform::AtomicFile::Step::TempCreated)
                    ++writes;
                if (writes == killWrite && static_cast<int>(step) == killStep) {
                    Say(target.filename() == subject->FileName() && step >= Platform::AtomicFile::Step::Renamed ? "N" : "O");
                    ::raise(SIGKILL);
                }
            });
    subject->Open(folder);
    for (int number = subject->Stored() + 1;; ++number) {
        if (!subject->Save(number))
            _exit(3);
        Say("+");
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3 || !PindlewoodTests::CrashSubject::Make(argv[1]))
        return 2;
    // Only what the stores and the test modules need.
    auto& catalog = Kovrel::Utilities::TypeCatalog::Application();
    catalog.AddModule(Platform::FrameworkModuleName, {Kovrel::Serialization::CoreModuleName});
    catalog.AddModule(Kovrel::Serialization::CoreModuleName);
    Kovrel::Serialization::RegisterCoreTypes(catalog);
    Platform::RegisterFrameworkTypes(catalog);
    PindlewoodTests::RegisterPlatformTestTypes();

    char line[64];
    int killWrite = 0, killStep = 0;
    while (std::fgets(line, sizeof line, stdin) && std::sscanf(line, "%d %d", &killWrite, &killStep) == 2) {
        // Said before the fork, so that it comes before anything the writer says.
        Say("P\n");
        pid_t writer = ::fork();
        if (writer < 0)
            return 5;
        if (writer == 0)
            RunWriter(argv[1], argv[2], killWrite, killStep);
        if (killWrite == 0) {
            // Any line, or the end of the input, is the moment.
            (void)std::fgets(line, sizeof line, stdin);
            ::kill(writer, SIGKILL);
        }
        int status = 0;
        ::waitpid(writer, &status, 0);
        Say(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL ? "W\n" : "E\n");
    }
    return 0;
}
