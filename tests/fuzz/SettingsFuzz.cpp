// The readers behind the settings page: the project's property documents (the support address,
// the privacy policy) and the player's volume and vibration modules of the game settings. Each is
// read from the input and written back; nothing may crash, hang or throw, and volumes stay 0..1.

#include "platform/AudioLevels.h"
#include "platform/HapticSettings.h"
#include "platform/PropertyFile.h"
#include "serialization/Serializator.h"
#include "tests/fuzz/FuzzTarget.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    PindlewoodFuzz::SetUpOnce();
    std::string input(PindlewoodFuzz::Text(data, size));

    auto file = Platform::PropertyFile::FromText(input, "fuzzed");
    for (auto& [key, value] : file.Values())
        PindlewoodFuzz::Require(file.Get(key) == value, "a property reads as it was read");

    Platform::AudioLevels levels;
    Kovrel::Serialization::Serializator::FromTextData(levels, input);
    PindlewoodFuzz::Require(levels.music >= 0 && levels.music <= 1, "music volume within 0..1");
    PindlewoodFuzz::Require(levels.sounds >= 0 && levels.sounds <= 1, "sounds volume within 0..1");
    (void)Kovrel::Serialization::Serializator::ToTextData(levels);

    Platform::HapticSettings haptics;
    Kovrel::Serialization::Serializator::FromTextData(haptics, input);
    (void)Kovrel::Serialization::Serializator::ToTextData(haptics);
    return 0;
}
