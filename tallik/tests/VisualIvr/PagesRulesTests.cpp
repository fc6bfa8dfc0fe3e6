// Rules of the visual IVR's pages that need no service: the fixed payment amount, the payment
// comment's height, a price tapped in the kept picker, the directions without working hours and
// changed in place, the directory grid's avatar size and the directory's box kept across resizes
// and searches.
#include "RestSupport/FakeTransport.h"
#include "TKL/Ivr/IvrResponse.h"
#include "Tallik/VisualIvr/IvrBackButton.h"
#include "Tallik/VisualIvr/IvrContext.h"
#include "Tallik/VisualIvr/IvrFitText.h"
#include "Tallik/VisualIvr/VisualIvrCompany.h"
#include "Tallik/VisualIvr/VisualIvrDirections.h"
#include "Tallik/VisualIvr/VisualIvrPayment.h"
#include "Tallik/Widgets/Payment/PriceChip.h"
#include "Tallik/Widgets/Payment/PriceChipRow.h"
#include "UiSupport/ApiUiFixture.h"
#include "UiSupport/UiFixture.h"
#include "Tallik/Widgets/Layout/ChildLookup.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <cmath>
#include <set>

using namespace Tallik::VisualIvr;
using TKL::Ivr::IvrResponse;

namespace {

class PagesRules : public UiSupport::ApiUiFixture {
protected:
    static IvrResponse of(const char* type)
    {
        IvrResponse r = IvrResponse::empty();
        r.type = type;
        r.isPlaceholder = false;
        r.serial = "x1";
        return r;
    }
    template <class T>
    static std::vector<T*> under(QWidget& w, const QString& name = {})
    {
        std::vector<T*> out;
        for (T* t : Tallik::Widgets::childrenOf<T>(w, name))
            if (!t->isHidden()) out.push_back(t);
        return out;
    }
};

} // namespace

TEST_F(PagesRules, AFixedAmountIsOneHighlightedPriceInWholeCents)
{
    IvrResponse r = of("charge");
    r.amount = 12.5;
    EXPECT_EQ(VisualIvrPayment::startingCents(r), 1250);
    r.amount = 0.1 + 0.2; // 0.30000000000000004
    EXPECT_EQ(VisualIvrPayment::startingCents(r), 30) << "rounded once";
    r.amount = 12.5;
    VisualIvrPayment page(ctx(), r);
    EXPECT_FALSE(page.isFree());
    EXPECT_EQ(page.picker(), nullptr);
    const auto chips = under<Tallik::Widgets::PriceChip>(page, "ivr.payment.fixed");
    ASSERT_EQ(chips.size(), 1u);
    EXPECT_TRUE(chips[0]->selected());
    EXPECT_EQ(chips[0]->text(), "$12.50");
}

TEST_F(PagesRules, DirectionsWithoutTheFlagShowNoWorkingHours)
{
    IvrResponse r = of("directions");
    r.street1 = "1 Main St";
    r.workingHours = {"Today: closed", "Mon: 09:00 - 17:00"};
    r.workingHoursEnabled = false;
    VisualIvrDirections page(ctx(), r);
    page.resize(400, 600);
    EXPECT_TRUE(under<IvrFitText>(page, "ivr.directions.hours").empty());
    r.workingHoursEnabled = true;
    page.setResponse(r);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(under<IvrFitText>(page, "ivr.directions.hours").size(), 2u);
}

TEST_F(PagesRules, ADirectoryMembersAvatarIsTheServiceUserKindOfItsPictureOnly)
{
    TKL::Ivr::DiscoveredAttendee withPicture{"7", QString("https://cdn.example/a.png"), "Zoe Stone"};
    const TKD::TkdAvatarInfo a = VisualIvrCompany::memberAvatarInfo(withPicture);
    EXPECT_EQ(a.url, "https://cdn.example/a.png");
    EXPECT_TRUE(a.isTallik);
    EXPECT_TRUE(a.initials.isEmpty()) << "no initials: the default picture when there is no photo";
    TKL::Ivr::DiscoveredAttendee without{"8", std::nullopt, "Adam"};
    const TKD::TkdAvatarInfo b = VisualIvrCompany::memberAvatarInfo(without);
    EXPECT_TRUE(b.url.isEmpty());
    EXPECT_TRUE(b.isTallik);
    EXPECT_TRUE(b.initials.isEmpty());
}

TEST_F(PagesRules, ThePaymentCommentShowsThreeToTenLinesAsItsTextGrows)
{
    IvrResponse r = of("charge");
    r.amount = 12.5;
    VisualIvrPayment page(ctx(), r);
    page.resize(400, 900);
    page.show();
    QCoreApplication::processEvents();
    auto* field = page.findChild<QPlainTextEdit*>("ivr.payment.comment");
    ASSERT_NE(field, nullptr);
    const double line = std::ceil(QFontMetricsF(field->font()).lineSpacing());
    const double margins = 2 * field->document()->documentMargin();
    const auto linesShown = [&] { return (field->viewport()->height() - margins) / line; };
    struct Case {
        int lines;
        int shown;
    } cases[] = {{0, 3}, {1, 3}, {5, 5}, {10, 10}, {14, 10}};
    for (const Case& c : cases) {
        QStringList text;
        for (int i = 0; i < c.lines; ++i) text << QString::number(i);
        page.setComment(text.join('\n'));
        QCoreApplication::processEvents();
        EXPECT_NEAR(linesShown(), c.shown, 0.5) << c.lines << " lines";
        if (c.lines <= 10) {
            EXPECT_EQ(field->verticalScrollBar()->maximum(), 0) << c.lines << " lines all show";
        }
    }
    EXPECT_GT(field->verticalScrollBar()->maximum(), 0) << "more than ten lines scroll inside";
    page.setComment("For the team\nand the guests\nand the driver\nand the cook");
    QCoreApplication::processEvents();
    UiSupport::UiFixture::grab(page, "visual-ivr-payment-comment-four-lines");
}

TEST_F(PagesRules, TappingAPriceMovesTheMarkAndScrollsThePickerItStandsIn)
{
    IvrResponse r = of("charge");
    r.donateMin = 500;
    r.donateMax = 5000;
    r.donateOptimal = 2500;
    VisualIvrPayment page(ctx(), r);
    UiSupport::UiFixture::onWhite(page);
    page.resize(400, 700);
    page.show();
    QCoreApplication::processEvents();
    clock().advance(0);
    clock().advance(VisualIvrPayment::kScrollMs + 50);
    Tallik::Widgets::PriceChipRow* picker = page.picker();
    ASSERT_NE(picker, nullptr);
    QScrollBar* bar = picker->scrollArea()->horizontalScrollBar();
    ASSERT_EQ(bar->value(), 90) << "$25.00 fourth from the left";

    Tallik::Widgets::PriceChip* forty = nullptr;
    for (auto* chip : picker->chips())
        if (chip->cents() == 4000) forty = chip;
    ASSERT_NE(forty, nullptr);
    QTest::mouseClick(forty, Qt::LeftButton);
    EXPECT_EQ(page.chosenAmount(), 4000);
    EXPECT_EQ(page.picker(), picker) << "the picker is kept, not made again";
    EXPECT_EQ(page.picker()->scrollArea()->horizontalScrollBar()->value(), 90)
        << "the scroll starts where the picker stood";
    std::vector<int64_t> marked;
    for (auto* chip : page.picker()->chips())
        if (chip->selected()) marked.push_back(chip->cents());
    EXPECT_EQ(marked, std::vector<int64_t>{4000});
    clock().advance(VisualIvrPayment::kScrollMs + 50);
    EXPECT_EQ(page.picker()->scrollArea()->horizontalScrollBar()->value(), 360) << "$40.00 fourth from the left";
    UiSupport::UiFixture::grab(page, "visual-ivr-payment-forty-chosen");
}

TEST_F(PagesRules, TheDirectoryKeepsItsBoxAndOffsetAcrossAResizeAHeightAndASearch)
{
    IvrResponse r = of("discover");
    r.hubId = "77";
    VisualIvrCompany page(ctx(), r, 600);
    UiSupport::UiFixture::onWhite(page);
    page.resize(420, 600);
    page.show();
    QCoreApplication::processEvents();
    RestSupport::FakeTransport::Sent* sent = to("tallik/groups/77/company_directory");
    ASSERT_NE(sent, nullptr);
    std::string members;
    for (int i = 0; i < 30; ++i)
        members += std::string(i ? "," : "") + R"({"id":")" + std::to_string(100 + i) +
                   R"(","first_name":"Member","last_name":")" + (i < 10 ? "0" : "") + std::to_string(i) + R"("})";
    sent->answer(200, R"({"retcode":0,"subscriptions":[)" + members + "]}");
    QCoreApplication::processEvents();
    ASSERT_EQ(page.shownMembers().size(), 30u);
    const auto membersBox = [&]() -> QScrollArea* {
        const auto boxes = under<QScrollArea>(page, "ivr.company.members");
        return boxes.size() == 1 ? boxes[0] : nullptr;
    };
    QScrollArea* box = membersBox();
    ASSERT_NE(box, nullptr);
    QPointer<QScrollBar> bar = box->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 300);
    bar->setValue(300);
    const auto avatarWidths = [&] {
        std::set<int> widths;
        for (QWidget* a : under<QWidget>(page, "ivr.company.avatar")) widths.insert(a->width());
        return widths;
    };
    EXPECT_EQ(avatarWidths(), std::set<int>{105});

    page.resize(480, 600);
    QCoreApplication::processEvents();
    EXPECT_EQ(membersBox(), box) << "a resize keeps the box";
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->value(), 300) << "and its offset";
    EXPECT_EQ(avatarWidths(), std::set<int>{120}) << "the avatars follow the width";

    page.setAvailableHeight(500);
    QCoreApplication::processEvents();
    EXPECT_EQ(membersBox(), box);
    EXPECT_EQ(box->height(), 500 - VisualIvrCompany::kReservedHeight);
    EXPECT_EQ(bar->value(), 300);

    page.setSearchText("Member 1");
    QCoreApplication::processEvents();
    EXPECT_EQ(page.shownMembers().size(), 10u);
    EXPECT_EQ(membersBox(), box) << "a search keeps the box";
    EXPECT_EQ(bar->value(), std::min(300, bar->maximum())) << "at its offset, as far as the members reach";
    UiSupport::UiFixture::grab(page, "visual-ivr-company-searched");
}

TEST_F(PagesRules, DirectionsChangeInPlaceSoTheBackButtonKeepsItsRunningRequest)
{
    IvrContext::setCall(ctx(), "9");
    IvrResponse r = of("directions");
    r.street1 = "1 Main St";
    r.workingHours = {"Today: closed"};
    r.workingHoursEnabled = true;
    VisualIvrDirections page(ctx(), r);
    UiSupport::UiFixture::onWhite(page);
    page.resize(400, 700);
    page.show();
    QCoreApplication::processEvents();
    const auto backs = under<IvrBackButton>(page);
    ASSERT_EQ(backs.size(), 1u);
    QLabel* address = page.findChild<QLabel*>("ivr.directions.address");
    ASSERT_NE(address, nullptr);
    backs[0]->press();
    ASSERT_EQ(http().sent.size(), 1u) << "the back request runs";

    page.resize(480, 700);
    QCoreApplication::processEvents();
    r.workingHours = {"Today: 09:00 - 17:00", "Tue: 09:00 - 17:00"};
    page.setResponse(r);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(under<IvrBackButton>(page), backs) << "the back button is kept";
    EXPECT_EQ(page.findChild<QLabel*>("ivr.directions.address"), address) << "and so is the address";
    EXPECT_EQ(under<IvrFitText>(page, "ivr.directions.hours").size(), 2u);
    under<IvrBackButton>(page).at(0)->press();
    EXPECT_EQ(http().sent.size(), 1u) << "one back request at a time";
    const auto cards = under<QWidget>(page, "ivr.directions.card");
    ASSERT_EQ(cards.size(), 1u);
    UiSupport::UiFixture::grab(page, "visual-ivr-directions-resized");
}
