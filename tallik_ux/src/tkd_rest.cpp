// Exports of the UI's web requests: create with the window's UI queue, link, fill, start, read
// the result after onCompleted, destroy.
#include "tkd_api.h"

#include "REST/UxAPIRequest.h"
#include "REST/UxDelegate.h"
#include "TKD/ExportGuard.h"
#include "TKD/Handle.h"
#include "TKD/Text.h"
#include "TKD/UxDeviceSessionList.h"
#include "TKD/UxSubscriptionList.h"
#include "TKE/REST/Account.h"
#include "TKE/REST/AuthAPI.h"
#include "TKE/REST/DeviceSessions.h"
#include "TKE/REST/FileUploader.h"
#include "TKE/REST/RequestVerificationCode.h"

#include <stdexcept>
#include <typeinfo>

using TKD::guarded;
using TKD::textOf;
using TKD::view;
namespace R = TKE::REST;

namespace {

R::ClientRequest* requestOf(tkd_rest* handle)
{
    if (!handle) throw std::invalid_argument("null request");
    return TKD::objectOrNull<R::ClientRequest>(handle);
}

REST::UxDelegate& delegateOf(tkd_rest* handle)
{
    auto* d = dynamic_cast<REST::UxDelegate*>(requestOf(handle)->delegate.get());
    if (!d) throw std::logic_error("request without a UI delegate");
    return *d;
}

// The request behind handle as the kind an export serves; another kind is refused.
template <class T>
T& as(tkd_rest* handle)
{
    auto* r = dynamic_cast<T*>(requestOf(handle));
    if (!r) throw std::invalid_argument(std::string("request is not a ") + typeid(T).name());
    return *r;
}

// The request when it completed, else null: results of a running or failed request read as zero.
template <class T>
const T* completed(tkd_rest* handle)
{
    T& r = as<T>(handle);
    return delegateOf(handle).completed() ? &r : nullptr;
}

// A new request of kind T reporting to a UI delegate on queue; the caller owns its reference.
template <class T, class... Args>
void* create(void* queue, Args&&... args)
{
    if (!queue) throw std::invalid_argument("null UI queue");
    auto delegate = makeRef<REST::UxDelegate>(TKE::UIQueue::Ptr(static_cast<TKE::UIQueue*>(queue)));
    R::ClientRequest* request = new T(R::UIDelegate::Ptr(delegate), std::forward<Args>(args)...);
    return request;
}

tkd_rest_LoginInfo loginRecord(const R::LoginInfo& info)
{
    tkd_rest_LoginInfo r{};
    r.subscriptionId = info.subscriptionId;
    r.wsToken = view(info.wsToken);
    r.accessToken = view(info.accessToken);
    r.refreshToken = view(info.refreshToken);
    r.tokenType = view(info.tokenType);
    r.expiresIn = info.expiresIn;
    return r;
}

template <class T>
tkd_rest_LoginInfo loginOf(tkd_rest* handle)
{
    const T* r = completed<T>(handle);
    return r ? loginRecord(r->reply) : tkd_rest_LoginInfo{};
}

R::SubscriptionRequest& subscriptionRequest(tkd_rest* handle)
{
    return as<R::SubscriptionRequest>(handle);
}

// The list a request updates on success; the null handle detaches the one it had.
template <class List>
List* listOf(void* handle)
{
    return static_cast<List*>(handle);
}

} // namespace

// ---- common ----

void tkd_rest_setLink(tkd_rest* request, const tkd_rest_Link* link) noexcept
{
    guarded<void>(__func__, [&] {
        if (!link) throw std::invalid_argument("null link");
        delegateOf(request).setLink(*link);
    });
}

void tkd_rest_setRefId(tkd_rest* request, int32_t refId) noexcept
{
    guarded<void>(__func__, [&] { delegateOf(request).setRefId(refId); });
}

int32_t tkd_rest_getRefId(tkd_rest* request) noexcept
{
    return guarded<int32_t>(__func__, [&] { return delegateOf(request).refId(); });
}

void tkd_rest_destroy(tkd_rest* request) noexcept
{
    guarded<void>(__func__, [&] {
        R::ClientRequest* r = requestOf(request);
        if (auto* d = dynamic_cast<REST::UxDelegate*>(r->delegate.get())) d->resetLink();
        r->cancel();
        r->release();
    });
}

// ---- sign-in ----

tkd_rest* tkd_rest_gac_create(tkd_queue* queue) noexcept
{
    return TKD::handleOf<tkd_rest>(guarded<void*>(__func__, [&] {
        return create<REST::UxAPIRequest<R::GetAuthChannelsRequest>>(queue);
    }));
}

void tkd_rest_gac_start(tkd_rest* request, tkd_string* countryCode) noexcept
{
    guarded<void>(__func__, [&] { as<R::GetAuthChannelsRequest>(request).start(textOf(countryCode)); });
}

tkd_rest_AuthChannelsInfo tkd_rest_gac_info(tkd_rest* request) noexcept
{
    return guarded<tkd_rest_AuthChannelsInfo>(__func__, [&] {
        tkd_rest_AuthChannelsInfo info{};
        const auto* r = completed<R::GetAuthChannelsRequest>(request);
        if (!r) return info;
        const auto& ch = r->reply.channels;
        const auto& cap = r->reply.captchaChannels;
        info.channel0 = ch.size() > 0 ? ch[0] : 0;
        info.channel1 = ch.size() > 1 ? ch[1] : 0;
        info.captchaChannel0 = cap.size() > 0 ? cap[0] : 0;
        info.captchaChannel1 = cap.size() > 1 ? cap[1] : 0;
        return info;
    });
}

tkd_rest* tkd_rest_rvc_create(tkd_queue* queue) noexcept
{
    return TKD::handleOf<tkd_rest>(guarded<void*>(__func__, [&] { return create<R::RequestVerificationCode>(queue); }));
}

void tkd_rest_rvc_start(tkd_rest* request, int32_t channelType, tkd_string* countryCode, tkd_string* phoneNumber,
                        tkd_string* captcha) noexcept
{
    guarded<void>(__func__, [&] {
        as<R::RequestVerificationCode>(request).start(channelType, textOf(countryCode), textOf(phoneNumber),
                                                      textOf(captcha));
    });
}

// One text of the code request's second answer.
#define TKD_RVC_TEXT(Name, field)                                                                                      \
    tkd_EString tkd_rest_rvc_##Name(tkd_rest* request) noexcept                                                        \
    {                                                                                                                  \
        return guarded<tkd_EString>(__func__, [&] {                                                                    \
            const auto* r = completed<R::RequestVerificationCode>(request);                                            \
            return r ? view(r->step2.field) : tkd_EString{};                                                           \
        });                                                                                                            \
    }
TKD_RVC_TEXT(challengeCode, authCode)
TKD_RVC_TEXT(challengeSession, challengeSessionId)
TKD_RVC_TEXT(challengeCallSid, callSid)
TKD_RVC_TEXT(code, debugCode)
#undef TKD_RVC_TEXT

// Set by a refused code request: read once the request ended, also when it failed.
int32_t tkd_rest_rvc_phoneNumberError(tkd_rest* request) noexcept
{
    return guarded<int32_t>(__func__, [&] {
        const R::RequestVerificationCode& r = as<R::RequestVerificationCode>(request);
        return delegateOf(request).ended() ? r.step2.phoneNumberError : 0;
    });
}

tkd_rest* tkd_rest_vcr_create(tkd_queue* queue) noexcept
{
    return TKD::handleOf<tkd_rest>(guarded<void*>(__func__, [&] {
        return create<REST::UxAPIRequest<R::VerifyCodeRequest>>(queue);
    }));
}

void tkd_rest_vcr_start(tkd_rest* request, tkd_string* sessionId, tkd_string* phoneNumber, tkd_string* code) noexcept
{
    guarded<void>(__func__, [&] {
        as<R::VerifyCodeRequest>(request).start(textOf(phoneNumber), textOf(code), textOf(sessionId));
    });
}

tkd_rest_LoginInfo tkd_rest_vcr_loginInfo(tkd_rest* request) noexcept
{
    return guarded<tkd_rest_LoginInfo>(__func__, [&] { return loginOf<R::VerifyCodeRequest>(request); });
}

tkd_rest_SignupToken tkd_rest_vcr_signupToken(tkd_rest* request) noexcept
{
    return guarded<tkd_rest_SignupToken>(__func__, [&] {
        tkd_rest_SignupToken token{};
        if (const auto* r = completed<R::VerifyCodeRequest>(request)) {
            token.signature = view(r->reply.signature);
            token.timestamp = r->reply.timestamp;
        }
        return token;
    });
}

tkd_rest* tkd_rest_signup_create(tkd_queue* queue) noexcept
{
    return TKD::handleOf<tkd_rest>(guarded<void*>(__func__,
                                                  [&] { return create<REST::UxAPIRequest<R::SignupRequest>>(queue); }));
}

void tkd_rest_signup_start(tkd_rest* request, tkd_string* phoneNumber, tkd_string* signature, uint64_t timestamp,
                           tkd_string* timeZone, tkd_string* firstName, tkd_string* bio, int32_t flag) noexcept
{
    guarded<void>(__func__, [&] {
        // A non-zero flag lets others find the account by name ("deny_search_by_name" off).
        as<R::SignupRequest>(request).start(textOf(phoneNumber), textOf(signature), timestamp, textOf(timeZone),
                                            textOf(firstName), textOf(bio), flag != 0);
    });
}

tkd_rest_LoginInfo tkd_rest_signup_loginInfo(tkd_rest* request) noexcept
{
    return guarded<tkd_rest_LoginInfo>(__func__, [&] { return loginOf<R::SignupRequest>(request); });
}

tkd_rest* tkd_rest_cqr_create(tkd_queue* queue) noexcept
{
    return TKD::handleOf<tkd_rest>(guarded<void*>(__func__, [&] {
        return create<REST::UxAPIRequest<R::CreateQRSessionRequest>>(queue);
    }));
}

void tkd_rest_cqr_start(tkd_rest* request) noexcept
{
    guarded<void>(__func__, [&] { as<R::CreateQRSessionRequest>(request).start(); });
}

tkd_rest_QRSession tkd_rest_cqr_info(tkd_rest* request) noexcept
{
    return guarded<tkd_rest_QRSession>(__func__, [&] {
        tkd_rest_QRSession info{};
        if (const auto* r = completed<R::CreateQRSessionRequest>(request)) {
            info.id = view(r->reply.id);
            info.clientId = view(r->reply.clientId);
        }
        return info;
    });
}

tkd_rest* tkd_rest_pqr_create(tkd_queue* queue) noexcept
{
    return TKD::handleOf<tkd_rest>(guarded<void*>(__func__, [&] {
        return create<REST::UxAPIRequest<R::PullQRSessionRequest>>(queue);
    }));
}

void tkd_rest_pqr_start(tkd_rest* request, tkd_string* sessionId) noexcept
{
    guarded<void>(__func__, [&] { as<R::PullQRSessionRequest>(request).start(textOf(sessionId)); });
}

tkd_rest_LoginInfo tkd_rest_pqr_loginInfo(tkd_rest* request) noexcept
{
    return guarded<tkd_rest_LoginInfo>(__func__, [&] { return loginOf<R::PullQRSessionRequest>(request); });
}

tkd_EString tkd_rest_pqr_sessionId(tkd_rest* request) noexcept
{
    return guarded<tkd_EString>(__func__, [&] {
        const auto* r = completed<R::PullQRSessionRequest>(request);
        return r ? view(r->reply.qrSessionId) : tkd_EString{};
    });
}

tkd_rest* tkd_rest_cn_create(tkd_queue* queue) noexcept
{
    return TKD::handleOf<tkd_rest>(guarded<void*>(__func__, [&] {
        return create<REST::UxAPIRequest<R::ConvertNumberRequest>>(queue);
    }));
}

void tkd_rest_cn_start(tkd_rest* request, tkd_string* sessionId, tkd_string* phoneNumber, tkd_string* code) noexcept
{
    guarded<void>(__func__, [&] {
        as<R::ConvertNumberRequest>(request).start(textOf(phoneNumber), textOf(code), textOf(sessionId));
    });
}

uint64_t tkd_rest_cn_phoneNumberId(tkd_rest* request) noexcept
{
    return guarded<uint64_t>(__func__, [&] {
        const auto* r = completed<R::ConvertNumberRequest>(request);
        return r ? r->reply.rentedPhoneNumberId : uint64_t{0};
    });
}

// ---- subscriptions, widgets, device sessions, uploads ----

tkd_rest* tkd_rest_su_create(tkd_queue* queue, uint64_t subscriptionId) noexcept
{
    return TKD::handleOf<tkd_rest>(guarded<void*>(__func__, [&] {
        return create<R::SubscriptionUpdateRequest>(queue, subscriptionId);
    }));
}

void tkd_rest_su_start(tkd_rest* request) noexcept
{
    guarded<void>(__func__, [&] { as<R::SubscriptionUpdateRequest>(request).start(); });
}

tkd_rest* tkd_rest_spu_create(tkd_queue* queue, uint64_t subscriptionId) noexcept
{
    return TKD::handleOf<tkd_rest>(guarded<void*>(__func__, [&] {
        return create<R::ProfileUpdateRequest>(queue, subscriptionId);
    }));
}

void tkd_rest_spu_start(tkd_rest* request) noexcept
{
    guarded<void>(__func__, [&] { as<R::ProfileUpdateRequest>(request).start(); });
}

tkd_rest* tkd_rest_spnu_create(tkd_queue* queue, tkd_string* phoneNumber, tkd_string* signature,
                               uint64_t timestamp) noexcept
{
    return TKD::handleOf<tkd_rest>(guarded<void*>(__func__, [&] {
        return create<R::SubscriptionPhoneNumberUpdateRequest>(queue, textOf(phoneNumber), textOf(signature),
                                                               timestamp);
    }));
}

void tkd_rest_spnu_start(tkd_rest* request) noexcept
{
    guarded<void>(__func__, [&] { as<R::SubscriptionPhoneNumberUpdateRequest>(request).start(); });
}

tkd_rest_LoginInfo tkd_rest_spnu_loginInfo(tkd_rest* request) noexcept
{
    return guarded<tkd_rest_LoginInfo>(__func__, [&] {
        const auto* r = completed<R::SubscriptionPhoneNumberUpdateRequest>(request);
        return r ? loginRecord(r->loginInfo) : tkd_rest_LoginInfo{};
    });
}

tkd_rest* tkd_rest_srr_create(tkd_queue* queue, uint64_t widgetId) noexcept
{
    return TKD::handleOf<tkd_rest>(guarded<void*>(__func__, [&] {
        return create<R::SubscriptionRemoveRequest>(queue, widgetId);
    }));
}

void tkd_rest_srr_start(tkd_rest* request) noexcept
{
    guarded<void>(__func__, [&] { as<R::SubscriptionRemoveRequest>(request).start(); });
}

void tkd_rest_srr_setSubscriptionList(tkd_rest* request, tkd_sl* list) noexcept
{
    guarded<void>(__func__, [&] {
        as<R::SubscriptionRemoveRequest>(request).setSubscriptionList(listOf<TKD::UxSubscriptionList>(list));
    });
}

tkd_rest* tkd_rest_wcr_create(tkd_queue* queue, int32_t templateId) noexcept
{
    return TKD::handleOf<tkd_rest>(guarded<void*>(__func__,
                                                  [&] { return create<R::WidgetCreateRequest>(queue, templateId); }));
}

void tkd_rest_wcr_start(tkd_rest* request) noexcept
{
    guarded<void>(__func__, [&] { as<R::WidgetCreateRequest>(request).start(); });
}

tkd_rest* tkd_rest_wuc_create(tkd_queue* queue, uint64_t widgetId) noexcept
{
    return TKD::handleOf<tkd_rest>(guarded<void*>(__func__, [&] {
        return create<R::WidgetUpdateConfigurationRequest>(queue, widgetId);
    }));
}

void tkd_rest_wuc_start(tkd_rest* request) noexcept
{
    guarded<void>(__func__, [&] { as<R::WidgetUpdateConfigurationRequest>(request).start(); });
}

void tkd_rest_wuc_swapConfiguration(tkd_rest* request, tkd_string* configuration) noexcept
{
    guarded<void>(__func__, [&] {
        TKD::swapField(as<R::WidgetUpdateConfigurationRequest>(request).configuration, configuration);
    });
}

void tkd_rest_subr_swapInfo(tkd_rest* request, tkd_string* firstName, tkd_string* lastName, tkd_string* bio,
                            tkd_string* email, tkd_string* avatarUrl, int32_t denySearchByName) noexcept
{
    guarded<void>(__func__, [&] {
        R::SubscriptionInfo& data = subscriptionRequest(request).data;
        TKD::swapField(data.firstName, firstName);
        TKD::swapField(data.lastName, lastName);
        TKD::swapField(data.bio, bio);
        TKD::swapField(data.email, email);
        TKD::swapField(data.avatarUrl, avatarUrl);
        data.denySearchByName = denySearchByName != 0;
    });
}

void tkd_rest_subr_setCountryId(tkd_rest* request, tkd_string* countryId) noexcept
{
    guarded<void>(__func__, [&] { TKD::swapField(subscriptionRequest(request).data.countryId, countryId); });
}

void tkd_rest_subr_addSocialId(tkd_rest* request, tkd_string* protocol, tkd_string* label,
                               tkd_string* identifier) noexcept
{
    guarded<void>(__func__, [&] {
        subscriptionRequest(request).data.messengers.push_back(R::SocialId{textOf(protocol), textOf(label),
                                                                           textOf(identifier)});
    });
}

void tkd_rest_subr_setSubscriptionList(tkd_rest* request, tkd_sl* list) noexcept
{
    guarded<void>(__func__, [&] {
        as<R::SubscriptionListRequest>(request).setSubscriptionList(listOf<TKD::UxSubscriptionList>(list));
    });
}

tkd_rest* tkd_rest_dsrr_create(tkd_queue* queue, uint32_t sessionId) noexcept
{
    return TKD::handleOf<tkd_rest>(guarded<void*>(__func__, [&] {
        return create<R::DeviceSessionRemoveRequest>(queue, sessionId);
    }));
}

void tkd_rest_dsrr_start(tkd_rest* request) noexcept
{
    guarded<void>(__func__, [&] { as<R::DeviceSessionRemoveRequest>(request).start(); });
}

void tkd_rest_dsrr_setDeviceSessionList(tkd_rest* request, tkd_dsl* list) noexcept
{
    guarded<void>(__func__, [&] {
        as<R::DeviceSessionRemoveRequest>(request).setDeviceSessionList(listOf<TKD::UxDeviceSessionList>(list));
    });
}

tkd_rest* tkd_rest_fu_create(tkd_queue* queue) noexcept
{
    return TKD::handleOf<tkd_rest>(guarded<void*>(__func__, [&] { return create<R::FileUploader>(queue); }));
}

void tkd_rest_fu_start(tkd_rest* request, tkd_string* path, int32_t resourceType) noexcept
{
    guarded<void>(__func__, [&] { as<R::FileUploader>(request).start(textOf(path), resourceType); });
}

uint32_t tkd_rest_fu_progress(tkd_rest* request) noexcept
{
    return guarded<uint32_t>(__func__, [&] { return static_cast<uint32_t>(as<R::FileUploader>(request).progress()); });
}

tkd_EString tkd_rest_fu_fileURL(tkd_rest* request) noexcept
{
    return guarded<tkd_EString>(__func__, [&] {
        const auto* r = completed<R::FileUploader>(request);
        return r ? view(r->file.fileUrl) : tkd_EString{};
    });
}
