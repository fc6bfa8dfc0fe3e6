/*
 * Builds the schedule panel as a one-time picture of the given schedule: a heading with a status
 * badge, a note, and the schedule written out as text. ScheduleRules supplies both the status and
 * the text, and the whole panel takes the tap. No state is kept, so a changed schedule needs a
 * newly built panel.
 */
#include "Tallik/Privacy/ScheduleControl.h"

#include "TallikUtils/DateTimeUtils.h"
#include "Tallik/Widgets/Layout/PrivacyUi.h"
#include "Tallik/Privacy/ScheduleRules.h"
#include "Tallik/Widgets/Controls/AssetIcon.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Text/KitLabel.h"
#include "Tallik/Widgets/Controls/Link.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace Tallik::Privacy {

namespace KitColors = Widgets::KitColors;

QWidget* ScheduleControl::build(TKD::UiContext& ctx, const TKL::Utils::Schedule& schedule, std::function<void()> onTap,
                                const QDateTime& localNow)
{
    auto* panel = new QWidget;
    panel->setObjectName("privacy.schedule");
    panel->setAttribute(Qt::WA_StyledBackground);
    // The selector names the panel, so the background and rounding don't spread to its children. A
    // bare dot would start a class selector, hence the escaped one in the object name.
    panel->setStyleSheet("QWidget#privacy\\.schedule { background:" + KitColors::css(KitColors::lightAccent) +
                         "; border-radius: 8px; }");
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(16);
    auto* top = new QHBoxLayout;
    top->addWidget(Widgets::KitLabel::make("Schedule", Widgets::KitFont::semibold(16),
                                           QColor::fromRgba(KitColors::darkText)),
                   1);
    // Worked out once for localNow, which defaults to the time of the call. Nothing here starts a
    // timer, so the badge keeps its text when the schedule's hours begin or end, until the panel
    // is built again.
    const bool active = ScheduleRules::isActive(schedule, localNow);
    auto* badge =
        static_cast<QLabel*>(Widgets::KitLabel::make(active ? "ACTIVE NOW" : "OFF HOURS",
                                                     Widgets::KitFont::semibold(10),
                                                     QColor::fromRgba(active ? KitColors::green : KitColors::red)));
    badge->setObjectName("privacy.schedule.status");
    badge->setStyleSheet("background: white; border-radius: 8px; padding: 2px 8px;");
    top->addWidget(badge);
    column->addLayout(top);
    column->addWidget(Widgets::PrivacyUi::text("Calls and messages are silenced during the OFF hours",
                                               KitColors::grey));
    auto* bottom = new QHBoxLayout;
    // The 12 or 24 hour form is also read at build time, so a later change of that setting shows
    // only in a new panel.
    auto* line = Widgets::KitLabel::make(ScheduleRules::scheduleString(schedule, TallikUtils::DateTimeUtils::is24H()),
                                         Widgets::KitFont::regular(16), QColor::fromRgba(KitColors::darkText));
    line->setObjectName("privacy.schedule.line");
    bottom->addWidget(line, 1);
    bottom->addWidget(new Widgets::AssetIcon(ctx, "assets/img/chevron-right.svg", {10, 10}));
    column->addLayout(bottom);
    Widgets::Link::Options tap;
    // This is the last use of onTap, so it can be moved.
    tap.onTap = std::move(onTap);
    Widgets::Link::attach(panel, std::move(tap));
    return panel;
}

} // namespace Tallik::Privacy
