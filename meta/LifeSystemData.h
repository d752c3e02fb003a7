#pragma once

#include "platform/SaveModule.h"
#include "utility/DateTime.h"

// The state of the player's lives: how many are owned, whether one is at stake in a running
// level, when the current recovery period began and when infinite lives end (UTC). Reached
// through PlayerData::life().
namespace Kovrel::Features {

class LifeSystemData final : public Platform::SaveModule {
public:
    // -1: never filled.
    int count = -1;
    bool lifeLock = false;
    // Zero when no life is recovering.
    DateTime lastBurn;
    DateTime infiniteLifeEnd;

    // "count", "lifeLock", "lastBurn", "infiniteLifeEnd", in this order both ways.
    void Serialize(Serialization::Writer& writer) const override;
    void Deserialize(Serialization::Reader& reader) override;
};

} // namespace Kovrel::Features
