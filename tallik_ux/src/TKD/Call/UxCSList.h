#pragma once
// TKD::Call::UxCSList: the C interface's call list of a window: makes UxCSBridge bridges and calls
// the UI's new-call and call-finished callbacks. UI thread of its window; counted.
#include "TKE/Conf/CSList.h"
#include "tkd_api.h"

namespace ZAZ::UI {
class AUser;
} // namespace ZAZ::UI

namespace TKD::Call {

class UxCSList : public TKE::Conf::CSList {
public:
    explicit UxCSList(TKE::UIQueue* queue) : CSList(queue) {}

    void setLink(const tkd_csl_UxLink& link) noexcept { m_link = link; }
    int32_t refId() const noexcept { return static_cast<int32_t>(m_link.index); }
    void setRefId(int32_t id) noexcept { m_link.index = id; }

    TKE::Conf::CSBridge::Ptr createBridge() override;
    void onNewCall(uint32_t sessionNumber, TKE::Conf::CSBridge* bridge) override;
    void onCallFinished(uint32_t sessionNumber, TKE::Conf::CSBridge* bridge) override;
    // A user's record changed (from the users list, UxCSListUsers): every call's bridge refreshes
    // what depends on the user.
    void onUserChanged(ZAZ::UI::AUser* user);

private:
    tkd_csl_UxLink m_link{};
};

} // namespace TKD::Call
