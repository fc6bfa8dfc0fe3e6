// The "Address" page over the scripted transport: each keystroke replaces the search in flight,
// a suggestion resolves to a time zone, the zoom stays within 1..19, and Next stores the map
// picture through a temporary file; a failed lookup empties the field.
#include "CallFlow/UploadFixture.h"
#include "Tallik/CallFlow/FlowMenuChooseAddress.h"
#include "Tallik/CallFlow/FlowMenuDirectionsElement.h"
#include "Tallik/Widgets/Controls/RoundLink.h"
#include "Tallik/Widgets/Dialogs/TallikProgressDialog.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>

using Tallik::CallFlow::FlowMenuChooseAddress;
using TKL::Ivr::IvrDirectionsExtension;

namespace {

class AddressTests : public CallFlowSupport::UploadFixture {
protected:
    std::shared_ptr<FlowMenuChooseAddress> open(std::optional<TKL::Ivr::IvrExtension> option = std::nullopt)
    {
        auto page = std::make_shared<FlowMenuChooseAddress>(
            ctx(), [this](const IvrDirectionsExtension& d) { results.push_back(d); }, std::move(option));
        showPage(page);
        window->show();
        settle();
        return page;
    }
    void type(const QString& text)
    {
        auto* field = find<QLineEdit>("flow.address.field");
        ASSERT_TRUE(field);
        QTest::keyClicks(field, text);
        settle();
    }
    bool nextActive()
    {
        auto* next = find<Tallik::Widgets::RoundLink>("flow.next");
        return next && !next->disabled();
    }
    void shot(const QString& name)
    {
        for (int i = 0; i < 3; ++i) QCoreApplication::sendPostedEvents();
        grab(window.get(), "callflow-" + name);
    }

    // A directions option with its street, time zone and zoom 12.
    static TKL::Ivr::IvrExtension oakRoad()
    {
        TKL::Ivr::IvrExtension option("directions");
        option.directionsAndShedule.street1 = "2 Oak Rd";
        option.directionsAndShedule.timezone = "Europe/Paris";
        option.directionsAndShedule.mapZoom = 12;
        return option;
    }

    std::vector<IvrDirectionsExtension> results;
};

const char* kPlaces =
    R"({"predictions":[{"description":"1 Main St, Springfield","place_id":"p1"},{"description":"1 Maple Ave","place_id":"p2"}]})";

} // namespace

TEST_F(AddressTests, OnlyTheLastSearchListsAndAPickedSuggestionResolvesThenNextStoresTheMap)
{
    auto page = open();
    EXPECT_TRUE(find("flow.map.world"));
    type("1 M");
    ASSERT_EQ(sentCount("place/autocomplete"), 3u);
    // Every search carries the one token of the run.
    const QString token = FlowMenuChooseAddress::sessionToken(ctx());
    for (const auto& s : http().sent) EXPECT_TRUE(s->request.url.contains("sessiontoken=" + token));
    // The first answer comes late: it is ignored.
    http().sent[0]->answer(200, R"({"predictions":[{"description":"Old","place_id":"p0"}]})");
    settle();
    EXPECT_TRUE(page->suggestions().empty());
    http().sent[2]->answer(200, kPlaces);
    settle();
    ASSERT_EQ(page->suggestions().size(), 2u);
    EXPECT_TRUE(find("flow.address.suggestion.1"));
    EXPECT_FALSE(nextActive());
    shot("address-suggestions");
    // A further keystroke's search holds no suggestions until it answers.
    type("a");
    EXPECT_TRUE(page->suggestions().empty());
    EXPECT_FALSE(find("flow.address.suggestions"));
    http().sent.back()->answer(200, kPlaces);
    settle();
    ASSERT_EQ(page->suggestions().size(), 2u);

    QTest::mouseClick(find("flow.address.suggestion.0"), Qt::LeftButton);
    settle();
    EXPECT_TRUE(Tallik::Widgets::TallikProgressDialog::isShown(ctx()));
    ASSERT_TRUE(sentTo("geocode/json?place_id=p1"));
    sentTo("geocode/json")->answer(200, R"({"results":[{"geometry":{"location":{"lat":41.5,"lng":-87}}}]})");
    settle();
    ASSERT_TRUE(sentTo("timezone/json?location=41.5"));
    sentTo("timezone/json")->answer(200, R"({"timeZoneId":"America/Chicago"})");
    settle();
    EXPECT_FALSE(Tallik::Widgets::TallikProgressDialog::isShown(ctx()));
    EXPECT_EQ(page->directions().street1, "1 Main St, Springfield");
    EXPECT_EQ(page->directions().timezone, "America/Chicago");
    EXPECT_TRUE(page->confirmed());
    EXPECT_TRUE(nextActive());
    EXPECT_TRUE(find("flow.map.picture"));
    shot("address-chosen");

    // Zoom stays within 1..19.
    for (int i = 0; i < 10; ++i) page->_zoomIn();
    EXPECT_EQ(page->directions().mapZoom, 19);
    EXPECT_EQ(page->previousZoom(), 19);

    page->onNext();
    settle();
    auto* map = sentTo("staticmap");
    ASSERT_TRUE(map);
    EXPECT_TRUE(map->request.url.contains("zoom=19"));
    EXPECT_TRUE(map->request.url.contains("key=AIzaTestKey"));
    map->answer(200, "\x89PNG map");
    settle();
    ASSERT_EQ(tmpFiles().size(), 1);
    complete();
    settle();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].mapUrl, "https://files.test/f/map");
    EXPECT_EQ(results[0].street1, "1 Main St, Springfield");
    EXPECT_TRUE(tmpFiles().isEmpty());
    EXPECT_EQ(allLogs().find("AIzaTestKey"), std::string::npos);
}

TEST_F(AddressTests, AFailedTimeZoneEmptiesTheFieldAndAnEditedOptionWaitsForAChange)
{
    auto page = open(oakRoad());
    EXPECT_FALSE(nextActive()); // nothing changed yet
    page->_zoomOut();
    settle();
    EXPECT_TRUE(nextActive()); // one zoom step is a change

    type("9");
    EXPECT_FALSE(nextActive());
    sentTo("autocomplete")->answer(200, kPlaces);
    settle();
    page->applySuggestion(page->suggestions()[1]);
    settle();
    sentTo("geocode/json")->answer(200, R"({"results":[{"geometry":{"location":{"lat":1,"lng":2}}}]})");
    settle();
    sentTo("timezone/json")->answer(500, "{}");
    settle();
    EXPECT_FALSE(Tallik::Widgets::TallikProgressDialog::isShown(ctx()));
    EXPECT_TRUE(page->addressText().isEmpty());
    EXPECT_TRUE(page->directions().street1.isEmpty()); // the old street is not restored
    EXPECT_FALSE(nextActive());
    EXPECT_EQ(find<QLineEdit>("flow.address.field")->text(), "");
}

TEST_F(AddressTests, RequestsInFlightWhenThePageGoesAreIgnored)
{
    auto page = open();
    type("1");
    area->dispose();
    area.reset();
    settle();
    ASSERT_EQ(sentCount("autocomplete"), 1u);
    http().sent[0]->answer(200, kPlaces);
    settle();
    EXPECT_TRUE(page->suggestions().empty());
}

// The option editor's address card: the street as it stands (empty too) and "View in Maps" always.
TEST_F(AddressTests, TheAddressCardOfAnOptionWithoutStreetStillOffersTheMapsLink)
{
    auto* card = Tallik::CallFlow::FlowMenuDirectionsElement::build(ctx(), TKL::Ivr::IvrExtension("directions"),
                                                                    Tallik::CallFlow::FlowPanelNavigator{}, {});
    window->layout()->addWidget(card);
    window->show();
    settle();
    auto* street = card->findChild<QLabel*>("flow.directions.street");
    ASSERT_TRUE(street);
    EXPECT_TRUE(street->text().isEmpty());
    EXPECT_TRUE(card->findChild<QWidget*>("flow.directions.maps"));
}

// More suggestions than fit in 250 scroll inside the card, which stays 250 high.
TEST_F(AddressTests, ManySuggestionsScrollInsideACardOf250)
{
    auto page = open();
    type("1");
    QString places = R"({"predictions":[)";
    for (int i = 0; i < 8; ++i)
        places += QString(i ? "," : "") + R"({"description":"Place )" + QString::number(i) + R"(","place_id":"p)" +
                  QString::number(i) + R"("})";
    places += "]}";
    sentTo("autocomplete")->answer(200, places.toUtf8().constData());
    settle();
    ASSERT_EQ(page->suggestions().size(), 8u);
    QWidget* card = find("flow.address.suggestions");
    auto* scroll = find<QScrollArea>("flow.address.suggestions.scroll");
    ASSERT_TRUE(card && scroll);
    EXPECT_LE(card->height(), FlowMenuChooseAddress::kSuggestionsHeight);
    EXPECT_EQ(find("flow.address.suggestion.7")->height(), FlowMenuChooseAddress::kSuggestionRow);
    EXPECT_GT(scroll->verticalScrollBar()->maximum(), 0);
    shot("address-many-suggestions");
}

// The field's text goes on where the cursor stood, also when the cursor is inside the text.
TEST_F(AddressTests, LettersTypedInsideTheAddressStayWhereTheCursorStands)
{
    open();
    QApplication::setActiveWindow(window.get());
    auto* field = find<QLineEdit>("flow.address.field");
    ASSERT_TRUE(field);
    field->setFocus(Qt::MouseFocusReason);
    auto typeAtFocus = [this](const QString& text) {
        for (QChar ch : text) {
            ASSERT_NE(QApplication::focusWidget(), nullptr) << "no focus before '" << QString(ch).toStdString() << "'";
            QTest::keyClicks(QApplication::focusWidget(), QString(ch));
            settle();
        }
    };
    ASSERT_NO_FATAL_FAILURE(typeAtFocus("Main St"));
    field = find<QLineEdit>("flow.address.field");
    ASSERT_TRUE(field);
    EXPECT_EQ(QApplication::focusWidget(), field);
    field->setCursorPosition(4);
    ASSERT_NO_FATAL_FAILURE(typeAtFocus("xy"));
    field = find<QLineEdit>("flow.address.field");
    ASSERT_TRUE(field);
    EXPECT_EQ(field->text(), "Mainxy St");
    EXPECT_EQ(field->cursorPosition(), 6);
}

// The field is made once with the page: keystrokes, a search's answer, a picked suggestion and a
// zoom step redraw the map area and the header only, so the field keeps its focus and selection.
TEST_F(AddressTests, TheAddressFieldStaysWhileSuggestionsComeAndTheMapChanges)
{
    auto page = open();
    QApplication::setActiveWindow(window.get());
    QPointer<QLineEdit> field = find<QLineEdit>("flow.address.field");
    ASSERT_TRUE(field);
    field->setFocus(Qt::MouseFocusReason);
    QTest::keyClicks(field, "1 Ma");
    settle();
    ASSERT_TRUE(field) << "typing keeps the field";
    EXPECT_EQ(find<QLineEdit>("flow.address.field"), field.data());
    EXPECT_EQ(field->text(), "1 Ma");
    field->setSelection(2, 2);
    http().sent.back()->answer(200, kPlaces);
    settle();
    ASSERT_TRUE(field) << "an answer keeps the field";
    EXPECT_EQ(QApplication::focusWidget(), field.data());
    EXPECT_EQ(field->selectedText(), "Ma");
    ASSERT_TRUE(find("flow.address.suggestion.1"));
    shot("address-field-kept");

    QTest::mouseClick(find("flow.address.suggestion.0"), Qt::LeftButton);
    settle();
    ASSERT_TRUE(field);
    EXPECT_EQ(field->text(), "1 Main St, Springfield");
    EXPECT_EQ(sentCount("place/autocomplete"), 4u) << "the picked text runs no search";
    sentTo("geocode/json")->answer(200, R"({"results":[{"geometry":{"location":{"lat":41.5,"lng":-87}}}]})");
    settle();
    sentTo("timezone/json")->answer(200, R"({"timeZoneId":"America/Chicago"})");
    settle();
    EXPECT_TRUE(nextActive());
    QPointer<QWidget> map = find("flow.map.picture");
    ASSERT_TRUE(map);
    page->_zoomIn();
    settle();
    EXPECT_FALSE(map) << "a zoom step makes the map anew";
    EXPECT_TRUE(find("flow.map.picture"));
    ASSERT_TRUE(field) << "but not the field";
    EXPECT_EQ(find<QLineEdit>("flow.address.field"), field.data());
}

// A zoom step swaps the map picture alone: the zoom control over it stays the same control, still
// on top, so a second press lands on the control the pointer is on; a new street makes the area anew.
TEST_F(AddressTests, AZoomStepSwapsThePictureUnderTheZoomControlThatStays)
{
    auto page = open(oakRoad());
    QPointer<QWidget> zoom = find("flow.address.zoom");
    QPointer<QWidget> in = find("flow.address.zoomIn");
    QPointer<QWidget> picture = find("flow.map.picture");
    ASSERT_TRUE(zoom && in && picture);
    for (int step = 1; step <= 2; ++step) {
        ASSERT_TRUE(in) << "step " << step;
        QTest::mouseClick(in, Qt::LeftButton, {}, in->rect().center());
        settle();
        EXPECT_EQ(page->directions().mapZoom, 12 + step);
        EXPECT_EQ(find("flow.address.zoom"), zoom.data()) << "the zoom control stays";
        EXPECT_EQ(find("flow.address.zoomIn"), in.data());
    }
    EXPECT_FALSE(picture) << "the picture is made anew";
    QWidget* shown = find("flow.map.picture");
    ASSERT_TRUE(shown);
    // The control is drawn over the new picture, not hidden under it.
    QWidget* area = zoom->parentWidget()->parentWidget();
    const QPoint at = in->mapTo(area, in->rect().center());
    QWidget* hit = area->childAt(at);
    ASSERT_TRUE(hit);
    EXPECT_TRUE(hit == in.data() || zoom->isAncestorOf(hit)) << hit->objectName().toStdString();
    shot("address-zoomed");

    page->_zoomOut();
    settle();
    EXPECT_EQ(page->directions().mapZoom, 13);
    EXPECT_EQ(find("flow.address.zoom"), zoom.data());

    // Typing a new address clears the street: the world map takes the area's place.
    type("9");
    EXPECT_FALSE(zoom) << "without a street there is no zoom control";
    EXPECT_TRUE(find("flow.map.world"));
}
