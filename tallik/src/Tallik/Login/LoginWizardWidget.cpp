/*
 * Builds the welcome page: a pager over a fixed table of pages, a button to the phone page and the
 * consent line. The pager gets a function that makes a page from its index, so the texts and
 * pictures stay in the table here. Leaving the page goes through toPage, while the consent line
 * opens the terms without changing page.
 */
#include "Tallik/Login/LoginWizardWidget.h"

#include "Tallik/Widgets/Text/RunsText.h"
#include "Tallik/Login/TermsOfServiceLink.h"
#include "Tallik/Login/WelcomePage.h"
#include "Tallik/Login/WizardWidget.h"
#include "Tallik/Widgets/Controls/Button.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Controls/Link.h"
#include "TallikUtils/StringResourceExtension.h"

#include <QVBoxLayout>

namespace Tallik::Login {

namespace {

struct Welcome {
    const char* title;
    const char* text;
    const char* picture;
};

// The position in the table is the page index. buildPage() checks against kPages, so kPages and
// the number of rows must change together.
constexpr Welcome kWelcome[] = {
    {"Welcome to Tallik",
     "Take control of your communications. Get your own local phone number to call, text and chat for free.",
     "assets/img/tallik-welcome-1.svg"},
    {"Free USA calling", "Unlimited calling to and from USA phone numbers.", "assets/img/tallik-welcome-2.svg"},
    {"Conferencing",
     "Free integrated conferencing allows up to 1000 participants with voice, video, and screen sharing.",
     "assets/img/tallik-welcome-3.svg"},
    {"Contact Center", "Configure your own call forwarding schedules and voicemail.",
     "assets/img/tallik-welcome-4.svg"},
};

// The click handler keeps a reference to ctx, which must therefore outlive the line.
QWidget* buildConsentLine(TKD::UiContext& ctx)
{
    using TallikUtils::ListExtension;
    // The marker divides the sentence in two: the words before it are drawn regular, the words
    // after it semibold.
    const QStringList parts =
        TallikUtils::StringResourceExtension::spans("By continuing, you agree to the @[span]Terms of Service");
    const QColor grey = QColor::fromRgba(Widgets::KitColors::grey);
    auto* line = new Widgets::RunsText({{ListExtension::firstSpan(parts), Widgets::KitFont::regular(14), grey},
                               {ListExtension::secondSpan(parts), Widgets::KitFont::semibold(14), grey, true}},
                              nullptr, true);
    line->setObjectName("consentLine");
    // The whole line is the link.
    Widgets::Link::attach(line, {[&ctx] { TermsOfServiceLink::open(ctx); }, nullptr, false, nullptr, nullptr});
    return line;
}

} // namespace

QWidget* LoginWizardWidget::buildPage(TKD::UiContext& ctx, int index)
{
    // An index outside the table gives an empty widget, so the caller gets a page to show in any
    // case and no row past the end is read.
    if (index < 0 || index >= kPages) return new QWidget;
    const Welcome& w = kWelcome[index];
    return new WelcomePage(ctx, index, w.title, w.text, w.picture);
}

LoginWizardWidget::LoginWizardWidget(TKD::UiContext& ctx, ToPage toPage, QWidget* parent) : QWidget(parent)
{
    setObjectName("loginWizard");
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_wizard = new WizardWidget(
        ctx, kPages, [&ctx](int i) { return buildPage(ctx, i); }, kIntervalMs, 0, this);
    // The only item with a stretch factor: it takes all the spare height, and the button and
    // consent line keep their fixed gaps at the bottom.
    column->addWidget(m_wizard, 1);
    column->addSpacing(30);
    m_continue = Widgets::Button::solidWithText(
        [toPage] {
            // The button leads to the phone page, and the QR page is reached from there.
            if (toPage) toPage(LoginPage::phone);
        },
        "Continue");
    m_continue->setObjectName("wizardContinue");
    column->addWidget(m_continue, 0, Qt::AlignHCenter);
    column->addSpacing(30);
    m_consent = buildConsentLine(ctx);
    column->addWidget(m_consent);
    column->addSpacing(50);
}

} // namespace Tallik::Login
