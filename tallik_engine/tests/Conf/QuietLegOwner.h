#pragma once
// ConfTest::QuietLegOwner: a call leg's owner for tests of the leg's media: the session flags the
// test sets, fixed answers to the leg's calls (legCalls), the last presenter state, the counts of
// missing-camera reports and of call-sound refreshes; its participants list tells nobody.
#include "TKE/Conf/ParticipantsList.h"
#include "TKE/Conf/SessionFlags.h"
#include "TKE/Conf/VoipCall.h"

#include <cstdint>

namespace ConfTest {

struct QuietLegOwner : TKE::Conf::LegOwner, TKE::Conf::ParticipantsListener {
    explicit QuietLegOwner(uint32_t flags = TKE::Conf::SessionFlags::audioOn, bool legCalls = true)
        : flags(flags), legCalls(legCalls), participants(*this)
    {}

    void participantAdded(const TKE::Conf::ParticipantCopy&) override {}
    void participantChanged(const TKE::Conf::ParticipantCopy&) override {}
    void participantStateChanged(uint32_t, uint32_t, uint32_t, uint32_t) override {}
    void participantRemoved(uint32_t) override {}
    void remoteVideoChanged(bool) override {}

    uint32_t legSessionFlags() const override { return flags; }
    uint64_t legConferenceOwner() const override { return 0; }
    uint32_t legNumber() const override { return 1; }
    const void* legSession() const override { return this; }
    TKE::Conf::ParticipantsList& legParticipants() override { return participants; }
    void setChatId(const ZAZ::ChatID&) override {}
    void setConferenceOwner(uint64_t) override {}
    bool refreshStatus(bool) override { return legCalls; }
    bool syncVoipLeg(bool) override { return legCalls; }
    bool stopVoipLeg() override { return legCalls; }
    void hungup() override {}
    void setRecordingState(bool) override {}
    void onScreenSharingLost() override {}
    void setRemotePresenter(bool on) override { remotePresenter = on; }
    void updateSounds() override { ++soundUpdates; }
    void cameraUnavailable() override { ++noCamera; }

    uint32_t flags;
    const bool legCalls;
    bool remotePresenter = false;
    int noCamera = 0;
    int soundUpdates = 0;
    TKE::Conf::ParticipantsList participants;
};

} // namespace ConfTest
