#pragma once
// Tallik::Widgets::TallikConfirmDialog: the shared yes/no confirmation dialog. push() shows it
// and later calls onYes or nothing. (The dialog itself comes with the widget kit.)
#include <QString>

#include <functional>
#include <optional>

namespace TKD {
class UiContext;
}

namespace Tallik::Widgets {

class TallikConfirmDialog {
public:
    struct Request {
        QString title;
        QString text;
        QString noButton;
        QString yesButton;
        std::function<void()> onYes;
    };

    explicit TallikConfirmDialog(TKD::UiContext&) {}

    static void push(TKD::UiContext& ctx, Request request);
    // The dialog that is up, or none.
    static const std::optional<Request>& pending(TKD::UiContext& ctx);
    // The user's answer to the dialog that is up; nothing without one.
    static void answer(TKD::UiContext& ctx, bool yes);

private:
    std::optional<Request> m_pending;
};

} // namespace Tallik::Widgets
