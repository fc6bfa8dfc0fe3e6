// A sheet of every picture of the table and the three faces, grabbed off screen to
// <build>/tallik/assets-sheet.png for a look.
#include "AssetFixture.h"
#include "Tallik/Style/Fonts.h"

#include <QImage>
#include <QPainter>

using Tallik::Style::Fonts;

namespace {

using AssetSheetTest = AssetFixture;

} // namespace

// The test checks no pixels: it passes once the sheet is saved and reads back at the right size,
// and the drawing itself is for the eye.
TEST_F(AssetSheetTest, EveryPictureAndFaceOnOneSheet)
{
    const auto names = tableNames();
    const QStringList flags = {"us", "de", "fr", "gb", "jp", "br", "in", "za", "ch", "ca", "xk", "ua"};
    constexpr int cell = 112, icon = 40, columns = 12;
    // Rounds up, so a part-filled last row still gets its height: 150 names and 12 flags give (162
    // + 11) / 12 = 14 rows.
    const int rows = int((names.size() + flags.size() + columns - 1) / columns);
    const int textTop = rows * cell + 16;
    QImage sheet(columns * cell, textTop + 3 * 48 + 16, QImage::Format_ARGB32_Premultiplied);
    sheet.fill(Qt::white);
    {
        // The painter lives in this inner block so that it has ended before the sheet is saved
        // below.
        QPainter p(&sheet);
        p.setRenderHint(QPainter::Antialiasing);
        int i = 0;
        // The cell follows from the shared counter i, which each call moves on by one, so names
        // and flags run on without a gap: i = 13 lands in column 1 of row 1.
        const auto place = [&](const QString& name, const QString& label, std::optional<QColor> tint) {
            const QRect box((i % columns) * cell, (i / columns) * cell, cell, cell);
            // On a light and on a dark ground, for the white pictures.
            const QRect light(box.left() + 2, box.top() + 2, cell / 2 - 2, cell - 4);
            const QRect dark(box.left() + cell / 2, box.top() + 2, cell / 2 - 2, cell - 4);
            p.fillRect(light, QColor(0xF3, 0xF4, 0xF6));
            p.fillRect(dark, QColor(0x17, 0x2B, 0x4D));
            // Fits the picture into 40 x 40 with its proportions kept; one twice as wide as high
            // becomes 40 x 20.
            const QSize size = store().naturalSize(name).scaled(icon, icon, Qt::KeepAspectRatio);
            for (const QRect& half : {light, dark})
                store().paint(p,
                              QRect(half.center().x() - size.width() / 2, half.top() + 10, size.width(), size.height()),
                              name, tint);
            // The white strip covers the foot of both grounds, as the dark label would not be
            // readable on the dark half.
            p.fillRect(QRect(box.left() + 2, box.bottom() - 26, cell - 4, 24), Qt::white);
            p.setPen(QColor(0x17, 0x2B, 0x4D));
            p.setFont(Fonts::font(Fonts::Face::Regular, 10));
            p.drawText(box.adjusted(2, 0, -2, -6), Qt::AlignHCenter | Qt::AlignBottom | Qt::TextWrapAnywhere, label);
            ++i;
        };
        for (const QString& name : names) place("assets/img/" + name, name, std::nullopt);
        for (const QString& iso : flags) place(Tallik::Style::AssetStore::flagName(iso), "flag " + iso, std::nullopt);
        int y = textTop;
        for (auto face : {Fonts::Face::Regular, Fonts::Face::Semibold, Fonts::Face::Bold}) {
            p.setFont(Fonts::font(face, 28));
            p.drawText(QRect(16, y, sheet.width() - 32, 48), Qt::AlignVCenter,
                       Fonts::kitFamily(face) + ": The quick brown fox jumps over the lazy dog 0123456789");
            y += 48;
        }
    }
    const QString out = QCoreApplication::applicationDirPath() + "/assets-sheet.png";
    ASSERT_TRUE(sheet.save(out));
    // Reading the file back shows that a whole picture reached the disk.
    EXPECT_EQ(QImage(out).size(), sheet.size());
}
