#pragma once
// TKE::REST::RequestVerificationCode: asks the service to verify a phone number over a channel in
// two exchanges: the first returns a nonce and a difficulty, the second carries a proof of work
// (a counter whose SHA-256 with the API credentials starts with that many '0' hex digits).
#include "TKE/REST/ClientRequest.h"
#include "TKE/REST/ReplyStatus.h"

#include <cstdint>
#include <string>

namespace TKE::REST {

struct NumberAuthStep1 : ReplyStatus {
    // The retcode of a challenge: nonce and difficulty follow.
    static constexpr int32_t kChallenge = 10;

    void read(const JSON::Object& root) override;
    std::string nonce;
    uint32_t hashDifficulty = 0;
};

struct NumberAuthStep2 : ReplyStatus {
    void read(const JSON::Object& root) override;
    std::string authCode;
    std::string challengeSessionId;
    std::string callSid;
    std::string debugCode;
    // 2 "tallik_number", 3 "invalid_carrier", 1 any other text, 0 none.
    int32_t phoneNumberError = 0;
};

// The proof: the first counter from 1 whose digest has at least difficulty leading '0' digits.
struct ProofOfWork {
    int32_t counter = 0;
    std::string psig;
};
ProofOfWork findProofOfWork(const std::string& clientId, const std::string& nonce, const std::string& clientSecret,
                            uint32_t difficulty);

class RequestVerificationCode : public ClientRequest {
public:
    static constexpr uint32_t kMaxDifficulty = 5;

    explicit RequestVerificationCode(UIDelegate::Ptr delegate);
    void start(int32_t channelType, const std::string& countryCode, const std::string& phoneNumber,
               const std::string& captcha);
    void onResponse(Utils::StrSlice body) override;

    std::string phoneNumber;
    std::string countryCode;
    std::string captcha;
    int32_t channelType = 0;
    NumberAuthStep1 step1;
    NumberAuthStep2 step2;
    int32_t counter = 0;
    std::string psig;

private:
    void sendStep2();
};

} // namespace TKE::REST
