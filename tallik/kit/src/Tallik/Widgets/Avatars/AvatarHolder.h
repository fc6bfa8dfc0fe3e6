#pragma once
// Tallik::Widgets::AvatarHolder: the base of the avatar controls that follow a model: holds the
// current tile, takes the tile's size, and builds it again on a model event while it is shown
// (a hidden control builds on its next show).
#include "TKD/TkdAvatarInfo.h"
#include "Tallik/Widgets/Avatars/AvatarBorderType.h"

#include <QPointer>
#include <QWidget>

namespace TKD {
class UiContext;
}

namespace Tallik::Widgets {

// The named arguments of the user and contact avatars.
struct ModelAvatarOptions {
    double borderRadius = 4;
    AvatarBorderType borderType = AvatarBorderType::dual;
    bool showStatus = true;
};

class AvatarHolder : public QWidget {
public:
    explicit AvatarHolder(QWidget* parent = nullptr);

    // The renderer's tile of a description with the options' border and radius and the status.
    static QWidget* tileOf(TKD::UiContext& ctx, const TKD::TkdAvatarInfo& info, double height, double width,
                           const ModelAvatarOptions& options, QWidget* status, QWidget* parent);

    QWidget* tile() const { return m_tile; }
    int builds() const { return m_builds; }

protected:
    // The tile of the current fields.
    virtual QWidget* buildTile() = 0;
    // Builds now when shown, else on the next show.
    void redraw();
    // Builds now; subclasses call it at the end of their constructor.
    void rebuildTile();
    void showEvent(QShowEvent* event) override;

private:
    QPointer<QWidget> m_tile;
    bool m_stale = false;
    int m_builds = 0;
};

} // namespace Tallik::Widgets
