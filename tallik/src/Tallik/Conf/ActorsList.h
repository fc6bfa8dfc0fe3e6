#pragma once
// Tallik::Conf::ActorsList: one person row of the conference's lists (participants, invited
// people, suggestions), the kit's PersonRow, and the one-line names of those rows (semibold 16,
// faded at the end). GUI thread.
#include "TKD/TkdCallSessionImpl.h"
#include "Tallik/Widgets/Lists/PersonRow.h"

#include <QPointF>
#include <QString>

#include <functional>

class QWidget;

namespace TKD {
class UiContext;
}

namespace Tallik::Conf {

class ActorsList {
public:
    static constexpr int kAvatar = Widgets::PersonRow::kAvatar;
    static constexpr int kGap = Widgets::PersonRow::kGap;
    static constexpr int kChildHeight = Widgets::PersonRow::kChildHeight;
    static constexpr int kVertical = Widgets::PersonRow::kVertical;

    static QWidget* buildRow(TKD::UiContext& ctx, const TKD::TkdAvatarInfo& avatar, QWidget* child, bool first,
                             int horizontalPad = 20, std::function<void(QPointF)> onContextMenu = {});
    // selectable: the mouse selects the text and the copy key copies it.
    static QWidget* overflowText(const QString& text, bool selectable = false);
    // overflowText taking all free width; flexibleName takes at most the free width.
    static QWidget* expandedName(const QString& text);
    static QWidget* flexibleName(const QString& text, bool selectable = false);
};

} // namespace Tallik::Conf
