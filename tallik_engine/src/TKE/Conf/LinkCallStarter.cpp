#include "TKE/Conf/LinkCallStarter.h"

#include "TKE/Conf/CallSession.h"

namespace TKE::Conf {

namespace {

CallPeerInfo peerOf(const Hooks::CallStarter::Peer& peer)
{
    CallPeerInfo info;
    info.uid = peer.id;
    info.numberDisplay = peer.texts[0];
    info.numberValue = peer.texts[1];
    info.name = peer.texts[2];
    info.avatar = peer.texts[3];
    return info;
}

} // namespace

StartCallInfo LinkCallStarter::startInfoOf(const Call& call)
{
    StartCallInfo start;
    start.number = call.number;
    start.isMeeting = call.isMeeting;
    start.isActive = call.flagTwo;
    start.withVideo = call.flagThree;
    start.info.local = peerOf(call.caller);
    start.info.remote = peerOf(call.callee);
    return start;
}

void LinkCallStarter::startSession(const Call& call)
{
    CallSession::startOutgoing(startInfoOf(call));
}

} // namespace TKE::Conf
