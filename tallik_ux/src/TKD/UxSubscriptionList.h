#pragma once
// TKD::UxSubscriptionList: the session's subscription list as the UI sees it: every changed
// subscription reaches the link's callback. Thread: the main window's UI thread.
#include "TKE/UI/SubscriptionList.h"
#include "tkd_api.h"

namespace TKD {

class UxSubscriptionList : public TKE::UI::SubscriptionList {
public:
    using Ptr = RefObj::Ptr<UxSubscriptionList>;

    UxSubscriptionList();
    ~UxSubscriptionList() override;

    void onChanged(uint64_t id) override;

    void setLink(const tkd_sl_Link& link) noexcept { m_link = link; }
    void resetLink() noexcept { m_link = tkd_sl_Link{}; }

private:
    tkd_sl_Link m_link{};
};

} // namespace TKD
