/*
 * Checks the preset cards on two levels: the static caption, description and icon that an optional
 * preset maps to, and the built card's taps, chevron and painted mark. The widget tests take ctx()
 * from the fixture and build cards either on the stack or through CallFlow::build under a page.
 * Pixels are read from a grab of the page, after it has been sized and shown.
 */
#include "PaymentFixture.h"
#include "Tallik/CallFlow/CallFlow.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/CallFlow/WidgetIvrItem.h"

#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

#include <vector>

using namespace Tallik::Widgets;
using Tallik::CallFlow::WidgetIvrItem;
using Tallik::CallFlow::CallFlow;
using TKL::Ivr::IvrPreset;

namespace {

IvrPreset preset(const char* id, std::optional<int64_t> subscription = std::nullopt)
{
    IvrPreset p;
    p.id = id;
    p.subscriptionId = subscription;
    return p;
}

QString descriptionText(const WidgetIvrItem* item)
{
    // qobject_cast gives null for a missing description as well as for one that is no QLabel, so
    // both read as an empty string.
    const auto* l = qobject_cast<const QLabel*>(item->description());
    return l ? l->text() : QString();
}

} // namespace

using PresetCard = PaymentFixture;

TEST(PresetItem, CaptionsDescriptionsAndIconsOfTheKinds)
{
    // A subscription id changes only the description: "custom" alone asks for a Flow, "custom"
    // with 42 redirects to one, under the same caption and icon. No preset and the id "0" both
    // fall back to "Default" with an empty description and icon.
    const struct {
        std::optional<IvrPreset> preset;
        const char* caption;
        const char* description;
        const char* icon;
    } cases[] = {
        {preset("one_by_one"), "One-by-one in order", "Call group members in the configured order",
         "assets/img/list.svg"},
        {preset("ring_tallik"), "Ring in Tallik", "Incoming calls will be received through the Tallik app",
         "assets/img/phone.svg"},
        {preset("company_directory"), "Dial by name", "Caller chooses whom to call by name", "assets/img/group.svg"},
        {preset("custom"), "Custom", "Select a custom Flow from your library", "assets/img/settings.svg"},
        {preset("custom", 42), "Custom", "Redirect to flow", "assets/img/settings.svg"},
        {preset("static_directory"), "Static directory", "List the names of each group member",
         "assets/img/user-fat.svg"},
        {preset("0"), "Default", "", ""},
        {std::nullopt, "Default", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        EXPECT_EQ(WidgetIvrItem::getCaption(c.preset).toStdString(), c.caption);
        EXPECT_EQ(WidgetIvrItem::defaultDescription(c.preset).toStdString(), c.description);
        EXPECT_EQ(WidgetIvrItem::iconName(c.preset).toStdString(), c.icon);
    }
}

TEST_F(PresetCard, ATapAnywhereHandsOverThePreset)
{
    std::vector<QString> taps;
    CallFlow card(
        ctx(), preset("forward"), [&](const IvrPreset& p) { taps.push_back(p.id); }, true, false);
    card.resize(450, card.sizeHint().height());
    card.show();
    QTest::mouseClick(&card, Qt::LeftButton, {}, QPoint(2, 2));
    // This click is sent to the caption label, not to the card, and must still reach the card's
    // callback, so the id arrives a second time.
    QTest::mouseClick(card.item()->caption(), Qt::LeftButton);
    EXPECT_EQ(taps, (std::vector<QString>{"forward", "forward"}));
    EXPECT_TRUE(card.item()->chevron());
    EXPECT_EQ(descriptionText(card.item()),
              "Incoming calls will be redirected to another number. Standard rates apply.");

    // With no callback a click must pass without calling the empty function.
    CallFlow quiet(ctx(), preset("forward"), nullptr, false, true);
    QTest::mouseClick(&quiet, Qt::LeftButton);
    EXPECT_EQ(taps.size(), 2u);
    EXPECT_FALSE(quiet.item()->chevron());
}

TEST_F(PresetCard, GivenDescriptionReplacesTheDefaultAndGrabsShowTheMark)
{
    auto* custom = new QLabel("Redirect to flow \"Sales\"");
    QWidget page;
    // The grey page makes the white pixels checked below tell a card's own paint from the
    // background.
    page.setAutoFillBackground(true);
    QPalette pal = page.palette();
    pal.setColor(QPalette::Window, QColor::fromRgba(KitColors::lightGreyFill));
    page.setPalette(pal);
    auto* column = new QVBoxLayout(&page);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(16);
    auto* chosen = CallFlow::build(ctx(), preset("custom", 7), nullptr, true, true, custom, &page);
    auto* other = CallFlow::build(ctx(), preset("ring_cell"), nullptr, false, false, nullptr, &page);
    column->addWidget(chosen);
    column->addWidget(other);
    page.resize(470, page.sizeHint().height());
    page.show();
    // The card shows the very label it was given, not a copy of its text.
    EXPECT_EQ(chosen->item()->description(), custom);
    EXPECT_EQ(chosen->mark()->size(), QSize(20, 20));
    PaymentFixture::grab(page, "preset_cards");

    const QImage img = page.grab().toImage();
    // geometry() is relative to the mark's parent, so mapping it from the card holds only while
    // the mark is the card's direct child. In a mark 20 px wide center() is pixel 9, so 7 px
    // further right is pixel 16, near the rim.
    const QPoint c = chosen->mapTo(&page, chosen->mark()->geometry().center());
    EXPECT_EQ(img.pixelColor(c + QPoint(7, 0)), QColor::fromRgba(KitColors::accent)); // the thick ring
    EXPECT_EQ(img.pixelColor(c), QColor(Qt::white));
    const QPoint o = other->mapTo(&page, other->mark()->geometry().center());
    EXPECT_EQ(img.pixelColor(o + QPoint(4, 0)), QColor(Qt::white)); // inside the thin ring
    EXPECT_EQ(img.pixelColor(other->mapTo(&page, QPoint(1, other->height() / 2))), QColor(Qt::white));
}
