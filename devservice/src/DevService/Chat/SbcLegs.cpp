#include "DevService/Chat/SbcLegs.h"

#include "DevService/Chat/PhoneCalls.h"

namespace DevService::Chat {

void wireSbcLegs(Sbc::Settings& settings, PhoneCalls& calls)
{
    settings.callLine = [&calls](const std::string& dialString, const std::string& key) {
        return calls.isCallLine(dialString, key);
    };
    settings.party = [&calls](uint64_t chatUser, const std::string& room) { return calls.isParty(chatUser, room); };
    settings.callMember = [&calls](const std::string& dialString, const std::string& key, const std::string& number) {
        const auto leg = calls.callLeg(dialString, key, number);
        return Sbc::Settings::LegMember{leg.userId, leg.callId};
    };
    settings.roomChat = [&calls](const std::string& room) { return calls.meetingChat(room); };
    // A leg whose client went silent for this long is lost as well (its survivor hears of it
    // within 10 s; a 5 s outage still resumes).
    settings.silentMs = 6500;
    settings.legExpired = [&calls](const Sbc::Settings::LegMember& leg, uint64_t detachedMs) {
        calls.legLost(leg.memberId, PhoneCalls::nowSeconds() - detachedMs / 1000);
    };
}

} // namespace DevService::Chat
