#pragma once
// Tallik::Conf::SidePanelWidget: the side panel at the right of the video area: a page stack that
// starts with the attendee list or the invite page, a title row with back and close buttons; a
// request for the invite page opens it (or returns to it). A new call starts a new stack. A change
// of the stack makes the top page's view anew; the title row stays and follows it (a press on its
// buttons survives a page's redraw). GUI thread.
#include "Tallik/Conf/ConfState.h"

#include <QWidget>

#include <map>
#include <memory>
#include <typeindex>

namespace TKD {
class UiContext;
}
class QAbstractButton;

namespace Tallik::Widgets {
class FadeText;
}
namespace Tallik::Utils {
class ViewController;
class ViewControllerListener;
class ViewPage;
} // namespace Tallik::Utils

namespace Tallik::Conf {

class SidePanelWidget : public QWidget, public ConfStateListenerMixin {
public:
    SidePanelWidget(TKD::UiContext& ctx, ConfState& state, QWidget* parent = nullptr);
    ~SidePanelWidget() override;

    Utils::ViewController* pages() const { return m_view.get(); }
    // The page kind of a page: by its class for the side panel's page classes (ConfViews::pageKinds),
    // else the kind this panel made it as; kNoPage for others.
    int kindOf(const Utils::ViewPage* page) const;

    void onAttendeePageRequested(int page) override;
    // The state took another call: the pages, made for the old call, are made anew for it.
    void followCall() { rebuild(); }

private:
    void rebuild();
    void buildTitle();
    void disposeView();
    std::shared_ptr<Utils::ViewPage> makePage(int kind);

    TKD::UiContext& m_ctx;
    ConfState& m_state;
    QString m_callId;
    std::unique_ptr<Utils::ViewController> m_view;
    std::shared_ptr<Utils::ViewControllerListener> m_viewListener;
    std::map<const Utils::ViewPage*, int> m_kinds;
    QWidget* m_backBox = nullptr;
    QAbstractButton* m_back = nullptr;
    Widgets::FadeText* m_title = nullptr;
    QWidget* m_body = nullptr;
    bool m_building = false;
};

} // namespace Tallik::Conf
