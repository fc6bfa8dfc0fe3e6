#include "Tallik/Widgets/Persona/CallPrice.h"

#include "TKD/Zaz/ZazContactInfo.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Text/KitLabel.h"
#include "Tallik/Widgets/Persona/PersonaStyle.h"
#include "Tallik/Widgets/Progress/WaitIndicator.h"

#include <QHBoxLayout>
#include <QLabel>

namespace Tallik::Widgets {

using TKD::Zaz::ZazClient;
using TKD::Zaz::ZazNLCEntry;
using TKD::Zaz::ZazPhoneNumberInfo;

CallPrice::CallPrice(TKD::UiContext& ctx, const QString& number, bool messagePrice, QWidget* parent)
    : QWidget(parent), m_ctx(ctx), m_number(number), m_messagePrice(messagePrice)
{
    setObjectName("callPrice");
    m_layout = new QHBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    if (!ZazPhoneNumberInfo::makeE164(number).isEmpty()) {
        m_entry = entryFor(number);
        if (ZazClient* client = ZazClient::single(m_ctx)) {
            client->addListener(this);
            m_listening = true;
        }
    }
    rebuild();
}

CallPrice::~CallPrice()
{
    if (m_listening)
        if (ZazClient* client = ZazClient::single(m_ctx)) client->delListener(this);
}

std::optional<ZazNLCEntry> CallPrice::entryFor(const QString& number) const
{
    const QString digits = ZazPhoneNumberInfo::makeE164(number);
    ZazClient* client = ZazClient::single(m_ctx);
    if (digits.isEmpty() || !client) return std::nullopt;
    return client->nlcEntry(digits);
}

QString CallPrice::text(bool prefix, int64_t price, bool messagePrice)
{
    if (price == 0) return {};
    return (prefix ? QStringLiteral(", ") : QString()) + ZazNLCEntry::strPriceNew(price) +
           (messagePrice ? QStringLiteral("/sms") : QStringLiteral("/min"));
}

QWidget* CallPrice::buildStatic(bool prefix, int64_t price, bool messagePrice)
{
    if (price == 0) {
        auto* empty = new QWidget;
        empty->setObjectName("noPrice");
        empty->setFixedSize(0, 0);
        return empty;
    }
    QLabel* label =
        KitLabel::make(text(prefix, price, messagePrice), KitFont::bold(14), QColor::fromRgba(KitColors::grey));
    label->setObjectName("priceText");
    return label;
}

void CallPrice::setNumber(const QString& number)
{
    m_number = number;
    m_entry = entryFor(number);
    rebuild();
}

void CallPrice::onNLEntryUpdate(const ZazNLCEntry& entry)
{
    if (!m_entry || m_entry->number != entry.number) return;
    m_entry = entry;
    rebuild();
}

void CallPrice::rebuild()
{
    // The part on show stays while its kind does: an update that still waits keeps the turning
    // indicator, and a new price goes into the label.
    QString kind = QStringLiteral("none");
    int64_t price = 0;
    if (m_entry && !m_entry->loaded) {
        kind = QStringLiteral("wait");
    } else if (m_entry) {
        price = m_messagePrice ? m_entry->msgPrice : m_entry->callPrice;
        kind = price == 0 ? QStringLiteral("zero") : QStringLiteral("price");
    }
    if (m_content && kind == m_kind) {
        if (kind == "price") static_cast<QLabel*>(m_content)->setText(text(true, price, m_messagePrice));
        return;
    }
    m_kind = kind;
    PersonaStyle::discard(m_content);
    if (kind == "none") {
        m_content = new QWidget;
        m_content->setFixedSize(0, 0);
    } else if (kind == "wait") {
        m_content = PersonaStyle::padded(WaitIndicator::build(m_ctx, 8), 6, 4, 4, 0);
        m_content->setObjectName("priceWait");
    } else {
        m_content = buildStatic(true, price, m_messagePrice);
    }
    m_layout->addWidget(m_content);
    m_content->show(); // a layout shows a new child of a shown widget only on a later turn
}

} // namespace Tallik::Widgets
