#include "ZAZ/UI/Session/UCPResolveRequest.h"

#include "Exception.h"
#include "Log/Log.h"
#include "UCP/GuestInfo.h"
#include "UCP/Key.h"
#include "UCP/PKT/KVCursor.h"
#include "UCP/PKT/ResolveRequest.h"
#include "ZAZ/ClientImpl.h"
#include "ZAZ/UI/Chats/AGuestInfo.h"
#include "ZAZ/UI/Chats/ChatProfile.h"
#include "ZAZ/UI/Session/DefaultResolver.h"
#include "ZAZ/UI/Session/NetClient.h"
#include "ZAZ/UI/Chats/UCPChatInfo.h"
#include "ZAZ/UI/Contacts/UCPUserInfo.h"

#include <cstring>
#include <exception>

namespace ZAZ::UI {

namespace {

constexpr uint32_t kTypedKey = 0x1000000;

uint64_t le64(const char* p)
{
    uint64_t v = 0;
    for (int i = 7; i >= 0; --i) v = (v << 8) | static_cast<uint8_t>(p[i]);
    return v;
}

void readMembers(Utils::StrSlice bytes, uint32_t recordSize, ChatEntry& entry)
{
    if (bytes.len <= 0) return;
    const uint32_t records = static_cast<uint32_t>(bytes.len) / recordSize;
    for (uint32_t i = 0; i < records; ++i) {
        const char* r = bytes.ptr + static_cast<size_t>(i) * recordSize;
        ChatEntry::Member& m = entry.members[le64(r)];
        m.readStatus = le64(r + 8);
        m.second = le64(r + 16);
        m.joined = recordSize >= 32 ? le64(r + 24) : 0;
    }
}

} // namespace

UCPResolveRequest::UCPResolveRequest(DefaultResolver* resolver)
    : ZAZRequest("UCPResolveRequest", resolver->netClient(), new UCP::PKT::ResolveRequest(128)), m_resolver(resolver)
{
    if (resolver->channel() <= 0xFF) m_packet->orChannel(resolver->channel());
}

UCPResolveRequest::~UCPResolveRequest() = default;

void UCPResolveRequest::addUser(uint64_t uid)
{
    auto* p = static_cast<UCP::PKT::KVPacket*>(m_packet);
    p->addU64(UCP::Key::UserId, uid);
    p->endGroup();
    ++m_count;
}

void UCPResolveRequest::addChat(const ZAZ::UserChatID& chat)
{
    auto* p = static_cast<UCP::PKT::KVPacket*>(m_packet);
    p->addChatID(UCP::Key::ChatId, chat.chatId);
    if (m_client && chat.user != m_netClient->ownUid()) {
        uint32_t channel = m_client->channelOf(chat.user);
        if (channel != 0) p->addU32(82, channel);
    }
    p->endGroup();
    ++m_count;
}

UserEntry UCPResolveRequest::readUser(UCP::PKT::KVCursor& c)
{
    UserEntry e;
    while (c.hasEntry()) {
        const uint32_t key = c.key();
        if (key < kTypedKey) {
            c.next();
            break;
        }
        switch (c.id()) {
        case UCP::Key::UserId: e.uid = c.getU64(); break;
        case 3: c.copyString(e.texts[0]); break;
        case 8: c.copyString(e.texts[1]); break;
        case 9: c.copyString(e.texts[2]); break;
        case 10: c.copyString(e.texts[3]); break;
        case 72: c.copyString(e.texts[4]); break;
        case 67: c.copyString(e.texts[5]); break;
        case 117: e.value117 = c.getU64(); break;
        case 129: e.value129 = c.getU32(); break;
        case 130: e.value130 = c.getU32(); break;
        case 76: e.groupId = c.getU64(); break;
        case 110: e.groupValue = c.getU32(); break;
        default: LOG_WRN("ZAZ::UI::UCPResolveRequest skip entry 0x%x (user)", key); break;
        }
        c.next();
    }
    return e;
}

std::optional<uint64_t> UCPResolveRequest::parseHubId(const uint8_t* bytes, uint32_t size)
{
    if (size == 0 || size > 20) return std::nullopt;
    uint64_t v = 0;
    for (uint32_t i = 0; i < size; ++i) {
        if (bytes[i] < '0' || bytes[i] > '9') return std::nullopt;
        const uint64_t digit = bytes[i] - '0';
        if (v > (UINT64_MAX - digit) / 10) return std::nullopt;
        v = v * 10 + digit;
    }
    return v;
}

std::optional<UCPResolveRequest::ChatRead> UCPResolveRequest::readChat(UCP::PKT::KVCursor& c, uint64_t defaultOwner,
                                                                       DefaultResolver* resolver)
{
    ChatRead read;
    ChatEntry& e = read.entry;
    bool haveOwner = false;
    uint64_t owner = 0;
    Utils::StrSlice property;
    while (c.hasEntry()) {
        const uint32_t key = c.key();
        if (key < kTypedKey) {
            c.next();
            break;
        }
        switch (c.id()) {
        case UCP::Key::ChatId: e.chat.chatId = c.getChatID(); break;
        case UCP::Key::Owner:
            owner = c.getU64();
            haveOwner = true;
            break;
        case UCP::Key::TimeStamp: read.activity = c.getU64(); break;
        case UCP::Key::Version: e.version = c.getU64(); break;
        case 14: c.copyString(e.title); break;
        case 40: c.copyString(e.uuid); break;
        case 64: c.copyString(e.appMeta); break;
        case 24: e.readStatus = c.getU64(); break;
        case 51: e.timeStamp = c.getU64(); break;
        case 78: e.lastNumber = c.getU64(); break;
        case 94: e.lastNumberOTT = (c.getU32() & 1) != 0; break;
        case 79: e.userFlags = c.getU32(); break;
        case 111: e.globalFlags = c.getU32(); break;
        case 50: readMembers(c.getString(), 24, e); break;
        case 143: readMembers(c.getString(), 32, e); break;
        case 114: property = c.getString(); break;
        case 115: {
            Utils::StrSlice value = c.getString();
            std::optional<uint64_t> hub;
            if (property.len == 6 && std::memcmp(property.ptr, "hub_id", 6) == 0)
                hub = parseHubId(reinterpret_cast<const uint8_t*>(value.ptr), static_cast<uint32_t>(value.len));
            if (hub) {
                e.hubId = *hub;
            } else {
                LOG_WRN("ZAZ::UI Ignore chat propery [%.*s] => [%.*s]", property.len, property.ptr, value.len,
                        value.ptr);
            }
            break;
        }
        case 30: {
            c.next();
            while (c.hasEntry() && c.key() >= kTypedKey) {
                UCP::GuestInfo guest;
                guest.readListItem(c);
                if (e.chat.chatId.first == 0 && e.chat.chatId.second == 0) {
                    LOG_PNC("ZAZ::UI::UCPResolveRequest guests list before chat ID");
                    continue;
                }
                if (!resolver) continue;
                ZAZ::UserChatID chat(e.chat.chatId, haveOwner ? owner : defaultOwner);
                AGuestInfo* info = resolver->needGuestInfo(chat, guest.guestId);
                if (!info) continue;
                // Every record reaches the guest; the entry holds each guest once.
                if (!e.guests.count(guest.guestId)) e.guests.emplace(guest.guestId, RefObj::Ptr<AGuestInfo>(info));
                info->updateFromGuest(guest.textOne, guest.textTwo);
            }
            // The closing key of the list.
            if (c.hasEntry()) c.next();
            continue;
        }
        default: LOG_WRN("ZAZ::UI::UCPResolveRequest skip entry 0x%x (chat)", key); break;
        }
        c.next();
    }
    if (e.chat.chatId.first == 0 && e.chat.chatId.second == 0) return std::nullopt;
    e.chat.user = haveOwner ? owner : defaultOwner;
    // The profile's description travels inside the app meta.
    ChatProfile profile;
    profile.assign(e.title, e.appMeta);
    e.description = std::move(profile.description);
    return read;
}

void UCPResolveRequest::onOkPacket(UCP::PKT::KVPacket* packet)
{
    NetClient* nc = m_netClient.get();
    if (!nc->isAlive()) {
        LOG_DBG("ZAZ::UI::UCPResolveRequest::onOk ignored for NC %p", static_cast<void*>(nc));
        return;
    }
    if (packet->requestId() != m_resolver->pendingId()) {
        LOG_DBG("ZAZ::UI::UCPResolveRequest::onOk ignored request %u (pending %u)", packet->requestId(),
                m_resolver->pendingId());
        return;
    }
    LOG_DBG("ZAZ::UI Process resolve response for request %u ...", packet->requestId());
    const uint64_t defaultOwner = nc->channelUid(packet->channel());
    try {
        UCP::PKT::KVCursor c(*packet);
        while (c.hasEntry()) {
            const uint32_t key = c.key();
            if (key >= kTypedKey && c.id() == UCP::Key::ChatId) {
                std::optional<ChatRead> chat = readChat(c, defaultOwner, m_resolver.get());
                if (!chat) continue;
                const ZAZ::UserChatID& id = chat->entry.chat;
                LOG_DBG("ZAZ::UI reseive resolve response for chat " ZAZ_CHAT_FMT, ZAZ_CHAT_ARGS(id));
                if (auto* info = static_cast<UCPChatInfo*>(m_resolver->findChatInfo(id))) {
                    info->applyInfo(chat->entry, *m_resolver, chat->activity);
                } else {
                    LOG_PNC("ZAZ::UI chat object " ZAZ_CHAT_FMT " not found", ZAZ_CHAT_ARGS(id));
                }
            } else if (key >= kTypedKey && c.id() == UCP::Key::UserId) {
                UserEntry user = readUser(c);
                if (user.uid == 0) {
                    LOG_PNC("ZAZ::UI unknown UID received in resolve response");
                } else if (auto* info = static_cast<UCPUserInfo*>(m_resolver->findUserInfo(user.uid))) {
                    info->applyInfo(user, false);
                } else {
                    LOG_PNC("ZAZ::UI user %llu not found", static_cast<unsigned long long>(user.uid));
                }
            } else {
                LOG_PNC("ZAZ::UI skip entry 0x%08x in resolve response", key);
                c.next();
            }
        }
    } catch (const std::exception& e) {
        LOG_PNC("ZAZ::UI bad resolve response %u: %s", packet->requestId(), e.what());
        m_resolver->onResolveFailed(ZAZ::ProgressStatus::kAborted, "Bad resolve response");
        return;
    }
    m_resolver->onResolveCompleted();
}

void UCPResolveRequest::onError(ZAZ::ProgressStatus* result)
{
    NetClient* nc = m_netClient.get();
    if (!nc->isAlive()) {
        LOG_DBG("ZAZ::UI::UCPResolveRequest::onError ignored for NC %p", static_cast<void*>(nc));
        return;
    }
    if (m_id == m_resolver->pendingId()) {
        m_resolver->onResolveFailed(result ? result->errorCode : 0, result ? result->text : std::string());
    } else {
        LOG_DBG("ZAZ::UI::UCPResolveRequest::onError ignored request %u (pending %u)", m_id, m_resolver->pendingId());
    }
}

} // namespace ZAZ::UI
