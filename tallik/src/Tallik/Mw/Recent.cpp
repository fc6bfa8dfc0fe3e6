#include "Tallik/Mw/Recent.h"

#include "TKD/TkdAvatarInfo.h"
#include "TKD/UiContext.h"
#include "TKD/Zaz/ZazClient.h"
#include "TKD/Zaz/ZazContact.h"
#include "TKD/Zaz/ZazContactsList.h"
#include "TKD/Zaz/ZazPersona.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "TallikUtils/DateTimeUtils.h"
#include "Tallik/Widgets/Controls/AssetIcon.h"
#include "Tallik/Widgets/Avatars/Avatar2.h"
#include "Tallik/Widgets/Avatars/ContactAvatar.h"
#include "Tallik/Widgets/Text/FadeText.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Text/KitLabel.h"
#include "Tallik/Widgets/Controls/Link.h"
#include "Tallik/Widgets/Layout/RoundBox.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace Tallik::Mw {

namespace {

using namespace Tallik::Widgets;
using TallikUtils::DateTimeUtils;

constexpr int kCostHeight = 20;

TextLook titleLook(QRgb color)
{
    return {16, QFont::DemiBold, color};
}
TextLook secondLook(QRgb color = Recent::kSecondColor)
{
    return {14, QFont::Normal, color};
}

QLabel* secondLabel(const QString& text, QRgb color = Recent::kSecondColor)
{
    return KitLabel::make(text, KitFont::regular(14), QColor::fromRgba(color));
}

// The duration at the end of a second line, fading out where it does not fit.
void addDuration(QHBoxLayout* row, int64_t seconds)
{
    row->addStretch(1);
    auto* duration = new FadeText(Recent::sec2str(seconds), secondLook());
    duration->setObjectName("recentDuration");
    row->addWidget(duration, 0, Qt::AlignVCenter);
}

// avatar, gap, the title over the second line filling the rest, then the trailing control; tappable.
QWidget* line(QWidget* avatar, int gap, QWidget* title, QWidget* second, QWidget* trailing, std::function<void()> onTap)
{
    auto* out = new QWidget;
    out->setObjectName("recentLine");
    auto* row = new QHBoxLayout(out);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(avatar, 0, Qt::AlignVCenter);
    row->addSpacing(gap);
    auto* column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(title);
    column->addWidget(second);
    row->addLayout(column, 1);
    if (trailing) row->addWidget(trailing, 0, Qt::AlignVCenter);
    Link::Options tap;
    tap.onTap = std::move(onTap);
    Link::attach(out, std::move(tap));
    return out;
}

QWidget* titleText(const QString& text, QRgb color, int startPadding = 0)
{
    auto* title = new FadeText(text, titleLook(color));
    title->setObjectName("recentTitle");
    if (startPadding == 0) return title;
    auto* holder = new QWidget;
    auto* h = new QHBoxLayout(holder);
    h->setContentsMargins(startPadding, 0, 0, 0);
    h->setSpacing(0);
    h->addWidget(title, 1);
    return holder;
}

std::shared_ptr<TKD::Zaz::ZazContact> contactOf(TKD::UiContext& ctx, const TKD::TkdRecentItem& item)
{
    TKD::Zaz::ZazClient* client = TKD::Zaz::ZazClient::single(ctx);
    const auto persona = client ? client->selectedPersona() : nullptr;
    const auto& list = persona ? persona->contactsList() : nullptr;
    if (!list) return nullptr;
    return (item.flags() & TKD::TkdRecentItem::kFlagServiceUser) ? list->needForUser(item.userId())
                                                                 : list->findByUID(item.userId());
}

} // namespace

QString Recent::iconOf(int64_t type)
{
    if (type == TKD::TkdRecentEntry::Incoming) return QStringLiteral("assets/img/arrow-down-left.svg");
    if (type == TKD::TkdRecentEntry::Outgoing) return QStringLiteral("assets/img/arrow-up-right.svg");
    return QStringLiteral("assets/img/arrow-missed.svg");
}

QString Recent::titleOf(const TKD::TkdRecentItem& item)
{
    if (item.flags() & TKD::TkdRecentItem::kFlagServiceUser)
        return item.name().isEmpty() ? QStringLiteral("Anonymous") : item.name();
    return item.name().isEmpty() ? item.callNumber() : item.callNumber() + " (" + item.name() + ")";
}

QWidget* Recent::build(TKD::UiContext& ctx, const TKD::TkdRecentItem& item, std::function<void()> onTap,
                       QWidget* trailing)
{
    const TKD::TkdRecentEntry entry = item.zazEntry(0);
    const QRgb fill = entry.type == TKD::TkdRecentEntry::Incoming   ? Widgets::KitColors::greenFill
                      : entry.type == TKD::TkdRecentEntry::Outgoing ? Widgets::KitColors::lightAccent
                                                                    : Widgets::KitColors::redFill;
    auto* icon = new AssetIcon(ctx, iconOf(entry.type), QSize(24, 24));
    icon->setObjectName("recentIcon");
    auto* box = new RoundBox(icon, QMargins(4, 4, 4, 4), 4, QColor::fromRgba(fill), std::nullopt);
    box->setObjectName("recentIconBox");
    box->setFixedSize(32, 32);
    return line(box, 16, titleText(titleOf(item), kTitleColor), buildItem(entry), trailing, std::move(onTap));
}

QWidget* Recent::buildItem(const TKD::TkdRecentEntry& entry)
{
    auto* out = new QWidget;
    out->setObjectName("recentSecondLine");
    auto* row = new QHBoxLayout(out);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    auto* when = secondLabel(DateTimeUtils::formatDateAndTime(entry.dt().toLocalTime()));
    when->setObjectName("recentTime");
    row->addWidget(when, 0, Qt::AlignVCenter);
    addDuration(row, entry.duration);
    return out;
}

QWidget* Recent::build2(TKD::UiContext& ctx, const TKD::TkdRecentItem& item, std::function<void()> onTap,
                        QWidget* right)
{
    const std::shared_ptr<TKD::Zaz::ZazContact> contact = contactOf(ctx, item);
    QWidget* avatar = nullptr;
    QString title;
    if (contact && contact->isValidObj() && contact->isResolved()) {
        avatar = ContactAvatar::build(ctx, contact, 40, 40, {});
        title = item.kind() == 2 ? item.name() : contact->displayName();
        if (title.isEmpty()) title = QStringLiteral("Anonymous");
    } else {
        const bool tallik = item.flags() & TKD::TkdRecentItem::kFlagServiceUser;
        avatar = Avatar2::buildWidget(ctx, TKD::TkdAvatarInfo{{}, {}, tallik, static_cast<int64_t>(item.userId()), 0},
                                      40, 40);
        title = titleOf(item);
    }
    avatar->setObjectName("recentAvatar");
    const QRgb color = item.isAlert() ? kAlertColor : kTitleColor;
    return line(avatar, 8, titleText(title, color, 4), buildItem2(ctx, item.zazEntry(0)), right, std::move(onTap));
}

QWidget* Recent::buildItem2(TKD::UiContext& ctx, const TKD::TkdRecentEntry& entry)
{
    return buildItem2Ex(ctx, entry.cost, entry.duration, entry.startTime, entry.type);
}

QWidget* Recent::buildItem2Ex(TKD::UiContext& ctx, int64_t cost, int64_t duration, int64_t time, int64_t type)
{
    auto* out = new QWidget;
    out->setObjectName("recentSecondLine");
    auto* row = new QHBoxLayout(out);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    auto* icon = new AssetIcon(ctx, iconOf(type), QSize(18, 18));
    icon->setObjectName("recentIcon");
    auto* iconBox = new QWidget;
    auto* iconPad = new QHBoxLayout(iconBox);
    iconPad->setContentsMargins(4, 2, 2, 0);
    iconPad->addWidget(icon);
    row->addWidget(iconBox, 0, Qt::AlignVCenter);
    const bool missed = type != TKD::TkdRecentEntry::Incoming && type != TKD::TkdRecentEntry::Outgoing;
    auto* when = secondLabel(DateTimeUtils::formatDateAndTimeSec(time), missed ? kAlertColor : kSecondColor);
    when->setObjectName("recentTime");
    row->addWidget(when, 0, Qt::AlignVCenter);
    if (cost != 0) {
        row->addSpacing(12);
        row->addWidget(buldCost(cost), 0, Qt::AlignVCenter);
    }
    addDuration(row, duration);
    return out;
}

QString Recent::sec2str(int64_t s)
{
    if (s < 60) return s <= 0 ? QStringLiteral("-") : QString::number(s) + " sec";
    const int64_t m = s / 60, r = s % 60;
    return r == 0 ? QString::number(m) + " min" : QString::number(m) + " min " + QString::number(r) + " sec";
}

QString Recent::costText(int64_t cost)
{
    // Cents, halves away from zero; the magnitude unsigned so that the lowest value has one.
    const uint64_t magnitude = cost < 0 ? uint64_t(0) - uint64_t(cost) : uint64_t(cost);
    const uint64_t cents = (magnitude + 500) / 1000;
    QString text = (cost >= 0 ? QStringLiteral("- $") : QStringLiteral("+ $")) + QString::number(cents / 100);
    if (const uint64_t rest = cents % 100; rest != 0) text += (rest < 10 ? ".0" : ".") + QString::number(rest);
    return text;
}

QWidget* Recent::buldCost(int64_t cost)
{
    const bool credit = cost < 0;
    auto* text =
        KitLabel::make(costText(cost), KitFont::semibold(10),
                       QColor::fromRgba(credit ? Widgets::KitColors::green : Widgets::KitColors::selectionBlue));
    text->setObjectName("recentCostText");
    text->setAlignment(Qt::AlignCenter);
    auto* pill =
        new RoundBox(text, QMargins(8, 0, 8, 0), kCostHeight / 2.0,
                     QColor::fromRgba(credit ? Widgets::KitColors::greenFill : Widgets::KitColors::lightAccent),
                     std::nullopt);
    pill->setObjectName("recentCost");
    pill->setFixedHeight(kCostHeight);
    return pill;
}

} // namespace Tallik::Mw
