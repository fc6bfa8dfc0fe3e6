#pragma once
// Tallik::VisualIvr::VisualIvr: the visual IVR panel that the call screen lays over itself while
// the flow of a call offers a step it can show: the header (the title, the collapse button) and
// the step's page, chosen by the response (a person's flow: the one-number menu; "ivr": the menu,
// one per serial; "discover", "directions", "say", "charge": their pages; else nothing). Another
// page slides in from the right over 250 ms while the old one slides out; the same kind (and
// serial) updates the page in place. The UI thread.
#include "TKL/Ivr/IvrResponse.h"
#include "Tallik/Widgets/Theme/KitAnimation.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class QLabel;
class QScrollArea;

namespace TKD {
class UiContext;
}

namespace Tallik::Widgets {
class RoundLink;
}

namespace Tallik::VisualIvr {

class IvrStepView;

class VisualIvr : public QWidget {
public:
    static constexpr int kSlideMs = 250;

    VisualIvr(TKD::UiContext& ctx, const TKL::Ivr::IvrResponse& response, const QString& title, bool expanded,
              std::function<void()> onToggle, int availableHeight, QWidget* parent = nullptr);

    // A new poll answer (or the call screen's new title, state and height).
    void setResponse(const TKL::Ivr::IvrResponse& response);
    void setTitle(const QString& title);
    void setExpanded(bool expanded);
    void setAvailableHeight(int height);

    // "oneNumber", "menu:<serial>", "company", "directions", "say", "charge", or empty.
    static QString viewKey(const TKL::Ivr::IvrResponse& response);
    IvrStepView* currentView() const { return m_current; }
    bool isSliding() const { return m_slide.isAnimating(); }
    bool isExpanded() const { return m_expanded; }
    QLabel* titleLabel() const { return m_title; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    IvrStepView* makeView(const TKL::Ivr::IvrResponse& response);
    QScrollArea* wrap(IvrStepView* view);
    void place();
    void slideDone();

    TKD::UiContext& m_ctx;
    TKL::Ivr::IvrResponse m_response;
    bool m_expanded;
    std::function<void()> m_onToggle;
    int m_availableHeight;
    QLabel* m_title;
    Widgets::RoundLink* m_toggle;
    QWidget* m_stage;
    QString m_key;
    IvrStepView* m_current = nullptr;
    QPointer<QScrollArea> m_currentBox;
    QPointer<QScrollArea> m_oldBox;
    Widgets::KitAnimation m_slide;
};

} // namespace Tallik::VisualIvr
