/*
 * Shows one phone number as a row or a stacked block: a label or flag, the number, a subtitle, and
 * a switch or chat and call buttons. The constructor takes the entry the client has for the
 * number, registers as a listener and builds the widgets once. Afterwards only the subtitle row
 * changes: onNLEntryUpdate stores a new entry and updateSubtitle derives the text and the waiting
 * ring from it. Chat looks the number up first, while a call goes straight to the current session.
 */
#include "Tallik/Contacts/ContactPhoneNumbersItem.h"

#include "TKD/TkdUserSession.h"
#include "TKD/UiContext.h"
#include "TKD/Zaz/ZazChatsList.h"
#include "TKD/Zaz/ZazContact.h"
#include "TKD/Zaz/ZazNLCEntry.h"
#include "TKD/Zaz/ZazPersona.h"
#include "TKD/Zaz/ZazState.h"
#include "TallikUtils/PhoneNumberUtils.h"
#include "Tallik/Widgets/Layout/DropWidget.h"
#include "Tallik/Pnv/CountryFlag.h"
#include "Tallik/Utils/PhoneNumber.h"
#include "Tallik/Widgets/Controls/AssetIcon.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Text/KitLabel.h"
#include "Tallik/Widgets/Controls/TallikSwitch.h"
#include "Tallik/Widgets/Text/ElidedLabel.h"
#include "Tallik/Widgets/Text/LinesLabel.h"
#include "Tallik/Widgets/Progress/WaitIndicator.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace Tallik::Contacts {

using namespace Widgets;
using TKD::Zaz::ZazClient;
using TKD::Zaz::ZazNLCEntry;
using TKD::Zaz::ZazPhoneNumberInfo;

ContactPhoneNumbersItem::ContactPhoneNumbersItem(TKD::UiContext& ctx, std::shared_ptr<TKD::Zaz::ZazContact> contact,
                                                 ZazPhoneNumberInfo number, Options options, QWidget* parent)
    : QWidget(parent),
      m_ctx(ctx),
      m_contact(std::move(contact)),
      m_number(std::move(number)),
      m_options(std::move(options))
{
    setObjectName("phoneNumberItem");
    // An entry the client already holds fills the first subtitle without waiting for a report;
    // m_listening records the registration so that the destructor undoes it only if it took place.
    if (ZazClient* client = ZazClient::single(ctx)) {
        if (!m_number.e164.isEmpty()) m_entry = client->nlcEntry(m_number.e164);
        client->addListener(this);
        m_listening = true;
    }
    const bool local = m_options.flavor == Flavor::contactCardLocalNumber;
    QWidget* leading = nullptr;
    // A local number leads with its label, for example "Work:", since subtitleText gives it only
    // the price; the other flavors lead with a flag, "US" becoming "us" and an empty country
    // "unknown".
    if (local) {
        auto* label =
            KitLabel::make(m_number.getLabel() + ":", KitFont::regular(14), QColor::fromRgba(KitColors::grey));
        label->setMaximumWidth(kLabelWidth);
        leading = label;
    } else {
        leading =
            Pnv::CountryFlag::build(ctx, m_number.country.isEmpty() ? "unknown" : m_number.country.toLower(), 24, 18);
    }
    leading->setObjectName("numberLeading");

    // The title is one line cut with an ellipsis in both forms.
    QLabel* title = new ElidedLabel(m_number.display, KitFont::of(QFont::Medium, 15), QColor::fromRgba(KitColors::darkText));
    title->setObjectName("numberTitle");
    title->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* subtitleBox = new QWidget;
    m_subtitleRow = new QHBoxLayout(subtitleBox);
    m_subtitleRow->setContentsMargins(0, 0, 0, 0);
    m_subtitleRow->setSpacing(4);
    // This stretch must go in before updateSubtitle runs and stay last: that method inserts the
    // label and ring ahead of it and sets the stretch of the item at count() - 1.
    m_subtitleRow->addStretch(1);
    updateSubtitle();

    QWidget* trailing = nullptr;
    // Selection mode wins over the flavor; a general item outside it has nothing trailing. In the
    // other flavors the stacked form gets the buttons even when showActionButtons is false.
    if (m_options.selectionMode || m_options.flavor == Flavor::general) {
        if (m_options.selectionMode) trailing = TallikSwitch::build(m_options.selected, nullptr);
    } else if (m_options.showActionButtons || m_options.vertical) {
        trailing = new QWidget;
        auto* buttons = new QHBoxLayout(trailing);
        buttons->setContentsMargins(0, 0, 0, 0);
        buttons->setSpacing(12);
        const QColor color = QColor::fromRgba(m_options.highlightedActions ? KitColors::accent : KitColors::darkText);
        auto button = [&](const QString& asset, const QString& name, std::function<void()> tap) {
            // A disabled button stays visible at a quarter opacity but gets no tap handler;
            // chatAction and callAction check the same option again.
            auto* icon = new AssetIcon(ctx, asset, {20, 20}, color, m_options.actionsEnabled ? tap : nullptr);
            icon->setObjectName(name);
            if (!m_options.actionsEnabled) {
                icon->setOpacity(0.25);
            } else {
                icon->setCursor(Qt::PointingHandCursor);
            }
            buttons->addWidget(icon);
        };
        button("assets/img/chat.svg", "numberChat", [this] { chatAction(); });
        button("assets/img/phone.svg", "numberCall", [this] { callAction(); });
    }
    if (trailing) trailing->setObjectName(m_options.selectionMode ? "numberSwitch" : "numberActions");

    const int side = m_options.withHorizontalPadding ? 16 : 0;
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(side, 0, side, m_options.withBottomPadding ? 16 : 0);
    outer->setSpacing(2);
    if (!m_options.vertical) {
        auto* row = new QHBoxLayout;
        row->setSpacing(12);
        row->addWidget(leading);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(0);
        texts->addWidget(title);
        texts->addWidget(subtitleBox);
        row->addLayout(texts, 1);
        if (trailing) row->addWidget(trailing);
        auto* line = new QWidget;
        line->setFixedHeight(kRowHeight);
        line->setLayout(row);
        // As the top-level layout of line, the row would otherwise take the style's default
        // margins out of kRowHeight. Bottom padding sits in the outer layout, so a padded row is
        // kRowHeight + 16 high.
        row->setContentsMargins(0, 0, 0, 0);
        outer->addWidget(line);
    } else {
        auto* row = new QHBoxLayout;
        row->addWidget(leading);
        row->addStretch(1);
        if (trailing) row->addWidget(trailing);
        outer->addLayout(row);
        outer->addWidget(title);
        outer->addWidget(subtitleBox);
    }
}

ContactPhoneNumbersItem::~ContactPhoneNumbersItem()
{
    if (m_listening)
        if (ZazClient* client = ZazClient::single(m_ctx)) client->delListener(this);
}

// The text follows from the arguments alone, and nullopt, unlike an empty string, makes
// updateSubtitle show no label. A loaded external number labelled "Mobile" whose strCallPrice is
// "5c" gives "Mobile,  5c/m"; with a price of 0 it stays "Mobile".
std::optional<QString> ContactPhoneNumbersItem::subtitleText(Flavor flavor, const ZazPhoneNumberInfo& number,
                                                             const std::optional<ZazNLCEntry>& entry)
{
    const bool ready = entry && entry->loaded;
    switch (flavor) {
    case Flavor::general: return number.getLabel();
    case Flavor::contactCardExternalNumber: {
        QString text = number.getLabel();
        if (entry && entry->callPrice > 0) text += ",  ";
        if (ready && entry->callPrice > 0) text += entry->strCallPrice() + "/m";
        return text;
    }
    case Flavor::contactCardLocalNumber:
        if (!ready || entry->callPrice < 1) return std::nullopt;
        return entry->strCallPrice();
    }
    return std::nullopt;
}

// Keeps the row in the order label, ring, stretch, where the label and the ring may each be
// missing.
void ContactPhoneNumbersItem::updateSubtitle()
{
    const bool ready = m_entry && m_entry->loaded;
    const std::optional<QString> text =
        m_options.countrySubtitle
            ? std::optional(TallikUtils::PhoneNumberUtils::getCountryNameByIsoCode(m_number.country))
            : subtitleText(m_options.flavor, m_number, m_entry);
    // An external number's subtitle in the stacked form wraps to at most two lines, the last
    // ending in an ellipsis; the one-line form cuts every subtitle to one line.
    const bool twoLines = m_options.vertical && !m_options.countrySubtitle &&
                          m_options.flavor == Flavor::contactCardExternalNumber;
    // A label without state: one for a new text takes the old one's place.
    if (!text) {
        dropWidget(m_subtitleLabel);
    } else if (!m_subtitleLabel || text != m_shownText) {
        const QFont font = KitFont::regular(13);
        const QColor grey = QColor::fromRgba(KitColors::grey);
        QWidget* label = nullptr;
        if (twoLines) {
            auto* lines = new LinesLabel(*text, font, grey, 2, Qt::AlignLeft | Qt::AlignVCenter);
            lines->setWrapToWidth(true);
            label = lines;
        } else {
            label = m_options.vertical ? KitLabel::make(*text, font, grey) : new ElidedLabel(*text, font, grey);
        }
        label->setObjectName("numberSubtitle");
        if (m_subtitleLabel) {
            replaceInLayout(m_subtitleRow, m_subtitleLabel, label);
        } else {
            // Two-line text needs the row's spare width to wrap in, so its label takes the stretch
            // factor; a one-line label leaves the spare width to the trailing stretch.
            m_subtitleRow->insertWidget(0, label, twoLines ? 1 : 0);
            m_subtitleLabel = label;
        }
    }
    m_shownText = text;
    // A ring while the lookup is out (external), or while a looked-up local number has no price. A
    // number without its E.164 form (as typed, not yet in the service's form) is never looked up.
    // The ring stays (and keeps turning) over updates that still want it.
    const bool lookedUp = !m_number.e164.isEmpty();
    // For a local number, an entry not loaded gives neither text nor ring, a loaded price of 0
    // gives the ring, and a loaded price of 3 gives the price alone. A looked-up external number
    // shows the ring beside its label until loaded, whatever the price.
    const bool ring = !m_options.countrySubtitle &&
                      ((m_options.flavor == Flavor::contactCardExternalNumber && lookedUp && !ready) ||
                       (m_options.flavor == Flavor::contactCardLocalNumber && ready && !text));
    if (ring && !m_ring) {
        m_ring = WaitIndicator::build(m_ctx, 12);
        m_ring->setObjectName("numberWait");
        m_subtitleRow->insertWidget(m_subtitleLabel ? 1 : 0, m_ring);
    } else if (!ring) {
        dropWidget(m_ring);
    }
    // The trailing room: none after a two-line label, which takes the width itself.
    m_subtitleRow->setStretch(m_subtitleRow->count() - 1, twoLines && text ? 0 : 1);
    // A replaced part leaves the layout's cached sizes: lay the row out again.
    m_subtitleRow->invalidate();
}

void ContactPhoneNumbersItem::onNLEntryUpdate(const ZazNLCEntry& entry)
{
    // Reports for other numbers are dropped; a match replaces the whole entry, so a loaded price
    // that falls to 0 also takes its text away.
    if (entry.number != m_number.e164) return;
    m_entry = entry;
    updateSubtitle();
}

void ContactPhoneNumbersItem::chatAction()
{
    if (!m_options.actionsEnabled) return;
    TKD::UiContext& ctx = m_ctx;
    auto done = m_options.onChatAction;
    // The callback captures the context and a copy of onChatAction instead of this, so it does not
    // need the item to be alive when it runs; the context must be.
    Utils::PhoneNumber::lookup(ctx, m_number.e164, [&ctx, done](const ZazNLCEntry& entry) {
        auto persona = TKD::Zaz::ZazState::of(ctx).selectedPersona();
        // A userId of 0 leaves no one to chat with; then, or without a selected persona or its
        // chats list, no chat opens, yet done still runs.
        if (persona && persona->chatsList() && entry.userId != 0)
            if (auto chat = persona->chatsList()->startPrivateChat(entry.userId))
                TKD::Zaz::ZazState::of(ctx).selectChat(chat);
        if (done) done();
    });
}

void ContactPhoneNumbersItem::callAction()
{
    if (!m_options.actionsEnabled) return;
    // Without a contact the call carries an empty name and avatar. onCallAction runs even when
    // there is no current session and so no call was started.
    if (TKD::TkdUserSession* session = TKD::TkdUserSession::current(m_ctx)) {
        TKD::TkdUserSession::OutCall more;
        more.avatar = m_contact ? m_contact->avatarUrl() : QString();
        more.name = m_contact ? m_contact->displayName() : QString();
        session->startOutCall2(0, m_number.chatNumber(), m_number.display, more);
    }
    if (m_options.onCallAction) m_options.onCallAction();
}

} // namespace Tallik::Contacts
