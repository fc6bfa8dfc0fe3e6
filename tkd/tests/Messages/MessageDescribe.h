/*
 * Turns a ZazMessage into JSON and checks such JSON against an expected subset. message() writes
 * the type, sends the metadata variant through meta(), which uses attachment() and item() for file
 * lists, and then adds forward origin, links and contacts from the message's own fields.
 * contains() is the other half: it recurses over the expected value, looks its keys up in the
 * result and builds a path to the first mismatch on the way back. Parts a message doesn't have are
 * written as null rather than left out, so an expectation can ask for their absence.
 */
#pragma once
// A loaded message model as JSON (kind, metadata fields, forward origin, link previews, shared
// contacts), for comparing with the corpus's expectations.
#include "TKD/Zaz/ZazMessage.h"

#include <nlohmann/json.hpp>

#include <string>

namespace MessageDescribe {

using Json = nlohmann::ordered_json;

// QString is converted to UTF-8, the encoding nlohmann expects in its strings.
inline std::string s(const QString& t)
{
    return t.toStdString();
}

inline Json item(const TKD::Zaz::ZazMsgAttachmentItem& i)
{
    // A braced list becomes an object here because each element is a pair that starts with a
    // string. One entry of another shape would make nlohmann build an array of arrays instead.
    return Json{{"type", s(TKD::Zaz::toString(i.type))},
                {"name", s(i.name)},
                {"size", i.size},
                {"publishURI", s(i.publishUri)},
                {"width", i.width},
                {"height", i.height},
                {"previewURI", s(i.previewUri)},
                {"previewWidth", i.previewWidth},
                {"previewHeight", i.previewHeight},
                {"localPath", s(i.localPath)},
                {"previewLocalPath", s(i.previewLocalPath)}};
}

inline Json attachment(const TKD::Zaz::ZazMsgAttachment& a)
{
    // Started as an explicit array so that an attachment without files gives [] and not null.
    Json items = Json::array();
    for (const auto& i : a.items) items.push_back(item(i));
    return Json{{"status", a.status}, {"items", items}};
}

inline Json meta(const TKD::Zaz::ZazMessageMetaValue& v)
{
    using namespace TKD::Zaz;
    // One overload for each alternative of the variant, all returning Json as std::visit demands.
    // A new alternative stops the build here until it gets an overload, unless it converts
    // implicitly to one of the parameter types already listed.
    struct V {
        // A message without metadata gives null, which an expectation can tell from an object with
        // empty fields.
        Json operator()(const std::monostate&) const { return nullptr; }
        Json operator()(const ZazMsgAttachment& a) const { return attachment(a); }
        Json operator()(const ZazMsgQuote& q) const
        {
            // The quoted content is reduced to whether it exists; its own fields are not
            // described.
            Json j{{"sentTS", q.sentTS}, {"fromName", s(q.fromName)}, {"hasQuoted", q.quoted.has_value()}};
            // null means the quote has no file list at all, while an empty list still gives an
            // object with a status and [].
            j["files"] = q.files ? attachment(*q.files) : Json(nullptr);
            return j;
        }
        Json operator()(const ZazRecording& r) const { return Json{{"sid", s(r.sid)}}; }
        Json operator()(const ZazCallMsgInfo& c) const
        {
            return Json{{"status", c._callStatus}, {"duration", c._duration}};
        }
        Json operator()(const ZazGiphyMeta& g) const { return Json{{"id", s(g.id)}}; }
        Json operator()(const ZazVoicemailInfo& m) const
        {
            return Json{{"duration", m.duration},
                        {"url", s(m.url)},
                        {"transcriptUrl", s(m.transcriptUrl)},
                        {"transcriptStatus", m.transcriptStatus}};
        }
        // This alternative is a bare string, so it is wrapped under a key to give an object like
        // the other kinds.
        Json operator()(const QString& status) const { return Json{{"status", s(status)}}; }
        Json operator()(const ZazMentionNotify& m) const
        {
            return Json{{"fromUid", m.fromUid}, {"fromName", s(m.fromName)}, {"chat", s(m.chat)}, {"msgId", m.msgId}};
        }
        Json operator()(const ZazStripePaymentInfo& m) const
        {
            return Json{{"from", m.from}, {"amount", m.amount}, {"description", s(m.description)}};
        }
        Json operator()(const ZazStripeInvoiceInfo& m) const
        {
            return Json{{"isPaid", m.isPaid},
                        {"amount", m.amount},
                        {"description", s(m.description)},
                        {"textProvided", m.textProvided},
                        {"receiptUrl", s(m.receiptUrl)}};
        }
        Json operator()(const ZazHubMeta& m) const
        {
            return Json{{"type", s(toString(m.type))},
                        {"inviteId", m.inviteId},
                        {"groupId", m.groupId},
                        {"userSubscriptionId", m.userSubscriptionId},
                        {"userName", s(m.userName)}};
        }
        Json operator()(const ZazNdaInfo& m) const
        {
            // Signers are keyed by their id here, so an expectation may name just some of them;
            // the array of the DropBox signers below has to match in length and order.
            Json signers = Json::object();
            for (const auto& [id, sg] : m.signers) signers[s(id)] = Json{{"url", s(sg.url)}, {"signed", sg.signed_}};
            return Json{{"textProvided", m.textProvided},    {"status", s(m.status)},
                        {"templateUrl", s(m.templateUrl)},   {"documentUrl", s(m.documentUrl)},
                        {"templateName", s(m.templateName)}, {"signers", signers}};
        }
        Json operator()(const ZazDropBoxSignInfo& m) const
        {
            // Keeps an unset value apart from an empty one: unset becomes null, an empty string
            // becomes "".
            auto opt = [](const std::optional<QString>& t) { return t ? Json(s(*t)) : Json(nullptr); };
            Json signers = Json::array();
            for (const auto& sg : m.signers)
                signers.push_back(Json{{"subscriptionId", sg.subscriptionId},
                                       {"signed", sg.signed_},
                                       {"url", s(sg.url)}});
            // The label is computed by the model's signersStatLabel(), so comparing it tests that
            // method along with the parsed fields.
            return Json{{"documentUrl", opt(m.documentUrl)}, {"documentName", opt(m.documentName)},
                        {"status", opt(m.status)},           {"signers", signers},
                        {"textProvided", m.textProvided},    {"label", s(m.signersStatLabel())}};
        }
        Json operator()(const ZazPollInfo& m) const
        {
            Json options = Json::array();
            for (const QString& o : m.options) options.push_back(s(o));
            return Json{{"question", s(m.question)},
                        {"options", options},
                        {"isMultiple", m.isMultiple},
                        {"textProvided", m.textProvided}};
        }
        Json operator()(const ZazMeetingInfo& m) const
        {
            return Json{{"meetingId", m.meetingId},
                        {"meetingTitle", s(m.meetingTitle)},
                        {"meetingStartTime", m.meetingStartTime},
                        {"from", m.from},
                        {"status", s(m.status)},
                        {"textProvided", m.textProvided}};
        }
        Json operator()(const ZazEmailInfo& m) const { return Json{{"from", s(m.from)}, {"subject", s(m.subject)}}; }
        Json operator()(const ZazTeamInviteInfo& m) const
        {
            return Json{{"msgInviteToken", s(m.msgInviteToken)},
                        {"teamName", s(m.teamName)},
                        {"senderUid", m.senderUid},
                        {"senderName", s(m.senderName)},
                        {"personaName", s(m.personaName)}};
        }
        Json operator()(const ZazPodcastEpisodeInfo& m) const
        {
            return Json{{"logo", s(m.logo)},
                        {"name", s(m.name)},
                        {"title", s(m.title)},
                        {"player", s(m.player)},
                        {"duration", m.duration}};
        }
    };
    return std::visit(V{}, v);
}

inline Json message(const TKD::Zaz::ZazMessage& m)
{
    const std::string kind = s(TKD::Zaz::toString(m.type));
    // Drops everything up to the first dot of the type name, so "a.b" gives "b". Without a dot
    // find() returns npos, npos + 1 wraps to 0 and the whole name stays.
    Json j{{"type", kind.substr(kind.find('.') + 1)}, {"meta", meta(m.meta)}};
    j["forward"] = m.forwardInfo ? Json{{"fromUid", m.forwardInfo->fromUid}, {"fromName", s(m.forwardInfo->fromName)}}
                                 : Json(nullptr);
    Json urls = Json::array();
    for (const auto& u : m.urls) urls.push_back(Json{{"url", s(u.url)}, {"title", s(u.title)}, {"img", s(u.img)}});
    j["urls"] = urls;
    if (m.contactsInfo) {
        Json cards = Json::array();
        for (const auto& c : m.contactsInfo->contacts)
            cards.push_back(
                Json{{"url", s(c.url)}, {"userId", c.userId}, {"action", s(c.action)}, {"name", s(c.name)}});
        j["contacts"] =
            Json{{"shared", m.contactsInfo->shared}, {"textProvided", m.contactsInfo->textProvided}, {"cards", cards}};
    } else {
        // Set explicitly, because contains() reports a missing key as a mismatch even when the
        // expected value is null.
        j["contacts"] = nullptr;
    }
    return j;
}

// Whether every key of want is in got with the same value (objects compared key by key, all
// other values whole, integers exactly).
inline bool contains(const Json& got, const Json& want, std::string& where)
{
    // Keys are looked up instead of comparing the objects with ==, so their order doesn't matter
    // and extra keys in got are accepted. The caller should pass where empty, since the path is
    // built in front of what it already holds: a missing name in the first of some items reads
    // "items.[0]name absent". A plain difference in value adds just the keys and indexes that lead
    // to it.
    if (want.is_object()) {
        if (!got.is_object()) return false;
        for (auto it = want.begin(); it != want.end(); ++it) {
            const auto g = got.find(it.key());
            if (g == got.end()) {
                where = it.key() + " absent";
                return false;
            }
            if (!contains(*g, it.value(), where)) {
                where = it.key() + (where.empty() ? "" : "." + where);
                return false;
            }
        }
        return true;
    }
    if (want.is_number_integer() && got.is_number_integer()) {
        // Signs are compared before values because a signed -1 and an unsigned
        // 18446744073709551615 have the same 64 bits. A non-negative number may be stored as
        // signed on one side and unsigned on the other, so those are compared as uint64_t.
        const bool neg = want.is_number_integer() && !want.is_number_unsigned() && want.get<int64_t>() < 0;
        const bool gneg = !got.is_number_unsigned() && got.get<int64_t>() < 0;
        return neg == gneg &&
               (neg ? want.get<int64_t>() == got.get<int64_t>() : want.get<uint64_t>() == got.get<uint64_t>());
    }
    if (want.is_array() && got.is_array()) {
        // Arrays get no subset rule: the lengths must agree and elements are paired by index.
        // Objects inside them may still have extra keys.
        if (want.size() != got.size()) return false;
        for (size_t i = 0; i < want.size(); ++i)
            if (!contains(got[i], want[i], where)) {
                where = "[" + std::to_string(i) + "]" + where;
                return false;
            }
        return true;
    }
    // Reached by strings, booleans, null, floating-point numbers and pairs of different kinds;
    // where is left as it was.
    return got == want;
}

} // namespace MessageDescribe
