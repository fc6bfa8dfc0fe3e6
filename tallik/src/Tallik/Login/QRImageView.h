#pragma once
// Tallik::Login::QRImageView: the QR picture at an address through K's network image view,
// contained and centred, transparent until it arrives; tells once when its first frame is drawn,
// and when its load fails.
#include "TKD/Nic/NICView.h"

#include <functional>

namespace Tallik::Login {

class QRImageView : public TKD::Nic::NICView {
public:
    QRImageView(TKD::UiContext& ctx, const QString& url, int width, int height, std::function<void()> onArrived,
                std::function<void()> onFailed, QWidget* parent = nullptr);

    bool arrived() const { return m_arrived; }
    void loadFailed() override;

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    std::function<void()> m_onArrived;
    std::function<void()> m_onFailed;
    bool m_arrived = false;
};

} // namespace Tallik::Login
