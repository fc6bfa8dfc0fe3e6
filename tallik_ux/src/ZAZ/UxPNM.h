#pragma once
// ZAZ::UxPNM: the account's phone-number manager as the UI sees it: the model's request ends and
// list changes go to the callbacks of the UI's link (UI thread, from the client's queue).
#include "ZAZ/UI/Numbers/APhoneNumberManager.h"
#include "tkd_api.h"

namespace ZAZ {

class UxPNM : public UI::APhoneNumberManager {
public:
    explicit UxPNM(UI::NetClient* client, uint32_t channel = 0) : APhoneNumberManager(client, channel) {}

    // A byte copy of the UI's record.
    void setLink(const tkd_zaz_PNMLink& link) noexcept { m_link = link; }
    // The number at index as the UI reads it; zeros past the end.
    tkd_zaz_PNMNumber numberRecord(uint32_t index) const noexcept;

protected:
    void onRequestCompleted(uint32_t code) override;
    void onRequestFailed(uint32_t code, ZAZ::Error2* error) override;
    void onChanged() override;

private:
    tkd_zaz_PNMLink m_link{};
};

} // namespace ZAZ
