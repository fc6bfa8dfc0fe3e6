#include "TKE/REST/Account.h"

#include "JSON/DummyListener.h"
#include "JSON/Writer.h"
#include "Log/Log.h"
#include "TKE/Application.h"
#include "TKE/REST/RestUtil.h"
#include "TKE/REST/SubscriptionReplies.h"

#include <exception>
#include <utility>

namespace TKE::REST {

namespace {

std::string widgetPath(uint64_t id)
{
    std::string path = "/tallik/subscription/widgets/";
    appendPathSegment(path, std::to_string(id));
    return path;
}

std::string subscriptionPath(uint64_t id)
{
    std::string path = "/tallik/subscriptions/";
    appendPathSegment(path, std::to_string(id));
    return path;
}

UIQueue* mainQueue()
{
    if (UIQueue* q = Environment::get().mainQueue) return q;
    return Application::mainQueue();
}

} // namespace

bool isJsonObjectText(Utils::StrSlice text)
{
    const char* p = text.begin();
    const char* e = text.end();
    while (p != e && (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n')) ++p;
    if (p == e || *p != '{') return false;
    try {
        JSON::DummyListener root;
        JSON::Parser parser(&root);
        return parser.parse(text);
    } catch (const std::exception&) {
        return false;
    }
}

// ---- SubscriptionListRequest ----

SubscriptionListRequest::SubscriptionListRequest(const char* name, UIDelegate::Ptr delegate)
    : ClientRequest(name, std::move(delegate))
{
    flags |= Bearer;
}

SubscriptionListRequest::~SubscriptionListRequest() = default;

void SubscriptionListRequest::setSubscriptionList(UI::SubscriptionList* l)
{
    list = UI::SubscriptionList::Ptr(l);
}

void SubscriptionListRequest::onResponse(Utils::StrSlice body)
{
    if (!(flags & OwnReplyCheck)) {
        ReplyStatus status;
        status.readBody(body);
        if (status.retcode != ReplyStatus::kSuccess) {
            reportFailure(ServiceRefused, status.retcode, status.errorDescription, status.errors);
            return;
        }
    }
    applyAndReport();
}

void SubscriptionListRequest::applyAndReport()
{
    if (list) {
        if (UIQueue* queue = mainQueue()) {
            RefObj::Ptr<SubscriptionListRequest> self(this);
            queue->post([self] {
                if (self->list && self->list->mainId() != 0) self->applyToList();
            });
        }
    }
    reportSuccess();
}

// ---- SubscriptionUpdateRequest ----

SubscriptionUpdateRequest::SubscriptionUpdateRequest(UIDelegate::Ptr delegate, uint64_t subscriptionId)
    : SubscriptionRequest("SubscriptionUpdate", std::move(delegate))
{
    data.id = subscriptionId;
}

std::string SubscriptionUpdateRequest::body() const
{
    std::string text = "{";
    JSON::ObjectBuilder b(text);
    if (!data.countryId.empty()) b.add("country_id", data.countryId);
    b.close();
    return text;
}

void SubscriptionUpdateRequest::start()
{
    patch(subscriptionPath(data.id), body());
}

void SubscriptionUpdateRequest::applyToList()
{
    list->applyCountryAndCell(data);
}

// ---- ProfileUpdateRequest ----

ProfileUpdateRequest::ProfileUpdateRequest(UIDelegate::Ptr delegate, uint64_t id)
    : SubscriptionRequest("ProfileUpdate", std::move(delegate)), subscriptionId(id)
{
    data.id = id;
}

void ProfileUpdateRequest::start()
{
    patch(subscriptionPath(subscriptionId), writeBody(data, false));
}

void ProfileUpdateRequest::applyToList()
{
    // The request carries names, bio, e-mail, avatar, messengers and the deny-search flag; the
    // user id and the stripe fields it does not send stay as the list has them.
    SubscriptionInfo sent = data;
    int32_t pos = list->findPos(subscriptionId);
    if (pos >= 0) {
        const SubscriptionInfo& current = list->at(size_t(pos)).info;
        sent.userId = current.userId;
        sent.stripeVerificationStatus = current.stripeVerificationStatus;
        sent.stripeVerified = current.stripeVerified;
    }
    list->applyProfile(sent);
}

// ---- SubscriptionPhoneNumberUpdateRequest ----

SubscriptionPhoneNumberUpdateRequest::SubscriptionPhoneNumberUpdateRequest(UIDelegate::Ptr delegate, std::string phone,
                                                                           std::string sig, uint64_t ts)
    : SubscriptionRequest("SubscriptionUpdatePhoneNumber", std::move(delegate)),
      phoneNumber(std::move(phone)),
      signature(std::move(sig)),
      timestamp(ts)
{
    flags |= OwnReplyCheck;
}

std::string SubscriptionPhoneNumberUpdateRequest::body() const
{
    std::string text = "{";
    JSON::ObjectBuilder b(text);
    b.add("phone_number", phoneNumber);
    b.add("signature", signature);
    b.add("timestamp", std::to_string(timestamp));
    b.close();
    return text;
}

void SubscriptionPhoneNumberUpdateRequest::start()
{
    post("/tallik/subscription/phone_number", body());
}

void SubscriptionPhoneNumberUpdateRequest::onResponse(Utils::StrSlice body)
{
    LoginInfo login;
    login.readBody(body);
    if (login.retcode != ReplyStatus::kSuccess) {
        reportFailure(ServiceRefused, login.retcode, login.errorDescription, login.errors);
        return;
    }
    loginInfo = login;
    Subscription reply;
    reply.parse(body);
    data = reply.info;
    applyAndReport();
}

void SubscriptionPhoneNumberUpdateRequest::applyToList()
{
    if (data.id != 0) list->applyCountryAndCell(data);
}

// ---- WidgetCreateRequest ----

WidgetCreateRequest::WidgetCreateRequest(UIDelegate::Ptr delegate, int32_t templateId)
    : SubscriptionRequest("WidgetCreate", std::move(delegate))
{
    flags |= OwnReplyCheck;
    data.category = templateId;
}

std::string WidgetCreateRequest::body() const
{
    std::string text = "{";
    JSON::ObjectBuilder b(text);
    b.add("configuration_template_id", std::to_string(data.category));
    writeSubscriptionMembers(b, data, true);
    b.close();
    return text;
}

void WidgetCreateRequest::start()
{
    post("/tallik/subscription/widgets", body());
}

void WidgetCreateRequest::onResponse(Utils::StrSlice body)
{
    Subscription reply;
    reply.parseWidget(body);
    if (reply.retcode != ReplyStatus::kSuccess) {
        reportFailure(ServiceRefused, reply.retcode, reply.errorDescription, reply.errors);
        return;
    }
    data = reply.info;
    data.configurationStart = 0;
    applyAndReport();
}

void WidgetCreateRequest::applyToList()
{
    if (data.id != 0) list->addCreated(data);
}

// ---- WidgetUpdateConfigurationRequest ----

WidgetUpdateConfigurationRequest::WidgetUpdateConfigurationRequest(UIDelegate::Ptr delegate, uint64_t id)
    : SubscriptionListRequest("WidgetUpdateConfiguration", std::move(delegate)), subscriptionId(id)
{}

std::string WidgetUpdateConfigurationRequest::body() const
{
    std::string text = "{";
    JSON::ObjectBuilder b(text);
    b.key("configuration");
    text += configuration;
    b.close();
    return text;
}

void WidgetUpdateConfigurationRequest::start()
{
    if (!isJsonObjectText(configuration)) {
        reportLocalFailure("Configuration is not a JSON object");
        return;
    }
    put(widgetPath(subscriptionId), body());
}

void WidgetUpdateConfigurationRequest::applyToList()
{
    list->applyConfiguration(subscriptionId, configuration);
}

// ---- SubscriptionRemoveRequest ----

SubscriptionRemoveRequest::SubscriptionRemoveRequest(UIDelegate::Ptr delegate, uint64_t id)
    : SubscriptionListRequest("SubscriptionRemove", std::move(delegate)), subscriptionId(id)
{}

void SubscriptionRemoveRequest::start()
{
    method = DELETE;
    send(widgetPath(subscriptionId), std::string());
}

void SubscriptionRemoveRequest::applyToList()
{
    list->remove(subscriptionId);
}

} // namespace TKE::REST
