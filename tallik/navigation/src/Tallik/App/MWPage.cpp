/*
 * Turns a page into its text, with toString putting the type's name before what nameOf gives.
 */
#include "Tallik/App/MWPage.h"

namespace Tallik::App {

QString nameOf(MWPage page)
{
    switch (page) {
    case MWPage::home: return QStringLiteral("home");
    case MWPage::phone: return QStringLiteral("phone");
    case MWPage::contacts: return QStringLiteral("contacts");
    case MWPage::chat: return QStringLiteral("chat");
    case MWPage::groups: return QStringLiteral("groups");
    case MWPage::profile: return QStringLiteral("profile");
    case MWPage::settings: return QStringLiteral("settings");
    }
    // Reached only by a value outside the enum, such as MWPage(9), which reads as home.
    return QStringLiteral("home");
}

QString toString(MWPage page)
{
    return QStringLiteral("MWPage.") + nameOf(page);
}

} // namespace Tallik::App
