/*
 * Shows the phone page and moves its link to the QR page as the verification changes step. The
 * verification state drives everything: its listener sets the title and starts the animation, and
 * each animation tick calls relayout(). The slide is done with stretch factors in one column, so
 * no widget is moved by hand and the positions follow the page's height.
 */
#include "Tallik/Login/LoginWithPhoneWidget.h"

#include "TKD/UiContext.h"
#include "Tallik/Login/AccentRow.h"
#include "Tallik/Pnv/PNVStateLogin.h"
#include "Tallik/Pnv/PNVWidget.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Text/KitLabel.h"
#include "Tallik/Widgets/Controls/Link.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <cmath>

namespace Tallik::Login {

using namespace Widgets;

LoginWithPhoneWidget::LoginWithPhoneWidget(TKD::UiContext& ctx, ToPage toPage, Pnv::PNVStateLogin& state,
                                           QWidget* parent)
    : QWidget(parent), m_state(state), m_animation(ctx.scheduler(), kSlideMs, 1.0, [this] { relayout(); })
{
    setObjectName("loginWithPhone");
    m_numberStep = state.isNumberInputStep();
    // Opened at the code step: the link is at the bottom at once.
    m_animation.setValue(m_numberStep ? 0.0 : 1.0);

    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    // Stretch factors share out the free height as 45 parts above the title and 55 split between
    // the gaps around the link, 100 in all. As the sum stays the same, the slide leaves the part
    // above the title alone.
    m_column->addStretch(kAbove);
    m_title = KitLabel::make(titleOf(m_numberStep), KitFont::bold(20), QColor::fromRgba(KitColors::darkText), this);
    m_title->setObjectName("phonePageTitle");
    m_title->setAlignment(Qt::AlignHCenter);
    m_column->addWidget(m_title);
    m_column->addSpacing(16);
    // The entry (at most 400 wide) stands in the middle of the page.
    auto* entryRow = new QHBoxLayout;
    auto* entry = new Pnv::PNVWidget(ctx, state, this);
    entry->setSizePolicy(QSizePolicy::Expanding, entry->sizePolicy().verticalPolicy());
    entryRow->addStretch(1);
    entryRow->addWidget(entry, Pnv::PNVWidget::kMaxWidth);
    entryRow->addStretch(1);
    m_column->addLayout(entryRow);
    m_column->addStretch(0);
    auto* pad = new QWidget(this);
    auto* padLayout = new QVBoxLayout(pad);
    padLayout->setContentsMargins(20, 20, 20, 20);
    m_link = AccentRow::build(ctx, "assets/img/qr_code.svg", "Continue using QR code");
    m_link->setObjectName("phoneToQR");
    m_link->setParent(pad);
    Link::attach(m_link, {[toPage] {
                              if (toPage) toPage(LoginPage::qr);
                          },
                          nullptr, false, nullptr, nullptr});
    padLayout->addWidget(m_link);
    m_column->addWidget(pad);
    m_column->addStretch(kSlide);
    relayout();
    // The first layout is not counted, so rebuilds() starts at 0 for a new page.
    m_rebuilds = 0;
    m_listener = state.addListener([this] { onStateChanged(); });
}

LoginWithPhoneWidget::~LoginWithPhoneWidget()
{
    // The state outlives this page, so a listener left behind would call a dead object. The
    // animation's callback also uses this.
    m_animation.stop();
    m_state.removeListener(m_listener);
}

QString LoginWithPhoneWidget::titleOf(bool numberStep)
{
    return numberStep ? QStringLiteral("Enter your mobile number") : QStringLiteral("Enter the verification code");
}

int LoginWithPhoneWidget::slide() const
{
    // Rounded, not cut: halfway, 0.5 * 55 = 27.5 gives 28, and the space below gets the other 27.
    return int(std::lround(m_animation.value() * kSlide));
}

void LoginWithPhoneWidget::onStateChanged()
{
    const bool numberStep = m_state.isNumberInputStep();
    // The state also reports changes within a step. Only a change of step may restart the slide.
    if (numberStep == m_numberStep) return;
    m_numberStep = numberStep;
    m_title->setText(titleOf(numberStep));
    m_animation.animateTo(numberStep ? 0.0 : 1.0);
}

void LoginWithPhoneWidget::relayout()
{
    ++m_rebuilds;
    // The space between the entry and the link grows as the space below it shrinks: 55 in all.
    const int a = slide();
    // Counted from the end: link and bottom stretch are the last two items, the gap is the one
    // before them. With the seven items built above that is index 4, so an item added after the
    // gap must change this number.
    const int entryGap = m_column->count() - 3;
    m_column->setStretch(entryGap, a);
    m_column->setStretch(m_column->count() - 1, kSlide - a);
    // Each frame of the slide shows at once, not on the next layout pass.
    m_column->activate();
}

} // namespace Tallik::Login
