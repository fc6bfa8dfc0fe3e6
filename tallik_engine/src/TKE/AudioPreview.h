#pragma once
// TKE::AudioPreview: an audio-device test of a settings screen: a live microphone level, a
// test sound on a chosen speaker with its level, and the devices under test switched on request.
// The UI holds it; its client (APClient) lives on the engine thread; the two levels (0..255) are
// atomic words that the client's agent writes and the UI reads. Counted: the creator, every posted
// task and the client's agent hold a reference.
#include "RefObj.h"
#include "TKE/Conf/APClient.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

namespace TKE {

class AudioPreview : public RefObj {
public:
    using Ptr = RefObj::Ptr<AudioPreview>;

    AudioPreview();
    ~AudioPreview() override;

protected:
    // Engine thread: make and start the client when there is none; stop and delete it.
    virtual void createClient();
    virtual void destroyClient();

public:
    // UI thread: post the client's creation (only once the VoIP service runs) or its end.
    virtual void start();
    virtual void stop();
    // UI thread: post the device changes to the client.
    void setInDevice(const std::string& id);
    void setOutDevice(const std::string& id);
    void testOutDevice(const std::string& id);

    uint32_t micLevel() const { return m_micLevel.load(); }
    uint32_t speakerLevel() const { return m_speakerLevel.load(); }

private:
    friend class Conf::APClient::Agent;

    template <class F>
    void toClient(F f);

    std::unique_ptr<Conf::APClient> m_client; // engine thread
    std::atomic<uint32_t> m_micLevel{0};
    std::atomic<uint32_t> m_speakerLevel{0};
};

} // namespace TKE
