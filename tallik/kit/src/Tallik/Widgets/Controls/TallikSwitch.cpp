/*
 * Draws the switch from the base class's knobPosition(), so the track's colour and the knob's
 * place move together, and builds the settings row around it. The shorter buildWithInfo() packs
 * its arguments into an Info for the full one. The enabled flag reaches only the colours; the
 * callback is handed on either way.
 */
#include "Tallik/Widgets/Controls/TallikSwitch.h"

#include "Tallik/Widgets/Theme/KitColors.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace Tallik::Widgets {

namespace {

// Blends each channel linearly, alpha included: t = 0 gives from, 1 gives to, and at 0.5 a channel
// between 0.2 and 0.8 becomes 0.5.
QColor mix(QRgb from, QRgb to, double t)
{
    const QColor a = QColor::fromRgba(from), b = QColor::fromRgba(to);
    auto lerp = [t](float x, float y) { return x + (y - x) * float(t); };
    return QColor::fromRgbF(lerp(a.redF(), b.redF()), lerp(a.greenF(), b.greenF()), lerp(a.blueF(), b.blueF()),
                            lerp(a.alphaF(), b.alphaF()));
}

QLabel* hintLabel(const QString& text, const std::optional<TextLook>& style)
{
    auto* h = new QLabel(text);
    h->setObjectName("hint");
    // Plain text, so that markup characters in the hint are shown as they are.
    h->setTextFormat(Qt::PlainText);
    h->setWordWrap(true);
    style.value_or(TextLook{16, QFont::Normal, KitColors::grey}).apply(h);
    return h;
}

} // namespace

TallikSwitch::TallikSwitch(bool value, std::function<void(bool)> onChange, bool enabled, QWidget* parent)
    : KnobControl(value, std::move(onChange), parent), m_enabled(enabled)
{
    setFixedSize(kWidth, kHeight);
}

TallikSwitch* TallikSwitch::build(bool value, std::function<void(bool)> onChange, bool enabled, QWidget* parent)
{
    return new TallikSwitch(value, std::move(onChange), enabled, parent);
}

QWidget* TallikSwitch::buildWithInfo(const QString& label, std::function<void(bool)> onChange, bool value, bool enabled,
                                     const QString& hint, QWidget* parent)
{
    // No hint style and hintFirst false: the hint goes under the row in the default look.
    return buildWithInfo(label, std::move(onChange), value, Info{enabled, hint, false, std::nullopt}, parent);
}

QWidget* TallikSwitch::buildWithInfo(const QString& label, std::function<void(bool)> onChange, bool value,
                                     const Info& info, QWidget* parent)
{
    // With a null parent the caller owns the box. The labels and the switch are made without a
    // parent and get the box as theirs through its layouts.
    auto* box = new QWidget(parent);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    const bool hasHint = !info.hint.isEmpty();
    if (hasHint && info.hintFirst) {
        column->addWidget(hintLabel(info.hint, info.hintStyle));
        column->addSpacing(16);
    }
    auto* row = new QHBoxLayout;
    row->setSpacing(0);
    auto* text = new QLabel(label);
    text->setObjectName("label");
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    TextLook{16, QFont::Normal, info.enabled ? KitColors::darkText : KitColors::grey}.apply(text);
    // The stretch gives the label all the spare width, so a long label wraps and the switch stays
    // at the row's end.
    row->addWidget(text, 1);
    auto* sw = build(value, std::move(onChange), info.enabled);
    sw->setObjectName("switch");
    row->addWidget(sw);
    column->addLayout(row);
    if (hasHint && !info.hintFirst) {
        column->addSpacing(16);
        column->addWidget(hintLabel(info.hint, info.hintStyle));
    }
    return box;
}

QColor TallikSwitch::trackColor() const
{
    // One fixed colour for both values: on a disabled switch only the knob's place tells on from
    // off.
    if (!m_enabled) return QColor::fromRgba(kDisabledTrack);
    return mix(KitColors::divider, KitColors::accent, knobPosition());
}

QRectF TallikSwitch::knobRect() const
{
    // 44 - 2 * 2 - 24 = 16, so the knob's left edge goes from 2 to 18 and leaves the same margin
    // of 2 at the far end.
    const double travel = kWidth - 2 * kKnobMargin - kKnob;
    return QRectF(kKnobMargin + travel * knobPosition(), kKnobMargin, kKnob, kKnob);
}

void TallikSwitch::paintEvent(QPaintEvent*)
{
    // Comes first, because the track colour and the knob's rectangle below both read
    // knobPosition().
    takeOverSlide();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(trackColor());
    p.drawRoundedRect(rect(), kHeight / 2.0, kHeight / 2.0);
    const QRectF knob = knobRect();
    // Painted before the knob so that it lies under it.
    paintShadow(p, knob, kKnob / 2.0, m_enabled ? kEnabledShadow : kDisabledShadow);
    p.setBrush(m_enabled ? QColor(Qt::white) : QColor::fromRgba(KitColors::lightGreyFill));
    p.drawEllipse(knob);
}

} // namespace Tallik::Widgets
