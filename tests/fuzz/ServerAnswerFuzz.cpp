#include "online/AccountRecords.h"
#include "online/Cryptographic.h"
#include "online/Envelopes.h"
#include "online/HTTPClientUtility.h"
#include "online/ProtocolRecords.h"

#include <cstddef>
#include <cstdint>
#include <string>

// Feeds one game-server answer, as deciphered text and as the Base64 body, through everything
// that reads it: the error rule, every envelope and record the client asks for, the saved
// account's form, and the decipherer. None of it may crash, hang or throw past its reader.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    std::string message;
    HTTPClientUtility::IsErrorAnswer(text, message);

    JsonSerializationOption option;
    (void)option.Deserialize<GenericResponse<std::vector<GameIDData>>>(text);
    (void)option.Deserialize<GenericResponse<ViewGamesData>>(text);
    (void)option.Deserialize<GenericResponse<std::vector<SeasonIDData>>>(text);
    (void)option.Deserialize<GenericResponse<std::string>>(text);
    (void)option.Deserialize<GenericResponse<Profile>>(text);
    (void)option.Deserialize<GenericResponse<GetScoreResponseModel>>(text);
    (void)option.Deserialize<GenericListResponse<LeaderboardDataModelRaw>>(text);
    (void)option.Deserialize<LoginResponse>(text);
    (void)option.Deserialize<AccountSave>(text);

    static const std::uint8_t key[32] = {1, 2, 3};
    static const std::uint8_t iv[16] = {};
    try {
        (void)Nuvra::Core::Security::Cryptographic::DecryptText(text, key, iv);
    } catch (const Nuvra::Core::Security::FormatError&) {
    } catch (const Nuvra::Core::Security::CryptographicError&) {
    }
    return 0;
}
