#pragma once

#include <mutex>
#include <string>

namespace Kovrel::Utilities {

// A busy flag guarded by a lock, for background jobs that must not run twice at once. Every read
// and write of the flag holds the lock, so two threads never both take it.
class CodeLocker {
public:
    // Holds the flag for a scope: takes it (waiting like Lock) and clears it when it ends.
    class Scope {
    public:
        explicit Scope(CodeLocker& locker) : locker(locker.Lock()) {}
        ~Scope() { locker.Unlock(); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        CodeLocker& locker;
    };

    CodeLocker() = default;
    CodeLocker(const CodeLocker&) = delete;
    CodeLocker& operator=(const CodeLocker&) = delete;

    bool Locked() const;
    void SetLocked(bool value);

    // Takes the flag when it is free.
    bool TryLock();
    // Waits until the flag can be taken, trying every 10 ms, then holds it. A thread that already
    // holds the flag waits for ever.
    CodeLocker& Lock();
    void Unlock();
    void Dispose() { Unlock(); }

private:
    mutable std::mutex locker;
    bool locked = false;
    std::string memory;
};

} // namespace Kovrel::Utilities
