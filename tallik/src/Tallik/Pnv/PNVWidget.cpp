/*
 * Shows the number entry, the code entry or the phone challenge, whichever the state calls for,
 * and covers it with a veil while a request runs. Each change of the state arrives through one
 * listener and ends in rebuild, which swaps the content only when its kind changes and otherwise
 * updates it in place. Presses on the button and on "try again" only call the state; the display
 * follows when the state reports a change.
 */
#include "Tallik/Pnv/PNVWidget.h"

#include "Tallik/Pnv/BoxContent.h"
#include "Tallik/Pnv/PNVChallengeWidget.h"
#include "Tallik/Pnv/PNVEditField.h"
#include "Tallik/Pnv/PNVState.h"
#include "Tallik/Pnv/PNVVerificationField.h"
#include "Tallik/Pnv/SpanText.h"
#include "Tallik/Widgets/Controls/Button.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Progress/WaitIndicator.h"

#include <QVBoxLayout>

namespace Tallik::Pnv {

namespace {
using namespace Widgets::KitColors;
constexpr int kInfoMinHeight = 65;
constexpr int kInfoPadH = 16;
constexpr int kInfoPadV = 8;
constexpr int kInfoIndicator = 40;
constexpr int kButtonGap = 16;
constexpr int kNoConnection = 1;
} // namespace

PNVWidget::PNVWidget(TKD::UiContext& ctx, PNVState& state, QWidget* parent)
    : QWidget(parent), m_ctx(ctx), m_state(state)
{
    setObjectName("pnvWidget");
    setMaximumWidth(kMaxWidth);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    v->addStretch(1);
    // Read before rebuild, because the continue button is built from it.
    m_isAbleStart = state.isAbleStart();
    m_listener = state.addListener([this] { _onStateChanged(); });
    rebuild();
}

PNVWidget::~PNVWidget()
{
    // The listener captures this, and the state lives longer than the widget.
    m_state.removeListener(m_listener);
}

bool PNVWidget::isBusy() const
{
    const auto& code = m_state.requestVerificationCode();
    if (code && !code->finished()) return true;
    // Once the request for a challenge has finished, its running check does not count as busy, so
    // the challenge stays uncovered. With another channel, or with no code request, an unfinished
    // check does count.
    if (!code || code->channelType() != PNVState::Challenge) {
        const TKD::Rest::TkdRESTRequest* check = m_state.checkRequest();
        return check && !check->finished();
    }
    return false;
}

void PNVWidget::_onStateChanged()
{
    m_isAbleStart = m_state.isAbleStart();
    rebuild();
}

void PNVWidget::_onContinueAction()
{
    m_state.requestCode();
}

void PNVWidget::_onTryAgain()
{
    // The failed code request goes first: info would otherwise go on reporting its error after the
    // channels have loaded again.
    m_state.disposeRequestVerificationCode();
    m_state.refreshChannelsInfo();
}

QWidget* PNVWidget::buildErrorInfo(const TKD::TallikError& error)
{
    const Widgets::TextLook red{16, QFont::Normal, errorText};
    const auto tryAgain = [this] { _onTryAgain(); };
    std::vector<SpanText::Run> runs;
    if (error.type == kNoConnection)
        runs = {{"It appears you are not connected to the Internet,\nplease check the conenction and ", red, {}},
                {"try again", {16, QFont::Normal, accent}, tryAgain}};
    else
        runs = {{"We are experiencing technical difficulties,\nplease ", red, {}},
                {"try again", {16, QFont::Normal, accent}, tryAgain},
                {" later", red, {}}};
    auto* info = new SpanText(std::move(runs));
    info->setObjectName("channelError");
    return info;
}

// The information line's rule (and its error) for the state as it is now.
PNVWidget::Info PNVWidget::info() const
{
    // The first match wins: a missing calling code entry hides all else, then comes loading, then
    // the channels' error ahead of the code request's. The returned pointer leads into the state's
    // own data, so an Info is for use at once and not for keeping.
    if (!m_state.callingCodeEntry()) return {"empty", nullptr};
    const auto& channels = m_state.channelInfo();
    if (!channels) return {"wait", nullptr};
    if (channels->error) return {"error", &*channels->error};
    const auto& code = m_state.requestVerificationCode();
    if (code && code->error()) return {"error", &*code->error()};
    if (!channels->info || channels->info->channels.empty()) return {"none", nullptr};
    // Only the first offered channel decides the wording, and anything but Sms reads as a call.
    return {channels->info->channels.front() == PNVState::Sms ? "sms" : "call", nullptr};
}

QWidget* PNVWidget::buildInfo(const Info& rule)
{
    if (rule.kind == "empty") return nullptr;
    if (rule.kind == "wait") {
        QWidget* wait = Widgets::WaitIndicator::build(m_ctx, kInfoIndicator);
        wait->setObjectName("channelWait");
        return wait;
    }
    // An "error" rule ends here; the kinds below carry no error, and the last branch is "call".
    if (rule.error) return buildErrorInfo(*rule.error);
    QString text;
    QRgb color = grey;
    if (rule.kind == "none") {
        text = "We are sorry we are not able to verify number in this country yet";
        color = errorText;
    } else if (rule.kind == "sms") {
        text = "We will send a text message to verify your number (carrier charges may apply)";
    } else {
        text = "We will call your number to verify your number (carrier charges may apply)";
    }
    auto* info = new SpanText({{text, {16, QFont::Normal, color}, {}}});
    info->setObjectName("channelInfo");
    return info;
}

QWidget* PNVWidget::buildNumberInput()
{
    auto* column = new QWidget;
    column->setObjectName("numberInput");
    auto* v = new QVBoxLayout(column);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    // Both boxes start empty; rebuild calls refreshNumberInput afterwards to fill them.
    m_infoBox = BoxContent::make("infoBox");
    m_infoBox->setMinimumHeight(kInfoMinHeight);
    m_infoBox->layout()->setContentsMargins(kInfoPadH, kInfoPadV, kInfoPadH, kInfoPadV);
    v->addWidget(m_infoBox);
    m_editField = new PNVEditField(m_ctx, m_state);
    v->addWidget(m_editField);
    v->addSpacing(kButtonGap);
    m_buttonBox = BoxContent::make("buttonBox");
    v->addWidget(m_buttonBox);
    return column;
}

void PNVWidget::refreshNumberInput()
{
    // The line is made again only when its rule changes: the wait indicator turns on and a press on
    // "try again" stays. Paragraphs take the row and centre their own lines; the indicator is centred.
    const Info rule = info();
    // An error of type 1 gives "error:1", so another type of error remakes the line while a repeat
    // of the same type keeps it.
    const QString key = rule.error ? rule.kind + ':' + QString::number(rule.error->type) : rule.kind;
    BoxContent::setFor(m_infoBox, key, [this, &rule] { return buildInfo(rule); },
                       rule.kind == "wait" ? Qt::AlignCenter : Qt::AlignVCenter);
    // The button is made again only when it turns on or off: a press on it stays.
    BoxContent::setFor(m_buttonBox, m_isAbleStart ? "on" : "off", [this] {
        // When the number cannot be sent yet, the button gets a null handler.
        QWidget* button = Widgets::Button::solidWithText(
            m_isAbleStart ? std::function<void()>([this] { _onContinueAction(); }) : nullptr,
            "Continue with phone number");
        button->setObjectName("continueButton");
        return button;
    });
}

void PNVWidget::rebuild()
{
    Content kind = Content::Number;
    if (!m_state.isNumberInputStep()) {
        const auto& code = m_state.requestVerificationCode();
        // Past the number step only a challenge request selects the challenge; any other channel,
        // and no request at all, gives the code entry.
        kind = code && code->channelType() == PNVState::Challenge ? Content::Challenge : Content::Code;
    }
    if (!m_content || kind != m_kind) {
        if (m_content) {
            // Hidden at once, since deleteLater waits for the event loop. Deletion is put off
            // because this may run inside a handler of the old content, such as a press on "Start
            // over".
            m_content->hide();
            m_content->deleteLater();
        }
        // These are plain pointers into the old number entry and would dangle after its deletion.
        m_infoBox = nullptr;
        m_buttonBox = nullptr;
        m_editField = nullptr;
        m_kind = kind;
        switch (kind) {
        case Content::Number: m_content = buildNumberInput(); break;
        case Content::Code: m_content = new PNVVerificationField(m_ctx, m_state); break;
        case Content::Challenge: m_content = new PNVChallengeWidget(m_ctx, m_state); break;
        }
        // Index 0 keeps the content above the stretch added in the constructor.
        static_cast<QVBoxLayout*>(layout())->insertWidget(0, m_content);
        if (isVisible()) m_content->show();
    } else if (kind == Content::Code) {
        // Only kept content needs this: a new verification field refreshes itself in its
        // constructor.
        static_cast<PNVVerificationField*>(m_content.data())->refresh();
    } else if (kind == Content::Challenge) {
        static_cast<PNVChallengeWidget*>(m_content.data())->refresh();
    }
    // Runs for new and for kept number entries alike.
    if (kind == Content::Number) refreshNumberInput();

    const bool busy = isBusy();
    if (busy && !m_veil) {
        m_veil = Widgets::WaitIndicator::overlay(m_ctx, kVeilIndicatorSize);
        m_veil->setParent(this);
        m_veil->setObjectName("pnvVeil");
        // The veil is in no layout, so it is sized here and again in resizeEvent.
        m_veil->setGeometry(rect());
        m_veil->show();
    } else if (!busy && m_veil) {
        m_veil->hide();
        m_veil->deleteLater();
        // Cleared now, although deletion comes later, so that the next busy spell makes a new
        // veil.
        m_veil = nullptr;
    }
    // Content inserted while the veil is up would otherwise lie above it.
    if (m_veil) m_veil->raise();
}

void PNVWidget::resizeEvent(QResizeEvent*)
{
    if (m_veil) m_veil->setGeometry(rect());
}

} // namespace Tallik::Pnv
