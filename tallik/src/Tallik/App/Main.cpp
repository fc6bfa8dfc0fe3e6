#include "Tallik/App/Main.h"

#include "TKD/UiContext.h"
#include "Tallik/App/AppWindow.h"
#include "Tallik/App/IncomingCallWindow.h"
#include "Tallik/App/MWLeftPanelButton.h"
#include "Tallik/App/MainWindow.h"
#include "Tallik/App/WindowArgs.h"
#include "Tallik/App/ZoneGuard.h"
#include "Tallik/Conf/ConfWindow.h"
#include "Tallik/Dev/UiProbe.h"
#include "Tallik/Settings/UpdateDialog.h"
#include "Tallik/Style/AssetStore.h"
#include "Tallik/Widgets/Badges/UnreadBadge.h"
#include "Tallik/Widgets/Text/FadeText.h"
#include "Tallik/Widgets/Layout/ChildLookup.h"

namespace Tallik::App {

namespace {

// The probe reads a main-window tab as its alert count's badge text, and a picker's chip as the
// name it shows.
void installProbeReaders()
{
    static const bool installed = [] {
        Dev::UiProbe::addTextReader([](const QWidget* w) -> std::optional<QString> {
            if (auto* tab = dynamic_cast<const MWLeftPanelButton*>(w)) return Widgets::UnreadBadge::text(tab->alerts());
            if (w->objectName() == QLatin1String("contactChip"))
                if (auto* name = Widgets::childOf<Widgets::FadeText>(w, "selectedName")) return name->text();
            return std::nullopt;
        });
        return true;
    }();
    (void)installed;
}

QWidget* secondaryWindow(TKD::UiContext& ctx, const WindowArgs& args, QWidget* parent)
{
    if (args.kind != WindowArgs::Kind::Conference) {
        IncomingCallWindow::initWindow(ctx);
        return IncomingCallWindow::create(ctx, parent);
    }
    Conf::ConfWindow::initWindow(ctx);
    return Conf::ConfWindow::create(ctx, parent);
}

} // namespace

QWidget* Main::run(TKD::UiContext& ctx, const QStringList& args, QWidget* parent)
{
    QWidget* root = nullptr;
    ZoneGuard::run(ctx, [&] {
        const WindowArgs window = WindowArgs::parse(args);
        // The fonts, once per process, from the first window's asset folder.
        Style::AssetStore::of(ctx);
        if (window.kind != WindowArgs::Kind::Main) {
            ctx.log.info(QStringLiteral("Starting the %1 with [%2]").arg(window.name, window.payload));
            root = secondaryWindow(ctx, window, parent);
            return;
        }
        ctx.log.info(QStringLiteral("Starting the application [%1] [%2]")
                         .arg(TKD::Tkd::str(ctx.main.exeDir()), ctx.tkd.appDir()));
        // Update proposals reach the window from its start, the sign-in screen included.
        Settings::UpdateDialog::init(ctx);
        MainWindow::initWindow(ctx);
        MainWindow::tryStartUserSession(ctx);
        root = MainWindow::create(ctx, parent);
    });
    installProbeReaders();
    Dev::UiProbe::installIfAsked(root, ctx.windowId());
    return root;
}

} // namespace Tallik::App
