/*
 * Edits the working hours of a directions extension and hands the edited copy to the result
 * callback. The switches and time fields change m_days, which _applyWorkingDaysToExtension()
 * writes into the extension before redraw() brings the existing widgets in line. Typed times take
 * a longer way: the formatter shapes each edit, and a delayed correction per field stores the time
 * once typing pauses. What the user typed is kept in m_text apart from the stored times, so
 * rebuilding the widgets does not lose it.
 */
#include "Tallik/CallFlow/FlowMenuChooseWorkingHours.h"

#include "TKD/UiContext.h"
#include "Tallik/CallFlow/FlowUi.h"
#include "Tallik/CallFlow/FlowWorkingHours.h"
#include "Tallik/CallFlow/TimeTextInputFormatter.h"
#include "Tallik/Widgets/Controls/Button.h"
#include "Tallik/Widgets/Layout/ColumnDivider.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Controls/Link.h"
#include "Tallik/Widgets/Controls/RoundLink.h"
#include "Tallik/Widgets/Controls/TallikSwitch.h"
#include "Tallik/Widgets/Controls/Toggle.h"
#include "TallikUtils/DateTimeUtils.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

#include <stdexcept>

namespace Tallik::CallFlow {

namespace KitColors = Widgets::KitColors;
using TKL::Ivr::IvrDirectionsExtension;

// Edits go to a clone, so m_originalDirExt stays as given and canNext() can compare against it.
// m_days is read from m_directionsExtension, which therefore has to be declared before it in the
// class, since members are initialised in declaration order. Only a format value of exactly 1
// selects the 24-hour clock.
FlowMenuChooseWorkingHours::FlowMenuChooseWorkingHours(TKD::UiContext& ctx, Result result, bool createMode,
                                                       std::optional<IvrDirectionsExtension> originalDirExt)
    : ViewPage(false),
      m_ctx(ctx),
      m_result(std::move(result)),
      m_createMode(createMode),
      m_originalDirExt(std::move(originalDirExt)),
      m_directionsExtension(m_originalDirExt ? m_originalDirExt->clone() : IvrDirectionsExtension::empty()),
      m_days(FlowWorkingHours::daysOf(m_directionsExtension)),
      m_is24h(ctx.main.is24HourFormat() == 1)
{}

FlowMenuChooseWorkingHours::~FlowMenuChooseWorkingHours()
{
    // If onPageDispose() already ran, the map is empty and this does nothing.
    cancelFix();
}

void FlowMenuChooseWorkingHours::onPageDispose()
{
    cancelFix();
    ViewPage::onPageDispose();
}

// Drops the corrections still waiting, at most one per field. Their times are not stored, and the
// map is cleared so that no id is cancelled twice.
void FlowMenuChooseWorkingHours::cancelFix()
{
    for (const auto& [field, id] : m_fix) m_ctx.scheduler().cancel(id);
    m_fix.clear();
}

bool FlowMenuChooseWorkingHours::canNext() const
{
    // Creating can always go on, even with nothing changed. When editing, the extension has to
    // differ from the original; without an original there is nothing to compare with, so going on
    // is allowed.
    return m_createMode || !m_originalDirExt || !m_directionsExtension.equals(*m_originalDirExt);
}

void FlowMenuChooseWorkingHours::next()
{
    if (canNext()) m_result(m_directionsExtension);
}

void FlowMenuChooseWorkingHours::setEnabled(bool on)
{
    // Set before the call below, because the redraw at its end shows or hides the days section by
    // this flag.
    m_directionsExtension.workingHoursEnabled = on;
    _applyWorkingDaysToExtension();
}

void FlowMenuChooseWorkingHours::setWorkingDay(const QString& day, bool on)
{
    for (auto& d : m_days)
        if (d.day == day) d.enabled = on;
    _applyWorkingDaysToExtension();
}

// Stores a new opening time, closing time or both for one day; an absent value leaves that side
// alone. With am given, the text is a 12-hour time and is converted to the 24-hour form; without
// it, the text is stored unchanged, which is the case on a 24-hour clock.
void FlowMenuChooseWorkingHours::_setDayTime(const QString& day, std::optional<QString> from, std::optional<QString> to,
                                             std::optional<bool> am)
{
    // A text that is no clock time (not corrected yet) refuses the whole change; the reason is logged.
    auto stored = [&](std::optional<QString>& text) {
        if (!text || !am) return true;
        try {
            text = TallikUtils::DateTimeUtils::convertTo24HFormat(*text, *am);
        } catch (const std::invalid_argument& e) {
            m_ctx.log.error(QString::fromStdString(e.what()));
            return false;
        }
        return true;
    };
    // Both texts are converted before any day is touched, so a bad closing time cannot leave a new
    // opening time behind on its own.
    if (!stored(from) || !stored(to)) return;
    for (auto& d : m_days) {
        if (d.day != day) continue;
        if (from) d.from = *from;
        if (to) d.to = *to;
    }
    _applyWorkingDaysToExtension();
}

void FlowMenuChooseWorkingHours::_applyWorkingDaysToExtension()
{
    FlowWorkingHours::apply(m_directionsExtension, m_days);
    redraw();
}

// Brings the existing widgets in line with the data without rebuilding them, so a field keeps its
// focus while other values change. Widgets that are not there are skipped, which makes a call
// before the first createWidget harmless. Passing false for title leaves the title bar alone.
void FlowMenuChooseWorkingHours::redraw(bool title)
{
    if (m_enabledSwitch) m_enabledSwitch->setValue(m_directionsExtension.workingHoursEnabled);
    if (m_daysSection) m_daysSection->setVisible(m_directionsExtension.workingHoursEnabled);
    for (const auto& d : m_days) {
        if (const auto s = m_daySwitch.find(d.day); s != m_daySwitch.end() && s->second) s->second->setValue(d.enabled);
        if (const auto r = m_timesRow.find(d.day); r != m_timesRow.end() && r->second) r->second->setVisible(d.enabled);
        for (const bool opening : {true, false}) {
            const QString key = "flow.hours." + d.day + (opening ? ".from" : ".to");
            const QString& stored = opening ? d.from : d.to;
            if (const auto f = m_fields.find(key); f != m_fields.end() && f->second) {
                // A field keeps its own text once typed in; a corrected one takes the correction
                // with the cursor at its end. A field being typed in is left as it is.
                const auto typed = m_text.find(key);
                const QString text =
                    typed != m_text.end() ? typed->second : FlowWorkingHours::displayTime(stored, m_is24h);
                QLineEdit* field = f->second;
                if (field->text() != text) {
                    field->setText(text);
                    field->setCursorPosition(int(text.size()));
                    // The edit handler takes this property as the text before the next edit, so it
                    // has to follow each text set from code.
                    field->setProperty("shown", text);
                }
            }
            // The toggle's true side is PM, hence the negation; a stored time in the afternoon
            // sets it to true.
            if (const auto p = m_periods.find(key); p != m_periods.end() && p->second)
                p->second->setValue(!FlowWorkingHours::isAm(stored));
        }
    }
    // The title is refreshed only when the answer differs from the one the button was last built
    // with, not on every change of a time.
    if (title && canNext() != m_nextShown) updateTitle();
}

QWidget* FlowMenuChooseWorkingHours::rightButton(QWidget* parent)
{
    auto weak = std::weak_ptr<ViewPage>(shared_from_this());
    // Remembered so that redraw() can tell when the button no longer matches canNext(). The button
    // gets an empty handler while going on is not allowed.
    m_nextShown = canNext();
    auto* button =
        Widgets::Button::roundNext(m_ctx, canNext() ? std::function<void()>([weak] {
                                       if (auto s = std::static_pointer_cast<FlowMenuChooseWorkingHours>(weak.lock()))
                                           s->next();
                                   })
                                                    : std::function<void()>());
    button->setParent(parent);
    button->setObjectName("flow.hours.next");
    return button;
}

// Builds the field for one side of a day, with its AM/PM toggle on a 12-hour clock. The day must
// be one in m_days, as the search result is used without a check; createWidget passes only names
// taken from there.
QWidget* FlowMenuChooseWorkingHours::timeField(const QString& day, bool opening)
{
    const auto it = std::find_if(m_days.begin(), m_days.end(), [&](const auto& d) { return d.day == day; });
    const QString stored = opening ? it->from : it->to;
    auto* row = new QWidget;
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(6);
    // The same key names the field, its typed text, its pending correction and its toggle, for
    // example "flow.hours.<day>.from", so redraw() has to build it in exactly the same way.
    const QString key = "flow.hours." + day + (opening ? ".from" : ".to");
    // A redraw keeps the field's own text once typed in (corrected or not).
    const auto typedText = m_text.find(key);
    auto* field = new QLineEdit(typedText != m_text.end() ? typedText->second
                                                          : FlowWorkingHours::displayTime(stored, m_is24h));
    field->setObjectName(key);
    field->setFixedSize(75, 40);
    field->setAlignment(Qt::AlignCenter);
    field->setFont(Widgets::KitFont::semibold(18));
    field->setFrame(false);
    field->setStyleSheet("background:" + KitColors::css(KitColors::lightGreyFill) + "; border-radius: 6px;");
    field->setCursorPosition(field->text().size());
    h->addWidget(field);
    m_fields[key] = field;
    auto weak = std::weak_ptr<ViewPage>(shared_from_this());
    QObject::connect(field, &QLineEdit::textEdited, field,
                     [this, weak, field, key, day, opening](const QString& typed) {
                         if (!weak.lock()) return;
                         // The period as the field's switch shows it now.
                         std::optional<bool> am;
                         // On a 24-hour clock no toggle is registered, so am stays empty and
                         // _setDayTime stores the text without converting it.
                         if (const auto p = m_periods.find(key); p != m_periods.end() && p->second)
                             am = !p->second->value();
                         const QString old = field->property("shown").toString();
                         const QString shown =
                             TimeTextInputFormatter::formatEditUpdate(old.isEmpty() ? field->text() : old, typed);
                         // Setting the text from code emits textChanged but not textEdited, so
                         // this handler does not call itself.
                         field->setText(shown);
                         field->setCursorPosition(TimeTextInputFormatter::kCursor);
                         // A refused edit leaves the text as it was: the pending correction keeps its time.
                         if (shown == old) return;
                         field->setProperty("shown", shown);
                         // One pending correction per field: an edit of another field keeps this one's.
                         if (const auto it = m_fix.find(key); it != m_fix.end()) m_ctx.scheduler().cancel(it->second);
                         m_text[key] = shown;
                         // Each accepted edit restarts the wait of kFixDelayMs, so a half-typed
                         // time is not corrected between two quick keystrokes. The accepted text
                         // is captured by value, and the task locks the page before it touches a
                         // member.
                         m_fix[key] = m_ctx.scheduler().after(kFixDelayMs, [this, weak, key, shown, day, opening, am] {
                             auto s = weak.lock();
                             if (!s) return;
                             // The task has fired, so its id is removed; a later edit or
                             // cancelFix() must not cancel a finished task.
                             m_fix.erase(key);
                             const QString fixed = FlowWorkingHours::fixTime(shown, m_is24h);
                             // The corrected text replaces the typed one before the time is
                             // stored, because the redraw at the end of _setDayTime takes the
                             // field's text from m_text.
                             m_text[key] = fixed;
                             if (opening)
                                 _setDayTime(day, fixed, std::nullopt, am);
                             else
                                 _setDayTime(day, std::nullopt, fixed, am);
                         });
                     });
    // Gives the first edit a previous text to compare with; later ones get it from the handler or
    // from redraw().
    field->setProperty("shown", field->text());
    if (!m_is24h) {
        const bool isAm = FlowWorkingHours::isAm(stored);
        // The AM/PM toggle in a 90 x 40 box: the knob, white, over the current half.
        auto* period = new QWidget;
        period->setObjectName("flow.hours." + day + (opening ? ".fromPeriod" : ".toPeriod"));
        period->setFixedSize(90, 40);
        auto* holder = new QHBoxLayout(period);
        holder->setContentsMargins(0, 0, 0, 0);
        // Flipping the toggle stores the field's current text again under the other half of the
        // day. A text that cannot be converted is refused in _setDayTime, and the stored time
        // stays as it was.
        auto* toggle = Widgets::Toggle::buildLabeled(!isAm, [this, weak, field, day, opening](bool pm) {
            if (!weak.lock()) return;
            const QString text = field->text();
            if (opening)
                _setDayTime(day, text, std::nullopt, !pm);
            else
                _setDayTime(day, std::nullopt, text, !pm);
        });
        holder->addWidget(toggle, 0, Qt::AlignCenter);
        m_periods[key] = toggle;
        h->addWidget(period);
    }
    return row;
}

QWidget* FlowMenuChooseWorkingHours::createWidget(Utils::ViewController&, QWidget* parent)
{
    auto weak = std::weak_ptr<ViewPage>(shared_from_this());
    auto self = [weak] { return std::static_pointer_cast<FlowMenuChooseWorkingHours>(weak.lock()); };
    // These maps point at the widgets of the previous draw and are filled again below. m_days and
    // m_text are kept on purpose, since they hold the user's changes.
    m_daySwitch.clear();
    m_timesRow.clear();
    m_fields.clear();
    m_periods.clear();
    auto* body = FlowUi::vbox(12);
    body->setObjectName("flow.hours");
    auto* layout = static_cast<QVBoxLayout*>(body->layout());
    QWidget* enable = Widgets::TallikSwitch::buildWithInfo(
        "Enable working hours",
        [self](bool on) {
            if (auto s = self()) s->setEnabled(on);
        },
        m_directionsExtension.workingHoursEnabled);
    // The switch is built together with its label, so its knob has to be searched for among the
    // children; redraw() needs it to set the value.
    for (QWidget* w : enable->findChildren<QWidget*>())
        if (auto* knob = dynamic_cast<Widgets::KnobControl*>(w)) m_enabledSwitch = knob;
    layout->addWidget(enable);
    // Every day's rows are made at once and shown as the switches say.
    m_daysSection = FlowUi::vbox(12);
    m_daysSection->setObjectName("flow.hours.days");
    auto* days = static_cast<QVBoxLayout*>(m_daysSection->layout());
    days->addWidget(FlowUi::text("Set working hours", KitColors::darkText, 16, true));
    for (const auto& d : m_days) {
        const QString day = d.day;
        auto* row = new QWidget;
        auto* h = new QHBoxLayout(row);
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(FlowUi::text(day, KitColors::accent, 16, true), 1);
        auto* on = Widgets::TallikSwitch::build(d.enabled, [self, day](bool v) {
            if (auto s = self()) s->setWorkingDay(day, v);
        });
        on->setObjectName("flow.hours." + day);
        m_daySwitch[day] = on;
        h->addWidget(on);
        days->addWidget(row);
        auto* times = new QWidget;
        times->setObjectName("flow.hours." + day + ".times");
        auto* t = new QHBoxLayout(times);
        t->setContentsMargins(0, 0, 0, 0);
        t->addWidget(timeField(day, true));
        t->addWidget(FlowUi::text(QString::fromUtf8("\u2014"), KitColors::grey));
        t->addWidget(timeField(day, false));
        t->addStretch(1);
        m_timesRow[day] = times;
        days->addWidget(times);
        days->addWidget(new Widgets::ColumnDivider(0, QColor::fromRgba(KitColors::lineGrey)));
    }
    layout->addWidget(m_daysSection);
    // Runs once the rows are inside the body: showing a widget that has no parent would open it as
    // a window of its own. The title is left out, as this call only has to set up the new widgets.
    redraw(false);
    return scrollContent(body, parent);
}

} // namespace Tallik::CallFlow
