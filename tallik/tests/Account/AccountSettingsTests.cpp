// The account settings page over scripted native lists: without a subscription list no number or
// country, this device and the others with their dividers and place lines, "Unlink all devices"
// only after the confirmation, and the always-block count.
#include "Profile/ProfileFixture.h"
#include "TKD/RequestSeams.h"
#include "TKD/TkdDeviceSessionList.h"
#include "TKD/TkdSubscriptionList.h"
#include "TKD/TkdUserSession.h"
#include "Tallik/Account/AccountPanels.h"
#include "Tallik/Account/AccountSettingsPage.h"
#include "Tallik/Pnv/PNVCountriesScreen.h"
#include "Tallik/Pnv/PNVCountrySelector.h"
#include "TallikUtils/CallingCodes.h"
#include "Tallik/Widgets/Controls/OvalLink.h"
#include "Tallik/Widgets/Dialogs/TallikConfirmDialog.h"
#include "Tallik/Widgets/Overlay/ContextMenu.h"
#include "Tallik/Widgets/Overlay/OverlayLayer.h"
#include "Tallik/Widgets/Theme/KitColors.h"

#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <string>
#include <vector>

using Tallik::Account::AccountSettingsPage;
using Tallik::Account::BlockControl;
using Tallik::Account::LinkedDevicesPanel;
using Tallik::Account::PhoneNumberPanel;
using Tallik::Widgets::TallikConfirmDialog;

namespace {

struct Device {
    uint32_t id;
    std::string city, country, deviceId, name, ip, state;
};

tkd_EString es(const std::string& s)
{
    return tkd_EString{s.data(), int32_t(s.size()), 0};
}

class AccountSettingsTests : public ProfileSupport::ProfileFixture {
protected:
    void SetUp() override
    {
        ProfileFixture::SetUp();
        useTestApi();
        ctx().single<TKD::RequestHooks>().deviceId = [] { return QString("this-device"); };
        TKD_FAKE_ON(tkd_dsl_listSize, [this](void*) { return int32_t(devices.size()); });
        TKD_FAKE_ON(tkd_dsl_at, [this](void*, int32_t i) {
            const Device& d = devices.at(size_t(i));
            tkd_DeviceSession s{};
            s.id = d.id;
            s.city = es(d.city);
            s.country = es(d.country);
            s.deviceId = es(d.deviceId);
            s.deviceName = es(d.name);
            s.ip = es(d.ip);
            s.state = es(d.state);
            s.lastAccess = 1700000000;
            return s;
        });
        // Asked only for this device.
        TKD_FAKE_ON(tkd_dsl_findDevicePos, [this](void*, tkd_string*) {
            for (size_t i = 0; i < devices.size(); ++i)
                if (devices[i].deviceId == "this-device") return int32_t(i);
            return int32_t(-1);
        });
        TKD::TkdDeviceSessionList::create(ctx(), TKDFake::Handle{&m_devices});
    }
    // A link is a bare text: no fill, the text in its colour.
    static void expectLink(QWidget* link, QRgb color)
    {
        ASSERT_NE(link, nullptr);
        auto* oval = dynamic_cast<Tallik::Widgets::OvalLink*>(link);
        ASSERT_NE(oval, nullptr);
        EXPECT_EQ(oval->color().alpha(), 0) << "a link has no fill";
        auto* text = link->findChild<QLabel*>();
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->palette().color(QPalette::WindowText), QColor::fromRgba(color));
    }
    // A session whose one subscription, 42, has the cell phone that number and country hold when
    // the list is read.
    void scriptCellPhone(const std::string& number, const std::string& country)
    {
        TKD::TkdUserSession::startDefaultSession(ctx());
        TKD_FAKE_ON(tkd_sl_listSize, [](void*) { return int32_t(1); });
        TKD_FAKE_ON(tkd_sl_at, [&number, &country](void*, int32_t) {
            tkd_SubscriptionInfo info{};
            info.id = 42;
            info.isReady = 1;
            info.cellPhone.countryCode = es(country);
            info.cellPhone.internationalFormat = es(number);
            return info;
        });
        TKD_FAKE_ON(tkd_sl_findPos, [](void*, uint64_t id) { return int32_t(id == 42 ? 0 : -1); });
        TKD::TkdSubscriptionList::create(ctx(), TKDFake::Handle{&m_subscriptions}, 42);
    }
    QStringList places() const
    {
        QStringList out;
        for (auto* l : findAll<QLabel>("account.device.place")) out << l->text();
        return out;
    }

    std::vector<Device> devices = {
        {1, "Oslo", "NO", "this-device", "Laptop", "10.0.0.1", "Oslo"},
        {2, "Bergen", "NO", "phone", "Phone", "10.0.0.2", ""},
        {3, "Austin", "US", "tablet", "Tablet", "10.0.0.3", "TX"},
    };
    int m_devices = 0;
    int m_subscriptions = 0;
};

} // namespace

TEST(AccountPanels, BlockedCountAndPlaceLine)
{
    EXPECT_EQ(BlockControl::countText(0), "");
    EXPECT_EQ(BlockControl::countText(1), "1 contact");
    EXPECT_EQ(BlockControl::countText(2), "2 contacts");
    TKD::TkdDeviceSession d;
    d.city = "Bergen";
    d.country = "NO";
    d.ip = "1.2.3.4";
    EXPECT_EQ(LinkedDevicesPanel::placeLine(d), "Bergen, NO, IP 1.2.3.4");
    d.state = "Vestland";
    EXPECT_EQ(LinkedDevicesPanel::placeLine(d), "Bergen, Vestland, IP 1.2.3.4");
    // Unknown parts go with their commas.
    TKD::TkdDeviceSession local;
    local.ip = "127.0.0.1";
    EXPECT_EQ(LinkedDevicesPanel::placeLine(local), "IP 127.0.0.1");
    local.country = "NO";
    EXPECT_EQ(LinkedDevicesPanel::placeLine(local), "NO, IP 127.0.0.1");
    local.ip.clear();
    EXPECT_EQ(LinkedDevicesPanel::placeLine(local), "NO");
}

TEST_F(AccountSettingsTests, DevicesAndBlockedWithoutNumberOrCountryAndUnlinkAllAsksFirst)
{
    openAbove(std::make_shared<AccountSettingsPage>(ctx()));
    EXPECT_EQ(TKDFake::Core::instance().count("tkd_dsl_load"), 1u);
    EXPECT_FALSE(find("account.number"));
    EXPECT_FALSE(find("account.country"));
    ASSERT_TRUE(find("account.device.current"));
    EXPECT_EQ(findAll("account.device").size(), 2);
    EXPECT_EQ(places(), (QStringList{"Oslo, Oslo, IP 10.0.0.1", "Bergen, NO, IP 10.0.0.2", "Austin, TX, IP 10.0.0.3"}));
    ASSERT_TRUE(find("account.block"));
    ASSERT_TRUE(find<QLabel>("account.block.count"));
    EXPECT_EQ(find<QLabel>("account.block.count")->text(), "");
    ASSERT_FALSE(http().sent.empty());
    http().sent.back()->answer(200, R"({"retcode":0,"contacts":[{"id":"c2","avatar":{},"display_name":"Pizza"}]})");
    settle();
    EXPECT_EQ(find<QLabel>("account.block.count")->text(), "1 contact");
    grab(window.get(), "account-settings");
    // The captions name the cards: no card has a title row (nor its chevron) of its own.
    EXPECT_TRUE(findAll("panelTitle").isEmpty());

    auto* all = find("account.devices.unlinkAll");
    ASSERT_TRUE(all);
    clickAt(all->mapTo(window.get(), QPoint(all->width() / 2, all->height() / 2)));
    settle();
    ASSERT_TRUE(TallikConfirmDialog::pending(ctx()));
    EXPECT_EQ(TallikConfirmDialog::pending(ctx())->title, "Unlink all devices");
    EXPECT_EQ(sentCount("device_sessions"), 0u) << "nothing before the answer";
    const size_t before = TKDFake::Core::instance().count("tkd_rest_dsrr_create");
    TallikConfirmDialog::answer(ctx(), true);
    settle();
    EXPECT_EQ(TKDFake::Core::instance().count("tkd_rest_dsrr_create") - before, 2u);

    devices.resize(1); // the service's list changed
    TKD::TkdDeviceSessionList::__onDeviceSessionsChanged(ctx());
    settle();
    EXPECT_TRUE(find("account.device.current"));
    EXPECT_EQ(findAll("account.device").size(), 0);
    EXPECT_FALSE(find("account.devices.unlinkAll"));
}

TEST_F(AccountSettingsTests, ChangeIsABlueLinkAndUnlinkAllDevicesAGreyOne)
{
    namespace KitColors = Tallik::Widgets::KitColors;
    bool changed = false;
    PhoneNumberPanel number(ctx(), 0, [&changed] { changed = true; });
    auto* change = number.findChild<QWidget*>("account.number.change");
    expectLink(change, KitColors::accent);

    openAbove(std::make_shared<AccountSettingsPage>(ctx()));
    expectLink(find("account.devices.unlinkAll"), KitColors::grey);
    grab(window.get(), "account-settings-links");
}

TEST_F(AccountSettingsTests, TheAlwaysBlockPanelHasItsCountBesideTheTitleAndTheDescriptionEightBelow)
{
    openAbove(std::make_shared<AccountSettingsPage>(ctx()));
    QWidget* panel = find("account.block");
    ASSERT_TRUE(panel);
    QLabel *title = nullptr, *description = nullptr;
    for (auto* l : panel->findChildren<QLabel*>()) {
        if (l->text() == "Always block") title = l;
        if (l->text().startsWith("People in this list")) description = l;
    }
    auto* count = find<QLabel>("account.block.count");
    ASSERT_TRUE(title && description && count);
    const QRect t(title->mapTo(panel, QPoint(0, 0)), title->size());
    const QRect d(description->mapTo(panel, QPoint(0, 0)), description->size());
    const QRect c(count->mapTo(panel, QPoint(0, 0)), count->size());
    EXPECT_LE(std::abs(c.center().y() - t.center().y()), 2) << "the count stands in the title's row";
    EXPECT_EQ(d.top() - (std::max(t.bottom(), c.bottom()) + 1), 8);
}

// A change of the subscription heard while the countries screen is open does not take the
// selector away under it: the country then chosen is still stored.
TEST_F(AccountSettingsTests, ACountryChosenAfterTheSubscriptionChangedIsStillStored)
{
    TKD::TkdUserSession::startDefaultSession(ctx());
    const auto norway = TallikUtils::CallingCodes::instance().findEntriesByCountryIsoCode("NO");
    const auto sweden = TallikUtils::CallingCodes::instance().findEntriesByCountryIsoCode("SE");
    ASSERT_FALSE(norway.empty());
    ASSERT_FALSE(sweden.empty());
    const std::string country = std::to_string(norway.front().id());
    TKD_FAKE_ON(tkd_sl_listSize, [](void*) { return int32_t(1); });
    TKD_FAKE_ON(tkd_sl_at, [&country](void*, int32_t) {
        tkd_SubscriptionInfo info{};
        info.id = 42;
        info.isReady = 1;
        info.countryId = es(country);
        return info;
    });
    TKD_FAKE_ON(tkd_sl_findPos, [](void*, uint64_t id) { return int32_t(id == 42 ? 0 : -1); });
    int update = 0;
    TKD_FAKE_ON(tkd_rest_su_create, [&update](auto...) -> void* { return &update; });
    int list = 0;
    TKD::TkdSubscriptionList::create(ctx(), TKDFake::Handle{&list}, 42);
    openAbove(std::make_shared<AccountSettingsPage>(ctx()));
    auto* selector = find<Tallik::Pnv::PNVCountrySelector>("account.country");
    ASSERT_TRUE(selector);
    ASSERT_TRUE(selector->entry());
    EXPECT_EQ(selector->entry()->id(), norway.front().id());
    selector->_onTap();
    settle();
    auto* screen = Tallik::Pnv::PNVCountriesScreen::current(ctx());
    ASSERT_TRUE(screen);
    TKD::TkdSubscriptionList::__onSubscriptionChanged(ctx(), 42);
    settle();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    screen->finish(sweden.front().id());
    settle();
    EXPECT_EQ(TKDFake::Core::instance().count("tkd_rest_subr_setCountryId"), 1u);
    EXPECT_EQ(TKDFake::Core::instance().count("tkd_rest_su_start"), 1u);
    EXPECT_EQ(find<Tallik::Pnv::PNVCountrySelector>("account.country"), selector) << "the selector stayed";
    grab(window.get(), "account-settings-country");
}

// A subscription report that leaves the shown number as it was keeps the number's row: a press on
// "Change" that spans it (the identity panel's status loop refreshes the subscription every 5 s)
// still runs the change action; a new number draws the row again.
// A report of the same number keeps the row; a new number or country is set into it. Either way
// "Change" stays, and a press on it goes on.
TEST_F(AccountSettingsTests, AReportOfTheSameOrANewNumberKeepsTheRowAndAPressOnChange)
{
    std::string number = "+47 912 34 567";
    std::string country = "no";
    scriptCellPhone(number, country);
    int changes = 0;
    PhoneNumberPanel panel(ctx(), 42, [&changes] { ++changes; });
    panel.resize(360, 40);
    panel.show();
    settle();
    QPointer<QWidget> change = panel.findChild<QWidget*>("account.number.change");
    ASSERT_TRUE(change);
    const QPoint at(change->width() / 2, change->height() / 2);
    QTest::mousePress(change, Qt::LeftButton, {}, at);
    TKD::TkdSubscriptionList::__onSubscriptionChanged(ctx(), 42);
    settle();
    ASSERT_TRUE(change) << "the row was made again";
    QTest::mouseRelease(change, Qt::LeftButton, {}, at);
    settle();
    EXPECT_EQ(changes, 1);
    grab(&panel, "account-number-kept");

    number = "+47 912 34 568";
    TKD::TkdSubscriptionList::__onSubscriptionChanged(ctx(), 42);
    settle();
    auto* text = panel.findChild<QLabel*>("account.number.text");
    ASSERT_TRUE(text);
    EXPECT_EQ(text->text(), "+47 912 34 568");

    ASSERT_TRUE(change) << "a new number made the row again";
    QTest::mousePress(change, Qt::LeftButton, {}, at);
    number = "+46 70 123 45 67";
    country = "se";
    TKD::TkdSubscriptionList::__onSubscriptionChanged(ctx(), 42);
    settle();
    const bool kept = change;
    // The button goes up in any case, so that no press outlasts this test.
    QTest::mouseRelease(kept ? change.data() : static_cast<QWidget*>(&panel), Qt::LeftButton, {}, at);
    settle();
    ASSERT_TRUE(kept) << "a new country made the row again";
    EXPECT_EQ(changes, 2);
    text = panel.findChild<QLabel*>("account.number.text");
    ASSERT_TRUE(text);
    EXPECT_EQ(text->text(), "+46 70 123 45 67");
    grab(&panel, "account-number-new-in-place");
}

// Every load of the device list reports, changed or not: a report of the same devices keeps the
// rows, so a right press on a device's row still opens its menu on release; a renamed device
// draws the rows again.
TEST_F(AccountSettingsTests, AReportOfTheSameDevicesKeepsTheRowsAndAPressOnOne)
{
    openAbove(std::make_shared<AccountSettingsPage>(ctx()));
    const auto rows = findAll("account.device");
    ASSERT_EQ(rows.size(), 2);
    QPointer<QWidget> phone = rows.front();
    const QPoint at(phone->width() / 2, phone->height() / 2);
    QTest::mousePress(phone, Qt::RightButton, {}, at);
    TKD::TkdDeviceSessionList::current(ctx())->load(); // another settings page asks again
    TKD::TkdDeviceSessionList::__onDeviceSessionsChanged(ctx());
    settle();
    ASSERT_TRUE(phone) << "the row was made again";
    QTest::mouseRelease(phone, Qt::RightButton, {}, at);
    settle();
    auto& layer = ctx().single<Tallik::Widgets::OverlayLayer>();
    ASSERT_FALSE(layer.items().empty());
    auto* menu = dynamic_cast<Tallik::Widgets::ContextMenu*>(layer.items().back()->widget());
    ASSERT_NE(menu, nullptr) << "the row's menu";
    grab(window.get(), "account-devices-kept");
    Tallik::Widgets::OverlayLayer::removeTopItem(ctx());

    devices[1].name = "New phone";
    TKD::TkdDeviceSessionList::__onDeviceSessionsChanged(ctx());
    settle();
    EXPECT_FALSE(phone) << "a renamed device draws the rows again";
    QStringList names;
    for (auto* row : findAll("account.device"))
        for (auto* l : row->findChildren<QLabel*>()) names << l->text();
    EXPECT_TRUE(names.join('|').contains("New phone")) << names.join('|').toStdString();
}

// A device that leaves the list takes its row alone: the other rows and "Unlink all devices"
// stay, so a press on the link outlasts the report and asks its question.
TEST_F(AccountSettingsTests, ADeviceThatLeavesTakesItsRowAloneAndAPressOnUnlinkAllOutlastsIt)
{
    openAbove(std::make_shared<AccountSettingsPage>(ctx()));
    const auto rows = findAll("account.device");
    ASSERT_EQ(rows.size(), 2);
    const QPointer<QWidget> phone = rows.front(), tablet = rows.back();
    const QPointer<QWidget> current = find("account.device.current");
    const QPointer<QWidget> all = find("account.devices.unlinkAll");
    ASSERT_TRUE(current && all);
    const QPoint centre = all->mapTo(window.get(), all->rect().center());
    const QPointer<QWidget> pressed = window->childAt(centre);
    ASSERT_TRUE(pressed);
    const QPoint at = pressed->mapFrom(window.get(), centre);
    QTest::mousePress(pressed, Qt::LeftButton, {}, at);
    devices.pop_back(); // the tablet was unlinked elsewhere
    TKD::TkdDeviceSessionList::__onDeviceSessionsChanged(ctx());
    settle();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(tablet) << "the row of the device that left goes";
    EXPECT_TRUE(phone && current) << "the other rows stay";
    ASSERT_TRUE(all && pressed) << "the link stays";
    EXPECT_EQ(findAll("account.device").size(), 1);
    EXPECT_EQ(places(), (QStringList{"Oslo, Oslo, IP 10.0.0.1", "Bergen, NO, IP 10.0.0.2"}));
    for (int i = 0; i < 3; ++i) QCoreApplication::sendPostedEvents();
    grab(window.get(), "account-devices-one-left");
    QTest::mouseRelease(pressed, Qt::LeftButton, {}, at);
    settle();
    ASSERT_TRUE(TallikConfirmDialog::pending(ctx())) << "the press asked its question";
    EXPECT_EQ(TallikConfirmDialog::pending(ctx())->title, "Unlink all devices");
    TallikConfirmDialog::answer(ctx(), false);
    settle();
}

// The blocked contacts' answer (the load the row asks for as it appears) sets the count in place:
// a press on the row outlasts it.
TEST_F(AccountSettingsTests, TheBlockedCountArrivesInPlaceAndAPressOnTheRowOutlastsIt)
{
    int taps = 0;
    BlockControl control(ctx(), [&taps] { ++taps; });
    control.resize(420, 80);
    control.show();
    settle();
    QPointer<QWidget> row = control.findChild<QWidget*>("account.block");
    ASSERT_TRUE(row);
    const QPoint at(row->width() / 2, row->height() / 2);
    QTest::mousePress(row, Qt::LeftButton, {}, at);
    ASSERT_FALSE(http().sent.empty());
    http().sent.back()->answer(200, R"({"retcode":0,"contacts":[{"id":"c2","avatar":{},"display_name":"Pizza"},)"
                                    R"({"id":"c3","avatar":{},"display_name":"Taxi"}]})");
    settle();
    ASSERT_TRUE(row) << "the row was made again";
    auto* count = control.findChild<QLabel*>("account.block.count");
    ASSERT_TRUE(count);
    EXPECT_EQ(count->text(), "2 contacts");
    QTest::mouseRelease(row, Qt::LeftButton, {}, at);
    settle();
    EXPECT_EQ(taps, 1);
    QCoreApplication::processEvents(); // the row's layout takes the longer count
    EXPECT_GE(count->width(), count->sizeHint().width());
    grab(&control, "account-block-kept");
}

// Back from the always-block page, the settings page opens where the user had scrolled it.
TEST_F(AccountSettingsTests, BackFromAPageOpenedHereThePageStandsWhereItWasScrolled)
{
    window->resize(760, 420);
    openAbove(std::make_shared<AccountSettingsPage>(ctx()));
    for (int i = 0; i < 3; ++i) QCoreApplication::sendPostedEvents();
    auto* scroll = find<QScrollArea>("account.settings");
    ASSERT_TRUE(scroll);
    const int max = scroll->verticalScrollBar()->maximum();
    ASSERT_GT(max, 0);
    scroll->verticalScrollBar()->setValue(max);
    QWidget* block = find("account.block");
    ASSERT_TRUE(block);
    QTest::mouseClick(block, Qt::LeftButton, {}, block->rect().center());
    settle();
    ASSERT_EQ(area->currentPage()->title(), "Always block");
    area->popPage();
    settle();
    for (int i = 0; i < 3; ++i) QCoreApplication::sendPostedEvents();
    auto* shown = find<QScrollArea>("account.settings");
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->verticalScrollBar()->value(), max);
    grab(window.get(), "account-settings-scrolled");
}
