#pragma once
// Tallik::Style::Fonts: the kit's text faces, Source Sans Pro 400, 600 and 700 from the asset
// folder's fonts/. The kit names them "source-sans-pro-regular", "source-sans-pro-semibold" and
// "source-sans-pro-bold" (or "regular", "semibold", "bold"); sizes are pixel sizes.
// Registration is process state by nature (QFontDatabase and QFont's substitutions belong to the
// application), so it happens once per process, from the first window's asset folder; everything
// else here is stateless.
#include <QFont>
#include <QString>
#include <QStringList>

#include <optional>

namespace Tallik::Style {

class Fonts {
public:
    enum class Face { Regular, Semibold, Bold };

    // The family the font files carry.
    static const QString family;
    // System faces that draw what the bundled faces lack (emoji, CJK), in the order they are tried.
    static QStringList fallbackFamilies();

    // Adds the three files of <assetsDir>/fonts to the application's fonts and maps the kit's
    // names onto the family. The first call does the work; every call returns its result (true
    // when all three faces were added).
    static bool registerOnce(const QString& assetsDir);

    // The face of a kit family name; nullopt for any other name.
    static std::optional<Face> faceOf(const QString& kitFamily);
    // The kit's name of a face ("source-sans-pro-semibold").
    static QString kitFamily(Face face);
    static QFont::Weight weightOf(Face face);

    static QFont font(Face face, qreal pixelSize);
    // A kit family name at a pixel size; an unknown name gives the regular face.
    static QFont font(const QString& kitFamily, qreal pixelSize);
};

} // namespace Tallik::Style
