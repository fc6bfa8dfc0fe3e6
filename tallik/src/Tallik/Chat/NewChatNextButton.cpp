/*
 * Keeps a round button in a slot of fixed size and swaps it when it must turn enabled or disabled.
 */
#include "Tallik/Chat/NewChatNextButton.h"

#include "Tallik/Widgets/Controls/Button.h"

namespace Tallik::Chat {

NewChatNextButton::NewChatNextButton(TKD::UiContext& ctx, std::function<void()> action, QWidget* parent)
    : QWidget(parent), m_ctx(ctx)
{
    setObjectName("nextButtonSlot");
    setFixedSize(Widgets::Button::kRoundSize, Widgets::Button::kRoundSize);
    setAction(std::move(action));
}

void NewChatNextButton::setAction(std::function<void()> action)
{
    const bool wanted = static_cast<bool>(action);
    // An enabled button keeps its first action when another one comes, so callers pass actions
    // that do the same.
    if (m_button && !m_button->disabled() == wanted) return;
    if (m_button) {
        // Deleted later, so a call from the button's own click is harmless.
        m_button->hide();
        m_button->deleteLater();
    }
    m_button = Widgets::Button::roundNext(m_ctx, std::move(action));
    m_button->setParent(this);
    m_button->move(0, 0);
    m_button->show();
}

} // namespace Tallik::Chat
