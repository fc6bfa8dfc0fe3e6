/*
 * Builds the query for numbers on offer and collects the answer. read appends to countries and
 * numbers without clearing them, so the packets of one reply add up when read into the same
 * object.
 */
#include "ZAZ/UI/Numbers/PNMGetAvailableNumbers.h"

#include "Log/Log.h"
#include "UCP/Key.h"
#include "UCP/PKT/KVCursor.h"
#include "UCP/PKT/PNMPacket.h"
#include "ZAZ/KVGroupReader.h"

namespace ZAZ::UI {

UCP::PKT::PNMPacket* PNMGetAvailableNumbers::makePacket(uint32_t count, const std::string& country,
                                                        const std::string& area)
{
    auto* p = new UCP::PKT::PNMPacket(5, static_cast<uint32_t>(country.size() + area.size()) + 24);
    p->addU32(160, count);
    p->addString(97, Utils::StrSlice(country));
    p->addString(159, Utils::StrSlice(area));
    return p;
}

void PNMGetAvailableNumbers::read(const UCP::PKT::KVPacket& packet)
{
    for (UCP::PKT::KVCursor c(packet); c.hasEntry(); c.nextSibling()) {
        switch (c.id()) {
        case 97: c.copyString(countries.emplace_back()); break;
        case UCP::Key::PhoneNumber: {
            KVGroupReader::needGroup(c);
            // The group is read through a copy, so c stays on the group's opener and the loop's
            // nextSibling steps on from there.
            UCP::PKT::KVCursor inner = c;
            Number n;
            KVGroupReader::read(inner, true, false, [&n](const UCP::PKT::KVCursor& e) {
                switch (e.id()) {
                case 97: e.copyString(n.country); break;
                case 98: e.copyString(n.international); break;
                case 99: e.copyString(n.local); break;
                case 142: n.value142 = e.getU64(); break;
                case 56: n.flags = e.getU32(); break;
                default: LOG_PNC("ZAZ::UI skip entry 0x%08x in available phone number info", e.key()); break;
                }
            });
            // Added once its group has been read to the end: if an entry throws, this number is
            // left out, while those read before it stay in the list.
            numbers.push_back(std::move(n));
            break;
        }
        // An unknown key is logged and passed over, so it does not fail the reply.
        default: LOG_PNC("ZAZ::UI skip entry 0x%08x in available numbers response", c.key()); break;
        }
    }
}

} // namespace ZAZ::UI
