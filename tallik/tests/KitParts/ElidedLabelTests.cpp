#include "KitFixture.h"
#include "Tallik/Widgets/Text/ElidedLabel.h"
#include "Tallik/Widgets/Text/KitFont.h"

#include <QApplication>

using namespace Tallik::Widgets;

using ElidedLabelTest = KitFixture;

// At the width it asks for, a label shows its whole text, also one whose advance is not a whole
// number of pixels or that ends in blanks; narrower, it ends in an ellipsis.
TEST_F(ElidedLabelTest, AtItsOwnWidthTheWholeTextShows)
{
    for (const char* text : {"Mobile,  ", "Home,  ", "Mobile,  $0.012/m", "(202) 555-0199", "Work"}) {
        SCOPED_TRACE(text);
        for (const QFont& font : {KitFont::regular(13), KitFont::regular(15), KitFont::semibold(14)}) {
            ElidedLabel label(text, font, Qt::black);
            label.resize(label.sizeHint());
            label.show();
            QApplication::processEvents();
            EXPECT_EQ(label.text(), text) << font.pointSizeF() << " " << label.width();
            label.resize(label.sizeHint().width() - 8, label.height());
            QApplication::processEvents();
            EXPECT_TRUE(label.text().endsWith(QChar(0x2026))) << label.text().toStdString();
            EXPECT_EQ(label.fullText(), text);
        }
    }
}
