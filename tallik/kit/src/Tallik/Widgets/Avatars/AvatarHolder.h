#pragma once
// Tallik::Widgets::AvatarHolder: the base of the avatar controls that follow a model: holds the
// current tile, takes the tile's size, and brings it up to date on a model event while it is shown
// (a hidden control on its next show). A tile that would show the same picture is kept, so its
// network picture (its download and its fade-in) goes on; only what changed in place follows.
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
    // How often the tile was brought up to date, kept or made anew.
    int builds() const { return m_builds; }

protected:
    // The tile of the current fields.
    virtual QWidget* buildTile() = 0;
    // Whether a tile built now would show what the last one shows; each call notes what the
    // current fields show. False: the tile is made anew.
    virtual bool showsAsBefore() { return false; }
    // Brings a kept tile up to date in place (a status dot's colour).
    virtual void refreshTile(QWidget*) {}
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
