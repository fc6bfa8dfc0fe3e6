#pragma once
// Tallik::Account panels of the account settings page. Each registers one listener when it is
// made and removes it when it goes, and redraws itself on every change it hears.
// - PhoneNumberPanel: the cell number of a subscription with its flag and the "Change" link; a new
//   number or country is set in place, so the row and "Change" (and a press on it) stay.
// - CountryPanel: the subscription's country; a picked country is stored behind the progress
//   dialog, and a refusal keeps the previous one.
// - LinkedDevicesPanel: this device and the others, "Unlink" on a right click, "Unlink all
//   devices" after asking; a change of the list keeps the rows that show as before and the link.
// - BlockControl: the always-block row with the count of blocked contacts; a change of the list
//   sets the count in place, so the row (and a press on it) stays.
#include "TKD/Scheduler.h"
#include "TKD/TkdDeviceSessionList.h"
#include "TKD/TkdSubscriptionList.h"
#include "Tallik/Utils/BlockListListenerMixin.h"
#include "Tallik/Widgets/Layout/RebuildingPanel.h"
#include "TallikUtils/CallingCodes.h"

#include <QLabel>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace TKD {
class UiContext;
}
namespace Tallik::Pnv {
class PNVCountrySelector;
}

namespace Tallik::Account {

using Widgets::RebuildingPanel;

class PhoneNumberPanel : public RebuildingPanel {
public:
    PhoneNumberPanel(TKD::UiContext& ctx, uint64_t subscriptionId, std::function<void()> onChange);
    ~PhoneNumberPanel() override;

protected:
    QWidget* build() override;

private:
    // Shows the subscription's flag and number in the row on screen.
    void refresh(const QString& wasCountry);

    uint64_t m_id;
    std::function<void()> m_onChange;
    TKD::TkdSubscription m_subscription;
    std::shared_ptr<TKD::TkdSubscriptionListener> m_listener;
    QPointer<QWidget> m_row;
    QWidget* m_flag = nullptr; // in m_row's layout
    QPointer<QLabel> m_number;
};

class CountryPanel : public RebuildingPanel {
public:
    CountryPanel(TKD::UiContext& ctx, uint64_t subscriptionId);
    ~CountryPanel() override;
    const std::optional<TallikUtils::CallingCodesEntry>& entry() const { return m_entry; }
    // What picking a country does: stores it, then shows it.
    void pick(const TallikUtils::CallingCodesEntry& entry);

protected:
    QWidget* build() override;

private:
    void reload();
    // Shows m_entry in the selector, which stays (a countries screen it opened goes on).
    void refresh();

    uint64_t m_id;
    std::optional<TallikUtils::CallingCodesEntry> m_entry;
    QPointer<Pnv::PNVCountrySelector> m_selector;
    std::shared_ptr<TKD::TkdSubscriptionListener> m_listener;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    TKD::Scheduler::Id m_pick = 0;
};

class LinkedDevicesPanel : public RebuildingPanel {
public:
    explicit LinkedDevicesPanel(TKD::UiContext& ctx);
    ~LinkedDevicesPanel() override;
    // The second line of a device row.
    static QString placeLine(const TKD::TkdDeviceSession& device);

protected:
    QWidget* build() override;

private:
    void read();
    QWidget* row(const TKD::TkdDeviceSession& device, bool current);
    static QString lastAccessText(const TKD::TkdDeviceSession& device);
    // What a row shows, with the session id its menu acts on.
    static QString rowKey(const TKD::TkdDeviceSession& device, bool current);
    // What the rows show, row by row.
    QStringList shown() const;
    // Lays out the rows in the column: a row that shows as before stays, with a press on it, and
    // so does "Unlink all devices" while there are other devices.
    void fill();

    std::vector<TKD::TkdDeviceSession> m_devices;
    TKD::TkdDeviceSession m_current;
    std::shared_ptr<TKD::TkdDeviceSessionListener> m_listener;
    QPointer<QWidget> m_column;
    std::map<QString, QPointer<QWidget>> m_rows; // by rowKey
    QPointer<QWidget> m_unlinkAll;
};

class BlockControl : public RebuildingPanel, public Utils::BlockListListenerMixin {
public:
    BlockControl(TKD::UiContext& ctx, std::function<void()> onTap);
    ~BlockControl() override;
    // "" for none, "1 contact", "2 contacts".
    static QString countText(size_t count);
    void onBlockedContactsChanged() override;

protected:
    QWidget* build() override;

private:
    std::function<void()> m_onTap;
    TKD::Scheduler::Id m_load = 0;
    QPointer<QLabel> m_count;
};

} // namespace Tallik::Account
