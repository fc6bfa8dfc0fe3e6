#pragma once
// The title-bar kinds, back-button kinds and root areas of the page stack, with their text forms
// ("ViewPageTitleType.full").
#include "TKD/TkdUIConfig.h"

#include <QString>

namespace Tallik::Utils {

enum class ViewPageTitleType { full, small, tiny };
enum class ViewPageBackButtonType { back, close };
// The root areas of the main window, in order; the configuration keeps a splitter position for each.
using Pages = TKD::TkdUIConfig::Pages;

QString toString(ViewPageTitleType t);
QString toString(ViewPageBackButtonType t);
QString toString(Pages p);

} // namespace Tallik::Utils
