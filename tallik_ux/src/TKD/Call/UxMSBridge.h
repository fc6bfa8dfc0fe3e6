#pragma once
// TKD::Call::UxMSBridge: the C interface's media-settings bridge: the UI's link record, whose
// callback each new snapshot calls with the reference id. UI thread of its window; counted.
#include "TKE/Conf/MSBridge.h"
#include "tkd_api.h"

namespace TKD::Call {

class UxMSBridge : public TKE::Conf::MSBridge {
public:
    UxMSBridge(TKE::UIQueue* queue, const tkd_msb_UxLink& link, bool passive) : MSBridge(queue, passive), m_link(link)
    {}

    int32_t refId() const noexcept { return static_cast<int32_t>(m_link.index); }
    void setRefId(int32_t id) noexcept { m_link.index = id; }

    void onStateChanged() override
    {
        if (m_link.onStateChanged) m_link.onStateChanged(refId());
    }

private:
    tkd_msb_UxLink m_link;
};

} // namespace TKD::Call
