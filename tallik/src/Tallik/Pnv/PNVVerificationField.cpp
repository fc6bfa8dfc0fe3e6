/*
 * Shows the code step as a column of boxes and hands a complete code to the state for checking.
 * Everything on show comes from refresh, which reads the state, turns a failed check into a timed
 * error and gives each box a key that stands for its content. Typing, the redraw timer and the
 * owning widget all lead to refresh. Answers are not delivered here directly: the field finds them
 * on the state's check request at the next refresh.
 */
#include "Tallik/Pnv/PNVVerificationField.h"

#include "Tallik/Pnv/BoxContent.h"
#include "Tallik/Pnv/PNVState.h"
#include "Tallik/Pnv/PinCodeField.h"
#include "Tallik/Pnv/SpanText.h"
#include "Tallik/Widgets/Controls/Button.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Text/KitLabel.h"
#include "TKD/UiContext.h"
#include "TallikUtils/DateTimeUtils.h"
#include "TallikUtils/StringResourceExtension.h"

#include <QLabel>
#include <QVBoxLayout>

namespace Tallik::Pnv {

namespace {

using TallikUtils::ListExtension;
using TallikUtils::StringResourceExtension;
using Widgets::KitColors::accent;
using Widgets::KitColors::darkText;
using Widgets::KitColors::grey;

constexpr int kMessageHeight = 52;
constexpr int kResendHeight = 120;
constexpr int kStartOverHeight = 32;
constexpr int kReportHeight = 44;
constexpr QRgb kErrorLight = Widgets::KitColors::red;

} // namespace

PNVVerificationField::PNVVerificationField(TKD::UiContext& ctx, PNVState& state, QWidget* parent)
    : QWidget(parent), m_ctx(ctx), m_state(state)
{
    setObjectName("pnvVerificationField");
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_info = BoxContent::make("infoBox");
    m_code = _buildCodeInput();
    m_message = BoxContent::make("messageBox", kMessageHeight);
    m_resend = BoxContent::make("resendBox", kResendHeight);
    m_startOver = BoxContent::make("startOverBox", kStartOverHeight);
    m_report = BoxContent::make("reportBox", kReportHeight);
    column->addWidget(m_info);
    column->addWidget(m_code);
    column->addWidget(m_message);
    column->addWidget(m_resend);
    column->addWidget(m_startOver);
    column->addWidget(m_report);
    // The scheduler belongs to the context and not to this widget, so the tick goes through a
    // QPointer that turns null once the widget is gone.
    QPointer<PNVVerificationField> self(this);
    m_redrawTimer = ctx.scheduler().every(kRedrawMs, [self] {
        if (self) self->refresh();
    });
    // The boxes are made empty above; this first pass fills them without waiting for a tick.
    refresh();
}

PNVVerificationField::~PNVVerificationField()
{
    if (m_redrawTimer) m_ctx.scheduler().cancel(*m_redrawTimer);
    if (m_errorTimer) m_ctx.scheduler().cancel(*m_errorTimer);
}

void PNVVerificationField::refresh()
{
    // One reading of the age serves the whole pass, so the keys and the builders below agree on
    // which side of the 60 seconds it lies and on the time left.
    m_codeAgeMSec = m_state.codeAgeMSec();
    // While an error is on show no other is taken, so the error timer is never started a second
    // time over a running one.
    if (!m_showError) _fixUpErrorInfo();
    m_code->setError(m_showError);
    // Each box is made again only when what it shows changes: the ticks of the countdown leave
    // the links and buttons (and a press on one) alone.
    const auto& request = m_state.requestVerificationCode();
    const int32_t channel = request ? request->channelType() : PNVState::Sms;
    // The key is 1 for a voice call and 0 for any other channel, then the number: a text message
    // to 123 gives "0:123". Only these two values change the wording.
    BoxContent::setFor(
        m_info, QString("%1:%2").arg(channel == PNVState::Voice).arg(m_state.fullNumber()), [this] { return _infoText(); },
        {});
    // The key follows the branches of _buildMessage: an error comes before the age, and below 60
    // seconds there is no message. The two must be changed together.
    const QString message = m_showError ? "error:" + m_errorText : m_codeAgeMSec < kResendAfterMs ? QString() : "late";
    BoxContent::setFor(m_message, message, [this] { return _buildMessage(); });
    // At an age of 15000 ms the key holds the formatted 45000 ms, so the box is remade when the
    // shown time changes. From 60000 ms on it holds the channels instead, and the buttons stay as
    // they are from tick to tick.
    const QString resend =
        m_codeAgeMSec >= kResendAfterMs
            ? "buttons:" + tryAgainKey(m_state)
            : "timer:" + TallikUtils::DateTimeUtils::formatDuration(kResendAfterMs - m_codeAgeMSec);
    BoxContent::setFor(m_resend, resend, [this] { return _buildResend(); }, {});
    BoxContent::setFor(m_startOver, "startOver", [this] { return _buildStartOver(); });
    // The same condition stands in _buildReport, which returns null where this key is empty.
    BoxContent::setFor(m_report, m_showError || m_retryCount < kReportAfterRetries ? QString() : "report",
                       [this] { return _buildReport(); });
    placeQaCode();
}

void PNVVerificationField::_onVerifyCodeAction()
{
    const QString code = m_code->text();
    // The callback of the field runs for shorter input too; only a code of full length reaches the
    // state.
    if (code.size() == PinCodeField::kLength) m_state.verifyCode(code);
}

void PNVVerificationField::_onStartOverAction()
{
    m_state.startOver();
}

// Moves a failed check from the state into this widget: the text is copied, the request is
// disposed so that the next refresh does not find the same error again, and a timer ends the
// display after kErrorMs.
void PNVVerificationField::_fixUpErrorInfo()
{
    const TKD::Rest::TkdRESTRequest* check = m_state.checkRequest();
    if (!check || !check->error()) return;
    const auto& error = *check->error();
    m_showError = true;
    // The error is a reference into the check request, so it has to be read before the request is
    // disposed below.
    m_errorText = error.isInvalidCode() ? "Invalid code" : "Failed to verify the phone number. Please try again later.";
    m_state.disposeVerifyCodeRequest();
    QPointer<PNVVerificationField> self(this);
    m_errorTimer = m_ctx.scheduler().after(kErrorMs, [self] {
        if (!self) return;
        // This timer has fired, so its id is dropped first and the destructor has nothing left to
        // cancel for it.
        self->m_errorTimer.reset();
        self->m_showError = false;
        self->m_code->clear();
        self->m_errorText.clear();
        // Failed checks and presses on a resend button share this counter: two wrong codes and one
        // resend make 3 and bring up the report button.
        ++self->m_retryCount;
        self->refresh();
    });
}

QWidget* PNVVerificationField::_infoText()
{
    const auto& request = m_state.requestVerificationCode();
    QString text = request && request->channelType() == PNVState::Voice
                       ? "We have placed a call with your code to: @[span]@[number].\n @[span]Wrong number?"
                       : "We have sent an SMS with your code to: @[span]@[number].\n @[span]Wrong number?";
    // 9 is the length of "@[number]". The number goes in before the text is split, so it becomes
    // part of the second, bolder span.
    text.replace(text.indexOf("@[number]"), 9, "+" + m_state.fullNumber());
    const QStringList spans = StringResourceExtension::spans(text);
    auto* info = new SpanText({{ListExtension::firstSpan(spans), {14, QFont::Normal, grey}, {}},
                               {ListExtension::secondSpan(spans), {14, QFont::DemiBold, grey}, {}},
                               {ListExtension::thirdSpan(spans), {14, QFont::Normal, accent}, [this] {
                                    _onStartOverAction();
                                }}});
    info->setObjectName("codeInfo");
    return info;
}

QWidget* PNVVerificationField::_buildMessage()
{
    if (m_showError) {
        auto* l = Widgets::KitLabel::make(m_errorText, Widgets::KitFont::semibold(14), QColor::fromRgba(kErrorLight));
        l->setObjectName("codeError");
        return l;
    }
    if (m_codeAgeMSec < kResendAfterMs) return nullptr;
    auto* l =
        Widgets::KitLabel::make("Having difficulties?", Widgets::KitFont::regular(16), QColor::fromRgba(darkText));
    l->setObjectName("difficulties");
    return l;
}

QWidget* PNVVerificationField::_buildTimer()
{
    QString text = "Get the code again in\n@[span]@[time]";
    // Reached only below 60 seconds, so the difference is above zero: an age of 18000 ms leaves
    // 42000 ms.
    text.replace("@[time]", TallikUtils::DateTimeUtils::formatDuration(kResendAfterMs - m_codeAgeMSec));
    const QStringList spans = StringResourceExtension::spans(text);
    auto* timer = new SpanText({{ListExtension::firstSpan(spans), {14, QFont::Normal, grey}, {}},
                                {ListExtension::secondSpan(spans), {14, QFont::Normal, accent}, {}}});
    timer->setObjectName("countdown");
    timer->setContentsMargins(0, 0, 0, 0);
    auto* box = new QWidget;
    auto* v = new QVBoxLayout(box);
    v->setContentsMargins(16, 20, 16, 20);
    v->addWidget(timer, 0, Qt::AlignHCenter | Qt::AlignTop);
    return box;
}

QWidget* PNVVerificationField::_buildResend()
{
    // A failed check keeps the way on: the countdown or the resend buttons stay.
    if (m_codeAgeMSec >= kResendAfterMs) {
        // The buttons keep this callback, so it checks that the field still exists before it
        // counts the retry.
        QPointer<PNVVerificationField> self(this);
        return buildTryAgain(m_ctx, m_state, [self] {
            if (self) ++self->m_retryCount;
        });
    }
    return _buildTimer();
}

QWidget* PNVVerificationField::_buildStartOver()
{
    // The kit's text button at the height of its box.
    Widgets::ButtonTextOptions look;
    look.style = 0;
    look.height = kStartOverHeight;
    auto* b = Widgets::Button::withText([this] { _onStartOverAction(); }, "Start over", look);
    b->setObjectName("startOver");
    return b;
}

PinCodeField* PNVVerificationField::_buildCodeInput()
{
    auto* code = new PinCodeField(m_ctx, [this](const QString&) {
        refresh();
        _onVerifyCodeAction();
    });
    // If the state already holds a check, its code is put back, so a field built while that check
    // runs does not start empty.
    code->setText(m_state.checkCode());
    return code;
}

void PNVVerificationField::_onReportProblemAction()
{
    m_ctx.main.showReportProblem();
}

QWidget* PNVVerificationField::_buildReport()
{
    if (m_showError || m_retryCount < kReportAfterRetries) return nullptr;
    auto* b = Widgets::Button::outlinedWithText([this] { _onReportProblemAction(); }, "Report a problem");
    b->setObjectName("reportProblem");
    return b;
}

// Joins the current channel and then the offered ones in their order: current 1 with 1 and 2
// offered gives "1,1,2". Order matters, since buildTryAgain looks at the first two. Without a
// request the current channel counts as Sms, as it does there.
QString PNVVerificationField::tryAgainKey(const PNVState& state)
{
    const auto& request = state.requestVerificationCode();
    QString key = QString::number(request ? request->channelType() : PNVState::Sms);
    const auto& info = state.channelInfo();
    if (info && info->info)
        for (const int32_t c : info->info->channels) key += QString(",%1").arg(c);
    return key;
}

// Builds one button for each channel to try, with the way not used last on top. It is static and
// works on the state alone, so it needs no field; the state must outlive the buttons, whose
// handlers keep a pointer to it.
QWidget* PNVVerificationField::buildTryAgain(TKD::UiContext&, PNVState& state, std::function<void()> beforeResend)
{
    const auto& request = state.requestVerificationCode();
    const int32_t current = request ? request->channelType() : PNVState::Sms;
    std::vector<int32_t> channels;
    const auto& info = state.channelInfo();
    if (info && info->info && info->info->channels.size() >= 2) {
        const auto& offered = info->info->channels;
        // With A and B offered, a current A gives B, A, and a current B gives A, B. A current
        // channel that is neither also gives A, B, and then both buttons say "instead". With fewer
        // than two offered, only the current channel can be repeated.
        if (current == offered[0])
            channels = {offered[1], offered[0]};
        else
            channels = {offered[0], offered[1]};
    } else {
        channels = {current};
    }
    auto* column = new QWidget;
    column->setObjectName("resendButtons");
    auto* v = new QVBoxLayout(column);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    v->addStretch(1);
    PNVState* s = &state;
    for (const int32_t channel : channels) {
        QString text;
        // Any channel other than Sms gets the wording of a call.
        if (channel == PNVState::Sms)
            text = channel == current ? "Send the code again" : "Send the code instead";
        else
            text = channel == current ? "Call me again" : "Call me instead";
        auto* button = Widgets::Button::outlinedWithText(
            [s, channel, beforeResend] {
                if (beforeResend) beforeResend();
                s->requestCode(channel, true);
            },
            text);
        button->setObjectName(QString("resend%1").arg(channel));
        auto* pad = new QWidget;
        auto* pv = new QVBoxLayout(pad);
        pv->setContentsMargins(16, 5, 16, 5);
        pv->addWidget(button, 0, Qt::AlignHCenter);
        v->addWidget(pad);
    }
    v->addStretch(1);
    return column;
}

// Shows the code when the code request itself carries one. The label lies over the column and is
// in no layout, so each refresh and each resize has to place it by hand.
void PNVVerificationField::placeQaCode()
{
    const auto& request = m_state.requestVerificationCode();
    const QString code = request ? request->code() : QString();
    if (code.isEmpty()) {
        // The QPointer turns null by itself when the label is deleted.
        if (m_qaCode) m_qaCode->deleteLater();
        return;
    }
    if (!m_qaCode) {
        auto* l = Widgets::KitLabel::make(code, Widgets::KitFont::regular(16), QColor::fromRgba(grey), this);
        l->setObjectName("qaCode");
        l->setAlignment(Qt::AlignHCenter);
        // The label lies above the other widgets and must let presses through to them.
        l->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_qaCode = l;
    }
    static_cast<QLabel*>(m_qaCode.data())->setText(code);
    m_qaCode->setGeometry(0, kQaCodeTop, width(), m_qaCode->sizeHint().height());
    m_qaCode->show();
    m_qaCode->raise();
}

void PNVVerificationField::resizeEvent(QResizeEvent*)
{
    placeQaCode();
}

void PNVVerificationField::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // Later shows leave the focus where the user has put it.
    if (m_focused) return;
    m_focused = true;
    m_code->setFocus(Qt::OtherFocusReason);
}

} // namespace Tallik::Pnv
