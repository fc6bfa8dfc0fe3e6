#pragma once
// Tallik::Wallet::WaitVeil: the translucent wait layer over a whole dialog while its request runs,
// kept over the dialog's full area as it resizes.
#include <QPointer>
#include <QWidget>

namespace TKD {
class UiContext;
}

namespace Tallik::Wallet {

class WaitVeil {
public:
    static constexpr int kIndicatorSize = 50;
    // Shows the layer over dialog while pending, removes it otherwise.
    void cover(TKD::UiContext& ctx, QWidget* dialog, bool pending);
    void follow(QWidget* dialog);
    bool shown() const { return m_veil != nullptr; }

private:
    QPointer<QWidget> m_veil;
};

} // namespace Tallik::Wallet
