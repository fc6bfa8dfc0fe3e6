// The visual IVR's company directory, directions and payment pages against the local service's
// scripted call flow.
#include "TKDFake/Core.h"
#include "Tallik/VisualIvr/IvrFitText.h"
#include "Tallik/VisualIvr/VisualIvrCompany.h"
#include "Tallik/VisualIvr/VisualIvrDirections.h"
#include "Tallik/VisualIvr/VisualIvrPayment.h"
#include "Tallik/VisualIvr/VisualIvrPlayMessage.h"
#include "Tallik/Widgets/Payment/PriceChipRow.h"
#include "Tallik/Widgets/Dialogs/TallikWarningDialog.h"
#include "VisualIvrFixture.h"

#include <QLabel>

using namespace Tallik::VisualIvr;
using namespace VisualIvrTest;

namespace {

class Pages : public VisualIvrFixture {
protected:
    void SetUp() override
    {
        VisualIvrFixture::SetUp();
        ctx->setHostSetting([](const std::string& name) -> std::optional<std::string> {
            if (name == "TK_MAPS_HOST") return "https://maps.test";
            if (name == "TK_MAPS_KEY") return "AIzaTestKey_0123456789abcdefghijklmnopq";
            return std::nullopt;
        });
    }
    // A group of the account with three more members; its id.
    int64_t makeCompany()
    {
        const int64_t zoe = module->createAccount("+15550201", "Zoe");
        const int64_t adam = module->createAccount("+15550202", "Adam");
        const int64_t mia = module->createAccount("+15550203", "Mia");
        return server->call([&] {
            DevService::Store& st = server->store();
            st.exec("INSERT INTO webapi_subscriptions(owner, category, first_name, bio, avatar_url, created) "
                    "VALUES(?, 'group', 'Acme', '', '', 0)",
                    {account});
            const int64_t id = st.lastInsertId();
            st.exec("INSERT INTO webapi_groups(id, name, description, avatar_url, type) VALUES(?, 'Acme', '', '', "
                    "'public')",
                    {id});
            int64_t order = 0;
            for (int64_t member : {account, zoe, adam, mia})
                st.exec("INSERT INTO webapi_group_members(group_id, subscription_id, role, sort_index) "
                        "VALUES(?, ?, 'member', ?)",
                        {id, member, order++});
            st.exec("UPDATE webapi_subscriptions SET last_name = 'Stone', avatar_url = 'javascript:x' WHERE "
                    "id = ?",
                    {zoe});
            ids = {{"Zoe", zoe}, {"Adam", adam}, {"Mia", mia}};
            return id;
        });
    }
    size_t opened() { return TKDFake::Core::instance().count("tkd_openUrl"); }
    std::string lastOpened()
    {
        auto* call = TKDFake::Core::instance().last("tkd_openUrl");
        return call && !call->args.empty() ? call->args[0] : std::string();
    }

    std::map<std::string, int64_t> ids;
};

std::string step(const std::string& type, const std::string& serial, const std::string& config,
                 const std::string& session = "{}")
{
    return R"({"type":")" + type + R"(","detached":true,"serial":")" + serial + R"(","session":)" + session +
           R"(,"chain":[{"act":"ivr"},{"act":")" + type + R"("}],"view":{},"config":)" + config + "}";
}

} // namespace

TEST_F(Pages, CompanyDirectoryGridThenListThenSearchThenRedirect)
{
    const int64_t group = makeCompany();
    const std::string discover =
        step("discover", "d1", R"({"key_type":"hub_id","key":")" + std::to_string(group) + R"("})");
    IvrCallRoutes::setSteps(*module, kCall, account, {{discover, 0}, {step("say", "m1", "{}"), 0}});
    showPanel(700);
    pollOnce();
    auto* company = dynamic_cast<VisualIvrCompany*>(panel->currentView());
    ASSERT_NE(company, nullptr);
    ASSERT_TRUE(waitFor([&] { return !company->isLoading(); }));
    turn();
    std::vector<QString> names;
    for (const auto& m : company->shownMembers()) names.push_back(m.fullName);
    ASSERT_EQ(names.size(), 4u);
    EXPECT_EQ(names[0], "Adam ");
    EXPECT_EQ(names[3], "Zoe Stone");
    ASSERT_NE(shown<QWidget>("ivr.company.grid"), nullptr) << "the grid comes first";
    QWidget* members = shown<QWidget>("ivr.company.members");
    EXPECT_EQ(members->height(), 700 - VisualIvrCompany::kReservedHeight);
    const QWidget* first = shown<QWidget>("ivr.company.member");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->mapTo(members, QPoint(0, 0)).y(), 16) << "the grid's 16 gap stands inside the members' box";
    UiSupport::UiFixture::grab(*panel, "visual-ivr-company-grid");

    company->toggleMode();
    turn();
    EXPECT_TRUE(company->isListMode());
    ASSERT_NE(shown<QWidget>("ivr.company.list"), nullptr);
    EXPECT_EQ(shown<QWidget>("ivr.company.grid"), nullptr);
    UiSupport::UiFixture::grab(*panel, "visual-ivr-company-list");

    company->setSearchText(QString::fromUtf8("\u200Ezo"));
    ASSERT_EQ(company->shownMembers().size(), 1u);
    company->setSearchText("nobody");
    turn();
    turn();
    ASSERT_NE(shown<QLabel>("ivr.company.empty"), nullptr);
    EXPECT_EQ(shown<QLabel>("ivr.company.empty")->text(), "No contacts found");
    company->setSearchText("");

    const auto zoe = company->shownMembers()[3];
    company->pressMember(zoe);
    company->pressMember(zoe);
    ASSERT_TRUE(postsReach(1));
    EXPECT_EQ(posts(),
              (std::vector<std::string>{R"({"key":")" + std::to_string(ids["Zoe"]) +
                                        R"(","serial":"d1","type":"redirect","key_type":"subscription_id"})"}));
    pollOnce();
    EXPECT_NE(dynamic_cast<VisualIvrPlayMessage*>(panel->currentView()), nullptr) << "the flow went on";
}

TEST_F(Pages, CompanyGridCellsAreSquareAtEveryPageWidth)
{
    const int64_t group = makeCompany();
    IvrCallRoutes::setSteps(
        *module, kCall, account,
        {{step("discover", "d1", R"({"key_type":"hub_id","key":")" + std::to_string(group) + R"("})"), 0}});
    showPanel(700);
    pollOnce();
    auto* company = dynamic_cast<VisualIvrCompany*>(panel->currentView());
    ASSERT_NE(company, nullptr);
    ASSERT_TRUE(waitFor([&] { return !company->isLoading(); }));
    for (int width : {420, 640}) {
        panel->resize(width, 700);
        turn();
        turn();
        const auto cells = visible<QWidget>("ivr.company.member");
        ASSERT_EQ(cells.size(), 4u) << width;
        for (const QWidget* cell : cells) {
            EXPECT_NEAR(cell->height(), cell->width(), 1) << width;
            EXPECT_NEAR(cell->width(), (company->width() - 16) / 3, 1) << width << ": a third of the row";
        }
        EXPECT_EQ(cells[3]->y(), cells[0]->y() + cells[0]->height() + 8) << width << ": the next row follows";
    }
    UiSupport::UiFixture::grab(*panel, "visual-ivr-company-square-cells");
}

TEST_F(Pages, CompanyDirectoryOfAnotherGroupFails)
{
    IvrCallRoutes::setSteps(*module, kCall, account,
                            {{step("discover", "d1", R"({"key_type":"hub_id","key":"99999"})"), 0}});
    showPanel();
    pollOnce();
    auto* company = dynamic_cast<VisualIvrCompany*>(panel->currentView());
    ASSERT_NE(company, nullptr);
    ASSERT_TRUE(waitFor([&] { return !company->isLoading(); }));
    turn();
    ASSERT_NE(shown<QLabel>("ivr.company.empty"), nullptr);
    EXPECT_EQ(shown<QLabel>("ivr.company.empty")->text(), "Failed to fetch contacts");
}

TEST_F(Pages, DirectionsWithWorkingHoursAndTheMapsLink)
{
    const std::string config = R"J({"working_hours_enabled":true,"street1":"1 Main St, Springfield & Co",
        "working_hours":[{"day_of_week":"Monday","intervals":[{"start_time":"09:00","end_time":"17:00"}]}],
        "app_data":{"map_url":"javascript:alert(1)"}})J";
    IvrCallRoutes::setSteps(*module, kCall, account, {{step("directions", "w1", config), 0}});
    showPanel();
    pollOnce();
    auto* directions = dynamic_cast<VisualIvrDirections*>(panel->currentView());
    ASSERT_NE(directions, nullptr);
    EXPECT_EQ(shown<QLabel>("ivr.directions.address")->text(), "1 Main St, Springfield & Co");
    std::vector<QString> lines;
    for (auto* l : visible<IvrFitText>("ivr.directions.hours")) lines.push_back(l->text());
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(lines[0].startsWith("Today: "));
    EXPECT_TRUE(lines[1].startsWith("Mon: "));
    EXPECT_EQ(directions->storedMapUrl(), "") << "a link that is no web address is not fetched";
    EXPECT_NE(shown<QWidget>("flow.map"), nullptr) << "the static map of the address instead";
    UiSupport::UiFixture::grab(*panel, "visual-ivr-directions");

    ASSERT_TRUE(directions->openInMaps());
    ASSERT_EQ(opened(), 1u);
    EXPECT_EQ(lastOpened(), "\"https://maps.test/?q=1+Main+St%2C+Springfield+%26+Co\"");

    // A maps host that is not https is never opened.
    ctx->setHostSetting([](const std::string& name) -> std::optional<std::string> {
        if (name == "TK_MAPS_HOST") return "http://maps.test";
        return std::nullopt;
    });
    EXPECT_FALSE(directions->openInMaps());
    EXPECT_EQ(opened(), 1u);
}

TEST_F(Pages, PaymentSendsWholeCentsThenOpensThePaymentPage)
{
    struct Case {
        const char* url;
        bool opens;
    } cases[] = {{"https://pay.test/r/1?a=1&b=2", true}, {"http://pay.test/r/2", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        const std::string config = R"({"message":{"prefer":"text","text":"Dinner for two"},
            "app_data":{"donate_min":500,"donate_max":5000,"donate_optimal":2500}})";
        const std::string prepared = step("charge", "p1", config, std::string(R"({"url":")") + c.url + R"("})");
        IvrCallRoutes::setSteps(*module, kCall, account, {{step("charge", "p1", config), 0}, {prepared, 0}});
        const size_t before = opened();
        showPanel();
        pollOnce();
        auto* payment = dynamic_cast<VisualIvrPayment*>(panel->currentView());
        ASSERT_NE(payment, nullptr);
        EXPECT_TRUE(payment->isFree());
        EXPECT_EQ(payment->chosenAmount(), 2500);
        ASSERT_NE(payment->picker(), nullptr);
        const auto& chips = payment->picker()->chips();
        ASSERT_EQ(chips.size(), 10u);
        EXPECT_EQ(chips.front()->text(), "$5.00");
        EXPECT_EQ(chips.back()->text(), "$50.00");
        EXPECT_DOUBLE_EQ(payment->scrollTarget(true), 90) << "$25.00 stands fourth from the left";
        payment->setComment(QString(200, 'x'));
        EXPECT_EQ(payment->comment().size(), VisualIvrPayment::kMaxComment);
        payment->setComment("For the team");
        UiSupport::UiFixture::grab(*panel, "visual-ivr-payment");

        payment->pay();
        payment->pay();
        EXPECT_TRUE(payment->isPaying());
        ASSERT_TRUE(postsReach(1));
        EXPECT_EQ(posts().back(),
                  R"({"serial":"p1","type":"data","data":{"amount":"25.0","payer_description":"For the team"}})");
        ASSERT_TRUE(waitFor([&] { return payment->isAccepted(); }));
        EXPECT_TRUE(payment->isPaying()) << "paying until the payment page is known";
        // The next poll brings the payment page's address; the wait timer then opens it.
        pollOnce();
        clock().advance(VisualIvrPayment::kWaitMs);
        QCoreApplication::processEvents();
        if (c.opens) {
            ASSERT_TRUE(waitFor([&] { return opened() == before + 1; }));
            EXPECT_EQ(lastOpened(), std::string("\"") + c.url + "\"");
            EXPECT_FALSE(payment->isPaying());
        } else {
            EXPECT_EQ(opened(), before) << "only https is opened";
        }
        EXPECT_EQ(posts().size(), 1u) << "one payment";
        poller.reset();
        delete panel;
        panel = nullptr;
        turn();
    }
}

TEST_F(Pages, ARefusedPaymentShowsTheErrorAndKeepsPayOff)
{
    const std::string fixed = step("charge", "p1", "{}", R"({"amount":"19.99"})");
    IvrCallRoutes::setSteps(*module, kCall, account, {{fixed, 0, 12}});
    showPanel();
    pollOnce();
    auto* payment = dynamic_cast<VisualIvrPayment*>(panel->currentView());
    ASSERT_NE(payment, nullptr);
    EXPECT_FALSE(payment->isFree());
    EXPECT_EQ(payment->chosenAmount(), 1999) << "rounded once to whole cents";
    payment->pay();
    ASSERT_TRUE(waitFor([&] { return payment->isFailed(); }));
    EXPECT_FALSE(payment->isPaying());
    EXPECT_EQ(posts().back().find(R"("amount":"19.99",)") != std::string::npos, true) << posts().back();
    const auto& last = Tallik::Widgets::TallikWarningDialog::last(*ctx);
    ASSERT_TRUE(last.has_value());
    EXPECT_EQ(last->first, "Payment failed");
    payment->pay();
    EXPECT_EQ(posts().size(), 1u) << "no second payment after a failure";
    EXPECT_EQ(opened(), 0u);
}
