#pragma once
// Tallik::Chat::NewChatNextButton: the title bar's slot of a picking page's round next button.
// setAction swaps the button in place: with an action the accent button, without it the faded
// disabled one; the page stays as it is.
#include "Tallik/Widgets/Controls/RoundLink.h"

#include <QPointer>
#include <QWidget>

#include <functional>

namespace TKD {
class UiContext;
}

namespace Tallik::Chat {

class NewChatNextButton : public QWidget {
public:
    NewChatNextButton(TKD::UiContext& ctx, std::function<void()> action, QWidget* parent = nullptr);

    void setAction(std::function<void()> action);
    bool enabled() const { return m_button && !m_button->disabled(); }
    Widgets::RoundLink* button() const { return m_button; }

private:
    TKD::UiContext& m_ctx;
    QPointer<Widgets::RoundLink> m_button;
};

} // namespace Tallik::Chat
