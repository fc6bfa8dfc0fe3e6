// The chat server's sub-channels: second identities of a session on channels 1 to 255.
#include "DevService/Chat/Connection.h"
#include "DevService/Chat/Module.h"
#include "DevService/Chat/Wire.h"
#include "UCP/PKT/ObjectInfo.h"
#include "UCP/PKT/SubChannel.h"

namespace DevService::Chat {

uint64_t Module::actingUser(const Connection& c, const std::string& req) const
{
    const uint32_t channel = Wire::flagsWord(req) >> 24;
    if (channel == 0) return c.userId;
    auto it = c.subChannels.find(channel);
    return it == c.subChannels.end() ? c.userId : it->second;
}

void Module::assignSubChannel(uint64_t userId, uint32_t channel, uint64_t identity, const std::string& token)
{
    onIo([&] {
        for (auto& [id, c] : m_conns) {
            (void)id;
            if (!c->established || c->userId != userId) continue;
            c->subChannels[channel] = identity;
            UCP::PKT::SubChannel assign(static_cast<uint32_t>(token.size()) + 8);
            assign.setChannelIndex(static_cast<uint8_t>(channel));
            assign.setCommand(1);
            assign.setUserId(identity);
            assign.addString(106, token);
            send(*c, assign);
            if (!m_settings.sessionReady) continue;
            UCP::PKT::ObjectInfo ready(2, 5, 0);
            ready.orChannel(channel);
            send(*c, ready);
        }
    });
}

void Module::releaseSubChannel(uint64_t userId, uint32_t channel)
{
    onIo([&] {
        for (auto& [id, c] : m_conns) {
            (void)id;
            if (!c->established || c->userId != userId) continue;
            auto it = c->subChannels.find(channel);
            if (it == c->subChannels.end()) continue;
            UCP::PKT::SubChannel release(0);
            release.setChannelIndex(static_cast<uint8_t>(channel));
            release.setCommand(2);
            release.setUserId(it->second);
            c->subChannels.erase(it);
            send(*c, release);
        }
    });
}

} // namespace DevService::Chat
