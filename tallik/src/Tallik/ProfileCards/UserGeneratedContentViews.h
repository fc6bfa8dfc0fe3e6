#pragma once
// Tallik::ProfileCards::UserGeneratedContentViews: the view of each card kind in its slot: the
// caption over the memo, the links, the documents' names, the pictures, the contacts, the chosen
// numbers or the payment request; the new-card placeholder is a "+" in a dotted frame.
#include "Tallik/ProfileCards/UserGeneratedContent.h"

class QWidget;

namespace TKD {
class UiContext;
}

namespace Tallik::ProfileCards::UserGeneratedContentViews {

QWidget* build(TKD::UiContext& ctx, const UserGeneratedContent& card, int width);

} // namespace Tallik::ProfileCards::UserGeneratedContentViews
