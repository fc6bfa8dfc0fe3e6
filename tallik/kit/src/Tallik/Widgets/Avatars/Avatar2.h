#pragma once
// Tallik::Widgets::Avatar2: the avatar renderer behind most avatar tiles: from one avatar
// description and a size (height before width) it builds the downloaded picture, a +N tile or a
// default picture (initials or an icon on one of seven gradients), with the ring kinds of
// AvatarBorderType and an optional status control at the bottom-right corner; it also composes
// up to four member tiles into one. Picture addresses other than https show the default picture.
// Every tile also paints into a given QPainter (paint, paintDefault, paintPlus, paintPicture).
// Stateless.
#include "TKD/TkdAvatarInfo.h"
#include "Tallik/Widgets/Avatars/AvatarBorderType.h"
#include "Tallik/Widgets/Theme/KitColors.h"

#include <QColor>
#include <QLinearGradient>
#include <QRectF>
#include <QString>

#include <vector>

class QImage;
class QPainter;
class QWidget;

namespace TKD {
class UiContext;
}

namespace Tallik::Widgets {

// The named arguments of Avatar2's builds.
struct Avatar2Style {
    AvatarBorderType border = AvatarBorderType::none;
    double borderRadius = 4;
    QString icon = QStringLiteral("assets/img/user-fat.svg");
};

class Avatar2 {
public:
    static constexpr QRgb kRingColor = KitColors::selectionBlue;
    static constexpr QRgb kPlusBackground = KitColors::lightGreyFill;
    static constexpr double kRingWidth = 1.5;
    static constexpr double kWhiteFrame = 3;
    // The status control's overhang beyond the tile's right and bottom edges.
    static constexpr int kStatusOverhang = 4;
    static const QString kUserIcon;  // "assets/img/user-fat.svg"
    static const QString kUsersIcon; // "assets/img/users.svg"

    using Style = Avatar2Style;

    // Where a tile's parts go: the outer size, the picture's rectangle and radius, the white
    // frame and the ring on the outer edge.
    struct Frame {
        QSizeF outer;
        QRectF content;
        double contentRadius = 0;
        bool whiteFrame = false;
        double whiteRadius = 0;
        bool ring = false;
        double ringRadius = 0;
    };
    static Frame frameOf(const Style& style, bool tallik, double height, double width, bool picture);

    // The tile of a description; status (may be null) is stacked 4 px beyond the tile's
    // bottom-right corner, in a container enlarged to hold it. A +N tile drops the status.
    static QWidget* buildWidget(TKD::UiContext& ctx, const TKD::TkdAvatarInfo& info, double height, double width,
                                const Style& style = {}, QWidget* status = nullptr, QWidget* parent = nullptr);
    static QWidget* buildDefaultWidget(TKD::UiContext& ctx, const TKD::TkdAvatarInfo& info, double height, double width,
                                       const Style& style = {}, QWidget* parent = nullptr);
    static QWidget* buildPlusWidget(TKD::UiContext& ctx, int count, double height, double width,
                                    QWidget* parent = nullptr);
    // One to four member tiles combined; one tile comes back itself (cut to the radius when not 0).
    static QWidget* buildGridWidget(std::vector<QWidget*> children, double borderRadius, AvatarBorderType border,
                                    double height, double width, QWidget* parent = nullptr);

    static QLinearGradient bgColor(int64_t index);
    // A gradient from two 24-bit colours; spans 0 .. 1 of the shape it fills.
    static QLinearGradient makeBgColor(QRgb bottom, QRgb top);
    static QString plusText(int count) { return "+" + QString::number(count); }

    // Painter forms, the tile's top-left at topLeft. paint: the picture when given (and the
    // address is https), else the +N tile, else the default picture.
    static void paint(TKD::UiContext& ctx, QPainter& p, QPointF topLeft, const TKD::TkdAvatarInfo& info, double height,
                      double width, const Style& style = {}, const QImage* picture = nullptr);
    static void paintDefault(TKD::UiContext& ctx, QPainter& p, QPointF topLeft, const TKD::TkdAvatarInfo& info,
                             double height, double width, const Style& style = {});
    static void paintPlus(QPainter& p, QPointF topLeft, int count, double height, double width);
    static void paintPicture(QPainter& p, QPointF topLeft, const QImage& image, bool smooth, bool tallik, double height,
                             double width, const Style& style = {}, double opacity = 1.0);
};

} // namespace Tallik::Widgets
