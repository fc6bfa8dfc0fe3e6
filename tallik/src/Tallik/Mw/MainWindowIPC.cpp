#include "Tallik/Mw/MainWindowIPC.h"

#include "TKD/UiContext.h"

namespace Tallik::Mw {

namespace {

using Json = nlohmann::ordered_json;

QString joined(std::initializer_list<QString> fields)
{
    QString out;
    bool first = true;
    for (const QString& f : fields) {
        if (!first) out += ':';
        out += f;
        first = false;
    }
    return out;
}

QString num(int64_t v)
{
    return QString::number(v);
}

// At most four fields: the text split at its first three ":"s.
QStringList fourFields(const QString& text)
{
    QStringList parts;
    qsizetype from = 0;
    while (parts.size() < 3) {
        const qsizetype at = text.indexOf(':', from);
        if (at < 0) break;
        parts.push_back(text.mid(from, at - from));
        from = at + 1;
    }
    parts.push_back(text.mid(from));
    return parts;
}

QString field(const QStringList& parts, qsizetype i)
{
    return i < parts.size() ? parts[i] : QString();
}

// The first two ":"-separated parts as integers.
std::pair<int64_t, int64_t> twoInts(const QString& text)
{
    const QStringList parts = text.split(':');
    if (parts.size() < 2) throw IPCPayloadError("two fields expected in [" + text.toStdString() + "]");
    return {MainWindowIPC::parseInt(parts[0]), MainWindowIPC::parseInt(parts[1])};
}

// Requests 12 to 15 travel as JSON objects: numbers ("chat:<hex>") and free text may hold ':'.
QString jsonFields(std::initializer_list<std::pair<const char*, QString>> fields)
{
    Json doc = Json::object();
    for (const auto& f : fields) doc[f.first] = f.second.toStdString();
    return QString::fromStdString(doc.dump());
}

// The named text fields of a JSON object payload; none when text is no JSON object (the older
// ':'-joined form). A field that is missing or not a text reads empty.
std::optional<QStringList> jsonFieldsOf(const QString& text, std::initializer_list<const char*> names)
{
    if (!text.startsWith('{')) return std::nullopt;
    const Json doc = Json::parse(text.toStdString(), nullptr, false);
    if (!doc.is_object()) return std::nullopt;
    QStringList out;
    for (const char* name : names) {
        const auto it = doc.find(name);
        out.push_back(it != doc.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString());
    }
    return out;
}

} // namespace

void MainWindowIPC::send(TKD::UiContext& ctx, int32_t code, const QString& text, TextReply onReply)
{
    ctx.channel.doIPC(code, text, kMainWindow, std::move(onReply));
}

void MainWindowIPC::holdAndAccept(TKD::UiContext& ctx, int64_t callId, int64_t activeCallId)
{
    send(ctx, kHoldAndAccept, joined({num(callId), num(activeCallId)}));
}

void MainWindowIPC::getChatAvatarInfo(TKD::UiContext& ctx, const QString& chatId, TextReply onReply)
{
    send(ctx, kChatAvatarInfo, chatId, std::move(onReply));
}

void MainWindowIPC::setFraudDetectedStatus(TKD::UiContext& ctx, const QString& status)
{
    send(ctx, kFraudDetectedStatus, status);
}

void MainWindowIPC::setCallActive(TKD::UiContext& ctx, const QString& callSessionId)
{
    send(ctx, kSetCallActive, callSessionId);
}

void MainWindowIPC::openChatByUID(TKD::UiContext& ctx, const QString& uid, const QString& myUid,
                                  const QString& myNumber)
{
    send(ctx, kOpenChatByUID, jsonFields({{"uid", uid}, {"myUid", myUid}, {"myNumber", myNumber}}));
}

void MainWindowIPC::sendMessageToUid(TKD::UiContext& ctx, const QString& uid, const QString& text, const QString& myUid)
{
    send(ctx, kSendMessageToUid, jsonFields({{"uid", uid}, {"myUid", myUid}, {"myNumber", QString()}, {"text", text}}));
}

void MainWindowIPC::openChatByNumber(TKD::UiContext& ctx, const QString& number, const QString& myUid,
                                     const QString& myNumber)
{
    send(ctx, kOpenChatByNumber, jsonFields({{"number", number}, {"myNumber", myNumber}, {"myUid", myUid}}));
}

void MainWindowIPC::sendMessageToNumber(TKD::UiContext& ctx, const QString& number, const QString& text,
                                        const QString& myUid)
{
    send(ctx, kSendMessageToNumber,
         jsonFields({{"number", number}, {"myNumber", QString()}, {"myUid", myUid}, {"text", text}}));
}

void MainWindowIPC::getMeetingTitle(TKD::UiContext& ctx, int64_t meetingId, TextReply onReply)
{
    send(ctx, kMeetingTitle, num(meetingId), std::move(onReply));
}

void MainWindowIPC::getMeetingAttendees(TKD::UiContext& ctx, int64_t personaUid, int64_t bridgeId)
{
    send(ctx, kMeetingAttendees, joined({num(personaUid), num(bridgeId)}));
}

void MainWindowIPC::getRecents(TKD::UiContext& ctx, RecentsReply onItems, int64_t personaUid)
{
    TKD::UiContext* c = &ctx;
    send(ctx, kRecents, num(personaUid), [c, onItems = std::move(onItems)](const QString& text) {
        QList<RecentItemInfo> items;
        try {
            items = parseRecentsData(text);
        } catch (const IPCPayloadError& e) {
            c->log.error(QString("Bad recents reply: ") + e.what());
            return;
        }
        if (onItems) onItems(items);
    });
}

void MainWindowIPC::setHostLobbyAutoAcceptGroupId(TKD::UiContext& ctx, std::optional<int64_t> groupId)
{
    send(ctx, kHostLobbyAutoAcceptGroup, groupId ? num(*groupId) : QString(""));
}

void MainWindowIPC::acceptHostLobbyGroup(TKD::UiContext& ctx, int64_t groupId, int64_t masterCallId)
{
    send(ctx, kHostLobbyAcceptGroup, joined({num(groupId), num(masterCallId)}));
}

void MainWindowIPC::acceptHostLobbyCall(TKD::UiContext& ctx, int64_t callSessionId, int64_t targetCallId)
{
    send(ctx, kHostLobbyAcceptCall, joined({num(callSessionId), num(targetCallId)}));
}

int64_t MainWindowIPC::parseInt(const QString& text)
{
    bool ok = false;
    const qlonglong v = text.trimmed().toLongLong(&ok, 10);
    if (!ok) throw IPCPayloadError("not an integer: [" + text.toStdString() + "]");
    return v;
}

HoldAndAcceptInfo MainWindowIPC::parseHoldAndAccept(const QString& text)
{
    const auto [callId, activeCallId] = twoInts(text);
    return {callId, activeCallId};
}

ChatInfo MainWindowIPC::parseChatInfo(const QString& text)
{
    const QStringList p = jsonFieldsOf(text, {"uid", "myUid", "myNumber", "text"}).value_or(fourFields(text));
    return {field(p, 0), field(p, 1), field(p, 2), field(p, 3)};
}

ChatByNumberInfo MainWindowIPC::parseChatByNumberInfo(const QString& text)
{
    const QStringList p = jsonFieldsOf(text, {"number", "myNumber", "myUid", "text"}).value_or(fourFields(text));
    return {field(p, 0), field(p, 1), field(p, 2), field(p, 3)};
}

GetMeetingAttendeesData MainWindowIPC::parseGetMeetingAttendeesData(const QString& text)
{
    const auto [personaUid, bridgeId] = twoInts(text);
    return {personaUid, bridgeId};
}

bool MainWindowIPC::parsetSetMainWindowFocus(const QString& text)
{
    return text == "1";
}

QString MainWindowIPC::serializeRecentsData(const QList<RecentItemInfo>& items)
{
    Json list = Json::array();
    for (const RecentItemInfo& item : items) list.push_back(item.toJson());
    Json doc;
    doc["items"] = std::move(list);
    return QString::fromStdString(doc.dump());
}

QList<RecentItemInfo> MainWindowIPC::parseRecentsData(const QString& text)
{
    const Json doc = Json::parse(text.toStdString(), nullptr, false);
    if (!doc.is_object()) throw IPCPayloadError("recents reply is not an object");
    const auto items = doc.find("items");
    if (items == doc.end() || !items->is_array()) throw IPCPayloadError("recents reply without items");
    QList<RecentItemInfo> out;
    for (const Json& element : *items) {
        std::optional<RecentItemInfo> item = RecentItemInfo::fromJSON(element);
        if (!item) throw IPCPayloadError("incomplete recent item " + element.dump());
        out.push_back(std::move(*item));
    }
    return out;
}

} // namespace Tallik::Mw
