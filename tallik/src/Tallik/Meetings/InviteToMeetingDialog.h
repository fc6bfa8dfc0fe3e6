#pragma once
// Tallik::Meetings::InviteToMeetingDialog: the home page's "Invite to meeting" in a 500 x 600 box
// with a page stack of its own (the invite page as its home), a back button while more than one
// page is stacked and a close button. One at a time per window: show does nothing while one is
// shown, whether it then goes by its close button, by escape or because another dialog took the
// slot. A change of the stack makes the top page's view anew unless the page redraws it in place;
// the title row stays and follows it (its title, the back button's showing), so a press on back or
// close outlives a page's redraw.
#include "Tallik/Utils/ViewPage.h"

#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <memory>

class QLabel;
class QVBoxLayout;

namespace TKD {
class UiContext;
}
namespace Tallik::Utils {
class ViewController;
class ViewControllerListener;
}

namespace Tallik::Meetings {

class InviteToMeetingDialog : public QWidget {
public:
    static constexpr int kWidth = 500, kHeight = 600, kTitleHeight = 76;

    static InviteToMeetingDialog* show(TKD::UiContext& ctx, uint64_t userId, const QString& name,
                                       const QString& hostNumber);
    static void hide(TKD::UiContext& ctx);
    static InviteToMeetingDialog* current(TKD::UiContext& ctx);

    InviteToMeetingDialog(TKD::UiContext& ctx, std::shared_ptr<Utils::ViewPage> home, QWidget* parent = nullptr);
    ~InviteToMeetingDialog() override;
    Utils::ViewController& pages() { return *m_pages; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    struct Record {
        explicit Record(TKD::UiContext&) {}
        QPointer<InviteToMeetingDialog> dialog;
    };
    void buildTitle();
    void rebuild();

    TKD::UiContext& m_ctx;
    std::unique_ptr<Utils::ViewController> m_pages;
    std::shared_ptr<Utils::ViewControllerListener> m_listener;
    QVBoxLayout* m_layout = nullptr;
    QWidget* m_back = nullptr;
    QLabel* m_title = nullptr;
    QPointer<QWidget> m_body; // the top page's view
};

} // namespace Tallik::Meetings
