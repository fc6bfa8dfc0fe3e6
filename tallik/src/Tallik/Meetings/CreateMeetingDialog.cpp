#include "Tallik/Meetings/CreateMeetingDialog.h"

#include "TKD/UiContext.h"
#include "TKD/Zaz/ZazClient.h"
#include "TKD/Zaz/ZazMeetingsManager.h"
#include "TKD/Zaz/ZazPersona.h"
#include "Tallik/Widgets/DialogWidget.h"
#include "Tallik/Widgets/OverlayLayer.h"

#include <QPointer>

namespace Tallik::Meetings {

using namespace Widgets;

void CreateMeetingDialog::show(TKD::UiContext& ctx, CreateMeetingForm::DoCreate doCreate)
{
    auto holder = std::make_shared<QPointer<QWidget>>();
    auto form = new CreateMeetingForm(ctx, [&ctx, holder, doCreate](const TKD::Zaz::ZazCreateMeetingInfo& info) {
        if (doCreate) {
            doCreate(info);
        } else if (auto* client = TKD::Zaz::ZazClient::single(ctx)) {
            if (auto persona = client->selectedPersona(); persona && persona->meetings())
                persona->meetings()->createNew(info);
        }
        if (*holder) OverlayLayer::removeWidget(ctx, *holder);
    });
    DialogWidgetOptions o;
    o.width = 600;
    o.minSize = QSize(600, 500);
    o.maxSize = QSize(600, 720);
    o.scroll = true;
    auto* dialog = new DialogWidget(ctx, form, "Schedule meeting", o);
    *holder = dialog;
    OverlayLayer::showDialog(ctx, dialog);
}

} // namespace Tallik::Meetings
