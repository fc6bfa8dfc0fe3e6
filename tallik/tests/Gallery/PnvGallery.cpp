// The phone-number control on its own, 400 px wide on white: the entry waiting for its channels,
// typed, after a connection error; the countries screen over the window; the code step with its
// countdown, after a wrong code, and the phone challenge.
#include "GalleryShots.h"
#include "Pnv/PnvFixture.h"
#include "Pnv/PnvViews.h"
#include "Tallik/Pnv/PNVCountriesScreen.h"
#include "Tallik/Pnv/PNVCountrySelector.h"
#include "Tallik/Pnv/PNVEditField.h"
#include "Tallik/Pnv/PNVStateLogin.h"
#include "Tallik/Pnv/PNVVerificationField.h"
#include "Tallik/Pnv/PNVWidget.h"
#include "Tallik/Widgets/Text/KitLineEdit.h"
#include "Tallik/Widgets/Text/SearchInput.h"

#include <QLineEdit>

using Tallik::Pnv::PNVStateLogin;
using Tallik::Pnv::PNVWidget;

namespace {

class PnvGallery : public PnvSupport::PnvFixture {
protected:
    void SetUp() override
    {
        PnvFixture::SetUp();
        state = std::make_unique<PNVStateLogin>(ctx());
    }
    void TearDown() override
    {
        // The widget was built on a reference to *state, so it goes before the state does.
        // Deleting a null pointer does nothing, which covers a test that stops before open(). The
        // state in turn is disposed and freed before the base fixture takes down what ctx()
        // returns.
        delete widget;
        state->dispose();
        state.reset();
        PnvFixture::TearDown();
    }
    void open(int height)
    {
        widget = new PNVWidget(ctx(), *state, root());
        onWhite(*widget);
        widget->setGeometry(0, 0, 400, height);
        widget->show();
        redraw();
    }
    void redraw()
    {
        turn();
        // The cast gives null unless the code step is showing, so one helper serves both steps. On
        // the code step the field is refreshed by hand, which brings its countdown up to the clock
        // before the picture.
        if (auto* field = dynamic_cast<Tallik::Pnv::PNVVerificationField*>(widget->content())) field->refresh();
        PnvSupport::settle();
    }
    // A completed code request over channel, the view opened on it.
    void toCode(int32_t channel, int32_t offered0, int32_t offered1)
    {
        // The view is opened last, when the code request is already complete, so its first paint
        // is the code step and the number step is never drawn.
        answerChannels("US", offered0, offered1);
        state->setPhoneNumber("2025550123");
        state->requestCode(channel);
        complete(last("tkd_rest_rvc_create"));
        open(560);
    }

    std::unique_ptr<PNVStateLogin> state;
    PNVWidget* widget = nullptr;
};

TEST_F(PnvGallery, EntryWaitingTypedAndOffline)
{
    open(620);
    clock().advance(400); // the spinner's arc under way
    Gallery::shoot(*widget, "pnv_entry_waiting");
    answerChannels("US", 1);
    redraw();
    Gallery::golden(*widget, "pnv_entry_empty");
    QLineEdit* number = widget->editField()->phoneNumberField();
    number->setFocus();
    QTest::keyClicks(number, "2025550123");
    redraw();
    Gallery::shoot(*widget, "pnv_entry_typed");
    state->refreshChannelsInfo();
    // last() picks the latest channel request, the one refreshChannelsInfo() has just made, so the
    // refresh must come first.
    fail(last("tkd_rest_gac_create"), 1, 0);
    redraw();
    Gallery::shoot(*widget, "pnv_entry_error");
}

TEST_F(PnvGallery, CountriesScreen)
{
    open(620);
    answerChannels("US", 1);
    redraw();
    widget->editField()->countrySelector()->_onTap();
    turn();
    // The screen is found through the context and not through the widget. Stopping here on null
    // keeps the search() call below from dereferencing it.
    ASSERT_NE(Tallik::Pnv::PNVCountriesScreen::current(ctx()), nullptr);
    Gallery::golden(*root(), "pnv_countries");
    QTest::keyClicks(Tallik::Pnv::PNVCountriesScreen::current(ctx())->search()->field(), "uni");
    turn();
    Gallery::shoot(*root(), "pnv_countries_search");
}

TEST_F(PnvGallery, CodeStepCountdownAndWrongCode)
{
    toCode(PNVStateLogin::Sms, 1, 2);
    Gallery::golden(*widget, "pnv_code_entry");
    // The fixture's clock is moved by hand, so nothing waits for real: two steps of 30000 ms add
    // up to the full 60 s.
    clock().advance(30000);
    redraw();
    Gallery::shoot(*widget, "pnv_code_countdown_30s");
    clock().advance(30000);
    redraw();
    Gallery::shoot(*widget, "pnv_code_resend");
}

TEST_F(PnvGallery, PhoneChallenge)
{
    // toCode() both completes the request and opens the view, so the challenge's values have to be
    // set before it is called.
    m_challengeCode = "42";
    m_challengeSession = "cs-1";
    toCode(PNVStateLogin::Challenge, 3, 1);
    Gallery::shoot(*widget, "pnv_challenge");
}

} // namespace
