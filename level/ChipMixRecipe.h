#pragma once

#include "serialization/ISerializable.h"
#include "utility/Pair.h"

#include <cstdint>
#include <string>

// One mix recipe of a rule set: two chip IDs, in either order, and the mix that consumes them.
// The rule sets keep their recipes as the list "mixes" and look a pair of chips up with Equals.
namespace KMatchThree::Core {

class ChipMixRecipe final : public Kovrel::Serialization::ISerializable {
public:
    ChipMixRecipe() = default;
    ChipMixRecipe(std::string first, std::string second, std::string mixID)
        : firstChip(std::move(first)), secondChip(std::move(second)), mix(std::move(mixID)) {}

    // IDs of the storage "LevelContent".
    std::string firstChip;
    std::string secondChip;
    std::string mix;

    Kovrel::Utilities::Pair<std::string> pair() const { return {firstChip, secondChip}; }
    // Whether the recipe is for these two chips, in either order.
    bool Equals(const std::string& a, const std::string& b) const {
        return (firstChip == a && secondChip == b) || (firstChip == b && secondChip == a);
    }
    // The same two chip IDs in either order; the mixes are not compared.
    bool Equals(const ChipMixRecipe& other) const { return pair().Equals(other.pair()); }
    bool operator==(const ChipMixRecipe& other) const { return Equals(other); }
    // The pair's hash, so that equal recipes hash alike.
    std::int32_t GetHashCode() const { return pair().GetHashCode(); }

    // "first", "second", "mix".
    void Serialize(Kovrel::Serialization::Writer& writer) const override;
    void Deserialize(Kovrel::Serialization::Reader& reader) override;
};

} // namespace KMatchThree::Core
