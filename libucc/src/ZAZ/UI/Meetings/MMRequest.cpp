/*
 * Carries a meeting request from its reply or error to the persona's meetings manager. A packet of
 * the meeting type goes to the subclass's onMeetingReply, while an error result, or an exception
 * thrown during that reading, is turned into an Error2 and ends in fail. Results cross to the UI
 * side through post. The static helpers encode and decode the byte layouts of user ids and
 * attendees that the meeting packets share.
 */
#include "ZAZ/UI/Meetings/MMRequest.h"

#include "Log/Log.h"
#include "UCP/PKT/KVCursor.h"
#include "ZAZ/ProgressStatus.h"
#include "ZAZ/UI/Meetings/AMeetingsManager.h"
#include "ZAZ/UI/Session/BasePersona.h"

#include <cstring>
#include <exception>
#include <utility>

namespace ZAZ::UI {

MMRequest::MMRequest(const char* name, BasePersona* persona, AMeeting* meeting, UCP::PKT::MeetingPacket* packet)
    : ZAZPersonaRequest(name, persona, packet), m_meeting(meeting)
{}

MMRequest::~MMRequest() = default;

void MMRequest::onOtherPacket(UCP::PKT::BasePacket* packet)
{
    if (!packet) return;
    // This check makes the static_cast below valid, so it has to stay ahead of it.
    if (packet->type() != UCP::PKT::MeetingPacket::kType) {
        if (const char* text = otherPacketText()) LOG_PNC(text, packet->type());
        return;
    }
    try {
        onMeetingReply(*static_cast<UCP::PKT::MeetingPacket*>(packet));
    } catch (const std::exception& e) {
        LOG_FLT("ZAZ::UI %s[%p] bad reply: %s", name(), static_cast<void*>(this), e.what());
        fail(badReply(e.what()));
    }
}

void MMRequest::onError(ZAZ::ProgressStatus* result)
{
    // A null result is reported as an aborted one, so fail still gets an error object.
    fail(errorOf(result ? *result : ZAZ::ProgressStatus::aborted()));
}

void MMRequest::fail(ErrorPtr error)
{
    LOG_FLT("ZAZ::UI %s[%p] failed, code: %u, msg: %s", name(), static_cast<void*>(this), error->code,
            error->text.c_str());
}

MMRequest::ErrorPtr MMRequest::makeError(const ZAZ::ProgressStatus& result)
{
    return ErrorPtr::adopt(new ZAZ::Error2(result));
}

MMRequest::ErrorPtr MMRequest::badReply(const char* what)
{
    ZAZ::ProgressStatus status;
    status.text = std::string("bad reply: ") + what;
    ErrorPtr e = makeError(status);
    e->kind = kBadReplyKind;
    e->code = 0;
    return e;
}

void MMRequest::addUserIds(UCP::PKT::MeetingPacket& packet, uint32_t key, const std::set<uint64_t>& userIds)
{
    // Ids are written low byte first whatever the host's byte order: 0x0102 becomes 02 01 and six
    // zero bytes. The reserved size must match the loop exactly, since out is not checked against
    // an end.
    uint8_t* out = packet.reserveString(key, static_cast<uint32_t>(userIds.size() * 8));
    for (uint64_t uid : userIds) {
        for (int i = 0; i < 8; ++i) *out++ = static_cast<uint8_t>(uid >> (8 * i));
    }
}

void MMRequest::readAttendees(Utils::StrSlice bytes, std::vector<AMeeting::Attendee>& out)
{
    const auto* p = reinterpret_cast<const uint8_t*>(bytes.ptr);
    // Whole records only: 40 bytes give 2 attendees and the last 8 bytes are dropped. A zero or
    // negative length gives none.
    const size_t n = bytes.len > 0 ? static_cast<size_t>(bytes.len) / 16 : 0;
    for (size_t i = 0; i < n; ++i, p += 16) {
        AMeeting::Attendee a;
        for (int b = 0; b < 8; ++b) a.userId |= static_cast<uint64_t>(p[b]) << (8 * b);
        a.state = p[15];
        out.push_back(a);
    }
}

uint64_t MMRequest::personaUid() const noexcept
{
    return persona() ? persona()->uid() : 0;
}

void MMRequest::post(std::function<void(AMeetingsManager&)> fn)
{
    postToUI([fn = std::move(fn)](BasePersona& persona) {
        // The manager is looked up when the job runs, not when it is posted; a persona without one
        // by then drops the result.
        if (AMeetingsManager* m = persona.meetingsManager()) fn(*m);
    });
}

} // namespace ZAZ::UI
