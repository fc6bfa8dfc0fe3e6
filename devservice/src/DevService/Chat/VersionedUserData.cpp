/*
 * Stores a save only if its base version equals the stored one, then sends the new version to the
 * user's sessions and, if asked, to the saver.
 */
#include "DevService/Chat/VersionedUserData.h"

#include "DevService/Chat/Connection.h"
#include "DevService/Chat/Module.h"
#include "DevService/Chat/Wire.h"
#include "UCP/PKT/Ok.h"
#include "UCP/PKT/UserData.h"
#include "UCP/Key.h"

namespace DevService::Chat {

VersionedUserData::VersionedUserData(Module& module) : m(module) {}

void VersionedUserData::onSave(Connection& c, const std::string& b)
{
    const uint32_t key = Wire::u32At(b, 20);
    const uint64_t base = Wire::u64At(b, 24);
    // 0 means nothing is stored, so a first save must name base 0. With 120 stored, a save based
    // on 100 is refused.
    uint64_t stored = 0;
    for (const auto& d : m.m_store.userData(c.userId))
        if (d.refId == key) stored = d.value;
    if (base != stored) {
        if (Wire::requestId(b)) m.replyError(c, b, kVersionExpired, "Version expired");
        return;
    }
    const uint64_t version = m.newStamp();
    const std::string payload = b.substr(UCP::PKT::UserData::kPayloadOffset);
    m.m_store.putUserData(c.userId, key, version, payload);
    UCP::PKT::UserData ev(key, version, static_cast<uint32_t>(payload.size()), payload.data());
    m.toUsers({c.userId}, ev, &c);
    // Request id 0 gets no answer, though the save is already stored and announced.
    if (!Wire::requestId(b)) return;
    UCP::PKT::Ok ok(16);
    ok.addU64(UCP::Key::TimeStamp, version);
    m.reply(c, b, ok, true);
}

} // namespace DevService::Chat
