#include "TKE/Conf/VoIPLegPort.h"

namespace TKE::Conf {

int32_t VoIPLegPort::startCall(const LegLine& line)
{
    qv::VoIPClient::LineInfo info;
    info.sbcUrl = line.sbcUrl;
    info.toNumber = line.toNumber;
    info.userName = line.userName;
    info.userEmail = line.userEmail;
    info.userToken = line.userToken;
    info.chatMode = line.chatMode;
    return qv::VoIPClient::startCall(info, std::string());
}

void VoIPLegPort::setAudio(bool add)
{
    qv::MediaStateMap media;
    media[1] = qv::MediaState{1, 0, -1};
    if (add)
        addMedia(media);
    else
        removeMedia(media);
}

} // namespace TKE::Conf
