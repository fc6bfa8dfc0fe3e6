/*
 * Turns one record of the call history into plain fields. An outer reader switches on the key id,
 * and the peer's details come from a nested group read with a switch of its own. A key that
 * neither switch lists is logged and skipped, so it does not fail the record.
 */
#include "ZAZ/UI/Calls/CallPeerInfo.h"

#include "Log/Log.h"
#include "UCP/PKT/KVCursor.h"
#include "ZAZ/KVGroupReader.h"

namespace ZAZ::UI {

namespace {

enum Key : uint32_t {
    KeyName = 3,
    KeyUser = 65,
    KeyRaw = 91,
    KeyCountry = 97,
    KeyInternational = 98,
    KeyLocal = 99,
    KeyTs = 119,
    KeyLocalNumber = 120,
    KeyKind = 121,
    KeyDirection = 122,
    KeyTime = 123,
    KeyDuration = 124,
    KeyStatus = 125,
    KeyFlags = 127,
    KeyPeer = 128,
    KeyCost = 142,
};

} // namespace

// Nothing is reset first: a field whose key is absent keeps the value it had before the call.
void CallPeerInfo::read(UCP::PKT::KVCursor& cursor, bool wholeBody)
{
    KVGroupReader::read(cursor, true, wholeBody, [this](const UCP::PKT::KVCursor& c) {
        switch (c.id()) {
        // Accepted without being stored; without this case it would be logged as unexpected. The
        // user id that is kept comes from the peer group.
        case KeyUser: break;
        case KeyLocalNumber: c.copyString(localNumber); break;
        case KeyKind: peerKind2 = c.getU32() == 2; break;
        case KeyTs: ts = c.getU64(); break;
        case KeyTime: time = c.getU64(); break;
        case KeyDirection: direction = c.getU32(); break;
        case KeyDuration: duration = c.getU32(); break;
        case KeyStatus: status = c.getU32(); break;
        case KeyFlags: flags = c.getU32(); break;
        case KeyCost: cost = c.getS64(); break;
        case KeyPeer: {
            KVGroupReader::needGroup(c);
            // The handler gets a const cursor, so the nested read advances a copy.
            UCP::PKT::KVCursor peer = c;
            KVGroupReader::read(peer, true, false, [this](const UCP::PKT::KVCursor& p) {
                switch (p.id()) {
                case KeyUser: peerUserId = p.getU64(); break;
                case KeyName: p.copyString(peerName); break;
                case KeyInternational: p.copyString(peerInternational); break;
                case KeyLocal: p.copyString(peerLocal); break;
                case KeyRaw: p.copyString(peerRaw); break;
                case KeyCountry: p.copyString(peerCountry); break;
                default: LOG_PNC("ZAZ::UI skip entry 0x%08X in CallPeerInfo", p.key()); break;
                }
            });
            break;
        }
        default: LOG_PNC("ZAZ::UI unexpected key 0x%08X in history item info", c.key()); break;
        }
    });
    // key() groups calls by peerId, which stays 0 for a record that names no peer user.
    peerId = peerUserId;
}

} // namespace ZAZ::UI
