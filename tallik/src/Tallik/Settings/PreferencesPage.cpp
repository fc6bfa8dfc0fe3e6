/*
 * Shows a settings menu beside the section chosen in it. The choice is kept in the context, not in
 * the page, so a new page starts from it. A tap stores the choice and asks for an update;
 * refreshWidget then changes the existing widgets in place, or returns false when that cannot be
 * done and createWidget has to build the page. Both get the section from content, which hands back
 * the running one while the choice is unchanged.
 */
#include "Tallik/Settings/PreferencesPage.h"
#include "Tallik/Widgets/Controls/HoverBg.h"

#include "TKD/UiContext.h"
#include "Tallik/Settings/AudioSettings.h"
#include "Tallik/Settings/SettingsDebugPage.h"
#include "Tallik/Settings/SettingsMiscWidget.h"
#include "Tallik/Settings/UpdateSettings.h"
#include "Tallik/Settings/VideoSettings.h"
#include "Tallik/Widgets/Controls/AssetIcon.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Text/KitLabel.h"
#include "Tallik/Widgets/Badges/UpdateBadge.h"
#include "Tallik/Widgets/Layout/DropWidget.h"

#include <QLabel>

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace Tallik::Settings {

using namespace Widgets;

namespace {

struct Chosen {
    explicit Chosen(TKD::UiContext&) {}
    SettingsPage page = SettingsPage::audio;
};

} // namespace

SettingsPage& PreferencesPage::curPage(TKD::UiContext& ctx)
{
    return ctx.single<Chosen>().page;
}

PreferencesPage::PreferencesPage(TKD::UiContext& ctx) : ViewPage(false), m_ctx(ctx)
{
    setTitleType(Utils::ViewPageTitleType::full);
    // A known update overrides the remembered choice, so a page made while one is known starts at
    // the updates section.
    if (UpdateSettings::isUpdateKnown(ctx)) curPage(ctx) = SettingsPage::updates;
}

void PreferencesPage::choose(SettingsPage page)
{
    curPage(m_ctx) = page;
    update();
}

QWidget* PreferencesPage::menuPicture(SettingsPage page, const QString& icon) const
{
    const bool chosen = curPage(m_ctx) == page;
    QWidget* picture = new AssetIcon(m_ctx, "assets/img/" + icon, {24, 24},
                                     QColor::fromRgba(chosen ? KitColors::accent : KitColors::grey));
    // The badge wraps the icon, so for this item the returned widget is the badge, and that is
    // what sits in the row and gets replaced later.
    if (page == SettingsPage::updates) picture = new UpdateBadge(m_ctx, picture);
    return picture;
}

void PreferencesPage::showChoice(const MenuItem& item) const
{
    const bool chosen = curPage(m_ctx) == item.page;
    // Tinted when chosen, white otherwise, highlighted under the pointer.
    item.box->setFills(QColor::fromRgba(chosen ? KitColors::lightAccent : KitColors::lightGreyFill),
                       chosen ? QColor::fromRgba(KitColors::lightAccent) : QColor(Qt::white));
    item.label->setFont(chosen ? KitFont::semibold(15) : KitFont::regular(15));
}

QWidget* PreferencesPage::menuItem(SettingsPage page, const QString& label, const QString& icon)
{
    auto* row = new QWidget;
    auto* l = new QHBoxLayout(row);
    l->setContentsMargins(16, 10, 16, 10);
    l->setSpacing(12);
    QWidget* picture = menuPicture(page, icon);
    l->addWidget(picture);
    QLabel* text = KitLabel::make(label, KitFont::regular(15), QColor::fromRgba(KitColors::darkText));
    l->addWidget(text, 1);
    // With the click cursor; a tap chooses the section.
    auto weak = std::weak_ptr<ViewPage>(shared_from_this());
    HoverBg::Options look;
    look.onTapUp = [this, weak, page] {
        if (weak.lock()) choose(page);
    };
    auto* item = new HoverBg(row, look);
    item->setObjectName("settingsMenu." + label);
    // The last field records the state the icon was drawn in, which lets refreshWidget redraw only
    // icons whose state has changed.
    m_menu.push_back({page, icon, item, picture, text, curPage(m_ctx) == page});
    showChoice(m_menu.back());
    return item;
}

bool PreferencesPage::refreshWidget()
{
    const SettingsPage page = curPage(m_ctx);
    // The debug section stands without the scrollable body: to or from it the page is made anew.
    if (!m_section || (page == SettingsPage::debug) != (m_sectionPage == SettingsPage::debug)) return false;
    // Every item is checked before the first one is changed, so a menu with a deleted widget is
    // left untouched for the rebuild.
    for (const MenuItem& item : m_menu)
        if (!item.box || !item.picture || !item.label) return false;
    // The menu keeps its items, with the hover and the press on them: the choice shows in place.
    for (MenuItem& item : m_menu) {
        showChoice(item);
        const bool chosen = page == item.page;
        // Going from audio to video redraws two icons: audio turns grey and video takes the accent
        // colour, while misc and updates keep theirs.
        if (chosen == item.chosen) continue;
        item.chosen = chosen;
        // The icon, which takes no input, is drawn anew in its other colour.
        QWidget* picture = item.picture;
        if (QLayout* row = picture->parentWidget() ? picture->parentWidget()->layout() : nullptr) {
            Widgets::replaceInLayout(row, picture, menuPicture(item.page, item.icon));
            item.picture = picture;
        }
    }
    if (m_sectionPage == page) return true;
    // Another section takes the place of the one shown, which goes (with its devices and previews).
    QWidget* shown = m_section;
    QLayout* holder = shown->parentWidget() ? shown->parentWidget()->layout() : nullptr;
    if (!holder) return false;
    QWidget* next = content();
    if (page != SettingsPage::debug) next->setFixedWidth(kContentWidth);
    Widgets::replaceInLayout(holder, shown, next);
    return true;
}

// The section is reused only if it still exists and was made for the current choice; a deleted one
// reads as null and is made again. m_sectionPage is set along with each new section, since
// refreshWidget compares it with the choice to see what is on screen.
QWidget* PreferencesPage::content()
{
    const SettingsPage page = curPage(m_ctx);
    if (m_section && m_sectionPage == page) {
        // Out of the build before, which goes on the next turn.
        m_section->setParent(nullptr);
        return m_section;
    }
    m_sectionPage = page;
    switch (page) {
    case SettingsPage::audio: m_section = new AudioSettings(m_ctx); break;
    case SettingsPage::video: m_section = new VideoSettings(m_ctx, kContentWidth); break;
    case SettingsPage::misc: m_section = new SettingsMiscWidget(m_ctx); break;
    case SettingsPage::updates: m_section = new UpdateSettings(m_ctx); break;
    case SettingsPage::debug: m_section = SettingsDebugPage::create(m_ctx); break;
    }
    // Callers put the result straight into a layout, so a section that could not be created
    // becomes an empty widget instead of null.
    if (!m_section) m_section = new QWidget;
    return m_section;
}

QWidget* PreferencesPage::createWidget(Utils::ViewController&, QWidget* parent)
{
    // The entries belong to the previous build; kept, they would make refreshWidget work on
    // widgets that are no longer shown.
    m_menu.clear();
    auto* menu = new QWidget;
    menu->setObjectName("settingsMenu");
    auto* column = new QVBoxLayout(menu);
    column->setContentsMargins(16, 24, 16, 16);
    column->setSpacing(4);
    column->addWidget(menuItem(SettingsPage::audio, "Audio", "speakerphone.svg"));
    column->addWidget(menuItem(SettingsPage::video, "Video", "video-on.svg"));
    column->addWidget(menuItem(SettingsPage::misc, "Misc", "advanced.svg"));
    column->addWidget(menuItem(SettingsPage::updates, "Updates", "updates.svg"));
    column->addStretch();
    QWidget* section = content();
    QWidget* split =
        horizontalSplitContent(menu, curPage(m_ctx) == SettingsPage::debug ? section : scrollContent(section), parent);
    section->show(); // a kept section was hidden by leaving the build before
    return split;
}

} // namespace Tallik::Settings
