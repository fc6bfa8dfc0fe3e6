#pragma once
// TKE::Conf::CSMap: the process-wide call sessions by number, the registered call lists (one per
// window) and the active-call state ("HAVE" or "NONE"). Engine thread only; no locks: it reaches
// the lists only through tasks into their UI queues.
#include "TKE/Conf/CSList.h"
#include "TKE/Conf/CallSession.h"
#include "TKE/Conf/MediaChoice.h"

#include <cstdint>
#include <functional>

namespace ZAZ::UI {
class PhoneCall;
} // namespace ZAZ::UI

namespace TKE::Conf {

class CSMap {
public:
    static void addList(CSList* list);
    static void removeList(CSList* list);
    static void registerSession(CallSession* session);
    static void removeSession(CallSession* session);
    static CallSession* find(uint32_t number);
    static bool hasActiveCall();
    static bool activeState();
    static void updateActiveState();
    static void forEachMediaSettingsChanged(const MediaChoice& media);
    static void syncAllVoipLegs();
    // Hangs up every session (a ringing call is declined or cancelled); ended runs once the service
    // has ended them all (none is left whose client is online), at once when there is none.
    static void hangUpAll(std::function<void()> ended);
    static size_t size();

    static void onNewPhoneCall(ZAZ::UI::PhoneCall* call);
    static void onPhoneCallChanged(ZAZ::UI::PhoneCall* call, bool infoChanged);
    static void onPhoneCallFinished(ZAZ::UI::PhoneCall* call, int32_t reason);

    // Told of every change of the active-call state (the application wires the sleep guard, the
    // media settings and the user session here).
    static void setActiveStateListener(std::function<void(bool)> listener);
    // Empties the map and the lists (tests).
    static void clear();
};

} // namespace TKE::Conf
