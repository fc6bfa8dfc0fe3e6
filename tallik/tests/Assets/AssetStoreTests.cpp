/*
 * Checks the asset store from name to pixel: names resolve to files below one root, pictures load,
 * tints apply, and drawn forms are cached per window. The picture tests ask the store of the
 * fixture's context for a pixmap and compare its pixels as plain ARGB, through small helpers for
 * colour sets and tolerances. The cache tests rely on the fixture making a new context for every
 * test, so each starts from an empty store. The last test paints one icon through a widget and
 * directly, and expects the same pixels at ratio 2.
 */
#include "AssetFixture.h"
#include "TallikUtils/CountryData.h"
#include "TestSupport/TestPaths.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QSvgRenderer>
#include <QPainter>
#include <QWidget>

#include <optional>
#include <set>

using Tallik::Style::AssetStore;

namespace {

using AssetStoreTest = AssetFixture;

// Plain ARGB32 keeps colour and alpha apart, so a half-covered edge pixel of a red picture still
// reads as red and can be compared with the tint.
QImage imageOf(const QPixmap& pm)
{
    return pm.toImage().convertToFormat(QImage::Format_ARGB32);
}

// Colours of a picture: of every pixel with at least minAlpha coverage, without alpha.
std::set<QRgb> coloursOf(const QImage& image, int minAlpha)
{
    std::set<QRgb> colours;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            // Setting the alpha to 255 merges pixels that differ in coverage alone: 0x80FF0000 and
            // 0xFFFF0000 both count as 0xFFFF0000.
            if (qAlpha(p) >= minAlpha) colours.insert(p | 0xFF000000u);
        }
    return colours;
}

// Compares red, green and blue one by one and ignores alpha; a caller that cares about alpha has
// to compare it as well.
bool near(QRgb a, QRgb b, int tolerance)
{
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
           std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

} // namespace

TEST_F(AssetStoreTest, EveryTableNameIsAFileOfItsKind)
{
    const auto names = tableNames();
    // Without this floor an empty or shortened table would pass, since the loop would have little
    // or nothing to check.
    ASSERT_GT(names.size(), 150u);
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        const QString path = store().pathOf("assets/img/" + name);
        ASSERT_TRUE(QFileInfo::exists(path)) << path.toStdString();
        if (name.endsWith(".svg")) {
            QSvgRenderer svg(path);
            EXPECT_TRUE(svg.isValid());
            // An SVG can be valid and still have no size, which would leave no proportions to
            // scale it by.
            EXPECT_FALSE(svg.defaultSize().isEmpty());
        } else {
            QImageReader raster(path);
            EXPECT_TRUE(raster.canRead());
            // The reader calls the format "jpeg" while the files end in .jpg. Any name that ends
            // in neither .svg nor .jpg is expected to be a png.
            EXPECT_EQ(raster.format(), name.endsWith(".jpg") ? "jpeg" : "png");
        }
    }
}

TEST_F(AssetStoreTest, EveryCountryOfTheTablesHasAFlag)
{
    // The set merges the three tables, so a country found in several is checked once, and one
    // found in a single table is not missed.
    std::set<std::string> letters;
    for (const auto& row : TallikUtils::CountryData::callingCodeRows) letters.insert(row.letters);
    for (const auto& row : TallikUtils::CountryData::countryNameRows) letters.insert(row.letters);
    for (const auto& row : TallikUtils::CountryData::nationalNumberRows) letters.insert(row.letters);
    ASSERT_GT(letters.size(), 200u);
    for (const std::string& iso : letters) {
        SCOPED_TRACE(iso);
        const QString name = AssetStore::flagName(QString::fromStdString(iso));
        // The flag file is named in lower case whatever the case of the table's letters: "DE"
        // gives assets/img/flags/de.svg.
        EXPECT_EQ(name, "assets/img/flags/" + QString::fromStdString(iso).toLower() + ".svg");
        EXPECT_NE(store().renderer(name), nullptr);
    }
}

TEST_F(AssetStoreTest, TheCallSoundsLieInTheSoundsFolderOfTheAssets)
{
    const QString made = QString(TK_BINARY_DIR) + "/sounds";
    int files = 0;
    for (QDirIterator it(made, QDir::Files, QDirIterator::Subdirectories); it.hasNext(); ++files) {
        const QFileInfo source(it.next());
        // The path relative to the source folder keeps subfolders in the comparison:
        // dialpad/star.wav is looked up as sounds/dialpad/star.wav below the root.
        const QString rel = QDir(made).relativeFilePath(source.filePath());
        SCOPED_TRACE(rel.toStdString());
        const QFileInfo installed(store().root() + "/sounds/" + rel);
        ASSERT_TRUE(installed.isFile());
        // Equal sizes catch a missing or cut-off copy; the contents are not compared.
        EXPECT_EQ(installed.size(), source.size());
    }
    // If the source folder is absent the iterator yields nothing and the loop passes without a
    // check, so the count is tested too.
    EXPECT_GE(files, 22) << "ringing, connection, ringback, start and end of talk, the conference tones, the "
                            "speaker test and twelve keys";
    for (const char* file : {"ringback.wav", "ringing.wav", "dialpad/pound.wav", "dialpad/star.wav"})
        EXPECT_TRUE(QFileInfo(store().root() + "/sounds/" + file).isFile()) << file;
}

TEST_F(AssetStoreTest, NamesThatLeaveTheFolderHaveNoFile)
{
    const QString root = store().root();
    EXPECT_EQ(root, QCoreApplication::applicationDirPath() + "/data/assets");
    // The first two rows show that the leading "assets/" may be left out. The rest have no file:
    // parent steps, "." parts, absolute paths, doubled slashes, backslashes and the empty name.
    struct Case {
        const char* name;
        const char* file; // below the root; null: none
    } cases[] = {
        {"assets/img/plus.svg", "/img/plus.svg"},
        {"img/flags/de.svg", "/img/flags/de.svg"},
        {"assets/img/../../../etc/passwd", nullptr},
        {"assets/img/./plus.svg", nullptr},
        {"/etc/passwd", nullptr},
        {"assets//img/plus.svg", nullptr},
        {"assets/img\\plus.svg", nullptr},
        {"", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An unresolved name gives an empty string, which in Qt compares equal to the null QString
        // expected here.
        EXPECT_EQ(store().pathOf(c.name), c.file ? root + c.file : QString());
    }
    // This case cannot stand in the table, because a const char* would end at the zero character
    // and read as the valid name plus.svg.
    EXPECT_TRUE(store().pathOf(QString("assets/img/plus.svg") + QChar(0) + "x").isEmpty());
}

TEST_F(AssetStoreTest, TintReplacesTheColoursAndNoTintKeepsThem)
{
    // Rows with a tint expect exactly that colour, also for a flag of several colours and for a
    // png. Rows without one expect the picture's own single colour.
    struct Case {
        const char* name;
        std::optional<QRgb> tint;
        QRgb expected; // of every well-covered pixel
    } cases[] = {
        {"assets/img/plus.svg", 0xFFFF5F5F, 0xFFFF5F5F},         {"assets/img/plus.svg", std::nullopt, 0xFFFFFFFF},
        {"assets/img/home.svg", 0xFF3740F2, 0xFF3740F2},         {"assets/img/home.svg", std::nullopt, 0xFF8993A4},
        {"assets/img/home-on.svg", std::nullopt, 0xFF3740F2},    {"assets/img/trash.svg", std::nullopt, 0xFFFF5F5F},
        {"assets/img/chevron-down.svg", 0xFF172B4D, 0xFF172B4D}, {"assets/img/cc/visa.svg", 0xFF1434CB, 0xFF1434CB},
        {"assets/img/flags/de.svg", 0xFFFFFFFF, 0xFFFFFFFF},     {"assets/img/krisp-k.png", 0xFF38A727, 0xFF38A727},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.tint ? " tinted" : ""));
        std::optional<QColor> tint;
        if (c.tint) tint = QColor::fromRgba(*c.tint);
        const QImage image = imageOf(store().pixmap(c.name, QSize(48, 48), tint));
        ASSERT_EQ(image.size(), QSize(48, 48));
        // Fully opaque pixels carry the colour without rounding from the alpha, so a tolerance of
        // 1 is enough for them. The set must not be empty, or the loop over it would prove
        // nothing.
        const auto colours = coloursOf(image, 255);
        ASSERT_FALSE(colours.empty());
        for (QRgb p : colours) EXPECT_TRUE(near(p, c.expected, 1)) << std::hex << p;
        if (c.tint) {
            // Edge pixels down to alpha 64 must have the tint as well, with more room for
            // rounding: one step of a premultiplied channel at alpha 64 is worth about 255 / 64 =
            // 4 steps of the plain colour.
            for (QRgb p : coloursOf(image, 64)) EXPECT_TRUE(near(p, c.expected, 4)) << std::hex << p;
        }
    }
}

TEST_F(AssetStoreTest, ATranslucentTintKeepsItsAlphaAndOwnColourPicturesKeepSeveralColours)
{
    const QImage half = imageOf(store().pixmap("assets/img/plus.svg", QSize(48, 48), QColor(255, 0, 0, 128)));
    int maxAlpha = 0;
    for (int y = 0; y < half.height(); ++y)
        for (int x = 0; x < half.width(); ++x) maxAlpha = std::max(maxAlpha, qAlpha(half.pixel(x, y)));
    // The tint's alpha multiplies the picture's coverage, so fully covered pixels end at 128 and
    // edge pixels below it. The maximum over the picture is therefore the tint's own alpha.
    EXPECT_NEAR(maxAlpha, 128, 1);

    // Both colours must survive in one picture, which a single-colour fill would not allow.
    const auto scene = coloursOf(imageOf(store().pixmap("assets/img/rainy_clouds.svg", QSize(140, 108))), 255);
    EXPECT_TRUE(scene.count(0xFFF3F4F6));
    EXPECT_TRUE(scene.count(0xFF8993A4));
}

TEST_F(AssetStoreTest, EachDrawnFormIsCachedPerWindow)
{
    const QString plus = "assets/img/plus.svg";
    const QPixmap a = store().pixmap(plus, QSize(16, 16), QColor(Qt::red));
    // A pixmap's cache key stays the same while its data is shared. Equal keys thus show that the
    // stored pixmap came back, not a new one that merely looks alike.
    EXPECT_EQ(store().pixmap(plus, QSize(16, 16), QColor(Qt::red)).cacheKey(), a.cacheKey());
    EXPECT_EQ(store().cachedPixmaps(), 1);
    EXPECT_NE(store().pixmap(plus, QSize(16, 16), QColor(Qt::blue)).cacheKey(), a.cacheKey());
    EXPECT_NE(store().pixmap(plus, QSize(16, 16)).cacheKey(), a.cacheKey());
    const QPixmap twice = store().pixmap(plus, QSize(16, 16), QColor(Qt::red), 2.0);
    // The size asked for is logical and the pixels follow the ratio: 16 x 16 at 2.0 is 32 x 32
    // pixels that still measure 16 x 16.
    EXPECT_EQ(twice.size(), QSize(32, 32));
    EXPECT_EQ(twice.deviceIndependentSize(), QSizeF(16, 16));
    // Four forms are held: red, blue, untinted, and red at ratio 2. The repeated red request added
    // none.
    EXPECT_EQ(store().cachedPixmaps(), 4);

    auto other = makeContext(2);
    AssetStore& second = AssetStore::of(*other);
    EXPECT_NE(&second, &store());
    // The second window's store starts empty although the first already holds the same picture, so
    // drawn forms are not shared between contexts.
    EXPECT_EQ(second.cachedPixmaps(), 0);
    EXPECT_FALSE(second.pixmap(plus, QSize(16, 16), QColor(Qt::red)).isNull());
    EXPECT_EQ(second.cachedPixmaps(), 1);
}

TEST_F(AssetStoreTest, AMissingPictureDrawsNothingAndIsReportedOnce)
{
    EXPECT_TRUE(store().pixmap("assets/img/no-such-picture.svg", QSize(16, 16)).isNull());
    EXPECT_TRUE(store().pixmap("assets/img/no-such-picture.svg", QSize(20, 20)).isNull());
    EXPECT_TRUE(store().pixmap("assets/img/no-such-picture.png", QSize(20, 20)).isNull());
    // An existing picture asked for at zero width also gives a null pixmap.
    EXPECT_TRUE(store().pixmap("assets/img/plus.svg", QSize(0, 16)).isNull());
    int svgLines = 0;
    for (const auto& t : TKDFake::Core::instance().logTexts("warning"))
        if (t.find("no-such-picture.svg") != std::string::npos) ++svgLines;
    // The svg was asked for at two sizes and logged once, so the report goes by name and not by
    // drawn form. The missing png has its own name and is left out of this count.
    EXPECT_EQ(svgLines, 1);
    // Null results take no place in the cache.
    EXPECT_EQ(store().cachedPixmaps(), 0);
}

namespace {

// Paints one icon filling the widget, as the kit's controls do.
class IconCanvas : public QWidget {
public:
    explicit IconCanvas(AssetStore& store) : m_store(store) { resize(24, 24); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        m_store.paint(p, QRectF(0, 0, 24, 24), "assets/img/add.svg", QColor(0xFF172B4D));
    }

private:
    // Held by reference, so the store, and with it the context, must outlive the widget. In the
    // test below the canvas is a local and goes before TearDown drops the context.
    AssetStore& m_store;
};

} // namespace

TEST_F(AssetStoreTest, AWidgetRenderedAtRatioTwoPaintsTheIconAtTwiceItsPixels)
{
    IconCanvas canvas(store());
    QPixmap rendered(48, 48);
    // Must be set before rendering: 48 pixels at ratio 2 make 24 logical units, just the size of
    // the canvas.
    rendered.setDevicePixelRatio(2);
    rendered.fill(Qt::transparent);
    // DrawChildren alone leaves out the window background, so the ground stays transparent as in
    // the direct picture.
    canvas.render(&rendered, QPoint(), QRegion(), QWidget::DrawChildren);

    QImage direct(48, 48, QImage::Format_ARGB32_Premultiplied);
    direct.setDevicePixelRatio(2);
    direct.fill(Qt::transparent);
    {
        QPainter p(&direct);
        store().paint(p, QRectF(0, 0, 24, 24), "assets/img/add.svg", QColor(0xFF172B4D));
    }
    const QImage a = imageOf(rendered), b = direct.convertToFormat(QImage::Format_ARGB32);
    int differing = 0;
    // Counts pixels that are off by more than 8 in a colour channel or in alpha. An icon drawn at
    // 24 px and enlarged would have soft edges and fail here, while small rounding differences
    // pass.
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 48; ++x)
            if (!near(a.pixel(x, y), b.pixel(x, y), 8) || std::abs(qAlpha(a.pixel(x, y)) - qAlpha(b.pixel(x, y))) > 8)
                ++differing;
    EXPECT_EQ(differing, 0) << "the rendered widget's icon was scaled up from a 24 px picture";
}
