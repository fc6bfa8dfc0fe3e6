/*
 * Lays out a time field and wires its edits to a state object that outlives or predeceases it
 * independently. Typed text is formatted, written back and passed to the state, which decides when
 * it counts as a time; the toggle passes its period to the state directly. Only weak references
 * are kept, so the owner must hold the state for input to have an effect.
 */
#include "Tallik/Privacy/TimeSelector.h"

#include "Tallik/CallFlow/TimeTextInputFormatter.h"
#include "Tallik/Privacy/TimeSelectorState.h"
#include "Tallik/Widgets/Controls/Toggle.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/KitFont.h"

#include <QHBoxLayout>
#include <QLineEdit>

namespace Tallik::Privacy {

namespace KitColors = Widgets::KitColors;

TimeSelector::TimeSelector(std::shared_ptr<TimeSelectorState> state, int64_t initialSeconds, const QString& fieldName,
                           QWidget* parent)
    : QWidget(parent), m_state(state), m_field(new QLineEdit)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    auto* h = new QHBoxLayout(this);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(20);
    m_field->setObjectName(fieldName);
    m_field->setFixedSize(75, 40);
    m_field->setAlignment(Qt::AlignCenter);
    m_field->setPlaceholderText("00:00");
    m_field->setFont(Widgets::KitFont::semibold(18));
    m_field->setFrame(false);
    m_field->setStyleSheet("background:" + KitColors::css(KitColors::lightGreyFill) + "; border-radius: 6px;");
    h->addWidget(m_field);
    // A redraw keeps a text typed but not taken yet.
    state->attach(m_field);
    // Comes after attach(), so the field is already known to the state and gets the initial time
    // written; the change handler is not called for it.
    state->show(initialSeconds);
    std::weak_ptr<TimeSelectorState> weak = state;
    QLineEdit* field = m_field;
    // textEdited fires for the user's edits only, so the setText() below does not call this
    // handler again.
    QObject::connect(field, &QLineEdit::textEdited, field, [weak, field](const QString& typed) {
        auto s = weak.lock();
        if (!s) return;
        const QString shown = CallFlow::TimeTextInputFormatter::formatEditUpdate(field->property("shown").toString(), typed);
        field->setText(shown);
        // The formatter compares the next edit with this text, so it has to match what the field
        // holds; the state updates it too when it writes the field.
        field->setProperty("shown", shown);
        s->handleTimeChanged(shown);
    });
    if (!state->is24h()) {
        m_toggle = Widgets::Toggle::buildLabeled(state->isPm(), [weak](bool on) {
            if (auto s = weak.lock()) s->handlePeriodChanged(on);
        });
        h->addWidget(m_toggle);
    }
}

void TimeSelector::refresh()
{
    // On the 24-hour clock there is no toggle, and nothing happens.
    if (const auto state = m_state.lock(); state && m_toggle) m_toggle->setValue(state->isPm());
}

} // namespace Tallik::Privacy
