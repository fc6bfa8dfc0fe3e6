#include "TKD/Zaz/ZazMessageMeta.h"

#include "Log/Redact.h"
#include "TKD/UiContext.h"
#include "TKD/Zaz/ZazMessage.h"

#include <exception>

namespace TKD::Zaz {

namespace {

// A JSON object from text; throws on bad JSON or another value.
Json parseObject(const QString& text)
{
    Json j = Json::parse(text.toStdString());
    if (!j.is_object()) throw ZazMetaError("object expected");
    return j;
}

QString dumpText(const Json& j)
{
    return QString::fromStdString(j.dump(-1, ' ', false, Json::error_handler_t::replace));
}

// A metadata text as the log shows it: bracketed, by its length (it may carry invite tokens and
// signing links).
QString reduced(const QString& text)
{
    return QStringLiteral("[") + QString::fromStdString(Log::textSize(text.toStdString())) + QStringLiteral("]");
}

void failParseMessageMeta(UiContext& ctx, const QString& text, const std::exception& e)
{
    ctx.log.panic(QStringLiteral("TKD:: fail parse message meta ") + reduced(text) + QStringLiteral(": ") +
                  QString::fromUtf8(e.what()));
}

using AppReader = void (*)(const Json&, ZazMessage&);

template <ZazMsgType T>
void hub(const Json& o, ZazMessage& m)
{
    m.meta = ZazHubMeta::fromJson(T, o);
}

// Sets contactsInfo before the cards are read, so its flags stay when a card fails.
void contacts(const Json& o, ZazMessage& m)
{
    const bool shared = ZazMetaJson::reqBool(o, "shared");
    const bool textProvided = ZazMetaJson::reqBool(o, "text_provided");
    m.contactsInfo = ZazContactsInfo(shared, textProvided);
    m.contactsInfo->parseCards(o);
}

void meeting(const Json& o, ZazMessage& m)
{
    m.meta = ZazMeetingInfo::fromJson(o);
}

struct AppRow {
    const char* type;
    ZazMsgType kind;
    AppReader read;
};

// In the order the types are compared.
constexpr AppRow kAppRows[] = {
    {"invite-to-tallik", ZazMsgType::smsInvite, [](const Json&, ZazMessage&) {}},
    {"giphy", ZazMsgType::giphy, [](const Json& o, ZazMessage& m) { m.meta = ZazGiphyMeta::fromJSON(o); }},
    {"voicemail", ZazMsgType::voicemail,
     [](const Json& o, ZazMessage& m) { m.meta = ZazVoicemailInfo::fromJson(ZazMetaJson::reqObject(o, "voicemail")); }},
    {"chat-invite", ZazMsgType::chatInvite,
     [](const Json& o, ZazMessage& m) { m.meta = ZazMetaJson::reqText(o, "status"); }},
    {"mention-notify", ZazMsgType::mentionNotify,
     [](const Json& o, ZazMessage& m) { m.meta = ZazMentionNotify::fromJson(o); }},
    {"payment_intent", ZazMsgType::stripePayment,
     [](const Json& o, ZazMessage& m) { m.meta = ZazStripePaymentInfo::fromJson(o); }},
    {"ex:invoice", ZazMsgType::stripeInvoice,
     [](const Json& o, ZazMessage& m) { m.meta = ZazStripeInvoiceInfo::fromJson(o); }},
    {"HubInviteInvitationPending", ZazMsgType::hubInvite, hub<ZazMsgType::hubInvite>},
    {"HubInviteInvitationRejected", ZazMsgType::hubInviteReject, hub<ZazMsgType::hubInviteReject>},
    {"HubInviteInvitationConfirmed", ZazMsgType::hubInviteConfirm, hub<ZazMsgType::hubInviteConfirm>},
    {"HubInviteRequestPending", ZazMsgType::hubJoinRequest, hub<ZazMsgType::hubJoinRequest>},
    {"HubInviteRequestConfirmed", ZazMsgType::hubJoinRequestConfirm, hub<ZazMsgType::hubJoinRequestConfirm>},
    {"HubInviteRequestRejected", ZazMsgType::hubJoinRequestDecline, hub<ZazMsgType::hubJoinRequestDecline>},
    {"ConnectRequestPending", ZazMsgType::connectRequest, hub<ZazMsgType::connectRequest>},
    {"ConnectRequestRejected", ZazMsgType::connectRequestRejected, hub<ZazMsgType::connectRequestRejected>},
    {"ConnectRequestConfirmed", ZazMsgType::connectRequestConfirmed, hub<ZazMsgType::connectRequestConfirmed>},
    {"contacts", ZazMsgType::contacts, contacts},
    {"ex:nda", ZazMsgType::nda, [](const Json& o, ZazMessage& m) { m.meta = ZazNdaInfo::fromJson(o); }},
    {"ex:dropboxsign", ZazMsgType::dropBoxSign,
     [](const Json& o, ZazMessage& m) { m.meta = ZazDropBoxSignInfo::fromJson(o); }},
    {"poll", ZazMsgType::poll, [](const Json& o, ZazMessage& m) { m.meta = ZazPollInfo::fromJson(o); }},
    {"meeting-invite", ZazMsgType::meetingInvite, meeting},
    {"meeting-removed", ZazMsgType::meetingRemove, meeting},
    {"meeting-info", ZazMsgType::meetingInfo, meeting},
    {"email", ZazMsgType::email, [](const Json& o, ZazMessage& m) { m.meta = ZazEmailInfo::fromJson(o); }},
    {"TeamInvite", ZazMsgType::teamInvite,
     [](const Json& o, ZazMessage& m) { m.meta = ZazTeamInviteInfo::fromJson(o); }},
    {"podcast", ZazMsgType::podcast, [](const Json& o, ZazMessage& m) { m.meta = ZazPodcastEpisodeInfo::fromJson(o); }},
};

} // namespace

void ZazMessageMeta::decodeMeta(const tkd_zaz_MsgInfo& info, ZazMessage& msg)
{
    UiContext& ctx = msg.context();
    const QString metaText = Tkd::str(info.meta);
    if (NativeType(info.type) == NativeType::Meta) {
        switch (MetaKind(info.kind)) {
        case MetaKind::None:
            if (info.appMeta.len > 0) _parseAppMeta(Tkd::str(info.appMeta), msg);
            break;
        case MetaKind::CallRecord:
            msg.meta = ZazCallMsgInfo(ctx, msg.impl);
            msg.type = ZazMsgType::call;
            break;
        case MetaKind::Attachment:
            msg.meta = ZazMsgAttachment(ctx, msg.impl);
            msg.type = ZazMsgType::attachment;
            if (info.appMeta.len > 0) _parseAppMeta(Tkd::str(info.appMeta), msg);
            break;
        case MetaKind::Quote:
        case MetaKind::SPCRecording:
        case MetaKind::ConfRecording: _parseMeta(metaText, msg); return;
        default: ctx.log.panic(QStringLiteral("TKD: Unsuported message meta type ") + QString::number(info.kind));
        }
    } else {
        switch (NativeType(info.type)) {
        case NativeType::Join: msg.type = ZazMsgType::join; break;
        case NativeType::Leave: msg.type = ZazMsgType::leave; break;
        case NativeType::Call:
            msg.type = ZazMsgType::call;
            msg.meta = ZazCallMsgInfo(ctx, msg.impl);
            break;
        case NativeType::ShareHistory: msg.type = ZazMsgType::shareHistory; break;
        default: break;
        }
    }
    if (metaText.isEmpty()) return;
    try {
        _parseGenericMeta(msg, parseObject(metaText));
    } catch (const std::exception& e) {
        failParseMessageMeta(ctx, metaText, e);
    }
}

void ZazMessageMeta::_parseMeta(const QString& text, ZazMessage& msg)
{
    try {
        _doParseMeta(parseObject(text), msg);
    } catch (const std::exception& e) {
        failParseMessageMeta(msg.context(), text, e);
    }
}

void ZazMessageMeta::_parseMetaMap(const Json& o, ZazMessage& msg)
{
    try {
        _doParseMeta(o, msg);
    } catch (const std::exception& e) {
        msg.context().log.panic(QStringLiteral("TKD:: fail parse message meta map: ") + QString::fromUtf8(e.what()));
    }
}

void ZazMessageMeta::_doParseMeta(const Json& o, ZazMessage& msg)
{
    const QString type = ZazMetaJson::optText(o, "type");
    if (type == QLatin1String("quote")) {
        msg.meta = ZazMsgQuote::fromJson(o);
        msg.type = ZazMsgType::quote;
        auto* q = msg.metaAs<ZazMsgQuote>();
        if (msg.impl && q->files && !q->files->items.empty()) q->files->tryLoadFilesPath(msg.context(), msg.impl);
    } else if (type == QLatin1String("SPCRecording")) {
        msg.meta = ZazRecording::fromJson(o);
        msg.type = ZazMsgType::spcRecording;
    } else if (type == QLatin1String("ConfRecording")) {
        msg.meta = ZazRecording::fromJson(o);
        msg.type = ZazMsgType::confRecording;
    } else if (type == QLatin1String("attachment")) {
        msg.meta = ZazMsgAttachment::fromMetaMap(o);
        msg.type = ZazMsgType::attachment;
    } else if (!type.isEmpty()) {
        msg.context().log.panic(QStringLiteral("TKD:: unsuported message meta type [") +
                                QString::fromStdString(Log::outsideText(type.toStdString(), 64)) +
                                QStringLiteral("] in ") + reduced(dumpText(o)));
    } else if (const Json* files = ZazMetaJson::optArray(o, "files")) {
        msg.meta = ZazMsgAttachment::fromMetaArray(*files);
        msg.type = ZazMsgType::attachment;
    }
    _parseGenericMeta(msg, o);
}

void ZazMessageMeta::_parseGenericMeta(ZazMessage& msg, const Json& o)
{
    if (const Json* f = ZazMetaJson::optObject(o, "forward")) msg.forwardInfo = ZazForwardInfo::fromJson(*f);
}

void ZazMessageMeta::_parseAppMeta(const QString& text, ZazMessage& msg)
{
    try {
        const Json j = parseObject(text);
        const auto t = j.find("type");
        if (t != j.end() && !t->is_null()) {
            const AppRow* row = nullptr;
            if (t->is_string())
                for (const AppRow& r : kAppRows)
                    if (t->get_ref<const std::string&>() == r.type) {
                        row = &r;
                        break;
                    }
            if (row) {
                row->read(j, msg);
                if (row->kind != ZazMsgType::contacts)
                    msg.type = row->kind;
                else if (msg.contactsInfo->shared && msg.type != ZazMsgType::attachment)
                    msg.type = ZazMsgType::contacts;
            } else {
                const QString shown =
                    t->is_string() ? QString::fromStdString(t->get_ref<const std::string&>()) : dumpText(*t);
                msg.context().log.panic(QStringLiteral("Unsuported app meta type ") +
                                        QString::fromStdString(Log::outsideText(shown.toStdString(), 64)) +
                                        QStringLiteral(" in ") + reduced(text));
            }
        }
        if (const Json* arr = ZazMetaJson::optArray(j, "urls")) {
            std::vector<ZazUrlInfo> found;
            for (const Json& e : *arr)
                found.push_back({ZazMetaJson::optText(e, "url"), ZazMetaJson::optText(e, "title"),
                                 ZazMetaJson::optText(e, "img")});
            msg.urls.insert(msg.urls.end(), found.begin(), found.end());
        }
    } catch (const std::exception& e) {
        msg.context().log.panic(QStringLiteral("Fail parse app meta ") + reduced(text) + QStringLiteral(": ") +
                                QString::fromUtf8(e.what()));
    }
}

} // namespace TKD::Zaz
