#pragma once
// PeerCall: the same audio call between two independent SIP user agents (baresip), for the cost
// benchmark's comparison. Each agent has a sound server of its own set up as the programs' are
// (the microphone a null sink with the tone in it, the speaker a null sink whose monitor is
// recorded) and the codec the programs negotiate: Opus at 48 kHz, mono, 32 kbit/s, at the complexity
// given, 20 ms packets, SRTP, with the agent's noise suppression and gain control (it has no echo
// canceller). Both run in a network namespace of their own (the call's packets stay in it); that
// needs baresip, unshare and ip, and the right to make the namespace.
#include "CallRunIntegration/CallRun.h"

#include "TestSupport/TempDir.h"

#include <sys/types.h>

#include <chrono>
#include <memory>
#include <string>

namespace TestUtil {
class ChildProcess;
}

namespace CallCost {

class PeerCall {
public:
    // Why no peer call can be made here; empty when one can.
    static std::string unavailable();

    // serverTone: the microphones' tones from the servers' generators, as the benchmark's own
    // call has them by default; otherwise from the harness's players. processing: the agent's
    // noise suppression and gain control loaded. complexity: the Opus encoder's (0..10).
    PeerCall(bool serverTone, bool processing, int complexity);
    ~PeerCall();
    PeerCall(const PeerCall&) = delete;
    PeerCall& operator=(const PeerCall&) = delete;

    // Waits until A's agent has the call and each side's speaker plays the other's tone.
    bool waitEstablished(std::chrono::seconds limit);
    pid_t pidA() const { return m_pidA; }
    pid_t pidB() const { return m_pidB; }
    // What went wrong, for a failed wait: the agents' logs' ends and what each speaker hears.
    std::string describe() const;

    CallRun::Sound soundA, soundB;

private:
    TestSupport::TempDir m_dir{"tk-peer-call"};
    std::unique_ptr<TestUtil::ChildProcess> m_shell; // unshare's shell, the agents' parent
    pid_t m_pidA = -1, m_pidB = -1;
};

} // namespace CallCost
