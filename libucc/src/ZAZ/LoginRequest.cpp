/*
 * Builds the login packet from a Record and applies the server's answer to the client. The
 * constructor writes the credentials and device texts as key/value entries. An Ok packet is read
 * in one pass with a single cursor: first the own contact, then session settings, which take
 * effect as they are met. The contact is handed on last, so the settings are already in place when
 * the login moves forward. An Error packet is reported to the transport, which is then closed.
 */
#include "ZAZ/LoginRequest.h"

#include "Log/Log.h"
#include "UCP/Key.h"
#include "UCP/PKT/Error.h"
#include "UCP/PKT/Login.h"
#include "ZAZ/ClientImpl.h"
#include "ZAZ/ClientListener.h"
#include "ZAZ/RosterContactInfo.h"
#include "ZAZ/StorageConfig.h"

namespace ZAZ {

namespace {

UCP::PKT::Login* newLoginPacket(const LoginRequest::Record& r)
{
    size_t extra = r.login.size() + r.token.size() + r.version.size() + 80;
    for (const std::string& d : r.device) extra += d.size();
    auto* p = new UCP::PKT::Login(static_cast<uint32_t>(extra));
    // Any non-zero connectFlag is reduced to 1.
    p->setLoginFlags(r.connectFlag != 0 ? 1u : 0u);
    return p;
}

// Reads the entries of the storage group up to its closing entry, which is left at the cursor.
void readStorageConfig(UCP::PKT::KVCursor& c, StorageConfig& config)
{
    // nextSibling() passes over nested groups whole, so a closing entry seen here belongs to the
    // storage group itself.
    for (; c.hasEntry() && !c.isGroupClose(); c.nextSibling()) {
        switch (c.id()) {
        case UCP::Key::Url: c.copyString(config.first); break;
        case 86: c.copyString(config.second); break;
        case 87: c.copyString(config.third); break;
        case 88: config.lifetime = c.getU32(); break;
        default: LOG_PNC("ZAZ:: skip entry 0x%08x in storage config", c.key()); break;
        }
    }
}

} // namespace

LoginRequest::LoginRequest(ClientImpl* client, const Record& r) : BaseRequest("LoginRequest", client, newLoginPacket(r))
{
    UCP::PKT::KVPacket* p = loginPacket();
    p->addU32(77, r.options);
    // Login and token are written even when empty; the texts after them are left out if empty.
    p->addString(6, r.login);
    p->addString(7, r.token);
    if (!r.accessToken.empty()) p->addString(UCP::Key::AccessToken, r.accessToken);
    if (!r.version.empty()) p->addString(96, r.version);
    // The slot decides the key: device[0] to device[3] use 52 to 55. With only device[2] filled,
    // just entry 54 is written.
    for (uint32_t i = 0; i < 4; ++i)
        if (!r.device[i].empty()) p->addString(52 + i, r.device[i]);
}

LoginRequest::~LoginRequest() = default;

void LoginRequest::onOkPacket(UCP::PKT::KVPacket* packet)
{
    auto contact = makeRef<RosterContactInfo>();
    UCP::PKT::KVCursor c(*packet);
    contact->readContactInfo(c);
    // The contact's entries come first; this steps over the entry at which their reader stopped.
    if (c.hasEntry()) c.next();
    while (c.hasEntry()) {
        const uint32_t key = c.key();
        if (c.isGroupOpen() && c.id() == 84) {
            c.next();
            StorageConfig config;
            readStorageConfig(c, config);
            if (c.hasEntry()) c.next();
            m_client->listener().zazStorageInfo(config);
            // The cursor is already past the group's closing entry, so the nextSibling() at the
            // loop's end must be skipped or it would swallow the following entry.
            continue;
        }
        switch (c.id()) {
        case 18: {
            uint32_t type = c.getU32();
            LOG_DBG("ZAZ:: Roster type is: %u", type);
            m_client->setRosterType(type);
            break;
        }
        case 29: {
            uint32_t seconds = c.getU32();
            // Zero leaves the present time-out in force.
            if (seconds != 0) {
                LOG_DBG("ZAZ:: Set connection timeout to %u sec", seconds);
                m_client->transport().setIOTimeout(seconds);
            } else {
                LOG_PNC("ZAZ:: Ignore zero connection timeout");
            }
            break;
        }
        case UCP::Key::TimeStamp: m_client->setServerTime(c.getU64()); break;
        default: LOG_PNC("ZAZ:: Skip entry 0x%08x in Login OK response", key); break;
        }
        c.nextSibling();
    }
    LOG_DBG("ZAZ:: My Contact %llu:%u, [%s] [%s] [%s]", static_cast<unsigned long long>(contact->userId),
            contact->value5, contact->text3.c_str(), contact->text8.c_str(), contact->text9.c_str());
    // The Final flag chooses the step: with it the transport completes the login, without it the
    // contact is stored and the client becomes Authenticated.
    if (packet->hasFlag(UCP::PKT::BasePacket::Final)) {
        m_client->transport().onLoginComplete(contact.get());
    } else {
        m_client->setMyContact(contact.get());
        m_client->setState(Authenticated);
    }
}

void LoginRequest::onErrorPacket(UCP::PKT::KVPacket* packet)
{
    UCP::PKT::Error::Info info = static_cast<UCP::PKT::Error*>(packet)->read();
    LOG_FLT("ZAZ:: Login failed %u: %.*s", info.code, static_cast<int>(info.text.size()), info.text.data());
    // The server's code is marked with the kServerCode bits before it is passed on, and the error
    // is reported before the connection is closed.
    m_client->transport().onError(2, info.code | ProgressStatus::kServerCode, info.text);
    m_client->transport().close();
}

} // namespace ZAZ
