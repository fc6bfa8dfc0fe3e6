#pragma once
// Tallik::Login::QRImageView: the QR picture at an address through K's network image view,
// contained and centred, transparent until it arrives; tells once when its first frame is drawn.
#include "TKD/Nic/NICView.h"

#include <functional>

namespace Tallik::Login {

class QRImageView : public TKD::Nic::NICView {
public:
    QRImageView(TKD::UiContext& ctx, const QString& url, int width, int height, std::function<void()> onArrived,
                QWidget* parent = nullptr);

    bool arrived() const { return m_arrived; }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    std::function<void()> m_onArrived;
    bool m_arrived = false;
};

} // namespace Tallik::Login
