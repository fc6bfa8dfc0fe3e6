#include "DevService/Chat/Pushes.h"

#include "DevService/Chat/Module.h"
#include "DevService/Chat/Wire.h"
#include "UCP/PKT/ChatInfo.h"
#include "UCP/PKT/GuestJoined.h"
#include "UCP/PKT/MessageDeliveryStatus.h"
#include "UCP/PKT/ObjectInfo.h"
#include "UCP/Key.h"

#include <stdexcept>

namespace DevService::Chat {

Pushes::Pushes(Module& module) : m(module) {}

uint64_t Pushes::deliveryStatus(uint64_t userId, const UCP::ChatID& chat, uint64_t messageStamp,
                                const std::string& status, const std::string& text)
{
    return m.onIo([&] {
        if (!m.m_store.chat(chat)) throw std::invalid_argument("no such chat");
        UCP::PKT::MessageDeliveryStatus p(chat, static_cast<uint32_t>(status.size() + text.size() + 16));
        const uint64_t stamp = m.newStamp();
        p.setTimestampOne(messageStamp);
        p.setTimestampTwo(stamp);
        p.addString(69, status);
        p.addString(70, text);
        m.toUsers({userId}, p);
        return stamp;
    });
}

void Pushes::chatInfo(uint64_t userId, const UCP::ChatID& chat, uint32_t type)
{
    if (type < 1 || type > 3) throw std::invalid_argument("chat info type out of range");
    m.onIo([&] {
        if (!m.m_store.chat(chat)) throw std::invalid_argument("no such chat");
        UCP::PKT::ChatInfo p(chat, 0);
        p.setInfoValue(type);
        m.toUsers({userId}, p);
    });
}

uint64_t Pushes::guest(const UCP::ChatID& chat, const Guest& g, bool left)
{
    return m.onIo([&] {
        auto row = m.m_store.chat(chat);
        if (!row) throw std::invalid_argument("no such chat");
        UCP::PKT::GuestJoined p(chat, static_cast<uint32_t>(g.name.size() + g.text.size() + 48));
        const uint64_t stamp = m.newStamp();
        p.setGuestId(g.id);
        p.setEventValue(stamp);
        if (left) p.addFlags(UCP::PKT::GuestJoined::kLeft);
        p.addString(26, g.name);
        p.addString(3, g.text);
        p.addU64(UCP::Key::UserId, g.valueOne);
        p.addU64(66, g.valueTwo);
        m.toMembers(row->index, p);
        return stamp;
    });
}

void Pushes::closeChat(uint64_t userId, const UCP::ChatID& chat)
{
    m.onIo([&] {
        if (!m.m_store.chat(chat)) throw std::invalid_argument("no such chat");
        UCP::PKT::ObjectInfo p(kChatKind, kCloseChat, 0);
        p.setChatIDAt(24, chat);
        m.toUsers({userId}, p);
    });
}

} // namespace DevService::Chat
