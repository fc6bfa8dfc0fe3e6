/*
 * The track is painted by the toggle itself, while the background, the knob's face and the knob's
 * content are child widgets stacked over it in that order. The value and the knob's position along
 * its way come from the base class. placeKnob brings the children in line with both: it runs at
 * construction, when the knob moves and, if a slide is taken over, at the start of a paint.
 */
#include "Tallik/Widgets/Controls/Toggle.h"

#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/TextLook.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

#include <algorithm>

namespace Tallik::Widgets {

namespace {

QLabel* centredText(const QString& text)
{
    auto* l = new QLabel(text);
    l->setTextFormat(Qt::PlainText);
    l->setAlignment(Qt::AlignCenter);
    TextLook{16, QFont::Normal, KitColors::darkText}.apply(l);
    return l;
}

// Leaves the mouse to the toggle under these widgets. findChildren goes through nested widgets
// too, but a child added after this call is not marked.
void passThrough(QWidget* w)
{
    w->setAttribute(Qt::WA_TransparentForMouseEvents);
    for (QWidget* child : w->findChildren<QWidget*>()) child->setAttribute(Qt::WA_TransparentForMouseEvents);
}

// The knob's white face and shadow above the background; its geometry leaves room for the shadow
// and the face sits at a fractional place inside it.
class KnobFace : public QWidget {
public:
    static constexpr int kShadowRoom = 3;

    KnobFace(double radius, QWidget* parent) : QWidget(parent), m_radius(radius)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    void place(const QRectF& face)
    {
        // Widget geometry is whole pixels, so the face is rounded outwards and the fraction kept
        // in m_face. A face at 1, 1 of 42.5 x 38 aligns to 43 x 38, the widget becomes 49 x 44 at
        // -2, -2, and m_face starts at 3, 3 inside it.
        const QRect outer = face.toAlignedRect().adjusted(-kShadowRoom, -kShadowRoom, kShadowRoom, kShadowRoom);
        m_face = face.translated(-outer.topLeft());
        setGeometry(outer);
        // A small step can change the fraction in m_face while the whole-pixel geometry stays the
        // same, and setGeometry alone would then cause no repaint.
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        KnobControl::paintShadow(p, m_face, m_radius, KnobControl::kEnabledShadow);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawRoundedRect(m_face, m_radius, m_radius);
    }

private:
    double m_radius;
    QRectF m_face;
};

} // namespace

Toggle::Toggle(int width, int height, bool value, KnobBuilder knob, BackgroundBuilder background,
               std::function<void(bool)> onChange, double radius, double inset, QWidget* parent)
    : KnobControl(value, std::move(onChange), parent),
      m_knobBuilder(std::move(knob)),
      m_radius(radius),
      m_inset(inset),
      m_contentValue(!value)
{
    setFixedSize(width, height);
    if (background) {
        m_background = background();
        if (m_background) {
            m_background->setParent(this);
            m_background->setObjectName("background");
            // Cut to whole pixels for the background, while knobRect keeps the fraction: an inset
            // of 1.5 gives 1 here.
            const int in = int(inset);
            m_background->setGeometry(rect().adjusted(in, in, -in, -in));
            passThrough(m_background);
        }
    }
    // Created after the background was made a child, so it is stacked above it.
    m_face = new KnobFace(radius, this);
    // m_contentValue starts as the opposite of the value, so this first call sees a difference and
    // builds the knob's content.
    placeKnob();
}

Toggle* Toggle::build(int width, int height, bool value, KnobBuilder knob, BackgroundBuilder background,
                      std::function<void(bool)> onChange, double radius, double inset, QWidget* parent)
{
    return new Toggle(width, height, value, std::move(knob), std::move(background), std::move(onChange), radius, inset,
                      parent);
}

Toggle* Toggle::buildLabeled(bool value, std::function<void(bool)> onChange, QWidget* parent)
{
    auto background = [] {
        auto* row = new QWidget;
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        layout->addWidget(centredText("AM"), 1);
        layout->addWidget(centredText("PM"), 1);
        return static_cast<QWidget*>(row);
    };
    auto knob = [](bool v) { return static_cast<QWidget*>(centredText(v ? "PM" : "AM")); };
    return build(85, 40, value, knob, background, std::move(onChange), 8, 1, parent);
}

// With 85 x 40 and inset 1 the inner height is 38, so the knob is 42.5 x 38 and travels 85 - 2 -
// 42.5 = 40.5: its left edge goes from 1 at position 0 to 41.5 at position 1, where its right edge
// is at 84.
QRectF Toggle::knobRect() const
{
    const double innerH = height() - 2 * m_inset;
    const double w = kKnobSide;
    const double h = std::min(kKnobSide, innerH);
    const double travel = width() - 2 * m_inset - w;
    return QRectF(m_inset + travel * knobPosition(), m_inset + (innerH - h) / 2, w, h);
}

void Toggle::knobMoved()
{
    placeKnob();
    update();
}

void Toggle::placeKnob()
{
    // The content is rebuilt only when the value flips; the steps of a slide just move it. A
    // pointer taken from knobContent() is dead after a flip.
    if (m_contentValue != value()) {
        delete m_content;
        m_content = m_knobBuilder ? m_knobBuilder(value()) : nullptr;
        m_contentValue = value();
        if (m_content) {
            m_content->setParent(this);
            m_content->setObjectName("knobContent");
            passThrough(m_content);
            // setParent leaves a widget hidden, so content made while the toggle is on screen
            // would not appear without this.
            m_content->show();
            m_content->raise();
        }
    }
    const QRectF knob = knobRect();
    static_cast<KnobFace*>(m_face)->place(knob);
    if (m_content) m_content->setGeometry(knob.toRect());
}

void Toggle::paintEvent(QPaintEvent*)
{
    if (takeOverSlide()) placeKnob(); // the knob's face and content are children: they move too
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgba(KitColors::lightGreyFill));
    p.drawRoundedRect(rect(), m_radius, m_radius);
}

} // namespace Tallik::Widgets
