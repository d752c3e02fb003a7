/*
 * Holds the rule that turns a score into stars, and stores the thresholds under their star
 * numbers.
 */
#include "board/LevelStars.h"

#include "serialization/Reader.h"
#include "serialization/Writer.h"

namespace KMatchThree::Core {

int LevelStars::GetValue(int star) const {
    switch (star) {
    case 1:
        return First;
    case 2:
        return Second;
    case 3:
        return Third;
    default:
        return 0;
    }
}

int LevelStars::GetCount(int score) const {
    // Tested from the highest down, which relies on rising thresholds. With the defaults 50, 100
    // and 200, a score of 100 gives 2 stars and 99 gives 1.
    if (score >= Third)
        return 3;
    if (score >= Second)
        return 2;
    if (score >= First)
        return 1;
    return 0;
}

void LevelStars::Serialize(Kovrel::Serialization::Writer& writer) const {
    writer.Write("1", First);
    writer.Write("2", Second);
    writer.Write("3", Third);
}

void LevelStars::Deserialize(Kovrel::Serialization::Reader& reader) {
    reader.Read("1", First);
    reader.Read("2", Second);
    reader.Read("3", Third);
}

} // namespace KMatchThree::Core
