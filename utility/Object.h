#pragma once

// The common root of every class that the type catalogue can create by name. Interfaces that such
// classes implement derive from it virtually, so a class that implements several of them is still
// one Object and can be cast between them.
namespace Kovrel {

class Object {
public:
    virtual ~Object() = default;

protected:
    Object() = default;
    Object(const Object&) = default;
    Object& operator=(const Object&) = default;
};

} // namespace Kovrel
