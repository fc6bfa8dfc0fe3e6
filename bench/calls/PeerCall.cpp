/*
 * Sets up a real SIP call between two baresip agents, A and B, and tells whether audio passes both
 * ways. The constructor writes each agent's files, then starts one shell in its own network
 * namespace that launches B, waits for it, launches A to dial, and prints both process ids. Those
 * ids carry the state: waitEstablished gives up without them, and the destructor stops the agents
 * through them. The call counts as up when A's log says so and each side's sound server hears the
 * other's tone.
 */
#include "PeerCall.h"

#include "TestSupport/ChildProcess.h"
#include "TestSupport/ReadFile.h"
#include "TestSupport/WaitFor.h"

#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <sstream>

namespace CallCost {

namespace {

constexpr const char* kBaresip = "/usr/bin/baresip";
constexpr const char* kUnshare = "/usr/bin/unshare";

// The agent's configuration: the sound server through ALSA's PulseAudio device, Opus as the
// programs send it (the speech application with in-band FEC, at their bitrate and the complexity
// given), SRTP, with or without the agent's noise suppression and gain control.
std::string config(int port, bool processing, int complexity)
{
    std::ostringstream out;
    out << "poll_method epoll\n"
        << "sip_listen 127.0.0.1:" << port << "\n"
        << "call_local_timeout 120\n"
        << "audio_player alsa,pulse\naudio_source alsa,pulse\naudio_alert alsa,pulse\n"
        << "ausrc_srate 48000\nauplay_srate 48000\nausrc_channels 1\nauplay_channels 1\n"
        << "audio_level no\naudio_buffer 20-160\njitter_buffer_delay 5-10\nrtp_stats no\n"
        << "module_path /usr/lib/baresip/modules\n"
        << "module stdio.so\nmodule opus.so\nmodule g711.so\nmodule alsa.so\nmodule srtp.so\n"
        << (processing ? "module speex_pp.so\n" : "")
        << "module_tmp uuid.so\nmodule_tmp account.so\nmodule_app menu.so\n"
        << "opus_bitrate 32000\nopus_stereo no\nopus_sprop_stereo no\nopus_complexity " << complexity
        << "\nopus_application voip\nopus_inbandfec yes\n";
    return out.str();
}

// B picks up by itself through answermode=auto, and regint=0 turns registration off, so no SIP
// server is needed. Opus is always named with two channels in SDP, even though the configuration
// sends mono.
std::string account(const std::string& user, int port)
{
    return "<sip:" + user + "@127.0.0.1:" + std::to_string(port) +
           ">;regint=0;answermode=auto;audio_codecs=opus/48000/2;mediaenc=srtp\n";
}

// The size check keeps the unsigned subtraction from wrapping on short text; 2000 bytes give the
// part from offset 500.
std::string tail(const std::string& text, size_t n = 1500)
{
    return text.size() > n ? text.substr(text.size() - n) : text;
}

} // namespace

std::string PeerCall::unavailable()
{
    if (::access(kBaresip, X_OK) != 0) return "no baresip";
    if (::access(kUnshare, X_OK) != 0) return "no unshare";
    // Tries the real setup, since an installed unshare does not prove that the kernel lets this
    // user create namespaces. The pair vanishes with the namespace when the command ends.
    if (std::system("/usr/bin/unshare -r -n ip link add v0 type veth peer name v1 >/dev/null 2>&1") != 0)
        return "no network namespace with a veth pair can be made";
    return {};
}

PeerCall::PeerCall(bool serverTone, bool processing, int complexity)
    : soundA("tk-peer-pulse-a", 1000.0), soundB("tk-peer-pulse-b", 1500.0)
{
    if (serverTone && !(soundA.toneFromServer() && soundB.toneFromServer())) return;
    if (!soundA.ready() || !soundB.ready() || m_dir.path.empty()) return;
    const std::string d = m_dir.path;
    m_dir.write("a/config", config(5071, processing, complexity));
    m_dir.write("a/accounts", account("a", 5071));
    m_dir.write("b/config", config(5081, processing, complexity));
    m_dir.write("b/accounts", account("b", 5081));
    // A veth pair gives the namespace an address the agents put into their offers; B listens
    // before A dials. The shell prints each agent's process id.
    std::ostringstream script;
    // If the network setup fails, the shell exits before printing any id. The wait for B is
    // bounded at 100 sleeps of 0.1 s, about 10 s, after which A dials anyway. The final wait keeps
    // the shell alive as the agents' parent.
    script << "ip link set lo up && ip link add v0 type veth peer name v1 && ip addr add 10.77.0.1/24 dev v0 && "
              "ip link set v1 up && ip link set v0 up || exit 1\n"
           << "PULSE_SERVER='" << soundB.pulse.address() << "' HOME='" << d << "/b' " << kBaresip << " -f '" << d
           << "/b' > '" << d << "/b.log' 2>&1 & echo \"pid b $!\"\n"
           << "n=0; until grep -q 'is ready' '" << d << "/b.log' || [ $n -ge 100 ]; do sleep 0.1; n=$((n+1)); done\n"
           << "PULSE_SERVER='" << soundA.pulse.address() << "' HOME='" << d << "/a' " << kBaresip << " -f '" << d
           << "/a' -e '/dial sip:b@127.0.0.1:5081' > '" << d << "/a.log' 2>&1 & echo \"pid a $!\"\n"
           << "wait\n";
    m_shell = std::make_unique<TestUtil::ChildProcess>(
        std::vector<std::string>{kUnshare, "-r", "-n", "/bin/sh", "-c", script.str()});
    // For "pid b 4321" the number is read after the six-character prefix; no line gives -1. Only
    // user and network namespaces are new, so the ids are valid for kill out here.
    auto pidOf = [&](const std::string& prefix) {
        const std::string line =
            m_shell->waitForLine([&](const std::string& l) { return l.rfind(prefix, 0) == 0; }, std::chrono::seconds(20));
        return line.empty() ? pid_t(-1) : pid_t(std::atoi(line.c_str() + prefix.size()));
    };
    m_pidB = pidOf("pid b ");
    m_pidA = pidOf("pid a ");
}

PeerCall::~PeerCall()
{
    // The shell reaps the agents as they end; one that outlasts its stop is killed.
    const auto gone = [&] { return (m_pidA <= 0 || ::kill(m_pidA, 0) != 0) && (m_pidB <= 0 || ::kill(m_pidB, 0) != 0); };
    // The check for positive ids matters: kill with -1 would signal every process this user may
    // signal.
    for (pid_t p : {m_pidA, m_pidB})
        if (p > 0) ::kill(p, SIGTERM);
    // Signal 0 also succeeds for an ended process that is not yet reaped, so the shell must still
    // be running here; as a member it is destroyed after this body.
    if (m_shell && !TestSupport::waitFor(gone, std::chrono::seconds(5))) {
        for (pid_t p : {m_pidA, m_pidB})
            if (p > 0) ::kill(p, SIGKILL);
    }
}

bool PeerCall::waitEstablished(std::chrono::seconds limit)
{
    if (m_pidA <= 0 || m_pidB <= 0) return false;
    const std::string logA = m_dir.path + "/a.log";
    return TestSupport::waitFor(
        [&] {
            const std::string text = TestSupport::readFile(logA);
            // The tones are measured only once both log lines are there.
            return text.find("Call established") != std::string::npos &&
                   text.find("Set audio encoder: opus 48000Hz 1ch") != std::string::npos &&
                   soundB.hears(soundA.tone) && soundA.hears(soundB.tone);
        },
        limit);
}

std::string PeerCall::describe() const
{
    std::ostringstream out;
    out << "B hears A " << soundB.share(soundA.tone) << ", A hears B " << soundA.share(soundB.tone) << "\n--- a.log\n"
        << tail(TestSupport::readFile(m_dir.path + "/a.log")) << "\n--- b.log\n"
        << tail(TestSupport::readFile(m_dir.path + "/b.log"));
    return out.str();
}

} // namespace CallCost
