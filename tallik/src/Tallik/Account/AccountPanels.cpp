/*
 * Shows four account settings, the phone number, the country, the linked devices and the block
 * list, each as a panel over a list reached through the UiContext. A constructor registers for
 * that list's reports, and the destructor takes the registration back. build() makes the widgets
 * and keeps pointers to those that can change; later reports update them in place, and redraw() is
 * the fallback when there are none. Work that may finish after its panel has gone holds a
 * QPointer, a shared flag or only the context, or is cancelled by the destructor.
 */
#include "Tallik/Account/AccountPanels.h"

#include "TKD/Rest/TkdRESTSubscriptionUpdate.h"
#include "TKD/TkdUserSession.h"
#include "TKD/UiContext.h"
#include "Tallik/Pnv/CountryFlag.h"
#include "Tallik/Pnv/PNVCountrySelector.h"
#include "Tallik/Privacy/ControlPanel.h"
#include "Tallik/Widgets/Layout/PrivacyUi.h"
#include "Tallik/Widgets/Layout/DropWidget.h"
#include "Tallik/Utils/BlockList.h"
#include "Tallik/Widgets/Dialogs/ProgressHold.h"
#include "Tallik/Widgets/Controls/AssetIcon.h"
#include "Tallik/Widgets/Controls/Button.h"
#include "Tallik/Widgets/Overlay/ContextMenu.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Layout/RoundBox.h"
#include "Tallik/Widgets/Dialogs/TallikConfirmDialog.h"
#include "Tallik/Widgets/Dialogs/TallikWarningDialog.h"
#include "TallikUtils/DateTimeUtils.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStringList>
#include <QPointer>
#include <QVBoxLayout>

namespace Tallik::Account {

namespace KitColors = Widgets::KitColors;
using Widgets::PrivacyUi;

namespace {

// A link: its text alone, in its colour, as wide as the text.
QWidget* link(const QString& text, QRgb color, std::function<void()> onTap)
{
    Widgets::ButtonTextOptions look;
    look.style = 3;
    look.fgColor = QColor::fromRgba(color);
    look.height = 24;
    look.width = std::nullopt;
    look.styleText = Widgets::KitFont::semibold(14);
    return Widgets::Button::withText(std::move(onTap), text, look);
}

} // namespace

// ---- PhoneNumberPanel

PhoneNumberPanel::PhoneNumberPanel(TKD::UiContext& ctx, uint64_t subscriptionId, std::function<void()> onChange)
    : RebuildingPanel(ctx), m_id(subscriptionId), m_onChange(std::move(onChange))
{
    auto list = TKD::TkdSubscriptionList::current(ctx);
    // Without a session or a list the panel is still drawn, from a default subscription, and
    // nothing is registered.
    if (TKD::TkdUserSession::current(ctx) && list) {
        m_subscription = list->find(m_id);
        if (m_subscription.subscriptionId > 0) {
            QPointer<PhoneNumberPanel> guard(this);
            // The reported id is ignored: a report about another subscription just reads the same
            // values again, and refresh() then finds nothing to change.
            m_listener = list->createListener([guard](uint64_t) {
                if (!guard) return;
                // Has to be read before m_subscription is overwritten, or refresh() could not tell
                // that the country changed.
                const QString wasCountry = guard->m_subscription.cellPhone.country;
                if (auto l = TKD::TkdSubscriptionList::current(guard->m_ctx))
                    guard->m_subscription = l->find(guard->m_id);
                // The row stays, so a press on "Change" outlasts the report (the identity status
                // loop refreshes the subscription every 5 s).
                guard->refresh(wasCountry);
            });
        }
    }
    redraw();
}

PhoneNumberPanel::~PhoneNumberPanel()
{
    if (auto list = TKD::TkdSubscriptionList::current(m_ctx); list && m_listener) list->removeListener(m_listener);
}

// Changes only what differs from the built row. The number is compared with its label; the flag
// cannot be asked for its country, so the caller passes the earlier one.
void PhoneNumberPanel::refresh(const QString& wasCountry)
{
    if (!m_row || !m_number) return redraw();
    const auto& cell = m_subscription.cellPhone;
    if (m_number->text() != cell.display) m_number->setText(cell.display);
    if (cell.country != wasCountry && m_flag)
        Widgets::replaceInLayout(m_row->layout(), m_flag, Pnv::CountryFlag::build(m_ctx, cell.country, 20, 20));
}

QWidget* PhoneNumberPanel::build()
{
    auto* row = new QWidget;
    row->setObjectName("account.number");
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(10);
    const auto& cell = m_subscription.cellPhone;
    m_flag = Pnv::CountryFlag::build(m_ctx, cell.country, 20, 20);
    h->addWidget(m_flag);
    auto* number = PrivacyUi::text(cell.display, KitColors::darkText);
    number->setObjectName("account.number.text");
    // The stretch gives the number the spare width, which puts "Change" at the right end of the
    // row.
    h->addWidget(number, 1);
    m_row = row;
    m_number = number;
    // The button gets its own copy of the callback, so pressing it does not reach through the
    // panel.
    auto onChange = m_onChange;
    auto* change = link("Change", KitColors::accent, [onChange] {
        if (onChange) onChange();
    });
    change->setObjectName("account.number.change");
    h->addWidget(change);
    return row;
}

// ---- CountryPanel

CountryPanel::CountryPanel(TKD::UiContext& ctx, uint64_t subscriptionId) : RebuildingPanel(ctx), m_id(subscriptionId)
{
    auto list = TKD::TkdSubscriptionList::current(ctx);
    if (TKD::TkdUserSession::current(ctx) && list && m_id > 0) {
        // Runs before redraw(), so the first selector already shows the subscription's country
        // when its details are loaded.
        reload();
        QPointer<CountryPanel> guard(this);
        m_listener = list->createListener([guard](uint64_t changed) {
            // Reports about other subscriptions are dropped here, unlike in PhoneNumberPanel.
            if (!guard || changed != guard->m_id) return;
            guard->reload();
            guard->refresh();
        });
    }
    redraw();
}

// The flag is cleared first for a request still under way: its callback owns a share of the flag
// and sees it even while the QPointer, which QObject's destructor clears later, is still set. A
// pick that has not started yet is cancelled.
CountryPanel::~CountryPanel()
{
    *m_alive = false;
    if (m_pick) m_ctx.scheduler().cancel(m_pick);
    if (auto list = TKD::TkdSubscriptionList::current(m_ctx); list && m_listener) list->removeListener(m_listener);
}

// Leaves m_entry as it was when there is no list, the subscription is unknown or its details are
// not loaded, so an incomplete report does not replace the country shown.
void CountryPanel::reload()
{
    auto list = TKD::TkdSubscriptionList::current(m_ctx);
    if (!list) return;
    const TKD::TkdSubscription s = list->find(m_id);
    if (s.subscriptionId == 0 || !s.detailsLoaded) return;
    bool ok = false;
    const int64_t id = s.countryId.toLongLong(&ok);
    // A country id that is not a number is looked up as 0.
    m_entry = TallikUtils::CallingCodes::instance().findEntryById(ok ? id : 0);
}

QWidget* CountryPanel::build()
{
    QPointer<CountryPanel> guard(this);
    Pnv::PNVCountrySelectorOptions options;
    options.chevronRight = true;
    auto* selector = new Pnv::PNVCountrySelector(
        m_ctx, m_entry,
        [guard](const TallikUtils::CallingCodesEntry& picked) {
            if (guard) guard->pick(picked);
        },
        options);
    selector->setObjectName("account.country");
    m_selector = selector;
    return selector;
}

// Hands m_entry to the existing selector. After a failed update this also puts the selector back
// from the picked country to the stored one.
void CountryPanel::refresh()
{
    if (m_selector)
        m_selector->setEntry(m_entry);
    else
        redraw();
}

void CountryPanel::pick(const TallikUtils::CallingCodesEntry& entry)
{
    // Of several picks made before the scheduler runs, only the last is sent. Once a pick runs it
    // sets m_pick to 0, so it can no longer be cancelled here.
    if (m_pick) m_ctx.scheduler().cancel(m_pick);
    QPointer<CountryPanel> guard(this);
    TKD::UiContext& ctx = m_ctx;
    const uint64_t id = m_id;
    std::shared_ptr<bool> alive = m_alive;
    // The update starts from the scheduler, after the selector's callback has returned. The lambda
    // carries copies of the id, the entry and the flag, and reads the panel only through guard.
    m_pick = ctx.scheduler().after(0, [guard, &ctx, id, entry, alive] {
        if (!guard) return;
        guard->m_pick = 0;
        auto progress = Widgets::ProgressHold::show(ctx);
        auto request = TKD::Rest::TkdRESTSubscriptionUpdate::create(ctx, id);
        request->setCountryId(entry.id());
        request->start([guard, &ctx, entry, progress, alive](const std::optional<TKD::Rest::TkdRESTError>& error) {
            // Comes before both outcomes, so the progress goes on success, on failure and when the
            // panel has gone. The error is shown even without the panel, since the dialog needs
            // only the context.
            progress->hide();
            if (error) {
                Widgets::TallikWarningDialog::showError(ctx, "Failed to update country", *error);
                if (*alive && guard) guard->refresh(); // the previous country again
                return;
            }
            if (!*alive || !guard) return;
            // The new country is stored only once the service has accepted it; until then m_entry
            // holds the previous one for refresh().
            guard->m_entry = entry;
            guard->refresh();
        });
    });
}

// ---- LinkedDevicesPanel

LinkedDevicesPanel::LinkedDevicesPanel(TKD::UiContext& ctx) : RebuildingPanel(ctx)
{
    if (auto list = TKD::TkdDeviceSessionList::current(ctx)) {
        QPointer<LinkedDevicesPanel> guard(this);
        // Registered before load(), so that the load's report cannot be missed.
        m_listener = list->createListener([guard] {
            if (!guard) return;
            // Every load reports, changed or not (another settings page's load, a session's
            // start): rows that would show the same stay, and a press or a menu on them goes on.
            const QStringList was = guard->shown();
            guard->read();
            if (guard->shown() == was) return;
            if (guard->m_column)
                guard->fill();
            else
                guard->redraw();
        });
        // Takes what the list already holds, so the first drawing need not wait for the load.
        read();
        list->load();
    }
    redraw();
}

LinkedDevicesPanel::~LinkedDevicesPanel()
{
    if (auto list = TKD::TkdDeviceSessionList::current(m_ctx); list && m_listener) list->removeListener(m_listener);
}

void LinkedDevicesPanel::read()
{
    auto list = TKD::TkdDeviceSessionList::current(m_ctx);
    if (!list) return;
    m_devices = list->deviceList();
    m_current = list->currentDevice();
}

QString LinkedDevicesPanel::lastAccessText(const TKD::TkdDeviceSession& d)
{
    // The widening comes before the multiplication: 1,700,000,000 times 1000 does not fit in 32
    // bits.
    return TallikUtils::DateTimeUtils::formatMoment(int64_t(d.lastAccess) * 1000);
}

QString LinkedDevicesPanel::rowKey(const TKD::TkdDeviceSession& d, bool current)
{
    // The key holds all that a row shows and its session id, so equal keys mean that a row can be
    // used again; anything new that a row shows has to go in here too. The current device's row
    // has a label instead of a time, so its access time stays out and cannot cause a new row.
    return QStringList{QString::number(d.sessionId), d.deviceName, current ? QString("current") : lastAccessText(d),
                       placeLine(d)}
        .join('\n');
}

QStringList LinkedDevicesPanel::shown() const
{
    QStringList out;
    // A session id of 0 means that there is no current device to show. The order is the one in
    // which fill() adds the rows, so a mere change of order also counts as a change.
    if (m_current.sessionId != 0) out << rowKey(m_current, true);
    for (const auto& d : m_devices) out << rowKey(d, false);
    return out;
}

QString LinkedDevicesPanel::placeLine(const TKD::TkdDeviceSession& d)
{
    // What the service does not know is left out, with its comma.
    QStringList parts{d.city, d.state.isEmpty() ? d.country : d.state, d.ip.isEmpty() ? QString() : "IP " + d.ip};
    parts.removeAll(QString());
    return parts.join(", ");
}

QWidget* LinkedDevicesPanel::row(const TKD::TkdDeviceSession& device, bool current)
{
    auto* w = new QWidget;
    w->setObjectName(current ? "account.device.current" : "account.device");
    auto* v = new QVBoxLayout(w);
    v->setContentsMargins(16, 10, 16, 10);
    v->setSpacing(4);
    auto* top = new QHBoxLayout;
    // The name goes into rich text, so it is escaped; otherwise a "<" in it would be read as
    // markup.
    auto* name = PrivacyUi::text("<b>·</b> " + device.deviceName.toHtmlEscaped(), KitColors::darkText);
    name->setTextFormat(Qt::RichText);
    top->addWidget(name, 1);
    if (current) {
        auto* text = PrivacyUi::text(QString("Current device").toUpper(), KitColors::accent, 12);
        top->addWidget(new Widgets::RoundBox(text, QMargins(8, 3, 8, 3), 10, QColor::fromRgba(KitColors::lightAccent),
                                             std::nullopt));
    } else {
        top->addWidget(PrivacyUi::text(lastAccessText(device), KitColors::grey, 14));
    }
    v->addLayout(top);
    auto* place = PrivacyUi::text(placeLine(device), KitColors::grey, 14);
    place->setObjectName("account.device.place");
    v->addWidget(place);
    // Only other devices get the "Unlink" menu. Its callbacks hold the session id and the context,
    // not the row or the panel, and look the list up when the item is chosen.
    if (!current) {
        TKD::UiContext& ctx = m_ctx;
        const uint32_t id = device.sessionId;
        Widgets::ContextMenu::region(ctx, w, [&ctx, id](QPointF at) {
            Widgets::ContextMenu::showAt(ctx,
                                         {Widgets::CMItem("Unlink",
                                                          [&ctx, id] {
                                                              if (auto l = TKD::TkdDeviceSessionList::current(ctx))
                                                                  l->revoke(id);
                                                          })},
                                         at);
        });
    }
    return w;
}

QWidget* LinkedDevicesPanel::build()
{
    auto* column = new QWidget;
    column->setObjectName("account.devices");
    auto* v = new QVBoxLayout(column);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    // fill() lays out into m_column, so it is set first. The rows and the link of an earlier
    // column are forgotten, so that fill() makes new ones for this column.
    m_column = column;
    m_rows.clear();
    m_unlinkAll = nullptr;
    fill();
    return column;
}

// Lays the column out again while reusing rows whose key is unchanged. If A, B and C were shown
// and the list now has A and C, those two are taken out of the old map and added again; B is what
// remains there and is removed at the end.
void LinkedDevicesPanel::fill()
{
    auto* v = static_cast<QVBoxLayout*>(m_column->layout());
    // The rows and the link come out to be laid out again; dividers and gaps are made anew.
    std::map<QString, QPointer<QWidget>> rows = std::move(m_rows);
    // A moved-from map is valid but its content is unspecified, so it is emptied explicitly.
    m_rows.clear();
    auto kept = [&](QWidget* w) {
        if (w == m_unlinkAll) return true;
        for (const auto& [key, row] : rows)
            if (row == w) return true;
        return false;
    };
    while (QLayoutItem* item = v->takeAt(0)) {
        if (QWidget* w = item->widget(); w && !kept(w)) {
            // deleteLater() acts only when control is back in the event loop; hiding keeps the
            // widget from being seen until then.
            w->hide();
            w->deleteLater();
        }
        // Deleting a layout item leaves its widget alive as a child of the column, which is why
        // kept rows can be added again.
        delete item;
    }
    auto add = [&](const TKD::TkdDeviceSession& d, bool current) {
        const QString key = rowKey(d, current);
        QWidget* w = nullptr;
        // The pointer is checked as well as the key: if the widget has been deleted meanwhile, a
        // new row is made. Erasing the entry marks the row as used, so the last loop does not
        // remove it.
        if (auto it = rows.find(key); it != rows.end() && it->second) {
            w = it->second;
            rows.erase(it);
        } else {
            w = row(d, current);
        }
        m_rows[key] = w;
        v->addWidget(w);
        w->show();
    };
    auto divider = [&](bool full) {
        auto* line = PrivacyUi::divider();
        if (full) {
            v->addWidget(line);
            return;
        }
        auto* inset = new QWidget;
        auto* h = new QHBoxLayout(inset);
        h->setContentsMargins(16, 0, 16, 0);
        h->addWidget(line);
        v->addWidget(inset);
    };
    if (m_current.sessionId != 0) {
        add(m_current, true);
        if (!m_devices.empty()) divider(false);
    }
    for (size_t i = 0; i < m_devices.size(); ++i) {
        add(m_devices[i], false);
        // The last device gets the full-width divider and the others the inset one: three devices
        // give inset, inset, full.
        divider(i + 1 == m_devices.size());
    }
    if (!m_devices.empty()) {
        // The link is made once and kept over later fills, so a press on it is not cut short by a
        // report.
        if (!m_unlinkAll) {
            TKD::UiContext& ctx = m_ctx;
            m_unlinkAll = link("Unlink all devices", KitColors::grey, [&ctx] {
                Widgets::TallikConfirmDialog::push(ctx, {"Unlink all devices", "Would you like to unlink all devices?",
                                                         "Cancel", "Unlink", [&ctx] {
                                                             if (auto l = TKD::TkdDeviceSessionList::current(ctx))
                                                                 l->revokeAll();
                                                         }});
            });
            m_unlinkAll->setObjectName("account.devices.unlinkAll");
        }
        v->addSpacing(10);
        v->addWidget(m_unlinkAll, 0, Qt::AlignHCenter);
        m_unlinkAll->show();
        v->addSpacing(10);
    } else if (m_unlinkAll) {
        m_unlinkAll->hide();
        m_unlinkAll->deleteLater();
        // Cleared so that the next fill with other devices makes a new link.
        m_unlinkAll = nullptr;
    }
    // Rows of devices no longer listed go later: one may be running its menu.
    for (auto& [key, row] : rows)
        if (row) {
            row->hide();
            row->deleteLater();
        }
}

// ---- BlockControl

BlockControl::BlockControl(TKD::UiContext& ctx, std::function<void()> onTap)
    : RebuildingPanel(ctx), m_onTap(std::move(onTap))
{
    Utils::BlockList::of(ctx).addListener(this);
    TKD::UiContext* context = &ctx;
    // The load runs from the scheduler, after the constructor. The lambda holds a plain this,
    // which is valid only because the destructor cancels the timer; m_load is set to 0 first, so a
    // timer that has run is not cancelled.
    m_load = ctx.scheduler().after(0, [this, context] {
        m_load = 0;
        Utils::BlockList::of(*context).loadBlockedContacts();
    });
    redraw();
}

BlockControl::~BlockControl()
{
    if (m_load) m_ctx.scheduler().cancel(m_load);
    Utils::BlockList::of(m_ctx).delListener(this);
}

void BlockControl::onBlockedContactsChanged()
{
    const QString text = countText(Utils::BlockList::of(m_ctx).contacts().size());
    // Without a count label there is nothing to update in place, so the row is drawn and build()
    // reads the count itself.
    if (!m_count) return redraw();
    if (m_count->text() != text) m_count->setText(text);
}

QString BlockControl::countText(size_t count)
{
    // 0 gives an empty label rather than "0 contacts"; 1 gives "1 contact" and 2 gives "2
    // contacts".
    if (count == 0) return {};
    return QString::number(count) + (count == 1 ? " contact" : " contacts");
}

QWidget* BlockControl::build()
{
    // The count and the chevron stand at the right of the title.
    auto* trailing = new QWidget;
    auto* h = new QHBoxLayout(trailing);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(10);
    // Shows the number known now; when the load brings another, onBlockedContactsChanged() changes
    // this label through m_count.
    auto* count = PrivacyUi::text(countText(Utils::BlockList::of(m_ctx).contacts().size()), KitColors::grey, 14);
    count->setObjectName("account.block.count");
    // One line that the row sizes anew whenever the count changes.
    count->setWordWrap(false);
    count->setMinimumHeight(0);
    m_count = count;
    h->addWidget(count);
    h->addWidget(new Widgets::AssetIcon(m_ctx, "assets/img/chevron-right.svg", {12, 12}));
    auto onTap = m_onTap;
    QWidget* row = Privacy::ControlPanel::build("Always block", trailing,
                                                "People in this list will not be able to contact you in Tallik and "
                                                "they will not be able to find your information",
                                                [onTap] {
                                                    if (onTap) onTap();
                                                });
    row->setObjectName("account.block");
    return row;
}

} // namespace Tallik::Account
