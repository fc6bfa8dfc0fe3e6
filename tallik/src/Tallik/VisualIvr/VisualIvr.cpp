/*
 * Shows the current step of a call flow as a page under a title bar and slides to a new page when
 * the step changes. setResponse compares the response's key with m_key: an equal key updates the
 * page in place, another one builds a page and starts the slide. Each page sits in its own scroll
 * box on m_stage, which has no layout, so place sets the positions on slide frames and resizes.
 * Outside a slide there is no old box.
 */
#include "Tallik/VisualIvr/VisualIvr.h"

#include "TKD/UiContext.h"
#include "Tallik/VisualIvr/IvrStepView.h"
#include "Tallik/VisualIvr/VisualIvrCompany.h"
#include "Tallik/VisualIvr/VisualIvrDirections.h"
#include "Tallik/VisualIvr/VisualIvrMainMenu.h"
#include "Tallik/VisualIvr/VisualIvrOneNumberMenu.h"
#include "Tallik/VisualIvr/VisualIvrPayment.h"
#include "Tallik/VisualIvr/VisualIvrPlayMessage.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Text/KitLabel.h"
#include "Tallik/Widgets/Controls/RoundLink.h"
#include "Tallik/Widgets/Controls/TintedIcon.h"

#include <QEasingCurve>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace Tallik::VisualIvr {

using namespace Tallik::Widgets;
using TKL::Ivr::IvrResponse;

namespace {

// The page's box while nothing is shown.
class EmptyStep : public IvrStepView {
public:
    EmptyStep() { setObjectName("ivr.empty"); }
    // Unknown kinds share the empty key, so this page can be given further responses; it has
    // nothing to update.
    void setResponse(const IvrResponse&) override {}
};

} // namespace

VisualIvr::VisualIvr(TKD::UiContext& ctx, const IvrResponse& response, const QString& title, bool expanded,
                     std::function<void()> onToggle, int availableHeight, QWidget* parent)
    : QWidget(parent),
      m_ctx(ctx),
      m_response(response),
      m_expanded(expanded),
      m_onToggle(std::move(onToggle)),
      m_availableHeight(availableHeight),
      m_slide(ctx.scheduler(), kSlideMs, 1.0, [this] {
          place();
          // The old box is removed once the slide has come to rest; before that, place still has
          // to move it.
          if (!m_slide.isAnimating()) slideDone();
      })
{
    setObjectName("ivr.panel");
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    auto* header = new QHBoxLayout;
    header->setContentsMargins(0, 0, 0, 0);
    auto* blank = new QWidget;
    // As wide as the toggle on the other side, which keeps the title centred in the panel.
    blank->setFixedSize(36, 36);
    header->addWidget(blank);
    m_title = KitLabel::make(title, KitFont::semibold(18), QColor::fromRgba(KitColors::darkText));
    m_title->setObjectName("ivr.title");
    m_title->setAlignment(Qt::AlignCenter);
    header->addWidget(m_title, 1);
    auto chevron =
        TintedIcon::centred(ctx, "assets/img/chevron-down.svg", QColor::fromRgba(KitColors::darkText), {20, 20});
    m_toggle = new RoundLink(
        36, QColor::fromRgba(KitColors::lightAccent),
        [this, chevron](QPainter& p, const QRectF& r) {
            p.save();
            // The turn is made about the centre of the button, so the icon stays in place while
            // pointing the other way.
            if (!m_expanded) {
                p.translate(r.center());
                p.rotate(180);
                p.translate(-r.center());
            }
            chevron(p, r);
            p.restore();
        },
        [this] {
            // The press just reports to the owner. m_expanded, and with it the chevron, changes
            // when setExpanded is called.
            if (m_onToggle) m_onToggle();
        });
    m_toggle->setObjectName("ivr.toggle");
    header->addWidget(m_toggle);
    v->addLayout(header);
    v->addSpacing(20);
    m_stage = new QWidget;
    m_stage->setObjectName("ivr.stage");
    v->addWidget(m_stage, 1);

    m_key = viewKey(response);
    m_current = makeView(response);
    m_currentBox = wrap(m_current);
    m_slide.setValue(1);
    place();
}

// Decides whether two responses share a page. A menu's key contains its serial, so a menu with a
// new serial slides in, while two messages in a row reuse one page. The tests must keep the same
// order as in makeView, or a response could reach a page of another kind; the persona test comes
// first in both.
QString VisualIvr::viewKey(const IvrResponse& r)
{
    if (r.isPersona) return "oneNumber";
    if (r.isIvr()) return "menu:" + r.serial;
    if (r.isCompany()) return "company";
    if (r.isDirections()) return "directions";
    if (r.isSay()) return "say";
    if (r.isCharge()) return "charge";
    return {};
}

IvrStepView* VisualIvr::makeView(const IvrResponse& r)
{
    if (r.isPersona) return new VisualIvrOneNumberMenu(m_ctx, r);
    if (r.isIvr()) return new VisualIvrMainMenu(m_ctx, r);
    // This page also needs the height available, which setAvailableHeight keeps up to date.
    if (r.isCompany()) return new VisualIvrCompany(m_ctx, r, m_availableHeight);
    if (r.isDirections()) return new VisualIvrDirections(m_ctx, r);
    if (r.isSay()) return new VisualIvrPlayMessage(m_ctx, r);
    if (r.isCharge()) return new VisualIvrPayment(m_ctx, r);
    return new EmptyStep;
}

QScrollArea* VisualIvr::wrap(IvrStepView* view)
{
    auto* box = new QScrollArea(m_stage);
    box->setFrameShape(QFrame::NoFrame);
    box->setWidgetResizable(true);
    box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    box->viewport()->setAutoFillBackground(false);
    // The scroll area takes ownership of the view, so deleting the box deletes its page too.
    box->setWidget(view);
    // A child added to a parent that is already visible stays hidden until it is shown.
    box->show();
    return box;
}

void VisualIvr::setResponse(const IvrResponse& response)
{
    m_response = response;
    const QString key = viewKey(response);
    if (key == m_key) {
        m_current->setResponse(response);
        return;
    }
    m_key = key;
    // A change during a slide drops the page that was leaving.
    if (m_oldBox) delete m_oldBox;
    m_oldBox = m_currentBox;
    m_current = makeView(response);
    m_currentBox = wrap(m_current);
    // Starts the slide from the beginning even when the previous one was halfway.
    m_slide.setValue(0);
    m_slide.animateTo(1);
    place();
}

void VisualIvr::slideDone()
{
    // Deletion is put off to the event loop, because this runs inside the slide's own callback.
    if (m_oldBox) m_oldBox->deleteLater();
    m_oldBox = nullptr;
}

void VisualIvr::setTitle(const QString& title)
{
    m_title->setText(title);
}

void VisualIvr::setExpanded(bool expanded)
{
    m_expanded = expanded;
    m_toggle->update();
}

void VisualIvr::setAvailableHeight(int height)
{
    // Kept even when another page is showing, for a company page made later.
    m_availableHeight = height;
    if (auto* company = dynamic_cast<VisualIvrCompany*>(m_current)) company->setAvailableHeight(height);
}

void VisualIvr::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    place();
}

// Positions both boxes for the slide value t. With a width of 400 and t = 0.5, the eased values
// are 0.25 and 0.75, so the new page stands at x = 300 and the old one also at 300. At t = 1 the
// new page fills the stage and the old one is just outside it. The null checks cover the times
// when a box does not exist.
void VisualIvr::place()
{
    const QRect area(QPoint(0, 0), m_stage->size());
    const double t = m_slide.value();
    const int w = area.width();
    // In from one width to the right with an ease-in curve; the old page out to the right, decelerating.
    const double in = QEasingCurve(QEasingCurve::InQuad).valueForProgress(t);
    const double out = QEasingCurve(QEasingCurve::OutQuad).valueForProgress(t);
    if (m_currentBox) m_currentBox->setGeometry(area.translated(int(w * (1 - in)), 0));
    if (m_oldBox) m_oldBox->setGeometry(area.translated(int(w * out), 0));
}

} // namespace Tallik::VisualIvr
