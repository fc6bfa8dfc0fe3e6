#include "Tallik/Style/Fonts.h"

#include <QFontDatabase>
#include <QStringList>

#include <array>
#include <mutex>

namespace Tallik::Style {

namespace {

struct FaceRow {
    Fonts::Face face;
    const char* kitName;
    const char* shortName;
    const char* file;
    QFont::Weight weight;
};

constexpr std::array<FaceRow, 3> faces{{
    {Fonts::Face::Regular, "source-sans-pro-regular", "regular", "SourceSansPro-Regular.ttf", QFont::Normal},
    {Fonts::Face::Semibold, "source-sans-pro-semibold", "semibold", "SourceSansPro-Semibold.ttf", QFont::DemiBold},
    {Fonts::Face::Bold, "source-sans-pro-bold", "bold", "SourceSansPro-Bold.ttf", QFont::Bold},
}};

const FaceRow& rowOf(Fonts::Face face)
{
    for (const FaceRow& r : faces)
        if (r.face == face) return r;
    return faces[0];
}

} // namespace

const QString Fonts::family = QStringLiteral("Source Sans Pro");

QStringList Fonts::fallbackFamilies()
{
    return {QStringLiteral("Noto Color Emoji"), QStringLiteral("Noto Sans CJK SC"), QStringLiteral("Noto Sans CJK JP")};
}

bool Fonts::registerOnce(const QString& assetsDir)
{
    static std::once_flag once;
    static bool registered = false;
    std::call_once(once, [&] {
        bool all = true;
        for (const FaceRow& r : faces) {
            const int id = QFontDatabase::addApplicationFont(assetsDir + "/fonts/" + r.file);
            all = all && id >= 0 && QFontDatabase::applicationFontFamilies(id).contains(family);
        }
        for (const FaceRow& r : faces) {
            QFont::insertSubstitution(r.kitName, family);
            QFont::insertSubstitution(r.shortName, family);
        }
        // The bundled faces have Latin glyphs only: emoji and CJK text falls back to the system's faces.
        QFont::insertSubstitutions(family, fallbackFamilies());
        registered = all;
    });
    return registered;
}

std::optional<Fonts::Face> Fonts::faceOf(const QString& kitFamily)
{
    for (const FaceRow& r : faces)
        if (kitFamily == QLatin1String(r.kitName) || kitFamily == QLatin1String(r.shortName)) return r.face;
    return std::nullopt;
}

QString Fonts::kitFamily(Face face)
{
    return rowOf(face).kitName;
}

QFont::Weight Fonts::weightOf(Face face)
{
    return rowOf(face).weight;
}

QFont Fonts::font(Face face, qreal pixelSize)
{
    QFont f(family);
    f.setWeight(weightOf(face));
    f.setPixelSize(qMax(1, qRound(pixelSize)));
    f.setStyleStrategy(QFont::PreferAntialias);
    return f;
}

QFont Fonts::font(const QString& kitFamily, qreal pixelSize)
{
    return font(faceOf(kitFamily).value_or(Face::Regular), pixelSize);
}

} // namespace Tallik::Style
