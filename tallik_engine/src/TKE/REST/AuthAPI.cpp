#include "TKE/REST/AuthAPI.h"

#include "JSON/Array.h"
#include "JSON/Object.h"
#include "JSON/Value.h"
#include "Log/Log.h"
#include "Protocols/HTTP/QueryBuilder.h"
#include "TKE/AppConfig.h"
#include "TKE/Application.h"
#include "TKE/IdentitySection.h"
#include "TKE/REST/RestUtil.h"
#include "Utils/Format.h"

namespace TKE::REST {

const char* authChannelText(int32_t type)
{
    switch (type) {
    case ChannelSMS: return "sms";
    case ChannelPSTN: return "pstn";
    case ChannelPSTNChallenge: return "pstn_challenge";
    default: LOG_PNC("TKE:: unknown auth channel type %i", type); return "";
    }
}

int32_t authChannelType(std::string_view text)
{
    if (text == "sms") return ChannelSMS;
    if (text == "pstn") return ChannelPSTN;
    if (text == "pstn_challenge") return ChannelPSTNChallenge;
    return 0;
}

namespace {

void readChannels(const JSON::Object& root, const char* key, std::vector<int32_t>& out)
{
    const JSON::Array* list = findArrayPath(root, key);
    if (!list) return;
    for (const JSON::Entry* e : *list) {
        // A plain value of another kind is a text the program does not know either.
        if (!e || e->kind() == JSON::Kind::Object || e->kind() == JSON::Kind::Array) continue;
        std::string_view text = static_cast<const JSON::Value*>(e)->text().view();
        if (int32_t type = authChannelType(text))
            out.push_back(type);
        else
            LOG_PNC("TKE:: unsuported auth channel type [%.*s]", static_cast<int>(text.size()), text.data());
    }
}

} // namespace

void AuthChannelsInfo::read(const JSON::Object& root)
{
    ReplyStatus::read(root);
    readChannels(root, "channels", channels);
    readChannels(root, "captcha_channels", captchaChannels);
}

void CreateQRSession::read(const JSON::Object& root)
{
    ReplyStatus::read(root);
    readString(root, "qr_auth_session:id", id);
    readString(root, "qr_auth_session:client_id", clientId);
}

void LoginInfo::read(const JSON::Object& root)
{
    ReplyStatus::read(root);
    readUInt64(root, "subscription:id", subscriptionId);
    readString(root, "subscription:ws_token", wsToken);
    readString(root, "access_token", accessToken);
    readString(root, "refresh_token", refreshToken);
    readString(root, "token_type", tokenType);
    readUInt(root, "expires_in", expiresIn);
    if (expiresIn) expiresAt = expiresIn + Request::serverNow();
}

void PullQRSession::read(const JSON::Object& root)
{
    LoginInfo::read(root);
    readString(root, "qr_auth_session:id", qrSessionId);
}

void VerifyCode::read(const JSON::Object& root)
{
    LoginInfo::read(root);
    readString(root, "signature", signature);
    readUInt64(root, "timestamp", timestamp);
}

void ConvertNumber::read(const JSON::Object& root)
{
    ReplyStatus::read(root);
    readUInt64(root, "rented_phone_number:id", rentedPhoneNumberId);
}

std::string identityDeviceId()
{
    IdentitySection identity;
    if (AppConfig* config = AppConfig::instance()) config->loadSection(identity);
    return identity.device_id;
}

std::string appDeviceName()
{
    Application* app = Application::instance();
    return app ? app->deviceName() : std::string();
}

// ---- requests ----

GetAuthChannelsRequest::GetAuthChannelsRequest(UIDelegate::Ptr d) : ClientAPIRequiest("GetAuthChannels", std::move(d))
{}

void GetAuthChannelsRequest::start(const std::string& countryCode)
{
    retriesLeft = 2;
    flags |= Signed;
    Protocols::HTTP::QueryBuilder query;
    query.add("device_id", identityDeviceId().c_str());
    query.add("country_code", countryCode.c_str());
    send("/phone_number_auth/channels", query.text);
}

CreateQRSessionRequest::CreateQRSessionRequest(UIDelegate::Ptr d) : ClientAPIRequiest("CreateQRSession", std::move(d))
{}

void CreateQRSessionRequest::start()
{
    flags |= Signed;
    post("/tallik/qr_auth_sessions", JsonBody().str("client_id", Environment::get().apiClientId()).text());
}

PullQRSessionRequest::PullQRSessionRequest(UIDelegate::Ptr d) : ClientAPIRequiest("PullQRSession", std::move(d)) {}

void PullQRSessionRequest::start(const std::string& sessionId)
{
    ioTimeout = pullTimeout;
    flags |= Signed;
    std::string path = "/tallik/qr_auth_sessions/";
    appendPathSegment(path, sessionId);
    Protocols::HTTP::QueryBuilder query;
    query.add("device_name", appDeviceName().c_str());
    query.add("device_id", identityDeviceId().c_str());
    query.add("platform", kPlatform);
    send(path, query.text);
}

VerifyCodeRequest::VerifyCodeRequest(UIDelegate::Ptr d) : ClientAPIRequiest("VerifyCode", std::move(d)) {}

void VerifyCodeRequest::start(const std::string& phoneNumber, const std::string& code, const std::string& sessionId)
{
    flags |= Signed;
    JsonBody body;
    if (!sessionId.empty()) {
        body.str("session_id", sessionId);
        ioTimeout = sessionTimeout;
    } else {
        body.str("phone_number", phoneNumber).str("code", code);
    }
    body.str("client_id", Environment::get().apiClientId())
        .str("device_id", identityDeviceId())
        .str("device_name", appDeviceName())
        .str("platform", kPlatform);
    post("/phone_number_auth/verify", body.text());
}

SignupRequest::SignupRequest(UIDelegate::Ptr d) : ClientAPIRequiest("Signup", std::move(d)) {}

void SignupRequest::start(const std::string& phoneNumber, const std::string& signature, uint64_t timestamp,
                          const std::string& timeZone, const std::string& firstName, const std::string& bio,
                          bool searchableByName)
{
    flags |= Signed;
    std::string deviceId = identityDeviceId();
    std::string version;
    if (Application* app = Application::instance())
        version = Utils::format("%i.%i.%i", static_cast<int>(app->version.major), static_cast<int>(app->version.minor),
                                static_cast<int>(app->version.build));
    JsonBody body;
    body.str("phone_number", phoneNumber)
        .str("signature", signature)
        .num("timestamp", timestamp)
        .str("os", kPlatform)
        .str("browser_language", "us")
        .str("app_uuid", deviceId)
        .str("client_id", Environment::get().apiClientId())
        .str("app_version", version)
        .str("time_zone", timeZone)
        .str("site_tag", "TALLIK_APP_2")
        .str("device_id", deviceId)
        .str("device_name", appDeviceName())
        .str("platform", kPlatform);
    if (!firstName.empty()) body.str("first_name", firstName);
    if (!bio.empty()) body.str("bio", bio);
    body.raw("customizations", JsonBody().str("deny_search_by_name", searchableByName ? "off" : "on").text());
    post("/tallik/subscriptions", body.text());
}

ConvertNumberRequest::ConvertNumberRequest(UIDelegate::Ptr d) : ClientAPIRequiest("ConvertNumber", std::move(d)) {}

void ConvertNumberRequest::start(const std::string& phoneNumber, const std::string& code, const std::string& sessionId)
{
    flags |= Bearer;
    JsonBody body;
    if (!sessionId.empty()) {
        body.str("session_id", sessionId);
        ioTimeout = sessionTimeout;
    } else {
        body.str("phone_number", phoneNumber).str("code", code);
    }
    post("/rented_phone_numbers/convert", body.text());
}

} // namespace TKE::REST
