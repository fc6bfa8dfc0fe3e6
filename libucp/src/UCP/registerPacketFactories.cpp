#include "UCP/BaseProtocol.h"

#include "UCP/PKT/Ok.h"
#include "UCP/PKT/Error.h"
#include "UCP/PKT/Ping.h"
#include "UCP/PKT/ClientStatus.h"
#include "UCP/PKT/PChatLaunch.h"
#include "UCP/PKT/RoomLaunch.h"
#include "UCP/PKT/RoomJoin.h"
#include "UCP/PKT/RoomKick.h"
#include "UCP/PKT/RoomLeave.h"
#include "UCP/PKT/RoomUpdate.h"
#include "UCP/PKT/ChatMessage.h"
#include "UCP/PKT/NotifyMessage.h"
#include "UCP/PKT/CnfInvite.h"
#include "UCP/PKT/MessageReadStatus.h"
#include "UCP/PKT/UserData.h"
#include "UCP/PKT/MessageUserData.h"
#include "UCP/PKT/PersonalNotification.h"
#include "UCP/PKT/ChatConfig.h"
#include "UCP/PKT/MessageDeliveryStatus.h"
#include "UCP/PKT/LookupRequest.h"
#include "UCP/PKT/SubChannel.h"
#include "UCP/PKT/ContactCmd.h"
#include "UCP/PKT/CallMessage.h"
#include "UCP/PKT/PhoneCall.h"
#include "UCP/PKT/APIRequest.h"
#include "UCP/PKT/ShareHistory.h"
#include "UCP/PKT/MeetingPacket.h"
#include "UCP/PKT/EventPacket.h"
#include "UCP/PKT/PNMPacket.h"
#include "Utils/SOM.h"

#include <mutex>

namespace UCP {

namespace {

template <class... T>
void store()
{
    ((BaseProtocol::factories[T::kType] = &T::create), ...);
}

} // namespace

void registerPacketFactories()
{
    static std::once_flag once;
    std::call_once(once, [] {
        using namespace PKT;
        store<Ok, Error, Ping, ClientStatus, PChatLaunch, RoomLaunch, RoomJoin, RoomKick, RoomLeave, RoomUpdate,
              ChatMessage, NotifyMessage, CnfInvite, MessageReadStatus, UserData, MessageUserData, PersonalNotification,
              ChatConfig, MessageDeliveryStatus, LookupRequest, SubChannel, ContactCmd, CallMessage, PhoneCall,
              APIRequest, ShareHistory, MeetingPacket, EventPacket, PNMPacket>();
    });
}

namespace {
// The start-up registration: the singleton registry fills the table when the application creates
// its singletons, at priority 10. A protocol made before that fills it itself (once either way).
[[maybe_unused]] const bool s_registered = Utils::SOM::addFunctionHandler(&registerPacketFactories, 10);
} // namespace

} // namespace UCP
