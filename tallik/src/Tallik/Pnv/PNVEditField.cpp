/*
 * Ties two digit fields and the country selector to the state in both directions. Typing goes
 * through textChanged into the state's setters; the state's later notification reaches
 * onStateChanghed, which writes back a calling code that differs and refreshes the look and the
 * selector. Both fields must exist before applyCallingCodeLook runs, since it measures the number
 * field to size the other. The state is held by reference and must outlive this widget, whose
 * destructor still removes its listener.
 */
#include "Tallik/Pnv/PNVEditField.h"

#include "Tallik/Pnv/PNVCountrySelector.h"
#include "Tallik/Pnv/PNVState.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Text/KitLabel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QValidator>
#include <QVBoxLayout>

namespace Tallik::Pnv {

namespace {

constexpr int kPadH = 16;
constexpr int kGapAbove = 10;
constexpr int kFieldGap = 20;

// Digits only; typing may not make the text longer than maxTyped, but a longer text set by the
// program stays editable (shortening it is always allowed).
class DigitsValidator : public QValidator {
public:
    // The field becomes the parent and so deletes the validator; setValidator does not take
    // ownership.
    DigitsValidator(QLineEdit* field, int maxTyped) : QValidator(field), m_maxTyped(maxTyped)
    {
        // The field's text already holds the edit while it is validated: compare with the last text.
        connect(field, &QLineEdit::textChanged, this, [this](const QString& text) { m_last = text; });
    }
    // A text the program is about to set: valid whatever its length.
    void expect(const QString& text) { m_last = text; }
    // Never answers Intermediate, and accepts an empty text: QLineEdit emits returnPressed only
    // for acceptable input, so Enter also works in an empty field.
    State validate(QString& input, int&) const override
    {
        for (const QChar c : input)
            if (c < '0' || c > '9') return Invalid;
        // With maxTyped 4, a fifth digit after "1234" is refused (5 > 4 and 5 > 4). After a set
        // "12345", a replaced digit or a deletion passes, as the text does not grow, but "123456"
        // is refused.
        if (input.size() > m_maxTyped && input.size() > m_last.size()) return Invalid;
        return Acceptable;
    }

private:
    int m_maxTyped;
    QString m_last;
};

QString fieldStyle()
{
    using namespace Widgets::KitColors;
    // %2 serves twice: as the text colour and as the underline's colour while the field has the
    // focus.
    return QString("QLineEdit { border: none; border-bottom: 1px solid %1; background: transparent; color: %2;"
                   " padding: 2px 0px 2px 0px; selection-background-color: %3; }"
                   " QLineEdit:focus { border-bottom: 1px solid %2; }")
        .arg(css(lineGrey), css(darkText), css(selectionBlue));
}

QLineEdit* makeField(const QString& name, int maxTyped)
{
    auto* field = new QLineEdit;
    field->setObjectName(name);
    field->setValidator(new DigitsValidator(field, maxTyped));
    field->setStyleSheet(fieldStyle());
    field->setInputMethodHints(Qt::ImhDialableCharactersOnly | Qt::ImhNoPredictiveText);
    field->setFrame(false);
    return field;
}

} // namespace

PNVEditField::PNVEditField(TKD::UiContext& ctx, PNVState& state, QWidget* parent)
    : QWidget(parent), m_ctx(ctx), m_state(state)
{
    setObjectName("pnvEditField");
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, kGapAbove, 0, 0);
    m_column->setSpacing(0);
    m_column->setSizeConstraint(QLayout::SetMinimumSize);

    auto* row = new QWidget;
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(kPadH, kGapAbove, kPadH, 0);
    h->setSpacing(kFieldGap);

    h->addWidget(buildCallingCodeField());
    h->addWidget(buildPhoneNumberField(), 1);

    buildCountryDropDownButton();
    m_column->addWidget(row);
    applyCallingCodeLook();

    m_listener = m_state.addListener([this] { onStateChanghed(); });
}

PNVEditField::~PNVEditField()
{
    m_state.removeListener(m_listener);
}

void PNVEditField::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // Only the first show moves the focus; when the widget is hidden and shown again, the focus is
    // left alone.
    if (m_focused) return;
    m_focused = true;
    m_phoneNumber->setFocus(Qt::OtherFocusReason);
}

QLineEdit* PNVEditField::buildCallingCodeField()
{
    m_callingCode = makeField("callingCodeField", kMaxCallingCode);
    m_callingCode->setFixedWidth(kCallingCodeWidth);
    // Set before textChanged is connected: the handler below calls applyCallingCodeLook, which
    // needs m_phoneNumber, and that field is not built yet.
    m_callingCode->setText(m_state.countryCode().value_or(QString()));
    // The prefix sits inside the field, on its underline, before the digits.
    m_prefix = Widgets::KitLabel::make("+ ", Widgets::KitFont::regular(28),
                                       QColor::fromRgba(Widgets::KitColors::darkText), m_callingCode);
    m_prefix->setObjectName("callingCodePrefix");
    m_prefix->setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(m_callingCode, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_state.setCountryCode(text);
        applyCallingCodeLook();
    });
    connect(m_callingCode, &QLineEdit::returnPressed, this, [this] { m_phoneNumber->setFocus(Qt::TabFocusReason); });
    return m_callingCode;
}

QLineEdit* PNVEditField::buildPhoneNumberField()
{
    m_phoneNumber = makeField("phoneNumberField", kMaxPhoneNumber);
    // The validator alone would refuse a paste that is too long as a whole; this limit first cuts
    // it to what fits. The calling-code field has no such limit because the state may set a longer
    // code there.
    m_phoneNumber->setMaxLength(kMaxPhoneNumber);
    m_phoneNumber->setFont(Widgets::KitFont::regular(28));
    m_phoneNumber->setText(m_state.phoneNumber());
    connect(m_phoneNumber, &QLineEdit::textChanged, this,
            [this](const QString& text) { m_state.setPhoneNumber(text); });
    // Enter goes on as "Continue with phone number" does, when it may.
    connect(m_phoneNumber, &QLineEdit::returnPressed, this, [this] {
        if (m_state.isAbleStart()) m_state.requestCode();
    });
    return m_phoneNumber;
}

void PNVEditField::buildCountryDropDownButton()
{
    // Only a code that is present and empty asks for a choice. With "0" typed and no entry found,
    // or with no code at all, the selector reads as invalid; with an entry the flag does not show.
    const bool invalid = !(m_state.countryCode() && m_state.countryCode()->isEmpty());
    if (m_selector) {
        // In place: the pointer on it, a press on it and a countries screen it opened stay.
        m_selector->setInvalid(invalid);
        // Comes after setInvalid so that going from a country to none rebuilds the selector once,
        // with the new wording already stored.
        m_selector->setEntry(m_state.callingCodeEntry());
        return;
    }
    m_selector =
        new PNVCountrySelector(m_ctx, m_state.callingCodeEntry(),
                               [this](const TallikUtils::CallingCodesEntry& e) { m_state.setCallingCode(e); },
                               {.invalid = invalid});
    m_column->insertWidget(0, m_selector, 0, Qt::AlignHCenter);
}

void PNVEditField::applyCallingCodeLook()
{
    // Typing stops at 4 digits, so only a code set by the state gets here: "12345" has 5 > 4 and
    // takes the smaller font to fit the fixed width.
    m_isLongCallingCode = m_callingCode->text().size() > kMaxCallingCode;
    const QFont font = m_isLongCallingCode ? Widgets::KitFont::semibold(18) : Widgets::KitFont::regular(28);
    m_callingCode->setFont(font);
    m_prefix->setFont(font);
    // The field keeps the height of the 28 px line so that the row does not jump.
    const int h = m_phoneNumber->sizeHint().height();
    m_callingCode->setFixedHeight(h);
    // Measured after the font change, as the digits start where the prefix ends.
    const int prefixWidth = m_prefix->sizeHint().width();
    m_callingCode->setTextMargins(prefixWidth, 0, 0, 0);
    // One pixel less than the field, which leaves its 1 px underline uncovered.
    m_prefix->setGeometry(0, 0, prefixWidth, h - 1);
    m_prefix->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

void PNVEditField::onStateChanghed()
{
    const auto& code = m_state.countryCode();
    // setText moves the cursor to the end, so a text that already matches, as after the user's own
    // typing, is not set again.
    if (code && *code != m_callingCode->text()) {
        // Keeps the text from going back into setCountryCode. The block also silences the
        // validator's textChanged handler, hence the call of expect before setText, and the look
        // is applied by hand below.
        const QSignalBlocker block(m_callingCode);
        static_cast<DigitsValidator*>(const_cast<QValidator*>(m_callingCode->validator()))->expect(*code);
        m_callingCode->setText(*code);
    }
    applyCallingCodeLook();
    buildCountryDropDownButton();
}

} // namespace Tallik::Pnv
