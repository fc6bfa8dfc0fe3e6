/*
 * Lays out a one-line country display from the stored entry and options, and opens the country
 * list on a tap. A setter that changes something visible throws the row away and builds it anew,
 * while the tap handler sits on the selector itself and stays. A country chosen in the list goes
 * only to the change callback: the display follows when the owner answers with setEntry.
 */
#include "Tallik/Pnv/PNVCountrySelector.h"

#include "Tallik/Pnv/CountryFlag.h"
#include "Tallik/Pnv/FittedText.h"
#include "Tallik/Pnv/PNVCountriesScreen.h"
#include "Tallik/Widgets/Controls/AssetIcon.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Controls/Link.h"
#include "TallikUtils/CallingCodes.h"
#include "TallikUtils/PhoneNumberUtils.h"

#include <QHBoxLayout>
#include <QPointer>

namespace Tallik::Pnv {

namespace {
constexpr int kPadH = 20;
constexpr int kPadV = 14;
// With kPadV above and below, the minimum height is 24 + 2 * 14 = 52, whether the line holds a
// country or the reason for none.
constexpr int kMinContent = 24;
constexpr int kFlag = 20;
constexpr int kNamePad = 10;
} // namespace

PNVCountrySelector::PNVCountrySelector(TKD::UiContext& ctx, std::optional<TallikUtils::CallingCodesEntry> entry,
                                       OnChanged onChanged, PNVCountrySelectorOptions options, QWidget* parent)
    : QWidget(parent), m_ctx(ctx), m_entry(std::move(entry)), m_onChanged(std::move(onChanged)), m_options(options)
{
    setObjectName("countrySelector");
    build();
    Widgets::Link::Options tap;
    tap.onTap = [this] { _onTap(); };
    Widgets::Link::attach(this, std::move(tap));
}

void PNVCountrySelector::setEntry(std::optional<TallikUtils::CallingCodesEntry> entry)
{
    if (entry == m_entry) return;
    m_entry = std::move(entry);
    rebuild();
}

void PNVCountrySelector::setInvalid(bool invalid)
{
    if (invalid == m_options.invalid) return;
    m_options.invalid = invalid;
    // With a country shown the wording is not visible, so it is only stored; a later setEntry
    // without a country builds with it.
    if (!m_entry) rebuild();
}

void PNVCountrySelector::rebuild()
{
    if (QLayout* old = layout()) {
        while (QLayoutItem* item = old->takeAt(0)) {
            // Deleting a layout or its items leaves the widgets alive, so each is deleted here,
            // with its own children. For a stretch widget() is null and the delete does nothing.
            delete item->widget();
            delete item;
        }
        // A widget holds one layout at a time: build() could not install its row while the old one
        // is set.
        delete old;
    }
    build();
    // At once, not on the layout's queued show.
    if (isVisible())
        for (QWidget* w : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) w->show();
}

QString PNVCountrySelector::shownText() const
{
    return m_shown;
}

void PNVCountrySelector::build()
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(kPadH, kPadV, kPadH, kPadV);
    row->setSpacing(0);
    setMinimumHeight(kMinContent + 2 * kPadV);
    const QColor dark = QColor::fromRgba(Widgets::KitColors::darkText);
    if (!m_entry) {
        m_shown = m_options.invalid ? "Invalid country code" : "Select your country";
        row->addWidget(buildError(m_shown), 1);
        return;
    }
    m_shown = TallikUtils::PhoneNumberUtils::getCountryNameByIsoCode(m_entry->countryIsoCode());
    auto* content = new QWidget;
    auto* h = new QHBoxLayout(content);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(0);
    h->addWidget(CountryFlag::build(m_ctx, m_entry->countryIsoCode(), kFlag, kFlag));
    auto* name = new FittedText(m_shown, {16, QFont::DemiBold, Widgets::KitColors::darkText});
    name->setObjectName("countryName");
    auto* nameBox = new QWidget;
    auto* nb = new QHBoxLayout(nameBox);
    nb->setContentsMargins(kNamePad, 0, kNamePad, 0);
    nb->addWidget(name);
    h->addWidget(nameBox, 1);
    // Inside content the chevron follows the name and is centred with it; the right-pointing one
    // goes into the outer row, at its end.
    if (!m_options.chevronRight)
        h->addWidget(new Widgets::AssetIcon(m_ctx, "assets/img/chevron-down.svg", QSize(20, 20), dark));
    if (m_options.chevronRight) {
        row->addWidget(content, 1, Qt::AlignLeft);
        row->addStretch(0);
        row->addWidget(new Widgets::AssetIcon(m_ctx, "assets/img/chevron-right.svg", QSize(12, 12), dark));
    } else {
        row->addWidget(content, 0, Qt::AlignHCenter);
    }
}

QWidget* PNVCountrySelector::buildError(const QString& text)
{
    return new FittedText(text, {14, QFont::Normal, Widgets::KitColors::darkText});
}

void PNVCountrySelector::_onTap()
{
    std::optional<int64_t> startId;
    // The list is opened at a row id, so the country is looked up again and its first row taken;
    // without a row there is no start id.
    if (m_entry) {
        const auto rows = TallikUtils::CallingCodes::instance().findEntriesByCountryIsoCode(m_entry->countryIsoCode());
        if (!rows.empty()) startId = rows.front().id();
    }
    // The selector may be gone by the time the countries screen reports, so the callback holds it
    // weakly.
    QPointer<PNVCountrySelector> self(this);
    PNVCountriesScreen::show(
        m_ctx,
        [self](std::optional<int64_t> id) {
            if (!self || !id) return;
            const auto entry = TallikUtils::CallingCodes::instance().findEntryById(*id);
            if (entry && self->m_onChanged) self->m_onChanged(*entry);
        },
        startId);
}

} // namespace Tallik::Pnv
