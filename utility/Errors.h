#pragma once

#include <stdexcept>
#include <string>

// The error kinds that the game raises to its callers. Misuse of a game object throws one of
// these with the fixed text of the rule it broke; reading stored data never throws them to its
// caller (it logs and keeps defaults instead).
namespace Kovrel {

// A required argument was missing (null). The message names the argument.
class NullReferenceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// An object was asked to be something it is not.
class InvalidCastError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A text did not have the form a parser expected.
class FormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// An operation was called in a state that does not allow it.
class InvalidOperationError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A value lay outside the range an operation accepts.
class OutOfRangeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace Kovrel
