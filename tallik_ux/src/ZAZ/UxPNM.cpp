/*
 * Passes the phone-number model's events on through the C link and flattens one number into a C
 * record. The link is all zeros until setLink runs, so each callback slot is tested before it is
 * called.
 */
#include "TKD/Handle.h"
#include "ZAZ/UxPNM.h"

#include "TKD/Text.h"
#include "ZAZ/UxErrorObject.h"

namespace ZAZ {

tkd_zaz_PNMNumber UxPNM::numberRecord(uint32_t index) const noexcept
{
    tkd_zaz_PNMNumber out{};
    if (index >= numbers().size()) return out;
    const NumberInfo& n = numbers()[index];
    out.id = n.id;
    out.number = TKD::view(n.name);
    out.country = TKD::view(n.country);
    out.international = TKD::view(n.international);
    out.local = TKD::view(n.local);
    out.value65 = n.ownerId;
    out.type = n.type;
    out.state = n.state;
    out.value29 = n.value29;
    return out;
}

void UxPNM::onRequestCompleted(uint32_t code)
{
    if (m_link.onRequestCompleted) m_link.onRequestCompleted(code);
}

void UxPNM::onRequestFailed(uint32_t, ZAZ::Error2* error)
{
    if (!m_link.onRequestFailed) return;
    // A failure that comes without an error still gets an object, with kind 0, code 0 and empty
    // text.
    auto object = error ? makeErrorObject(error->kind, static_cast<int32_t>(error->code), error->text)
                        : makeErrorObject(0, 0, std::string());
    // Only the bare pointer goes out; object holds its reference until this method ends, which is
    // after the callback has returned.
    m_link.onRequestFailed(TKD::handleOf<tkd_zaz_error>(object.get()));
}

void UxPNM::onChanged()
{
    if (m_link.onChanged) m_link.onChanged();
}

} // namespace ZAZ
