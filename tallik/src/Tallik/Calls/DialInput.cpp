/*
 * Filters the user's edits of the number field and reports them, while a dial key pressed on the
 * keyboard is offered to the active call before the field handles it. The textEdited handler runs
 * for user edits only; deleteLast changes the text from code, so it reports the change itself.
 * Both end by taking the focus back.
 */
#include "Tallik/Calls/DialInput.h"

#include "TKD/UiContext.h"
#include "Tallik/Calls/DialRules.h"
#include "Tallik/Widgets/Controls/AssetIcon.h"
#include "Tallik/Widgets/Text/KitFont.h"

#include <QKeyEvent>
#include <QResizeEvent>

namespace Tallik::Calls {

DialInput::DialInput(TKD::UiContext& ctx, std::function<void(const QString&)> onChanged, bool compact, QWidget* parent)
    : QLineEdit(parent), m_ctx(ctx), m_onChanged(std::move(onChanged))
{
    setObjectName("dialInput");
    setAlignment(Qt::AlignCenter);
    setFrame(false);
    setTextMargins(32, 0, 32, 0);
    setStyleSheet(QString("QLineEdit { background: #%1; border-radius: 8px; }")
                      .arg(QColor::fromRgba(kBackground).name(QColor::HexRgb).mid(1)));
    setCompact(compact);
    m_delete = new Widgets::AssetIcon(
        ctx, "assets/img/delete.svg", {24, 24}, QColor(0x89, 0x93, 0xA4), [this] { deleteLast(); }, this);
    m_delete->setObjectName("dialDelete");
    connect(this, &QLineEdit::textEdited, this, [this](const QString& typed) {
        const QString kept = DialRules::filter(typed);
        // setText emits no textEdited, so this does not recurse, but it moves the cursor to the
        // end; the old position is put back, capped at the shorter text's length.
        if (kept != typed) {
            const int cursor = std::min<int>(cursorPosition(), kept.size());
            setText(kept);
            setCursorPosition(cursor);
        }
        if (m_onChanged) m_onChanged(text());
        setFocus();
    });
}

void DialInput::setCompact(bool compact)
{
    setFont(Widgets::KitFont::regular(compact ? 16 : 28));
    setMinimumHeight(compact ? 36 : 56);
}

void DialInput::deleteLast()
{
    if (!text().isEmpty()) setText(text().chopped(1));
    if (m_onChanged) m_onChanged(text());
    setFocus();
}

void DialInput::keyPressEvent(QKeyEvent* event)
{
    const QString c = DialRules::dtmfChar(event->text());
    if (!c.isEmpty()) DialRules::sendToActiveCall(m_ctx, c, false);
    QLineEdit::keyPressEvent(event);
}

void DialInput::resizeEvent(QResizeEvent* event)
{
    QLineEdit::resizeEvent(event);
    // The 24 px icon lies within the 32 px right text margin, 8 px from the edge; at height 56 its
    // top is at 16.
    m_delete->move(width() - 32, (height() - 24) / 2);
}

} // namespace Tallik::Calls
