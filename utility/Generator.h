#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

// Lazy sequences. A Generator is one pass over values produced by a coroutine body that runs
// only as far as the caller steps it; a Sequence is a recipe that makes a new Generator for each
// walk, so walking it twice runs the body twice (as the reader's collections do).
namespace Kovrel {

template <class T> class Generator {
public:
    struct promise_type {
        std::optional<T> current;
        std::exception_ptr error;

        Generator get_return_object() { return Generator(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        template <class U> std::suspend_always yield_value(U&& value) {
            current.emplace(std::forward<U>(value));
            return {};
        }
        void return_void() noexcept {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    class iterator {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using reference = T&;
        using pointer = T*;

        iterator() = default;
        explicit iterator(Handle h) : handle(h) {}
        reference operator*() const { return *handle.promise().current; }
        pointer operator->() const { return &*handle.promise().current; }
        iterator& operator++() {
            Advance(handle);
            return *this;
        }
        void operator++(int) { ++*this; }
        bool operator==(std::default_sentinel_t) const { return !handle || handle.done(); }

    private:
        Handle handle{};
    };

    Generator() = default;
    Generator(Generator&& other) noexcept : handle(std::exchange(other.handle, {})) {}
    Generator& operator=(Generator&& other) noexcept {
        if (this != &other) {
            Reset();
            handle = std::exchange(other.handle, {});
        }
        return *this;
    }
    Generator(const Generator&) = delete;
    Generator& operator=(const Generator&) = delete;
    ~Generator() { Reset(); }

    iterator begin() {
        if (handle && !started) {
            started = true;
            Advance(handle);
        }
        return iterator(handle);
    }
    std::default_sentinel_t end() const { return {}; }

    // Steps once; false when the body has ended. The value is then in Current().
    bool MoveNext() {
        if (!handle || handle.done())
            return false;
        started = true;
        Advance(handle);
        return !handle.done();
    }
    T& Current() { return *handle.promise().current; }

private:
    explicit Generator(Handle h) : handle(h) {}
    static void Advance(Handle h) {
        h.promise().current.reset();
        h.resume();
        if (h.promise().error)
            std::rethrow_exception(std::exchange(h.promise().error, {}));
    }
    void Reset() {
        if (handle)
            handle.destroy();
        handle = {};
    }

    Handle handle{};
    bool started = false;
};

template <class T> class Sequence {
public:
    using value_type = T;

    Sequence() = default;
    explicit Sequence(std::function<Generator<T>()> make) : make(std::move(make)) {}

    // One walk over the sequence. Each call starts again from the beginning.
    Generator<T> Walk() const {
        if (!make)
            return Empty();
        return make();
    }

    // Iterator that owns its walk, so `for (auto& v : sequence)` works on a temporary too. Reading
    // and the end test are the walk's own; a default one has no walk and stands at the end.
    class iterator : public Generator<T>::iterator {
    public:
        iterator() = default;
        explicit iterator(std::shared_ptr<Generator<T>> walk)
            : Generator<T>::iterator(walk->begin()), walk(std::move(walk)) {}
        iterator& operator++() {
            Generator<T>::iterator::operator++();
            return *this;
        }
        void operator++(int) { ++*this; }

    private:
        std::shared_ptr<Generator<T>> walk;
    };

    iterator begin() const { return iterator(std::make_shared<Generator<T>>(Walk())); }
    std::default_sentinel_t end() const { return {}; }

    std::vector<T> ToList() const {
        std::vector<T> list;
        for (auto&& value : Walk())
            list.push_back(std::move(value));
        return list;
    }

private:
    static Generator<T> Empty() { co_return; }

    std::function<Generator<T>()> make;
};

} // namespace Kovrel
