/*
 * Shows one of two lower parts under a fixed head: the call prompt with the digits, or the ways on
 * after a failed check. The constructor builds the head and an empty box and then runs refresh,
 * which reads the PNVState, works out the digits and a key, and lets BoxContent rebuild the lower
 * part when that key is new. Presses on "Wrong number?" and "Start over" go back to the same
 * PNVState, which is held by reference and so must outlive the widget.
 */
#include "Tallik/Pnv/PNVChallengeWidget.h"

#include "Tallik/Pnv/BoxContent.h"
#include "Tallik/Pnv/PNVState.h"
#include "Tallik/Pnv/PNVVerificationField.h"
#include "Tallik/Widgets/Controls/Button.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Text/KitLabel.h"
#include "Tallik/Widgets/Controls/Link.h"
#include "Tallik/Widgets/Layout/RoundBox.h"

#include <QLabel>
#include <QVBoxLayout>

namespace Tallik::Pnv {

namespace {
using namespace Widgets::KitColors;
constexpr QRgb kCodeBlue = Widgets::KitColors::selectionBlue;

QLabel* centredLabel(const QString& text, const QFont& font, QRgb color, const char* name)
{
    auto* l = Widgets::KitLabel::make(text, font, QColor::fromRgba(color));
    l->setAlignment(Qt::AlignHCenter);
    l->setObjectName(name);
    return l;
}
} // namespace

PNVChallengeWidget::PNVChallengeWidget(TKD::UiContext& ctx, PNVState& state, QWidget* parent)
    : QWidget(parent), m_ctx(ctx), m_state(state)
{
    setObjectName("pnvChallenge");
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    m_calling = centredLabel(QString(), Widgets::KitFont::regular(14), grey, "calling");
    v->addWidget(m_calling, 0, Qt::AlignHCenter);
    auto* wrong = Widgets::Link::span([this] { m_state.startOver(); }, Widgets::KitFont::regular(14),
                                      QColor::fromRgba(accent), "Wrong number?");
    wrong->setObjectName("wrongNumber");
    v->addWidget(wrong, 0, Qt::AlignHCenter);
    v->addSpacing(52);
    m_lower = BoxContent::make("challengeLower");
    v->addWidget(m_lower);
    refresh();
}

QString PNVChallengeWidget::shownCode() const
{
    return m_shownCode;
}

void PNVChallengeWidget::refresh()
{
    m_calling->setText("We are calling you to: +" + m_state.fullNumber() + ".");
    // Having no check request counts as not failed, so the prompt stays until a check exists and
    // carries an error.
    const TKD::Rest::TkdRESTRequest* check = m_state.checkRequest();
    const bool failed = check && check->error();
    const auto& request = m_state.requestVerificationCode();
    // Set before the box is built, because _codeBox reads it. A failed check blanks the digits,
    // and so does a missing request, which then leaves an empty code box under the prompt.
    m_shownCode = failed || !request ? QString() : request->challengeCode();
    // The prefixes keep the two modes apart whatever follows them; new digits, say 4711 after
    // 4710, change the key and so rebuild the box.
    const QString key = failed ? "failed:" + PNVVerificationField::tryAgainKey(m_state) : "code:" + m_shownCode;
    // The empty alignment lets the lower part fill the box instead of being centred at its own
    // size.
    BoxContent::setFor(m_lower, key, [this, failed] { return _buildLower(failed); }, {});
}

QWidget* PNVChallengeWidget::_buildLower(bool failed)
{
    auto* lower = new QWidget;
    auto* v = new QVBoxLayout(lower);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    if (!failed) {
        v->addWidget(
            centredLabel(
                "Please answer the call and when prompted enter the\nfollowing digits on your telephone keypad",
                Widgets::KitFont::regular(16), grey, "prompt"),
            0, Qt::AlignHCenter);
        v->addSpacing(16);
        v->addWidget(_codeBox(), 0, Qt::AlignHCenter);
    } else {
        v->addWidget(centredLabel("Having difficulties?", Widgets::KitFont::regular(16), darkText, "difficulties"), 0,
                     Qt::AlignHCenter);
        auto* resend = PNVVerificationField::buildTryAgain(m_ctx, m_state);
        resend->setFixedHeight(120);
        v->addWidget(resend);
        v->addSpacing(16);
        auto* startOver = Widgets::Button::text([this] { m_state.startOver(); }, "Start over");
        startOver->setObjectName("startOver");
        v->addWidget(startOver, 0, Qt::AlignHCenter);
    }
    return lower;
}

QWidget* PNVChallengeWidget::_codeBox()
{
    auto* code = Widgets::KitLabel::make(m_shownCode, Widgets::KitFont::bold(100), QColor::fromRgba(kCodeBlue));
    code->setObjectName("challengeCode");
    code->setAlignment(Qt::AlignCenter);
    auto* box = new Widgets::RoundBox(code, QMargins(16, 0, 16, 0), 8, QColor::fromRgba(lightAccent), std::nullopt);
    box->setObjectName("challengeCodeBox");
    // A minimum only, so longer digits can widen the box.
    box->setMinimumSize(kCodeBoxMin, kCodeBoxMin);
    return box;
}

} // namespace Tallik::Pnv
