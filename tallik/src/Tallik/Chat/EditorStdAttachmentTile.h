#pragma once
// Tallik::Chat::EditorStdAttachmentTile: the standard tile of the editor's strip for attachments
// that are not files: on a light-blue rounded ground (15 px in at the sides, 12 at the top) a
// 40 px lead square with the kind's 24 px icon (white on a dark translucent square when reversed,
// dark on white otherwise; without an icon the place is left on the ground for an avatar that the
// owner lays over it), 10 px below it the title (semibold 16) and the subtitle (regular 14,
// grey), each on one line that fades out when too long.
#include <QString>
#include <QWidget>

namespace TKD {
class UiContext;
}

namespace Tallik::Chat {

class EditorStdAttachmentTile : public QWidget {
public:
    static constexpr int kPadding = 15, kTop = 12, kLead = 40, kIcon = 24, kGap = 10;

    EditorStdAttachmentTile(TKD::UiContext& ctx, QString title, QString subtitle, QString icon, bool reversed,
                            QWidget* parent = nullptr);

    const QString& title() const { return m_title; }
    const QString& subtitle() const { return m_subtitle; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    TKD::UiContext& m_ctx;
    const QString m_title, m_subtitle, m_icon;
    const bool m_reversed;
};

} // namespace Tallik::Chat
