#pragma once
// A persona with a recording meetings manager: the requests it sends (hex of the packet, the
// request id 0), its notifications and the retries it schedules, which the test runs itself.
#include "ClientSupport/ClientHarness.h"
#include "Records/ZazTestSupport.h"
#include "UCP/BaseProtocol.h"
#include "UCP/PKT/MeetingPacket.h"
#include "ZAZ/UI/Meetings/AMeetingsManager.h"
#include "ZAZ/UI/Session/BasePersona.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <functional>
#include <string>
#include <vector>

namespace MeetingsTest {

using namespace ZazTest;

inline std::string hex64(uint64_t v)
{
    char b[24];
    std::snprintf(b, sizeof b, "%llX", static_cast<unsigned long long>(v));
    return b;
}

class RecordingManager : public ZAZ::UI::AMeetingsManager {
public:
    using AMeetingsManager::AMeetingsManager;

    void onMeetingUpdated(ZAZ::UI::AMeeting* m) override { events.push_back("updated " + hex64(m->id())); }
    void onMeetingAdded(ZAZ::UI::AMeeting* m) override { events.push_back("added " + hex64(m->id())); }
    void onMeetingRemoved(ZAZ::UI::AMeeting* m) override { events.push_back("removed " + hex64(m->id())); }

    // Runs the retries scheduled so far, in order.
    void runRetries()
    {
        auto due = std::move(retries);
        retries.clear();
        for (auto& fn : due) fn(*this);
    }
    // The requests sent since the last call, as "kind" only.
    std::vector<uint32_t> takeKinds()
    {
        std::vector<uint32_t> out;
        for (auto& s : sent) out.push_back(s.first);
        sent.clear();
        return out;
    }

    std::vector<std::pair<uint32_t, std::string>> sent;
    std::vector<std::string> events;
    std::vector<uint32_t> delays;
    std::vector<std::function<void(AMeetingsManager&)>> retries;
    uint64_t timeZone = 0;
    bool useLocalZone = false;
    // Off: the requests go to the session.
    bool record = true;

protected:
    void sendRequest(Request request, ZAZ::UI::AMeeting* meeting, UCP::PKT::MeetingPacket* packet,
                     uint64_t userId) override
    {
        if (!record) {
            AMeetingsManager::sendRequest(request, meeting, packet, userId);
            return;
        }
        sent.emplace_back(request, toHex(Bytes(packet->data(), packet->data() + packet->length())));
        packet->release();
    }
    void schedule(uint32_t ms, std::function<void(AMeetingsManager&)> fn) override
    {
        delays.push_back(ms);
        retries.push_back(std::move(fn));
    }
    uint64_t localTimeZone() const override { return useLocalZone ? AMeetingsManager::localTimeZone() : timeZone; }
};

class Persona : public ZAZ::UI::BasePersona {
public:
    static constexpr uint64_t kUid = 0x64;

    explicit Persona(ZAZ::UI::NetClient* nc) : BasePersona(nc, kUid, 0) { m_meetings = new RecordingManager(this); }
    RecordingManager& mm() { return *static_cast<RecordingManager*>(m_meetings); }
    // Missed events processed: the manager's first sync runs.
    void ready() { onMissedEventsProcessed(); }
    void disconnect() { onClientDisconnected(); }
};

inline ZAZ::UI::MeetingInfoFull record(uint64_t id, uint64_t version, uint64_t attendeesVersion = 0)
{
    ZAZ::UI::MeetingInfoFull r;
    r.id = id;
    r.title = "M" + hex64(id);
    r.version = version;
    r.attendeesVersion = attendeesVersion;
    return r;
}

// A received meeting packet of the command and meeting id with the entry bytes.
inline UCP::PKT::Ptr<UCP::PKT::MeetingPacket> meetingPacket(uint16_t command, uint64_t id, const Wire& w)
{
    UCP::registerPacketFactories();
    Wire full = w;
    full.at<uint16_t>(16, command).at<uint64_t>(24, id);
    auto p = receive(full.bytes());
    return UCP::PKT::Ptr<UCP::PKT::MeetingPacket>(static_cast<UCP::PKT::MeetingPacket*>(p.get()));
}

inline Wire meetingWire()
{
    return Wire(UCP::PKT::MeetingPacket::kType, 0, 16);
}

// A client without a server, a persona with the recording manager, and the time zone pinned to
// North-American rules (standard -300 minutes, daylight -240, type 3).
class MeetingsOnAClient : public ClientTest::ClientFixture {
protected:
    void SetUp() override
    {
        if (const char* tz = std::getenv("TZ")) m_savedZone = tz;
        setenv("TZ", "EST5EDT,M3.2.0,M11.1.0", 1);
        tzset();
        ClientFixture::SetUp();
        persona = makeRef<Persona>(nc);
    }
    void TearDown() override
    {
        persona = nullptr;
        ClientFixture::TearDown();
        if (m_savedZone)
            setenv("TZ", m_savedZone->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

    RefObj::Ptr<Persona> persona;

private:
    std::optional<std::string> m_savedZone;
};

} // namespace MeetingsTest
