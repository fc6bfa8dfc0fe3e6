#pragma once
// qv::SSE::EngineSetup: what a screen-share engine runs on: its event loop, the DP session
// manager and the codec thread of its participant streams. Empty fields take the process-wide
// ones (the VoIP service loop, the session manager, qv::SSE::QVCodecThread).
#include "Qorvane/ATaskThread.h"
#include "RefObj.h"

namespace ASIO {
class EventLoop;
}
namespace DP::Net {
class SessionMgr;
} // namespace DP::Net

namespace qv::SSE {

struct EngineSetup {
    ASIO::EventLoop* loop = nullptr;
    DP::Net::SessionMgr* sessions = nullptr;
    RefObj::Ptr<Qorvane::ATaskThread> codecThread;
    // Direct DP connections with no certificate to check may go unencrypted (a development
    // setting; besides, ZN_SECURE_MEDIA=NO in a development build allows it).
    bool allowPlain = false;
    // kDesktopHost: this participant shares its desktop; any other value: a whiteboard only
    // (nothing in the program asks for that; tests do), of this size.
    static constexpr uint32_t kDesktopHost = 1;
    uint32_t hostMode = kDesktopHost;
    uint32_t whiteBoardWidth = 1024, whiteBoardHeight = 1024;
};

} // namespace qv::SSE
