/*
 * Lays out a number field, a three-column key grid and, on request, a call button, and passes the
 * field's whole text to the owner's callback through changed(). Keys go through handleKeyTap() and
 * the button through onCall(); both write the field first and report after. Size follows a second
 * path: events of the watched parent reach followParentWidth(), which calls applyCompact() only
 * when the compact state flips. The last dialled number lives in DialRules, per UiContext, so it
 * does not belong to one pad.
 */
#include "Tallik/Calls/DialPad.h"

#include "TKD/TkdUserSession.h"
#include "TKD/UiContext.h"
#include "TKD/Zaz/ZazClient.h"
#include "TKD/Zaz/ZazPersona.h"
#include "TKD/Zaz/ZazPhoneHistory.h"
#include "Tallik/Calls/DialInput.h"
#include "Tallik/Calls/DialKey.h"
#include "Tallik/Calls/DialRules.h"
#include "Tallik/Style/AssetStore.h"
#include "Tallik/Utils/SearchNumber.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Controls/TappableWidget.h"

#include <QEvent>
#include <QGridLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace Tallik::Calls {

namespace {

// The green pill with the phone icon and "Call".
class CallPill : public Widgets::TappableWidget {
public:
    CallPill(TKD::UiContext& ctx, bool compact, std::function<void()> onTap, QWidget* parent)
        : TappableWidget(std::move(onTap), parent), m_ctx(ctx)
    {
        setObjectName("dialCall");
        setFixedHeight(compact ? 32 : 42);
        setMinimumWidth(140);
    }

protected:
    // Everything is sized from height(), so changing the fixed height is enough to switch between
    // the compact and the full look. At 42 high the font is 16 and the icon 21; at 32 they are 13
    // and 16.
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgba(DialPad::kCallGreen));
        p.drawRoundedRect(rect(), height() / 2.0, height() / 2.0);
        const QFont font = Widgets::KitFont::semibold(height() > 36 ? 16 : 13);
        const int textWidth = QFontMetrics(font).horizontalAdvance("Call");
        const int icon = height() / 2;
        // Centres icon, gap of 8 and text as one group. With width 140, icon 21 and a text 30
        // wide, left is (140 - 21 - 8 - 30) / 2 = 40 and the text starts at 69.
        const int left = (width() - icon - 8 - textWidth) / 2;
        Style::AssetStore::of(m_ctx).paint(p, QRectF(left, (height() - icon) / 2.0, icon, icon), "assets/img/phone.svg",
                                           QColor(Qt::white));
        p.setFont(font);
        p.setPen(Qt::white);
        p.drawText(QRect(left + icon + 8, 0, textWidth + 2, height()), Qt::AlignVCenter | Qt::AlignLeft, "Call");
    }

private:
    TKD::UiContext& m_ctx;
};

// Gives an empty text when there is no client, persona or history, or the history has no entries;
// the size is checked before group(0) is read.
QString newestHistoryNumber(TKD::UiContext& ctx)
{
    TKD::Zaz::ZazClient* client = TKD::Zaz::ZazClient::single(ctx);
    const std::shared_ptr<TKD::Zaz::ZazPersona> persona = client ? client->selectedPersona() : nullptr;
    if (!persona || !persona->phoneHistory() || persona->phoneHistory()->size() == 0) return QString();
    return persona->phoneHistory()->group(0).callNumber();
}

} // namespace

// The parent's width counts only while the parent is visible; until then maxWidth alone decides.
// With maxWidth 425, a visible parent 280 wide gives a compact pad, a hidden one a full-size pad.
// The constructor does not itself call changed() for initialText.
DialPad::DialPad(TKD::UiContext& ctx, const QString& initialText, std::function<void(const QString&)> onChanged,
                 bool showCallButton, double maxWidth, QWidget* parent)
    : QWidget(parent),
      m_ctx(ctx),
      m_onChanged(std::move(onChanged)),
      m_maxWidth(maxWidth),
      m_compact(isCompactFor(parent && parent->isVisible() ? parent->width() : maxWidth, maxWidth))
{
    setObjectName("dialPad");
    setMaximumWidth(static_cast<int>(maxWidth));
    m_column = new QVBoxLayout(this);
    auto* column = m_column;
    column->setContentsMargins(8, 8, 8, 8);
    m_input = new DialInput(
        ctx, [this](const QString&) { changed(); }, m_compact, this);
    m_input->setText(initialText);
    column->addWidget(m_input);
    m_grid = new QGridLayout;
    auto* grid = m_grid;
    int i = 0;
    for (const DialKeySpec& k : DialRules::keys()) {
        std::function<bool(QString)> longPress;
        // Only "0" gets a long press. It types "+" on an empty field, where an international
        // prefix belongs; otherwise it returns false, so the release still types "0".
        if (QString(k.digit) == "0")
            longPress = [this](const QString&) {
                if (!m_input->text().isEmpty()) return false;
                handleKeyTap("+");
                return true;
            };
        auto* key = new DialKey(
            ctx, k.digit, k.letters, m_compact, [this](const QString& d) { handleKeyTap(d); }, std::move(longPress),
            this);
        // Row and column come from the table order: "0" is at index 10, so it lands in row 3,
        // column 1.
        grid->addWidget(key, i / 3, i % 3);
        m_keys.push_back(key);
        ++i;
    }
    column->addLayout(grid);
    if (showCallButton) {
        m_call = new CallPill(
            ctx, m_compact, [this] { onCall(); }, this);
        column->addWidget(m_call, 0, Qt::AlignHCenter);
    }
    // Needed once here even though m_compact is already set: the spacings are set nowhere else,
    // and followParentWidth() returns early while the state is unchanged.
    applyCompact();
    m_watched = parent;
    if (parent) parent->installEventFilter(this);
    m_input->setFocus();
}

// Moves the event filter when the pad gets another parent, so the old parent's resizes no longer
// reach it, and measures the new one at once. m_watched is a QPointer, so a destroyed parent reads
// as null here.
bool DialPad::event(QEvent* event)
{
    if (event->type() == QEvent::ParentChange && parentWidget() != m_watched) {
        if (m_watched) m_watched->removeEventFilter(this);
        m_watched = parentWidget();
        if (m_watched) m_watched->installEventFilter(this);
        followParentWidth();
    }
    return QWidget::event(event);
}

bool DialPad::eventFilter(QObject* watched, QEvent* event)
{
    // Show matters as well as Resize, because the width of a hidden parent is ignored: the first
    // real measurement may come with the parent's showing.
    if (watched == m_watched && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
        followParentWidth();
    return QWidget::eventFilter(watched, event);
}

void DialPad::setMaxWidth(double maxWidth)
{
    if (maxWidth == m_maxWidth) return;
    m_maxWidth = maxWidth;
    setMaximumWidth(static_cast<int>(maxWidth));
    followParentWidth();
}

void DialPad::followParentWidth()
{
    QWidget* parent = parentWidget();
    const bool compact = isCompactFor(parent && parent->isVisible() ? parent->width() : m_maxWidth, m_maxWidth);
    // Resizes on one side of the limit stop here. With maxWidth 425, going from 400 to 310 changes
    // nothing, while 310 to 290 switches to compact.
    if (compact == m_compact) return;
    m_compact = compact;
    applyCompact();
}

void DialPad::applyCompact()
{
    m_column->setSpacing(m_compact ? 4 : 8);
    m_grid->setSpacing(m_compact ? 2 : 6);
    m_input->setCompact(m_compact);
    for (DialKey* key : m_keys) key->setCompact(m_compact);
    if (m_call) m_call->setFixedHeight(m_compact ? 32 : 42);
}

QString DialPad::text() const
{
    return m_input->text();
}

// Appends at the end wherever the cursor stands, and returns the focus to the field so typing can
// go on after a click.
void DialPad::handleKeyTap(const QString& text)
{
    m_input->setText(m_input->text() + text);
    changed();
    m_input->setFocus();
}

void DialPad::changed()
{
    if (m_onChanged) m_onChanged(m_input->text());
}

void DialPad::onCall()
{
    const QString typed = m_input->text();
    if (!typed.isEmpty()) {
        // Keeps the text as typed, before any country conversion and even if no session exists, so
        // a later press on an empty field can offer it again.
        DialRules::lastDialled(m_ctx) = typed;
        // A national number is dialled in the country of the persona's number.
        const QString number = Utils::SearchNumber::forFilter(m_ctx, typed);
        if (TKD::TkdUserSession* session = TKD::TkdUserSession::current(m_ctx)) {
            // The session active beforehand is the reference: the field is cleared only if
            // another, non-null session is active after the start. A call that was already running
            // therefore does not count as success.
            const TKD::TkdCallSessionPtr before = session->activeCall();
            session->startOutCall2(0, number, number, {});
            // A call that could not start (no own number) leaves the number to try again.
            if (session->activeCall() && session->activeCall() != before) m_input->clear();
        }
    } else {
        QString fill = newestHistoryNumber(m_ctx);
        if (fill.isEmpty()) fill = DialRules::lastDialled(m_ctx);
        m_input->setText(fill);
    }
    // Reported for both branches, so the owner also hears of a cleared or filled field. With
    // neither history nor a last number, it gets an empty text.
    changed();
}

} // namespace Tallik::Calls
