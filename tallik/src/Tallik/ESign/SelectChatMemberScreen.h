#pragma once
// Tallik::ESign::SelectChatMemberScreen: the dialog "Select <role>" that picks the chat member who
// signs as one role of a template: a name search, one row per member; its back button answers
// nothing. Thread: UI thread.
#include "Tallik/ESign/SignDialog.h"

#include <QWidget>

#include <functional>
#include <optional>

namespace Tallik::ESign {

class SelectChatMemberScreen : public QWidget {
public:
    using Callback = std::function<void(const std::optional<TKD::Zaz::ZazChatUser>&)>;

    // Does nothing while one is shown.
    static void select(TKD::UiContext& ctx, SignDialog::Members members, Callback callback, const QString& role);
    static SelectChatMemberScreen* current(TKD::UiContext& ctx);
    static void close(TKD::UiContext& ctx);

    SelectChatMemberScreen(TKD::UiContext& ctx, SignDialog::Members members, Callback callback, const QString& role);

    const SignDialog::Members& shown() const { return m_column.shown; }
    void setSearchText(const QString& text);
    void returnSelected(const std::optional<TKD::Zaz::ZazChatUser>& member);
    void stop() {}

private:
    void rebuild();

    TKD::UiContext& m_ctx;
    Callback m_callback;
    SignDialog::MemberColumn m_column;
};

} // namespace Tallik::ESign
