#pragma once
// TKD::UxDeviceSessionList: the account's device sessions as the UI sees them: a removed session
// and every reload or change reach the link's callbacks. Thread: the main window's UI thread.
#include "TKE/UI/DeviceSessionList.h"
#include "tkd_api.h"

namespace TKD {

class UxDeviceSessionList : public TKE::UI::DeviceSessionList {
public:
    using Ptr = RefObj::Ptr<UxDeviceSessionList>;

    UxDeviceSessionList();
    ~UxDeviceSessionList() override;

    void onSessionRemoved(uint32_t id) override;
    void onChanged() override;

    void setLink(const tkd_dsl_Link& link) noexcept { m_link = link; }
    void resetLink() noexcept { m_link = tkd_dsl_Link{}; }

private:
    tkd_dsl_Link m_link{};
};

} // namespace TKD
