/*
 * Makes the wait layer on demand and keeps it above the dialog's other children.
 */
#include "Tallik/Wallet/WaitVeil.h"

#include "Tallik/Widgets/Progress/WaitIndicator.h"

namespace Tallik::Wallet {

void WaitVeil::cover(TKD::UiContext& ctx, QWidget* dialog, bool pending)
{
    if (!pending) {
        // Deleting clears the QPointer, so the next pending call makes a new layer.
        delete m_veil;
        return;
    }
    if (!m_veil) m_veil = Widgets::WaitIndicator::overlay(ctx, kIndicatorSize, Widgets::WaitIndicator::kVeilAlpha);
    // setParent hides the widget, hence the show() below.
    m_veil->setParent(dialog);
    follow(dialog);
    m_veil->show();
}

void WaitVeil::follow(QWidget* dialog)
{
    if (!m_veil) return;
    m_veil->setGeometry(dialog->rect());
    m_veil->raise();
}

} // namespace Tallik::Wallet
