#pragma once
// The call-flow panel of one flow as the home page of the fixture's page area, with the clicks
// and looks the editor's page tests share.
#include "CallFlow/CallFlowFixture.h"
#include "Tallik/CallFlow/FlowPanel.h"
#include "Tallik/CallFlow/FlowPanelNavigator.h"
#include "Tallik/Widgets/Controls/RoundLink.h"

namespace CallFlowSupport {

// The management page's stand-in: the call-flow panel of one flow as a page's content.
class HostPage : public Tallik::Utils::ViewPage {
public:
    HostPage(TKD::UiContext& ctx, int64_t flowId) : ViewPage(false), m_ctx(ctx), m_flowId(flowId) {}
    QString title() const override { return "Manage flow"; }
    QWidget* createWidget(Tallik::Utils::ViewController&, QWidget* parent) override
    {
        auto weak = weak_from_this();
        Tallik::CallFlow::FlowPanelNavigator navigator{weak, [weak] {
                                                           if (auto s = weak.lock()) s->update();
                                                       }};
        return scrollContent(Tallik::CallFlow::FlowPanel::build(m_ctx, m_flowId, navigator), parent);
    }

private:
    TKD::UiContext& m_ctx;
    int64_t m_flowId;
};

class EditorFixture : public CallFlowFixture {
protected:
    void open(int64_t id = 7)
    {
        showPage(std::make_shared<HostPage>(ctx(), id));
        window->show();
        settle();
    }
    template <class T>
    T* top()
    {
        return dynamic_cast<T*>(area->currentPage().get());
    }
    // Clicks the named widget (the first one, or the one inside within).
    void click(const QString& name, QWidget* within = nullptr)
    {
        QWidget* w = within ? within->findChild<QWidget*>(name) : find(name);
        ASSERT_TRUE(w) << name.toStdString();
        QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(w->width() / 2, w->height() / 2));
        settle();
    }
    QWidget* menuPanel(const QString& key) { return find("flow.menu." + key); }
    bool applyActive()
    {
        auto* apply = find<Tallik::Widgets::RoundLink>("flow.apply");
        return apply && !apply->disabled();
    }
    // The window with what changed laid out, to <build>/grabs/callflow-<name>.png.
    void shot(const QString& name)
    {
        for (int i = 0; i < 3; ++i) QCoreApplication::sendPostedEvents();
        grab(window.get(), "callflow-" + name);
    }
};

} // namespace CallFlowSupport
