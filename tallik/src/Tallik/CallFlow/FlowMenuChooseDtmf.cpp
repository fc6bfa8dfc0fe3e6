/*
 * Lets the user assign a menu option to a key, or swap two options when the wanted key is taken.
 * Clicks on the pad, on the two special rows and typed characters all lead to tap, which either
 * reports the key through m_result or asks for a swap first. The same menu copy decides both how a
 * key looks (lookOf) and how it reacts (isFree). The helper widgets draw the circles and scale the
 * pad to the height the page can give it.
 */
#include "Tallik/CallFlow/FlowMenuChooseDtmf.h"

#include "TKD/UiContext.h"
#include "TKL/Utils/FlowModelUtils.h"
#include "Tallik/CallFlow/FlowUi.h"
#include "Tallik/Widgets/Controls/Button.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Dialogs/TallikConfirmDialog.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QResizeEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

namespace Tallik::CallFlow {

namespace KitColors = Widgets::KitColors;
using TKL::Utils::FlowModelUtils;

namespace {

// A key of the dial pad typed on the keyboard (0-9, * and #) picks that key, as its tap does.
class TypedKeys : public QObject {
public:
    // The page is both parent and watched object, so the filter lives as long as the page and
    // nobody has to keep a pointer to it.
    TypedKeys(QWidget* page, std::function<void(int key)> pick) : QObject(page), m_pick(std::move(pick))
    {
        page->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress) return false;
        const QString text = static_cast<QKeyEvent*>(event)->text();
        // The length test is needed besides contains: Shift and similar keys give an empty text,
        // and contains is true for an empty string. Returning false lets other keys go on to their
        // usual handling.
        if (text.size() != 1 || !QStringLiteral("0123456789*#").contains(text)) return false;
        m_pick(FlowModelUtils::letterToKey(text));
        return true;
    }

private:
    std::function<void(int)> m_pick;
};

// Paints the key itself instead of using a label, so the text can follow the circle's current
// size. m_size stays the size asked for at construction, while height() is the size it has now.
class KeyCircle : public QWidget {
public:
    KeyCircle(const QString& text, int size, FlowMenuChooseDtmf::Look look, bool outline)
        : m_text(text), m_look(look), m_outline(outline), m_size(size)
    {
        setFixedSize(size, size);
        // The text is only painted, so screen readers need it given separately.
        setAccessibleName(text);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const bool selected = m_look == FlowMenuChooseDtmf::Look::selected;
        p.setOpacity(m_look == FlowMenuChooseDtmf::Look::dimmed ? 0.3 : 1.0);
        p.setBrush(QColor::fromRgba(selected ? KitColors::accent : KitColors::lightGreyFill));
        p.setPen(m_outline ? QPen(QColor::fromRgba(KitColors::accent), 1) : Qt::NoPen);
        // Half a pixel in on each side keeps the 1 px outline within the widget; on the edge
        // itself, half of it would be cut off.
        p.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
        p.setPen(QColor::fromRgba(selected ? KitColors::white : KitColors::darkText));
        // 24 px on a 60 px key, 18 px on a 40 px circle; a scaled-down key scales its text too.
        const int nominal = m_size >= 60 ? 24 : 18;
        // A 60 px key shrunk to 30 gets 24 * 30 / 60 = 12 px text. At 10 px the sum gives 4, and
        // the floor of 6 applies.
        p.setFont(Widgets::KitFont::semibold(std::max(6, nominal * height() / m_size)));
        p.drawText(rect(), Qt::AlignCenter, m_text);
    }

private:
    QString m_text;
    FlowMenuChooseDtmf::Look m_look;
    bool m_outline;
    int m_size;
};

// The chooser's box: it asks for 400 x 600 and takes what is left of that.
class KeyBox : public QWidget {
public:
    QSize sizeHint() const override { return {FlowMenuChooseDtmf::kBoxWidth, FlowMenuChooseDtmf::kBoxHeight}; }
};

// The four rows of three 60 x 60 keys, spread evenly, scaled down as a whole when the height it
// gets is less than its natural one.
class KeyPad : public QWidget {
public:
    static constexpr int kKey = 60;
    static constexpr int kRowGap = 16;
    // 4 * 60 + 3 * 16 = 288, the height at which the scale reaches 1.
    static constexpr int kNatural = 4 * kKey + 3 * kRowGap;
    static constexpr int kInset = 60;

    // The order of the calls is the position: keys fill the rows from left to right, so the fifth
    // one added lands in row 1, column 1.
    void add(QWidget* key)
    {
        key->setParent(this);
        m_keys.push_back(key);
    }
    QSize sizeHint() const override { return {3 * kKey + 2 * kInset, kNatural}; }
    QSize minimumSizeHint() const override { return {3 * kKey, kNatural / 3}; }

protected:
    void resizeEvent(QResizeEvent*) override
    {
        // At 400 x 144 the scale is 0.5 and a key is 30. The rows are (400 - 120) * 0.5 = 140 wide
        // and start at 130, with columns 55 apart and rows (144 - 30) / 3 = 38 apart, so the last
        // row ends exactly at 144. Above the natural height the keys stay at 60 and only the gaps
        // grow.
        const double scale = std::min(1.0, double(height()) / kNatural);
        const int key = std::max(1, int(kKey * scale));
        // The rows' width shrinks by the same scale, centred.
        const double rowWidth = std::max(double(key), (width() - 2 * kInset) * scale);
        const double left = (width() - rowWidth) / 2;
        const double rowStep = (height() - key) / 3.0;
        const double columnStep = (rowWidth - key) / 2.0;
        for (size_t i = 0; i < m_keys.size(); ++i) {
            const int row = int(i) / 3, column = int(i) % 3;
            m_keys[i]->setFixedSize(key, key);
            m_keys[i]->move(std::max(0, int(left + column * columnStep)), int(row * rowStep));
        }
    }

private:
    std::vector<QWidget*> m_keys;
};

} // namespace

FlowMenuChooseDtmf::FlowMenuChooseDtmf(TKD::UiContext& ctx, Result result, TKL::Ivr::IvrConfig menu, bool edit,
                                       std::optional<int> currentKey)
    : ViewPage(false),
      m_ctx(ctx),
      m_result(std::move(result)),
      m_menu(std::move(menu)),
      m_edit(edit),
      m_currentKey(currentKey)
{}

void FlowMenuChooseDtmf::onPageActivated()
{
    m_free = FlowModelUtils::getIvrAvailableDtmfKeys(m_menu, false);
}

bool FlowMenuChooseDtmf::isFree(int key) const
{
    return !m_menu.extensions.find(key);
}

// The current key wins over the other cases, as it is usually taken by the very option being
// edited. While editing, taken keys look normal because they can be swapped. That look follows
// m_edit but tap follows m_currentKey, so a page opened for editing needs a current key as well.
FlowMenuChooseDtmf::Look FlowMenuChooseDtmf::lookOf(int key) const
{
    if (m_currentKey && *m_currentKey == key) return Look::selected;
    if (isFree(key) || m_edit) return Look::normal;
    return Look::dimmed;
}

QString FlowMenuChooseDtmf::swapQuestion(int key) const
{
    // A key without an option yields an empty text, so the question can still be put together.
    auto part = [this](int k) {
        const auto* option = m_menu.extensions.find(k);
        return option ? "(" + option->name + ")" : QString();
    };
    const int current = m_currentKey.value_or(-1);
    return "Do you want to swap options " + FlowModelUtils::shownLetter(current) + " " + part(current) +
           " with option " + FlowModelUtils::shownLetter(key) + " " + part(key) + "?";
}

// swapKey is set only after a confirmed swap, where it carries the key the edited option had; a
// free key is reported without it.
void FlowMenuChooseDtmf::popResult(int key, std::optional<int> swapKey)
{
    m_result(key, swapKey);
}

// A free key is reported at once. A taken key does nothing while there is no current key, as there
// is nothing to exchange it with; otherwise the result waits for "Yes", and "No" leaves the page
// as it was.
void FlowMenuChooseDtmf::tap(int key)
{
    if (isFree(key)) return popResult(key);
    if (!m_currentKey) return;
    auto weak = std::weak_ptr<ViewPage>(shared_from_this());
    const int swap = *m_currentKey;
    Widgets::TallikConfirmDialog::push(m_ctx, {"Swap options", swapQuestion(key), "No", "Yes", [weak, key, swap] {
                                                   auto s = std::static_pointer_cast<FlowMenuChooseDtmf>(weak.lock());
                                                   if (s) s->popResult(key, swap);
                                               }});
}

QWidget* FlowMenuChooseDtmf::keyButton(int key, int size)
{
    auto* circle = new KeyCircle(FlowModelUtils::shownLetter(key), size, lookOf(key), outlined(key));
    circle->setObjectName("flow.key." + FlowModelUtils::shownLetter(key));
    return circle;
}

QWidget* FlowMenuChooseDtmf::createWidget(Utils::ViewController&, QWidget* parent)
{
    auto weak = std::weak_ptr<ViewPage>(shared_from_this());
    // Makes one handler per key, so the pad and the special rows share the same path into tap.
    auto tapper = [weak](int key) {
        return [weak, key] {
            if (auto s = std::static_pointer_cast<FlowMenuChooseDtmf>(weak.lock())) s->tap(key);
        };
    };
    // A box at most 400 wide and 600 high: the keypad takes what the texts and rows leave.
    auto* body = new KeyBox;
    body->setObjectName("flow.keys");
    body->setMaximumSize(kBoxWidth, kBoxHeight);
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(20);
    auto* intro = static_cast<QLabel*>(FlowUi::text("Choose when this option will be run. It can be either when user "
                                                    "pressed a key on their dial pad or special cases listed below.",
                                                    KitColors::grey, 14));
    intro->setWordWrap(true);
    layout->addWidget(intro);
    auto* pad = new KeyPad;
    pad->setObjectName("flow.keypad");
    // These are key numbers, not the characters shown; shownLetter supplies those. The last row is
    // deliberately out of numeric order, since KeyPad places keys in the order they are added.
    const int order[4][3] = {{0, 1, 2}, {3, 4, 5}, {6, 7, 8}, {10, 9, 11}};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c) {
            pad->add(Widgets::Button::withChild(keyButton(order[r][c], KeyPad::kKey), tapper(order[r][c])));
        }
    layout->addWidget(pad, 1);
    // Keys 12 and 13 have no place on the pad and no typed character in TypedKeys, so they can be
    // chosen only through these rows.
    for (auto [key, text] : {std::pair<int, const char*>{12, "Runs before menu"}, {13, "Runs on no input"}}) {
        auto* row = new QWidget;
        row->setObjectName(QString("flow.key.row.") + FlowModelUtils::shownLetter(key));
        auto* h = new QHBoxLayout(row);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(12);
        h->addWidget(keyButton(key, 40));
        QWidget* label = FlowUi::text(text, KitColors::darkText);
        // The circle dims its own painting, but the text beside it is a separate widget and needs
        // the same 0.3 applied to it.
        if (lookOf(key) == Look::dimmed) {
            auto* fade = new QGraphicsOpacityEffect(label);
            fade->setOpacity(0.3);
            label->setGraphicsEffect(fade);
        }
        h->addWidget(label, 1);
        layout->addWidget(Widgets::Button::withChild(row, tapper(key)));
    }
    auto* page = new QWidget(parent);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(16, 30, 16, 30);
    column->addWidget(body, 1, Qt::AlignHCenter | Qt::AlignTop);
    // Key presses reach the TypedKeys filter only if the page can hold the focus.
    page->setFocusPolicy(Qt::StrongFocus);
    new TypedKeys(page, [weak](int key) {
        if (auto s = std::static_pointer_cast<FlowMenuChooseDtmf>(weak.lock())) s->tap(key);
    });
    // The keys typed go to the pad once it shows.
    QPointer<QWidget> shown(page);
    // Put off until createWidget has returned, as the page is not yet on screen here. The QPointer
    // covers a page destroyed before the task runs.
    m_ctx.scheduler().after(0, [shown] {
        if (shown) shown->setFocus(Qt::OtherFocusReason);
    });
    return page;
}

} // namespace Tallik::CallFlow
