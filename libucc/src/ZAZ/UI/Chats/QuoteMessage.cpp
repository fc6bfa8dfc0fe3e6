/*
 * Builds the JSON meta of a quoting message directly in out; the constructor does all the work and
 * the object keeps no state. It writes the type, the time and the sender first, then a nested
 * object with the quoted message's own appMeta and meta where these parse. Two builders share the
 * one string, so the inner object has to be finished before the outer one goes on.
 */
#include "ZAZ/UI/Chats/QuoteMessage.h"

#include "JSON/Object.h"
#include "JSON/Writer.h"
#include "Log/Log.h"
#include "Log/Redact.h"
#include "ZAZ/UI/Chats/AMessage.h"
#include "ZAZ/UI/Chats/AMetaMessage.h"
#include "ZAZ/UI/Session/APersona.h"
#include "ZAZ/UI/Contacts/AUser.h"
#include "ZAZ/UI/Contacts/AUserInfo.h"
#include "ZAZ/UI/Contacts/AUsersList.h"
#include "ZAZ/UI/Chats/MetaJson.h"

namespace ZAZ::UI {

using MetaJson::sliceOf;

namespace {

// The keys of a quote's own meta that a quote of it does not carry on.
constexpr const char* kQuoteKeys[] = {"type", "sentTS", "fromUID", "fromGID", "fromName", "quoted"};

// Texts of other users are inserted as JSON only when they are one JSON object.
bool isObject(const std::string& text)
{
    // The parsed object is thrown away: the parse only proves that the text can be appended as it
    // stands. A text with a stray brace would otherwise break the JSON around it.
    JSON::Object root;
    std::string error;
    if (MetaJson::parseObject(sliceOf(text), root, error)) return true;
    LOG_PNC("Fail parse meta [%s]: %s", Log::textSize(text).c_str(), error.c_str());
    return false;
}

} // namespace

QuoteMessage::QuoteMessage(std::string& out, const AMessage& quoted, APersona* persona)
{
    out.clear();
    out.push_back('{');
    JSON::ObjectBuilder b(out);
    AMetaMessage::writeType(AMetaMessage::Quote, b);
    b.key("sentTS");
    out.append(std::to_string(quoted.sentTS));
    AUsersList* users = persona ? persona->usersList() : nullptr;
    if (quoted.flags & AMessage::Own) {
        b.key("fromUID");
        out.append(std::to_string(quoted.sender));
        AUser* me = users ? users->me() : nullptr;
        if (me)
            b.add("fromName", sliceOf(me->info().displayName));
        else
            LOG_PNC("ZAZ::UI:: self user not found");
    } else if (quoted.flags & AMessage::GuestSender) {
        b.add("fromGID", sliceOf(quoted.guestID));
        b.add("fromName", sliceOf(quoted.peerName));
    } else {
        b.key("fromUID");
        out.append(std::to_string(quoted.sender));
        // Without a persona or a known user with a name, the name falls back to the one the
        // message carries.
        AUser* user = users ? users->findUser(quoted.sender, AUsersList::Known) : nullptr;
        if (user && !user->info().displayName.empty())
            b.add("fromName", sliceOf(user->info().displayName));
        else
            b.add("fromName", sliceOf(quoted.peerName));
    }
    // The key depends on the texts being present, not on their parsing: if neither is a JSON
    // object, an empty object is written.
    if (!quoted.appMeta.empty() || !quoted.meta.empty()) {
        b.key("quoted");
        out.push_back('{');
        JSON::ObjectBuilder q(out);
        if (!quoted.appMeta.empty() && isObject(quoted.appMeta)) {
            q.key("appMeta");
            out.append(quoted.appMeta);
        }
        if (quoted.metaType == AMetaMessage::Quote) {
            JSON::Object inner;
            std::string error;
            if (!MetaJson::parseObject(sliceOf(quoted.meta), inner, error)) {
                LOG_PNC("Fail parse meta [%s]: %s", Log::textSize(quoted.meta).c_str(), error.c_str());
            } else {
                // Keeps quotes of quotes from nesting: an inner meta with type, sentTS, fromUID,
                // quoted and one further key x is written with x alone. If nothing is left, the
                // meta key is omitted.
                for (const char* key : kQuoteKeys) inner.remove(key);
                if (!inner.empty()) {
                    q.key("meta");
                    inner.write(out);
                }
            }
        } else if (!quoted.meta.empty() && isObject(quoted.meta)) {
            q.key("meta");
            out.append(quoted.meta);
        }
        q.close();
    }
    b.close();
}

} // namespace ZAZ::UI
