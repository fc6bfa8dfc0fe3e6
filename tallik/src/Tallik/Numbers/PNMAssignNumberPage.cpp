#include "Tallik/Numbers/PNMAssignNumberPage.h"

#include "TKD/UiContext.h"
#include "Tallik/Widgets/Controls/TapBox.h"
#include "Tallik/Numbers/PNMAddOttNumberPage.h"
#include "Tallik/Numbers/PNMBuyNumberPage.h"
#include "Tallik/Numbers/PNMChangeSubscriptionPage.h"
#include "Tallik/Numbers/PhoneNumberWidget.h"
#include "Tallik/Utils/ViewController.h"
#include "Tallik/Widgets/Controls/AssetIcon.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Text/ElidedLabel.h"
#include "Tallik/Widgets/Text/KitLabel.h"
#include "Tallik/Widgets/Dialogs/TallikConfirmDialog.h"
#include "Tallik/Widgets/Dialogs/TallikWarningDialog.h"
#include "Tallik/Widgets/Layout/PanelCard.h"
#include "Tallik/Widgets/Progress/WaitIndicator.h"
#include "Tallik/Widgets/Theme/KitAnimation.h"
#include "Tallik/Style/AssetStore.h"

#include <QEasingCurve>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace Tallik::Numbers {

using namespace Widgets;

namespace {

// A picture turned by a number of turns about its centre.
class TurningIcon : public QWidget {
public:
    explicit TurningIcon(QPixmap picture) : m_picture(std::move(picture))
    {
        setFixedSize(m_picture.size() / m_picture.devicePixelRatio());
    }
    void setTurns(double turns)
    {
        m_turns = turns;
        update();
    }
    double turns() const { return m_turns; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.translate(width() / 2.0, height() / 2.0);
        p.rotate(m_turns * 360);
        p.drawPixmap(QPointF(-width() / 2.0, -height() / 2.0), m_picture);
    }

private:
    QPixmap m_picture;
    double m_turns = 0;
};

// Shows the top part of its content: open (0..1) of the content's height.
class ClipBox : public QWidget {
public:
    QWidget* content = nullptr;
    void setOpen(double open)
    {
        m_open = open;
        updateGeometry();
        place();
    }
    QSize sizeHint() const override
    {
        const QSize full = content ? content->sizeHint() : QSize();
        return {full.width(), int(full.height() * m_open + 0.5)};
    }
    QSize minimumSizeHint() const override { return {0, sizeHint().height()}; }

protected:
    void resizeEvent(QResizeEvent*) override { place(); }

private:
    void place()
    {
        if (!content) return;
        content->setGeometry(0, 0, width(),
                             content->heightForWidth(width()) > 0 ? content->heightForWidth(width())
                                                                  : content->sizeHint().height());
        content->setVisible(m_open > 0);
    }
    double m_open = 0;
};

// A box filled with one colour, its corners rounded.
class RoundFill : public QWidget {
public:
    explicit RoundFill(QRgb fill) : m_fill(fill) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgba(m_fill));
        p.drawRoundedRect(QRectF(rect()), PNMAssignNumberPage::kBoxRadius, PNMAssignNumberPage::kBoxRadius);
    }

private:
    QRgb m_fill;
};

} // namespace
using TKD::Zaz::ZazPhoneNumberManager;
using TKD::Zaz::ZazPNMNumber;

PNMAssignNumberPage::PNMAssignNumberPage(TKD::UiContext& ctx, uint64_t owner) : m_ctx(ctx), m_owner(owner)
{
    if (auto* m = ZazPhoneNumberManager::instance(ctx))
        m_listener = m->createListener([this] { update(); },
                                       [this](uint32_t kind) {
                                           if (kind == ZazPhoneNumberManager::kSave)
                                               popPageOrCloseDialog();
                                           else
                                               update();
                                       },
                                       [this](const TKD::Zaz::Api::ZazError& e) {
                                           auto* m = ZazPhoneNumberManager::instance(m_ctx);
                                           if (m && m->failedRequest() == ZazPhoneNumberManager::kSave)
                                               TallikWarningDialog::showError(m_ctx, "Fail assign phone number", e);
                                           update();
                                       });
}

PNMAssignNumberPage::~PNMAssignNumberPage()
{
    if (auto* m = ZazPhoneNumberManager::instance(m_ctx); m && m_listener) m->removeListener(m_listener);
}

PNMDialog* PNMAssignNumberPage::showDialog(TKD::UiContext& ctx, uint64_t owner)
{
    return PNMDialog::showWithHomePageBuilder(ctx, [&ctx, owner] {
        return std::make_shared<PNMAssignNumberPage>(ctx, owner);
    });
}

void PNMAssignNumberPage::_assignNumber(const ZazPNMNumber& number)
{
    if (auto* m = ZazPhoneNumberManager::instance(m_ctx)) m->saveNumberInfo(m_owner, number.id, number.name);
    update();
}

QWidget* PNMAssignNumberPage::container(const std::vector<ZazPNMNumber>& numbers, const QString& action, bool reassign)
{
    // The white rounded card with its light shadow.
    auto* inner = new QWidget;
    auto* card = new PanelCard(inner, false);
    card->setObjectName(reassign ? "pnmAssigned" : "pnmUnassigned");
    auto* col = new QVBoxLayout(inner);
    // No bottom margin: every row is followed by kRowGap (inside the fold on a titled card), and a
    // folded card ends kRowGap under its header.
    col->setContentsMargins(16, 12, 16, 0);
    col->setSpacing(kRowGap);
    auto weak = std::weak_ptr<ViewPage>(shared_from_this());
    QVBoxLayout* rowsColumn = col;
    if (reassign) {
        auto* head = new QWidget;
        auto* hl = new QHBoxLayout(head);
        hl->setContentsMargins(0, 0, 0, 0);
        // One line that ends in an ellipsis when the card is narrower than the title.
        auto* title =
            new ElidedLabel("Already assigned numbers", KitFont::semibold(15), QColor::fromRgba(KitColors::darkText));
        title->setObjectName("pnmAssignedTitle");
        hl->addWidget(title, 1);
        auto* chevron = new TurningIcon(Style::AssetStore::of(m_ctx).pixmap("assets/img/chevron-down.svg", {14, 14}));
        chevron->setObjectName("pnmAssignedChevron");
        m_chevron = chevron;
        hl->addWidget(chevron);
        auto* tap = new Widgets::TapBox(head, [this, weak] {
            if (weak.lock()) toggleAssigned();
        });
        tap->setObjectName("pnmAssignedHeader");
        col->addWidget(tap);
        // The rows fold into a clip from the bottom, their top staying in place.
        auto* clip = new ClipBox;
        clip->setObjectName("pnmAssignedClip");
        auto* rows = new QWidget(clip);
        rowsColumn = new QVBoxLayout(rows);
        rowsColumn->setContentsMargins(0, 0, 0, kRowGap);
        rowsColumn->setSpacing(kRowGap);
        clip->content = rows;
        m_assignedClip = clip;
        m_assignedRows = rows;
        col->addWidget(clip);
    }
    for (const ZazPNMNumber& n : numbers) {
        // A light-green pill; beside a second line it sits 16 above the row's bottom.
        auto* badge = KitLabel::make(action.toUpper(), KitFont::semibold(11), QColor::fromRgba(KitColors::green));
        badge->setObjectName("pnmBadge");
        badge->setContentsMargins(8, 2, 8, 2);
        badge->setFixedHeight(kBadgeHeight);
        badge->setWordWrap(false);
        badge->setStyleSheet(QString("#pnmBadge { background: %1; border-radius: %2px; }")
                                 .arg(QColor::fromRgba(KitColors::greenFill).name(QColor::HexArgb))
                                 .arg(kBadgeHeight / 2));
        auto* tap = new Widgets::TapBox(badge, [this, weak, n, reassign] {
            if (!weak.lock()) return;
            if (!reassign) return _assignNumber(n);
            TallikConfirmDialog::Options o;
            o.yesText = "Yes";
            o.noText = "Cancel";
            TallikConfirmDialog::push(
                m_ctx,
                [this, weak, n] {
                    if (weak.lock()) _assignNumber(n);
                },
                "This number is already in use. Are you sure you want to reassign it?", "Assign number", o);
        });
        tap->setObjectName("pnmAction." + n.number);
        auto* trailing = new QWidget;
        auto* tl = new QVBoxLayout(trailing);
        tl->setContentsMargins(0, 0, 0, !n.name.isEmpty() || reassign ? kBadgeLift : 0);
        tl->addWidget(tap, 0, Qt::AlignVCenter);
        rowsColumn->addWidget(PhoneNumberWidget::build(m_ctx, n, trailing, reassign));
    }
    if (reassign)
        applyExpand();
    else
        col->addSpacing(kRowGap);
    return card;
}

double PNMAssignNumberPage::assignedOpen() const
{
    if (!m_expand) return m_assignedCollapsed ? 0 : 1;
    static const QEasingCurve curve = [] {
        QEasingCurve c(QEasingCurve::BezierSpline);
        c.addCubicBezierSegment(QPointF(0.4, 0), QPointF(0.2, 1), QPointF(1, 1));
        return c;
    }();
    return curve.valueForProgress(m_expand->value());
}

void PNMAssignNumberPage::toggleAssigned()
{
    if (!m_expand) {
        m_expand =
            std::make_unique<Widgets::KitAnimation>(m_ctx.scheduler(), kExpandMs, 1.0, [this] { applyExpand(); });
        m_expand->setValue(m_assignedCollapsed ? 0 : 1);
    }
    m_assignedCollapsed = !m_assignedCollapsed;
    m_turns += m_assignedCollapsed ? -0.5 : 0.5;
    m_expand->animateTo(m_assignedCollapsed ? 0 : 1);
    applyExpand();
}

void PNMAssignNumberPage::applyExpand()
{
    const double open = assignedOpen();
    if (auto* clip = static_cast<ClipBox*>(m_assignedClip.data())) clip->setOpen(open);
    // The chevron turns with the card: from the turns before the tap to the turns now.
    if (auto* chevron = static_cast<TurningIcon*>(m_chevron.data())) {
        const double from = m_turns + (m_assignedCollapsed ? 0.5 : -0.5);
        const double progress = m_assignedCollapsed ? 1 - open : open;
        chevron->setTurns(m_expand ? from + (m_turns - from) * progress : m_turns);
    }
}

QWidget* PNMAssignNumberPage::createWidget(Utils::ViewController&, QWidget* parent)
{
    auto* m = ZazPhoneNumberManager::instance(m_ctx);
    const auto groups = m ? m->loadAssignGroups() : TKD::Zaz::ZazPNMAssignGroups{};
    if (m) m->tryUpdate();
    auto* body = new QWidget;
    body->setObjectName("pnmAssign");
    auto* col = new QVBoxLayout(body);
    col->setContentsMargins(16, 0, 16, 0);
    col->setSpacing(0);
    if (!groups.unassigned.empty()) {
        col->addWidget(container(groups.unassigned, "Assign", false));
        col->addSpacing(20);
    }
    auto* add = new RoundFill(KitColors::lightAccent);
    add->setObjectName("pnmAddNewBox");
    auto* al = new QHBoxLayout(add);
    al->addWidget(KitLabel::make("+", KitFont::bold(24), QColor::fromRgba(KitColors::accent)));
    auto* at = new QVBoxLayout;
    at->addWidget(KitLabel::make("Add new number", KitFont::semibold(15), QColor::fromRgba(KitColors::darkText)));
    at->addWidget(KitLabel::make("to assign to your personal account or group", KitFont::regular(13),
                                 QColor::fromRgba(KitColors::grey)));
    al->addLayout(at, 1);
    auto weak = std::weak_ptr<ViewPage>(shared_from_this());
    auto* addTap = new Widgets::TapBox(add, [this, weak] {
        if (!weak.lock() || !controller()) return;
        auto* manager = ZazPhoneNumberManager::instance(m_ctx);
        if (manager && manager->isAbleBuyMoreNumbers())
            controller()->pushPage(std::make_shared<PNMBuyNumberPage>(m_ctx, false));
        else
            controller()->pushPage(std::make_shared<PNMChangeSubscriptionPage>(m_ctx));
    });
    addTap->setObjectName("pnmAddNew");
    col->addWidget(addTap);
    col->addSpacing(20);
    auto* convert = new Widgets::TapBox(KitLabel::make("or convert existing number", KitFont::semibold(15),
                                                       QColor::fromRgba(KitColors::accent)),
                                        [this, weak] {
                                            if (weak.lock() && controller())
                                                controller()->pushPage(std::make_shared<PNMAddOttNumberPage>(m_ctx));
                                        });
    convert->setObjectName("pnmConvert");
    col->addWidget(convert, 0, Qt::AlignHCenter);
    col->addSpacing(20);
    if (!groups.assigned.empty()) col->addWidget(container(groups.assigned, "Re-assign", true));
    // The page's scrolling body: a long list of numbers scrolls within the dialog, and the offset
    // survives the rebuild that every change report brings.
    QWidget* content = scrollContent(body);
    // While a request runs the content waits under the veil.
    if (m && m->isHavePendingRequest())
        content = Widgets::WaitIndicator::overlay(m_ctx, kWaitSize, Widgets::WaitIndicator::kVeilAlpha, content);
    content->setParent(parent);
    return content;
}

} // namespace Tallik::Numbers
