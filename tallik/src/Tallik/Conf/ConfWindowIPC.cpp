/*
 * Turns the conference window's requests into text and back. The senders write a payload and pass
 * it to that window over the channel; the parsers undo this and throw rather than return a partly
 * filled record. install plugs the attendee sender into the Mw side as a stored function.
 */
#include "Tallik/Conf/ConfWindowIPC.h"

#include "TKD/UiContext.h"
#include "Tallik/Mw/ConfWindowIPC.h"

#include <nlohmann/json.hpp>

#include <QStringList>

namespace Tallik::Conf {

namespace {

using Json = nlohmann::ordered_json;

void send(TKD::UiContext& ctx, int32_t code, const QString& text)
{
    ctx.channel.doIPC(code, text, ConfWindowIPC::kConfWindow);
}

// The whole field has to be a number: "12x" and an empty field both throw, and what names the
// field in the message.
int64_t integer(const QString& field, const char* what)
{
    bool ok = false;
    const int64_t v = field.toLongLong(&ok);
    if (!ok) throw Mw::IPCPayloadError(std::string("Bad ") + what + ": " + field.toStdString());
    return v;
}

} // namespace

void ConfWindowIPC::onHostLobbyCallApproved(TKD::UiContext& ctx, int64_t callId, int64_t groupId,
                                            const std::optional<QString>& groupName)
{
    QString text = QString::number(callId) + ':' + QString::number(groupId);
    // A missing name adds no third field, while an empty one leaves a trailing ':', so the parser
    // can tell the two apart.
    if (groupName) text += ':' + *groupName;
    send(ctx, kHostLobbyCallApproved, text);
}

void ConfWindowIPC::onHostLobbyAutoAcceptGroupIdChanged(TKD::UiContext& ctx, std::optional<int64_t> groupId)
{
    send(ctx, kHostLobbyAutoAcceptGroup, groupId ? QString::number(*groupId) : QString());
}

void ConfWindowIPC::sendMeetingAttendees(TKD::UiContext& ctx, int64_t personaUid, int64_t bridgeId,
                                         const std::vector<uint64_t>& attendees)
{
    Json doc = Json::object();
    doc["persona"] = personaUid;
    doc["bridge"] = bridgeId;
    doc["attendees"] = attendees;
    send(ctx, kMeetingAttendees, QString::fromStdString(doc.dump()));
}

HostLobbyCallApproveData ConfWindowIPC::parseHostLobbyCallApprovedData(const QString& text)
{
    const QStringList fields = text.split(':');
    if (fields.size() < 2) throw Mw::IPCPayloadError("Bad host lobby approve data: " + text.toStdString());
    HostLobbyCallApproveData out;
    out.callId = integer(fields[0], "call id");
    out.groupId = integer(fields[1], "group id");
    // The name is joined again from all that follows the second ':', so "7:42:a:b" gives call 7,
    // group 42 and the name "a:b".
    if (fields.size() > 2) out.groupName = fields.mid(2).join(':');
    return out;
}

MeetingAttendeesData ConfWindowIPC::parseMeetingAttendeesData(const QString& text)
{
    // With exceptions turned off, bad JSON yields a discarded value, which is not an object
    // either, so one test covers both cases.
    const Json doc = Json::parse(text.toStdString(), nullptr, false);
    if (!doc.is_object()) throw Mw::IPCPayloadError("Meeting attendees: not a JSON object");
    const auto attendees = doc.find("attendees");
    const auto persona = doc.find("persona");
    const auto bridge = doc.find("bridge");
    if (attendees == doc.end() || !attendees->is_array())
        throw Mw::IPCPayloadError("Meeting attendees: no attendees array");
    // The persona has to be present although the record does not carry it.
    if (persona == doc.end() || !persona->is_number_integer())
        throw Mw::IPCPayloadError("Meeting attendees: no persona");
    if (bridge == doc.end() || !bridge->is_number_integer()) throw Mw::IPCPayloadError("Meeting attendees: no bridge");
    MeetingAttendeesData out;
    out.bridgeId = bridge->get<int64_t>();
    for (const Json& a : *attendees) {
        if (!a.is_number_integer()) throw Mw::IPCPayloadError("Meeting attendees: an attendee is not an integer");
        out.attendees.push_back(a.get<uint64_t>());
    }
    return out;
}

void ConfWindowIPC::install(TKD::UiContext& ctx)
{
    TKD::UiContext* c = &ctx;
    Mw::ConfWindowIPC::of(ctx).sendMeetingAttendees = [c](uint64_t persona, uint64_t bridge,
                                                          const std::vector<uint64_t>& ids) {
        // The casts keep the bits: a bridge id above the int64 range travels as a negative number,
        // and the cast back to uint64 in ConfWindow::onIPCCall restores it.
        sendMeetingAttendees(*c, static_cast<int64_t>(persona), static_cast<int64_t>(bridge), ids);
    };
}

} // namespace Tallik::Conf
