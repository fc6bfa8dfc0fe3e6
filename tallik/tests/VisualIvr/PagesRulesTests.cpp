// Rules of the visual IVR's pages that need no service: the fixed payment amount, the directions
// without working hours and the directory grid's avatar size.
#include "RestSupport/FakeTransport.h"
#include "TKL/Ivr/IvrResponse.h"
#include "Tallik/VisualIvr/IvrFitText.h"
#include "Tallik/VisualIvr/VisualIvrCompany.h"
#include "Tallik/VisualIvr/VisualIvrDirections.h"
#include "Tallik/VisualIvr/VisualIvrPayment.h"
#include "Tallik/Widgets/Payment/PriceChip.h"
#include "UiSupport/ApiUiFixture.h"

#include <QApplication>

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
        for (QWidget* c : w.findChildren<QWidget*>(name))
            if (auto* t = dynamic_cast<T*>(c); t && !c->isHidden()) out.push_back(t);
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
