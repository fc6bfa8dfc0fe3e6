#include "Tallik/CloudFiles/DropBoxAuthenticator.h"

#include "TKD/UiContext.h"
#include "TKL/Dropbox/DropBoxUtil.h"
#include "Tallik/CloudFiles/DropBoxLoginScreen.h"
#include "Tallik/Widgets/Dialogs/TallikProgressDialog.h"
#include "TallikRest/AccessToken.h"

namespace Tallik::CloudFiles {

using TKL::Dropbox::DropBoxUtil;
using Widgets::TallikProgressDialog;

namespace {

void authenticate(TKD::UiContext& ctx, bool sign, std::function<void()> linked, std::function<void()> notLinked)
{
    auto isLinked = [&ctx, sign] {
        auto& util = DropBoxUtil::of(ctx);
        return sign ? util.signLoggedIn() : util.dropBoxLoggedIn();
    };
    auto run = [](const std::function<void()>& f) {
        if (f) f();
    };
    if (isLinked()) return run(linked);
    TallikProgressDialog::Options o;
    o.caption = "Accessing your Dropbox...";
    TallikProgressDialog::show(ctx, o);
    auto token = [&ctx] { return TallikRest::AccessToken::fromAppConfig(ctx).token; };
    auto done = [&ctx, sign, isLinked, run, linked, notLinked](const std::optional<TKL::TSRError>& error) {
        TallikProgressDialog::hide(ctx);
        if (!error) return run(linked);
        DropBoxLoginScreen::show(ctx, sign ? DBLSMode::dropBoxSign : DBLSMode::dropBox,
                                 [isLinked, run, linked, notLinked] { run(isLinked() ? linked : notLinked); });
    };
    auto& util = DropBoxUtil::of(ctx);
    if (sign)
        util.loadDropBoxSignAccount(token, ctx.tkd.apiURL(), false, done);
    else
        util.loadDropBoxAccount(token, ctx.tkd.apiURL(), false, done);
}

} // namespace

void DropBoxAuthenticator::authenticateDropBox(TKD::UiContext& ctx, std::function<void()> linked,
                                               std::function<void()> notLinked)
{
    authenticate(ctx, false, std::move(linked), std::move(notLinked));
}

void DropBoxAuthenticator::authenticateDropBoxSign(TKD::UiContext& ctx, std::function<void()> linked,
                                                   std::function<void()> notLinked)
{
    authenticate(ctx, true, std::move(linked), std::move(notLinked));
}

} // namespace Tallik::CloudFiles
