/*
 * Shows a popup list of the six reactions a participant can set, with "Remove" on the one in
 * force, and maps reaction codes to texts and pictures. A click sends the new code to the call and
 * closes the top overlay item; the mark itself moves when the call reports the participant's
 * changed state. The static lookups share one table with the list and can be used without it.
 */
#include "Tallik/Conf/Reactions.h"

#include "TKD/UiContext.h"
#include "Tallik/Conf/TapArea.h"
#include "Tallik/Widgets/Controls/AssetIcon.h"
#include "Tallik/Widgets/Overlay/OverlayLayer.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <array>

namespace Tallik::Conf {

namespace {

struct Reaction {
    const char* text;
    const char* picture;
};
// The index is the reaction code, so the order must not change. Code 0 means no reaction and holds
// empty strings.
constexpr std::array<Reaction, 7> kReactions{{{"", ""},
                                               {"Raise hand", "raisehand"},
                                               {"Like", "like"},
                                               {"Dislike", "dislike"},
                                               {"Laugh", "laugh"},
                                               {"Encourage", "encourage"},
                                               {"Agree", "agree"}}};

// Codes past the table, 7 and up, are logged and give null; 0 is in range and gives the empty
// entry.
const Reaction* reactionOf(TKD::UiContext& ctx, uint32_t code)
{
    if (code < kReactions.size()) return &kReactions[code];
    ctx.log.warning(QStringLiteral("Unknown reaction code %1").arg(code));
    return nullptr;
}

// A row that highlights while hovered.
class ReactionRow : public TapArea {
public:
    using TapArea::TapArea;

protected:
    void enterEvent(QEnterEvent* e) override
    {
        setStyleSheet("background: #F3F4F6; border-radius: 6px;");
        TapArea::enterEvent(e);
    }
    void leaveEvent(QEvent* e) override
    {
        setStyleSheet("background: transparent;");
        TapArea::leaveEvent(e);
    }
};

} // namespace

QString Reactions::getTextFromReaction(TKD::UiContext& ctx, uint32_t code)
{
    // The result is empty both for code 0 and for an unknown one; only the latter leaves a
    // warning.
    const Reaction* r = reactionOf(ctx, code);
    return r ? QString::fromLatin1(r->text) : QString();
}

QString Reactions::getImageFromReaction(TKD::UiContext& ctx, uint32_t code)
{
    const Reaction* r = reactionOf(ctx, code);
    return r ? QString::fromLatin1(r->picture) : QString();
}

// Null for code 0 and unknown codes, so callers must check. Code 2 loads
// assets/img/reactions/like.svg; a fractional size is cut to whole pixels.
QWidget* Reactions::reactionImageWidget(TKD::UiContext& ctx, uint32_t code, double size)
{
    const QString name = getImageFromReaction(ctx, code);
    if (name.isEmpty()) return nullptr;
    auto* w = new Widgets::AssetIcon(ctx, "assets/img/reactions/" + name + ".svg", {int(size), int(size)});
    w->setObjectName("confReaction_" + name);
    return w;
}

Reactions::Reactions(TKD::UiContext& ctx, const TKD::TkdParticipantInfo& participant, CallPtr call, QWidget* parent)
    : QWidget(parent), m_ctx(ctx), m_participant(participant), m_call(std::move(call))
{
    setObjectName("confReactions");
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet("#confReactions { background: white; border-radius: 8px; }");
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(8, 8, 8, 8);
    l->setSpacing(2);
    // Code 0 gets no row. The rows must exist before markSelected, which finds them by object
    // name.
    for (uint32_t code = 1; code <= 6; ++code) l->addWidget(buildReaction(code));
    markSelected();
    if (m_call->isValid()) m_call->addListener(this);
}

Reactions::~Reactions()
{
    if (m_call->isValid()) m_call->delListener(this);
}

void Reactions::onParticipantStateChanged(uint32_t participantId, tkd_cp* participant)
{
    // Reports about other participants are dropped; the list reflects only the one it was made
    // for.
    if (participantId != m_participant.participantId) return;
    m_participant = TKD::TkdParticipantInfo::load(m_ctx, participant);
    markSelected();
}

// Moves the mark to the current reaction. Going from 2 to 4 hides the label of row 2 and makes one
// in row 4; going back to 2 shows the first label again. With 0 every label is hidden and none is
// made.
void Reactions::markSelected()
{
    const uint32_t selected = m_participant.reaction;
    for (uint32_t code = 1; code < m_remove.size(); ++code)
        if (m_remove[code]) m_remove[code]->setVisible(code == selected);
    // A row's label is made when it is first marked.
    QWidget* row = selected > 0 && selected < m_remove.size() && !m_remove[selected]
                       ? findChild<QWidget*>("confReactionItem" + QString::number(selected))
                       : nullptr;
    if (row) {
        auto* remove = new QLabel("Remove");
        remove->setObjectName("confReactionRemove");
        remove->setStyleSheet("color: #FF5F5F; font-size: 13px; background: transparent;");
        row->layout()->addWidget(remove);
        remove->show();
        m_remove[selected] = remove;
    }
    // A label that came or went changes the width the rows need.
    adjustSize();
}

// Clicking the marked row clears the reaction: with 3 in force, a click on 3 sends 0 and a click
// on 5 sends 5.
void Reactions::onReactionClicked(uint32_t code)
{
    // The record as it is now: a reaction set elsewhere meanwhile moved the mark.
    m_call->setReaction(code == m_participant.reaction ? 0 : code);
    Widgets::OverlayLayer::removeTopItem(m_ctx);
}

// Meant for codes 1 to 6; any other has no picture and yields a plain label in place of a row.
QWidget* Reactions::buildReaction(uint32_t code)
{
    const QString text = getTextFromReaction(m_ctx, code);
    QWidget* picture = reactionImageWidget(m_ctx, code, 24);
    if (!picture || text.isEmpty()) {
        // The picture has no parent yet, so it would leak here; deleting null is fine.
        delete picture;
        m_ctx.log.panic("Invalid reaction code! It should be in range 0 <= code <= 6");
        return new QLabel("Invalid reaction code!");
    }
    auto* row = new ReactionRow([this, code] { onReactionClicked(code); });
    // markSelected looks the row up by this name, so both must build it alike.
    row->setObjectName("confReactionItem" + QString::number(code));
    // At least 160: a selected item also holds "Remove", which must not squeeze its text.
    row->setMinimumWidth(160);
    auto* l = new QHBoxLayout(row);
    l->setContentsMargins(6, 4, 6, 4);
    picture->setAttribute(Qt::WA_TransparentForMouseEvents);
    l->addWidget(picture);
    auto* name = new QLabel(text);
    name->setStyleSheet("color: #172B4D; font-size: 14px; background: transparent;");
    l->addWidget(name);
    // The stretch keeps a "Remove" added later at the right edge.
    l->addStretch(1);
    return row;
}

} // namespace Tallik::Conf
