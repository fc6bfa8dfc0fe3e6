#pragma once
// Tallik::Chat::MEAPoll: a new poll waiting in the message editor until the draft is sent. Sent,
// it writes the poll's app metadata into the message ("text_provided" when the draft has a text
// of its own) and gives a message without text the question as its text. Its entry in the editor's
// strip is the standard one: "Poll", the question and the bar-chart icon on a dark tile.
#include "Tallik/Chat/EditorAttachment.h"

#include "TKD/Zaz/ZazMEAPoll.h"

#include <QString>

namespace TKD::Zaz {
struct ZazPollInfo;
}

namespace Tallik::Chat {

class MEAPoll : public EditorAttachment, public TKD::Zaz::ZazMEAPoll {
public:
    static inline const QString kIcon = QStringLiteral("assets/img/bar-chart.svg");

    explicit MEAPoll(const TKD::Zaz::ZazPollInfo& info);

    QWidget* buildListItemWidget(TKD::UiContext& ctx, QWidget* parent) override;

    // The strip entry: title line, grey second line, icon (white on a dark tile).
    QString title() const { return QStringLiteral("Poll"); }
    QString subtitle() const { return question; }
    bool isRewerseColor() const { return true; }
};

} // namespace Tallik::Chat
