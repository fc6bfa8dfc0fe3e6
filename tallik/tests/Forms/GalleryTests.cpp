/*
 * Draws labels, icons, combo boxes and dialogs in chosen states and saves pictures of them; the
 * one check made is that a dialog was found. Widgets on a host of their own go straight to both(),
 * while those in the kit's window or its overlay go through page(), which lets a turn pass and
 * then takes the whole root. Pictures within a test build on the state the earlier steps left, so
 * the steps can't be reordered freely.
 */
#include "FormsFixture.h"
#include "Tallik/Assets.h"
#include "Tallik/Widgets/Controls/ComboBox.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/KitLineEdit.h"
#include "Tallik/Widgets/Text/OverflowText.h"
#include "Tallik/Widgets/Text/StyleText.h"
#include "Tallik/Widgets/Dialogs/TallikInputDialog.h"
#include "Tallik/Widgets/Dialogs/TallikProgressDialog.h"
#include "Tallik/Widgets/Layout/ChildLookup.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <functional>

using namespace Tallik::Widgets;
using Tallik::Assets;

namespace {

// Grabs of every control and state at pixel ratio 1 and 2 into <build>/grabs/forms-*.png, for a
// look against the kit's colours, sizes and fonts.
class FormsGallery : public FormsFixture {
protected:
    void both(QWidget& w, const QString& name)
    {
        grab(w, "forms-" + name);
        grab2x(w, "forms-" + name, Qt::white);
    }
    void page(const QString& name)
    {
        turn();
        both(*root(), name);
    }
};

TEST_F(FormsGallery, Labels)
{
    QWidget host;
    onWhite(host);
    auto* column = new QVBoxLayout(&host);
    column->setContentsMargins(10, 10, 10, 10);
    column->addWidget(StyleText::overflow("Short label"));
    column->addWidget(StyleText::overflow("A label far too long for its place fades out at the end"));
    auto* row = new QHBoxLayout;
    row->addWidget(StyleText::expandedOverflow("Expanded label"));
    row->addWidget(StyleText::overflow("then plain"));
    column->addLayout(row);
    // With margins of 10 on both sides, 220 leaves 200 pixels for a label, too little for the long
    // text, so the fade shows.
    host.resize(220, 100);
    host.show();
    both(host, "labels");
}

TEST_F(FormsGallery, Icons)
{
    QWidget host;
    onWhite(host);
    auto* grid = new QGridLayout(&host);
    grid->setContentsMargins(10, 10, 10, 10);
    grid->setSpacing(12);
    // Kept as callables so that each icon is made at the moment the loop puts it into the grid.
    const std::function<QWidget*()> icons[] = {
        [&] { return Assets::add(ctx(), QColor::fromRgba(KitColors::accent)); },
        [&] { return Assets::alert(ctx()); },
        [&] { return Assets::check(ctx(), 16, 16); },
        [&] { return Assets::chevronDown(ctx(), 16, 16); },
        [&] { return Assets::chevronDownBold(ctx()); },
        [&] { return Assets::chevronRight(ctx()); },
        [&] { return Assets::deleteIcon(ctx()); },
        [&] { return Assets::dotsVertical(ctx(), 24, 24); },
        [&] { return Assets::nobody(ctx()); },
    };
    int column = 0;
    for (const auto& make : icons) grid->addWidget(make(), 0, column++, Qt::AlignCenter);
    // Spanning six columns keeps a wide picture from stretching column 0 and pushing the icons
    // above it apart.
    grid->addWidget(Assets::notFound(ctx()), 1, 0, 1, 6, Qt::AlignLeft);
    // Starts again at the left: the seven cards take columns 0 to 6 of the third row.
    column = 0;
    for (const char* brand :
         {"Visa Card", "Master Card", "American Express", "Discover Card", "Diners Club", "JCB", "Union Pay"})
        grid->addWidget(Assets::creditCard(ctx(), brand), 2, column++, Qt::AlignCenter);
    host.show();
    host.adjustSize();
    both(host, "icons");
}

TEST_F(FormsGallery, ComboBox)
{
    onWhite(*root());
    const auto items = [] {
        return std::vector<ComboBoxItem>{{"Once", "once"}, {"Every day", "daily", true}, {"Every week", "weekly"}};
    };
    auto* shortText = new ComboBox(ctx(), "Every day", items, nullptr, StyleText::regular16(), root());
    shortText->setGeometry(40, 40, 300, 44);
    auto* longText = new ComboBox(ctx(), "Built-in speakers of the conference room display", items, nullptr,
                                  StyleText::regular16(), root());
    longText->setGeometry(40, 100, 300, 44);
    auto* small = new ComboBox(ctx(), "Semibold 14", items, nullptr, StyleText::semibold14(), root());
    small->setGeometry(400, 40, 200, 44);
    // A child made after its parent was shown stays hidden until it is shown itself.
    for (QWidget* w : {static_cast<QWidget*>(shortText), static_cast<QWidget*>(longText), static_cast<QWidget*>(small)})
        w->show();
    page("combo-fields");
    // Calls the click handler directly, with the box as its own argument, so no pointer position
    // is involved.
    shortText->_onClick(shortText);
    page("combo-open");
}

TEST_F(FormsGallery, InputDialog)
{
    onWhite(*root());
    TallikInputDialog::present(
        ctx(), "Add new menu", [](const QString&) {}, "Name the new menu of this call flow", "Add new menu");
    page("input-empty");
    auto* dialog = childOf<TallikInputDialog>(root(), "inputDialog");
    ASSERT_NE(dialog, nullptr);
    dialog->field()->setText("Main menu");
    page("input-filled");
    TallikInputDialog::present(
        ctx(), "Set name", [](const QString&) {}, "A longer message that runs\nover two lines",
        "Set name of the greeting played first", QString("Greeting"));
    // The second dialog was presented over the first; deleting the closed one before the picture
    // leaves only the new one in the window.
    settle();
    page("input-value");
}

TEST_F(FormsGallery, UploadProgress)
{
    onWhite(*root());
    TallikProgressDialog::showUploadProgress(ctx(), "/tmp/a.png", 1, "Upload photo", [](const auto&) {});
    // The progress is still 0 here, so the ring is caught while it spins.
    clock().advance(400);
    page("upload-spinning");
    progress = 416;
    // The ring reads the progress on a timer, so the clock must move before 416 thousandths, 41.6
    // percent, shows as 42.
    clock().advance(30);
    page("upload-42");
}

} // namespace
