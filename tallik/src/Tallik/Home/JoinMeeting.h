#pragma once
// Tallik::Home::JoinMeeting: the "Join meeting" dialog: a picker of one service user (busy
// contacts first, in the general contact picker) and "Join", which closes the dialog and starts a
// meeting call to the one picked; while nothing is picked "Join" is drawn disabled and does nothing.
#include <QWidget>

class QHBoxLayout;

#include <memory>

namespace TKD {
class UiContext;
}
namespace TKD::Zaz {
class ZazContactsSelectorModel;
}

namespace Tallik::Contacts {
class ContactsPickerWidget;
}

namespace Tallik::Home {

class JoinMeeting : public QWidget {
public:
    static constexpr int kWidth = 500;
    static constexpr int kHeight = 660;

    explicit JoinMeeting(TKD::UiContext& ctx, QWidget* parent = nullptr);
    static JoinMeeting* show(TKD::UiContext& ctx);

    // Nothing without a pick; else closes the dialog and calls the picked contact as a meeting
    // (none when the contact has no number: logged).
    void join();
    const std::shared_ptr<TKD::Zaz::ZazContactsSelectorModel>& model() const { return m_model; }
    QWidget* joinButton() const { return m_join; }
    Contacts::ContactsPickerWidget* picker() const { return m_picker; }

private:
    void refreshJoin();

    TKD::UiContext& m_ctx;
    std::shared_ptr<TKD::Zaz::ZazContactsSelectorModel> m_model;
    Contacts::ContactsPickerWidget* m_picker = nullptr;
    QWidget* m_join = nullptr;
    QHBoxLayout* m_joinRow = nullptr;
    bool m_selected = false;
};

} // namespace Tallik::Home
