#include "TKE/REST/RequestVerificationCode.h"

#include "Exception.h"
#include "JSON/Array.h"
#include "JSON/Object.h"
#include "JSON/Value.h"
#include "Log/Log.h"
#include "NCrypt/SHA256Hash.h"
#include "Protocols/HTTP/QueryBuilder.h"
#include "TKE/REST/AuthAPI.h"
#include "TKE/REST/RestUtil.h"
#include "Utils/Format.h"
#include "Utils/functions.h"

namespace TKE::REST {

void NumberAuthStep1::read(const JSON::Object& root)
{
    ReplyStatus::read(root);
    readString(root, "error_description:signature:nonce", nonce);
    readUInt(root, "error_description:signature:hash_difficulty", hashDifficulty);
}

void NumberAuthStep2::read(const JSON::Object& root)
{
    ReplyStatus::read(root);
    readString(root, "pstn_challenge:auth_code", authCode);
    readString(root, "pstn_challenge:session_id", challengeSessionId);
    readString(root, "pstn_challenge:call_sid", callSid);
    readString(root, "debug:code", debugCode);
    if (const JSON::Array* list = findArrayPath(root, "errors:phone_number")) {
        for (const JSON::Entry* e : *list) {
            if (!e) continue;
            std::string_view text;
            if (e->kind() == JSON::Kind::String) text = static_cast<const JSON::Value*>(e)->text().view();
            phoneNumberError = text == "tallik_number" ? 2 : text == "invalid_carrier" ? 3 : 1;
        }
    }
    // The code the user dials stays out of the log.
    if (Log::enabled(Log::DBG))
        LOG_DBG("Challenge: [%s] [%s] [%s]", authCode.empty() ? "" : "***", challengeSessionId.c_str(),
                callSid.c_str());
}

namespace {

// Leading zero hex digits of a digest.
uint32_t zeroNibbles(const uint8_t* digest, size_t size)
{
    uint32_t n = 0;
    for (size_t i = 0; i < size; ++i) {
        if (digest[i] == 0) {
            n += 2;
            continue;
        }
        if (digest[i] < 0x10) ++n;
        break;
    }
    return n;
}

} // namespace

ProofOfWork findProofOfWork(const std::string& clientId, const std::string& nonce, const std::string& clientSecret,
                            uint32_t difficulty)
{
    ProofOfWork proof;
    const std::string prefix = clientId + nonce;
    NCrypt::SHA256Hash hash;
    uint8_t digest[NCrypt::SHA256Hash::DigestSize];
    Utils::DecimalText digits;
    do {
        ++proof.counter;
        hash.reset();
        Utils::StrSlice d = Utils::formatDecimal(digits, static_cast<uint32_t>(proof.counter));
        hash.update(prefix.data(), prefix.size());
        hash.update(d.ptr, static_cast<size_t>(d.len));
        hash.update(clientSecret.data(), clientSecret.size());
        if (!hash.final(digest)) throwException("SHA-256 failed");
    } while (zeroNibbles(digest, sizeof digest) < difficulty);
    proof.psig = sha256Hex(prefix + std::to_string(proof.counter) + clientSecret);
    return proof;
}

RequestVerificationCode::RequestVerificationCode(UIDelegate::Ptr d) : ClientRequest("PhoneNumberAuth", std::move(d)) {}

void RequestVerificationCode::start(int32_t type, const std::string& country, const std::string& phone,
                                    const std::string& captchaAnswer)
{
    channelType = type;
    countryCode = country;
    phoneNumber = phone;
    captcha = captchaAnswer;
    method = POST;
    send("/phone_number_auth/smart", std::string());
}

void RequestVerificationCode::onResponse(Utils::StrSlice reply)
{
    if (step1.retcode != ReplyStatus::kSuccess) {
        step2.readBody(reply);
        if (step2.retcode == ReplyStatus::kSuccess)
            reportSuccess();
        else
            reportFailure(ServiceRefused, step2.retcode, step2.errorDescription, step2.errors);
        return;
    }
    step1.readBody(reply);
    if (step1.retcode != NumberAuthStep1::kChallenge) {
        reportFailure(LocalFailure, step1.retcode, "Bad retcode for step1 number auth", std::string());
        return;
    }
    if (step1.hashDifficulty > kMaxDifficulty) {
        reportFailure(LocalFailure, static_cast<int32_t>(step1.hashDifficulty),
                      "Bad dificulty value for step1 number auth", std::string());
        return;
    }
    const Environment& env = Environment::get();
    ProofOfWork proof = findProofOfWork(env.apiClientId(), step1.nonce, env.apiClientSecret(), step1.hashDifficulty);
    counter = proof.counter;
    psig = proof.psig;
    if (Log::enabled(Log::DBG))
        LOG_DBG("TKE::REST::%s[%p] generate psig [%s] with w=%u", name, static_cast<void*>(this), psig.c_str(),
                static_cast<uint32_t>(counter));
    RefObj::Ptr<RequestVerificationCode> self(this);
    loop.post([self] { self->sendStep2(); });
}

void RequestVerificationCode::sendStep2()
{
    if (!isAlive()) return;
    reset();
    JsonBody body;
    body.raw("channels", "[\"" + std::string(authChannelText(channelType)) + "\"]")
        .str("country_code", countryCode)
        .str("phone_number", phoneNumber)
        .str("platform", kPlatform)
        .str("device_id", identityDeviceId());
    if (!captcha.empty()) body.str("g-recaptcha-response-data", captcha);
    Protocols::HTTP::QueryBuilder query;
    query.add("psig", psig.c_str());
    query.add("nonce", step1.nonce.c_str());
    query.add("w", std::to_string(counter).c_str());
    query.add("client_id", Environment::get().apiClientId().c_str());
    method = POST;
    this->body = body.text();
    contentType = "application/json";
    send("/phone_number_auth/smart", query.text);
}

} // namespace TKE::REST
