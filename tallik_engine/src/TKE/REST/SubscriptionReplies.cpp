/*
 * Reads web-API replies into subscription records through static tables that tie JSON paths to
 * setters. A parse function starts a top-level table with the ReplyStatus base as target; when a
 * nested object opens, a callback creates a sub-parser with that object's own table and the record
 * or list element it fills. Simple members are stored by byte offset into the target, so a table
 * and its target type must match. The raw configuration text is cut from the reply by position,
 * through a thread-local pointer each parse function sets for its own duration.
 */
#include "TKE/REST/SubscriptionReplies.h"

#include "JSON/PathMap.h"
#include "JSON/PathParser.h"
#include "Log/Log.h"

#include <cstddef>

namespace TKE::REST {

namespace {

using JSON::Kind;
using JSON::PathMap;
using Utils::StrSlice;

// The text being read on this thread: the "configuration" object is cut out of it.
thread_local const char* t_text = nullptr;

// Restores the earlier pointer on destruction, also when the parse throws, so a parse nested
// inside another on the same thread leaves the outer one's text in place.
struct TextScope {
    explicit TextScope(StrSlice text) : saved(t_text) { t_text = text.data(); }
    ~TextScope() { t_text = saved; }
    const char* saved;
};

template <typename T>
T& field(void* target, void* data)
{
    // data is no real pointer but the offsetof value from the table, carried in pointer form; T
    // must be the type of the member at that offset.
    return *reinterpret_cast<T*>(static_cast<char*>(target) + reinterpret_cast<uintptr_t>(data));
}

JSON::Parser* readerOf(void* listener)
{
    // The void pointer stands for a Listener, so it goes back to that type before the downcast;
    // casting straight to PathParser could give a wrong address if the base is not at its start.
    return static_cast<JSON::PathParser*>(static_cast<JSON::Parser::Listener*>(listener))->parser();
}

// true exactly for the text "on".
void setOnFlag(void* target, void* data, Kind kind, StrSlice value)
{
    // Null keeps the old value, while "off", any other string or a literal true stores false.
    if (kind != Kind::Null) field<bool>(target, data) = kind == Kind::String && value.view() == "on";
}

// true exactly for the literal true.
void setLiteralTrue(void* target, void* data, Kind kind, StrSlice value)
{
    if (kind != Kind::Null) field<bool>(target, data) = kind == Kind::Boolean && value.view() == "true";
}

void setCategory(void* target, void*, Kind kind, StrSlice value)
{
    if (kind == Kind::Null) return;
    auto* info = static_cast<SubscriptionInfo*>(target);
    // An unknown category is only logged and the record keeps the one it had, such as the category
    // SubscriptionLoader::load put in beforehand.
    if (value.view() == "persona")
        info->category = SubscriptionInfo::Persona;
    else if (value.view() == "flow")
        info->category = SubscriptionInfo::Flow;
    else
        LOG_PNC("Unknown widget category [%.*s]", int(value.size()), value.data() ? value.data() : "");
}

void numberEnd(void* target, void*)
{
    // Runs at the closing brace, once the code is complete, and raises ASCII letters only: "us"
    // becomes "US", while other bytes stay.
    for (char& c : static_cast<NumberInfo*>(target)->countryCode) {
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    }
}

const PathMap& numberMap()
{
    static const PathMap map{
        {"id", &PathMap::setUInt64, offsetof(NumberInfo, id)},
        {"international_format", &PathMap::setString, offsetof(NumberInfo, internationalFormat)},
        {"in_country_format", &PathMap::setString, offsetof(NumberInfo, inCountryFormat)},
        {"country_code", &PathMap::setString, offsetof(NumberInfo, countryCode)},
        {"name", &PathMap::setString, offsetof(NumberInfo, name)},
        {"}", &numberEnd},
    };
    return map;
}

const PathMap& socialIdMap()
{
    static const PathMap map{
        {"protocol", &PathMap::setString, offsetof(SocialId, protocol)},
        {"label", &PathMap::setString, offsetof(SocialId, label)},
        {"identifier", &PathMap::setString, offsetof(SocialId, identifier)},
    };
    return map;
}

void onSoftphoneNumber(void* target, void* slot, const StrSlice*)
{
    auto* info = static_cast<SubscriptionInfo*>(target);
    // The sub-parser writes straight into the new element, so its address must hold until that
    // object ends; the next emplace_back, which may move the elements, comes only with the next
    // object.
    info->softphoneNumbers.emplace_back();
    JSON::SubPathParser::create(numberMap(), &info->softphoneNumbers.back(), slot);
}

void onMessenger(void* target, void* slot, const StrSlice*)
{
    auto* info = static_cast<SubscriptionInfo*>(target);
    info->messengers.emplace_back();
    JSON::SubPathParser::create(socialIdMap(), &info->messengers.back(), slot);
}

void onCellPhone(void* target, void* slot, const StrSlice*)
{
    JSON::SubPathParser::create(numberMap(), &static_cast<SubscriptionInfo*>(target)->cellPhone, slot);
}

// The members of a "subscription" object.
const PathMap& subscriptionMap()
{
    static const PathMap map{
        {"id", &PathMap::setUInt64, offsetof(SubscriptionInfo, id)},
        {"user_id", &PathMap::setUInt64, offsetof(SubscriptionInfo, userId)},
        {"first_name", &PathMap::setString, offsetof(SubscriptionInfo, firstName)},
        {"last_name", &PathMap::setString, offsetof(SubscriptionInfo, lastName)},
        {"bio", &PathMap::setString, offsetof(SubscriptionInfo, bio)},
        {"avatar_url", &PathMap::setString, offsetof(SubscriptionInfo, avatarUrl)},
        {"email", &PathMap::setString, offsetof(SubscriptionInfo, email)},
        {"meeting_url", &PathMap::setString, offsetof(SubscriptionInfo, meetingUrl)},
        {"country_id", &PathMap::setString, offsetof(SubscriptionInfo, countryId)},
        {"stripe_verification_status", &PathMap::setString, offsetof(SubscriptionInfo, stripeVerificationStatus)},
        {"stripe_verified", &setLiteralTrue, offsetof(SubscriptionInfo, stripeVerified)},
        {"customizations:deny_search_by_name", &setOnFlag, offsetof(SubscriptionInfo, denySearchByName)},
        {"softphone_numbers:[:{", &onSoftphoneNumber},
        {"messengers:[:{", &onMessenger},
        {"cell_phone:{", &onCellPhone},
    };
    return map;
}

void onSubscriptionObject(void* target, void* slot, const StrSlice*)
{
    // The nested object fills the same record as the widget around it: "description" and the inner
    // "bio" both land in bio, and the later one in the text wins.
    JSON::SubPathParser::create(subscriptionMap(), target, slot);
}

void onConfigurationOpen(void* target, void* slot, const StrSlice*)
{
    JSON::Parser* reader = readerOf(*static_cast<JSON::Parser::Listener**>(slot));
    // The reader already stands behind the brace, hence the minus one. With the brace at offset
    // 20, position is 21 and the start becomes 20.
    static_cast<SubscriptionInfo*>(target)->configurationStart = reader ? reader->position() - 1 : 0;
}

void onConfigurationClose(void* target, void* listener)
{
    auto* info = static_cast<SubscriptionInfo*>(target);
    JSON::Parser* reader = readerOf(listener);
    // Here the position is just behind the closing brace, so both braces are kept: start 20 and
    // position 46 copy 26 bytes, offsets 20 to 45. Without a reader or text the earlier
    // configuration stays.
    if (reader && t_text && reader->position() > info->configurationStart)
        info->configuration.assign(t_text + info->configurationStart, reader->position() - info->configurationStart);
    info->configurationStart = 0;
}

// The members of a "widget" object.
const PathMap& widgetMap()
{
    static const PathMap map{
        {"category", &setCategory},
        {"description", &PathMap::setString, offsetof(SubscriptionInfo, bio)},
        {"deny_search_by_name", &setOnFlag, offsetof(SubscriptionInfo, denySearchByName)},
        {"subscription:{", &onSubscriptionObject},
        {"configuration:{", &onConfigurationOpen},
        {"configuration:}", &onConfigurationClose},
    };
    return map;
}

// The common part of a reply; target is the ReplyStatus.
void setRetcode(void* target, void*, Kind kind, StrSlice value)
{
    int32_t v = 0;
    PathMap::setInt(&v, nullptr, kind, value);
    if (kind != Kind::Null) static_cast<ReplyStatus*>(target)->retcode = v;
}

void setErrorDescription(void* target, void*, Kind kind, StrSlice value)
{
    if (kind != Kind::Null) static_cast<ReplyStatus*>(target)->errorDescription = value.str();
}

void setErrors(void* target, void*, Kind kind, StrSlice value)
{
    if (kind != Kind::Null) static_cast<ReplyStatus*>(target)->errors = value.str();
}

// Open callbacks of the top-level maps: hand the nested object to the record's map.
template <typename Reply>
Reply* replyOf(void* target)
{
    // The parse functions pass a ReplyStatus pointer as void, so that type comes first here; Reply
    // must be the struct whose parse was started, as the downcast checks nothing.
    return static_cast<Reply*>(static_cast<ReplyStatus*>(target));
}

void subscriptionReplySubscription(void* target, void* slot, const StrSlice*)
{
    JSON::SubPathParser::create(subscriptionMap(), &replyOf<Subscription>(target)->info, slot);
}

void subscriptionReplyWidget(void* target, void* slot, const StrSlice*)
{
    JSON::SubPathParser::create(widgetMap(), &replyOf<Subscription>(target)->info, slot);
}

void widgetsReplyWidget(void* target, void* slot, const StrSlice*)
{
    auto* reply = replyOf<Widgets>(target);
    reply->widgets.emplace_back();
    JSON::SubPathParser::create(widgetMap(), &reply->widgets.back(), slot);
}

// The top-level maps get the ReplyStatus base as their target.
const PathMap& subscriptionReplyMap()
{
    static const PathMap map{
        {"retcode", &setRetcode},
        {"error_description", &setErrorDescription},
        {"errors", &setErrors},
        {"subscription:{", &subscriptionReplySubscription},
        {"widget:{", &subscriptionReplyWidget},
    };
    return map;
}

const PathMap& widgetReplyMap()
{
    // There is no top-level "subscription" entry, so such an object is skipped, though one inside
    // the widget is still read. The widget callback can be shared because the target is a
    // Subscription here too.
    static const PathMap map{
        {"retcode", &setRetcode},
        {"error_description", &setErrorDescription},
        {"errors", &setErrors},
        {"widget:{", &subscriptionReplyWidget},
    };
    return map;
}

const PathMap& widgetsReplyMap()
{
    static const PathMap map{
        {"retcode", &setRetcode},
        {"error_description", &setErrorDescription},
        {"errors", &setErrors},
        {"widgets:[:{", &widgetsReplyWidget},
    };
    return map;
}

} // namespace

// The target of the top-level maps is the reply's ReplyStatus base.
void Subscription::parse(StrSlice body)
{
    TextScope scope(body);
    PathMap::parse(subscriptionReplyMap(), static_cast<ReplyStatus*>(this), body, true);
}

void Subscription::parseWidget(StrSlice body)
{
    TextScope scope(body);
    PathMap::parse(widgetReplyMap(), static_cast<ReplyStatus*>(this), body, true);
}

void Widgets::parse(StrSlice body)
{
    TextScope scope(body);
    PathMap::parse(widgetsReplyMap(), static_cast<ReplyStatus*>(this), body, true);
}

} // namespace TKE::REST
