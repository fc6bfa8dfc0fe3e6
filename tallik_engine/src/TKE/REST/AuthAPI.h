#pragma once
// The sign-in requests of the web API and their reply records: verification channels of a
// country, QR-code sessions, code verification, sign-up (all signed) and the conversion of a
// verified number into a rented number (bearer).
#include "TKE/REST/ClientAPIRequiest.h"
#include "TKE/REST/ReplyStatus.h"

#include <cstdint>
#include <string>
#include <vector>

namespace TKE::REST {

// Verification channel types.
enum AuthChannel : int32_t { ChannelSMS = 1, ChannelPSTN = 2, ChannelPSTNChallenge = 3 };
// "sms", "pstn", "pstn_challenge"; another value is logged and gives "".
const char* authChannelText(int32_t type);
// The type of a channel text, 0 when unknown.
int32_t authChannelType(std::string_view text);

// The platform word of the sign-in requests.
inline constexpr const char* kPlatform = "win";

struct AuthChannelsInfo : ReplyStatus {
    void read(const JSON::Object& root) override;
    std::vector<int32_t> channels;
    std::vector<int32_t> captchaChannels;
};

struct CreateQRSession : ReplyStatus {
    void read(const JSON::Object& root) override;
    std::string id;
    std::string clientId;
};

// The sign-in result; expiresIn as the reply gave it, expiresAt absolute (server time), 0 when the
// reply has none.
struct LoginInfo : ReplyStatus {
    void read(const JSON::Object& root) override;
    uint64_t subscriptionId = 0;
    std::string wsToken;
    std::string accessToken;
    std::string refreshToken;
    std::string tokenType;
    uint32_t expiresIn = 0;
    uint32_t expiresAt = 0;
};

struct PullQRSession : LoginInfo {
    void read(const JSON::Object& root) override;
    std::string qrSessionId;
};

// Also the sign-up token (signature, timestamp) of a number without an account.
struct VerifyCode : LoginInfo {
    void read(const JSON::Object& root) override;
    std::string signature;
    uint64_t timestamp = 0;
};

struct Signup : LoginInfo {};

struct ConvertNumber : ReplyStatus {
    // The common part and "id" inside "rented_phone_number"; throws Exception for a body that is
    // not a JSON object.
    void parse(Utils::StrSlice body) { readBody(body); }
    void read(const JSON::Object& root) override;
    uint64_t rentedPhoneNumberId = 0;
};

// The device id of a fresh copy of the identity section (empty without a configuration).
std::string identityDeviceId();
// The application's device name (empty without an application).
std::string appDeviceName();

class GetAuthChannelsRequest : public ClientAPIRequiest<AuthChannelsInfo> {
public:
    explicit GetAuthChannelsRequest(UIDelegate::Ptr delegate);
    void start(const std::string& countryCode);
};

class CreateQRSessionRequest : public ClientAPIRequiest<CreateQRSession> {
public:
    explicit CreateQRSessionRequest(UIDelegate::Ptr delegate);
    void start();
};

class PullQRSessionRequest : public ClientAPIRequiest<PullQRSession> {
public:
    explicit PullQRSessionRequest(UIDelegate::Ptr delegate);
    void start(const std::string& sessionId);
    uint32_t pullTimeout = 60;
};

class VerifyCodeRequest : public ClientAPIRequiest<VerifyCode> {
public:
    explicit VerifyCodeRequest(UIDelegate::Ptr delegate);
    void start(const std::string& phoneNumber, const std::string& code, const std::string& sessionId);
    uint32_t sessionTimeout = 90;
};

class SignupRequest : public ClientAPIRequiest<Signup> {
public:
    explicit SignupRequest(UIDelegate::Ptr delegate);
    void start(const std::string& phoneNumber, const std::string& signature, uint64_t timestamp,
               const std::string& timeZone, const std::string& firstName, const std::string& bio,
               bool searchableByName);
};

class ConvertNumberRequest : public ClientAPIRequiest<ConvertNumber> {
public:
    explicit ConvertNumberRequest(UIDelegate::Ptr delegate);
    void start(const std::string& phoneNumber, const std::string& code, const std::string& sessionId);
    uint32_t sessionTimeout = 90;
};

} // namespace TKE::REST
