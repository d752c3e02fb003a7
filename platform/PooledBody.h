#pragma once

// A component on a body's root that the body pool tells when it hands the body out again, so the
// body can return to its initial pose (stop its clips, rewind, clear texts) before it is reused.
namespace Platform {

class IPooledBody {
public:
    virtual ~IPooledBody() = default;
    virtual void Rollout() = 0;
};

} // namespace Platform
