#pragma once
// Tallik::ESign::SelectChatMemberScreen: the dialog "Select <role>" that picks the chat member who
// signs as one role of a template: a name search, one row per member; its back button answers
// nothing. Thread: UI thread.
#include "Tallik/ESign/SignDialog.h"

#include <QWidget>

#include <functional>
#include <optional>

class QVBoxLayout;

namespace Tallik::Widgets {
class SearchInput;
}

namespace Tallik::ESign {

class SelectChatMemberScreen : public QWidget {
public:
    using Callback = std::function<void(const std::optional<TKD::Zaz::ZazChatUser>&)>;

    // Does nothing while one is shown.
    static void select(TKD::UiContext& ctx, SignDialog::Members members, Callback callback, const QString& role);
    static SelectChatMemberScreen* current(TKD::UiContext& ctx);
    static void close(TKD::UiContext& ctx);

    SelectChatMemberScreen(TKD::UiContext& ctx, SignDialog::Members members, Callback callback, const QString& role);

    const SignDialog::Members& shown() const { return m_shown; }
    void setSearchText(const QString& text);
    void returnSelected(const std::optional<TKD::Zaz::ZazChatUser>& member);
    void stop() {}

private:
    void rebuild();

    TKD::UiContext& m_ctx;
    SignDialog::Members m_members, m_shown;
    Callback m_callback;
    Widgets::SearchInput* m_search = nullptr;
    QVBoxLayout* m_rows = nullptr;
};

} // namespace Tallik::ESign
