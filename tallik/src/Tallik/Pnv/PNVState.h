#pragma once
// Tallik::Pnv::PNVState: the model of one phone-number verification: the number being entered,
// the channels the service offers for its country (cached per country while fresh), the request
// that has a code sent and the variant's request that checks it. Shows the dialogs of the
// verification's failures and tells its listeners once per turn of the event loop after any
// change. The screen that creates it owns it and calls dispose when it goes away. UI thread only.
#include "Tallik/Pnv/AuthChannelInfo.h"
#include "TKD/Rest/TkdRESTGetAuthChannels.h"
#include "TKD/Rest/TkdRESTRequestVerificationCode.h"
#include "TKD/Scheduler.h"
#include "TallikUtils/CallingCodesEntry.h"
#include "TallikUtils/NationalNumbersEntry.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace TKD {
class UiContext;
struct TallikError;
}

namespace Tallik::Pnv {

class PNVState {
public:
    using ListenerId = uint64_t;
    // Verification channels as the service numbers them; 0 asks for the first one offered.
    enum Channel : int32_t { FirstOffered = 0, Sms = 1, Voice = 2, Challenge = 3 };
    static constexpr int kRefreshMs = 5000;

    PNVState(const PNVState&) = delete;
    PNVState& operator=(const PNVState&) = delete;
    virtual ~PNVState();

    // Listeners are called in the order they were added, from the posted update only.
    ListenerId addListener(std::function<void()> listener);
    void removeListener(ListenerId id);

    // Drops the channel query, the code request and the check, stops the timer and forgets all
    // listeners; pending answers (captcha, dialogs) are dropped afterwards.
    void dispose();

    void setPhoneNumber(const QString& text);
    // The calling code as typed; a leading "+" is ignored when it is resolved to an entry.
    void setCountryCode(const QString& text);
    void setCallingCode(const TallikUtils::CallingCodesEntry& entry);

    // Calling code and national number, digits only, without "+".
    QString fullNumber() const;
    bool isAbleStart() const;
    bool isNumberInputStep() const;
    // Application time since the last code request completed.
    int64_t codeAgeMSec() const;

    // Forgets the current country's channels and asks for them again.
    void refreshChannelsInfo();
    // Has a code sent over channel (0: the first offered); resend replaces the current request.
    void requestCode(int32_t channel = FirstOffered, bool resend = false);
    // Checks the typed code with the variant's request.
    virtual void verifyCode(const QString& code) = 0;

    void disposeRequestVerificationCode();
    virtual void disposeVerifyCodeRequest() = 0;
    // Back to an empty national number without requests.
    void startOver();
    // Schedules one change notification for the next turn of the event loop.
    void postUpdate();
    // Shows the dialog of a failure that has one; true when it did.
    bool procesError(const TKD::TallikError& error);

    const std::optional<TallikUtils::CallingCodesEntry>& callingCodeEntry() const { return m_callingCodeEntry; }
    const std::optional<TallikUtils::NationalNumbersEntry>& nationalNumberEntry() const
    {
        return m_nationalNumberEntry;
    }
    const std::optional<QString>& countryCode() const { return m_countryCode; }
    const QString& phoneNumber() const { return m_phoneNumber; }
    const std::optional<AuthChannelInfo>& channelInfo() const { return m_channelInfo; }
    const std::shared_ptr<TKD::Rest::TkdRESTRequestVerificationCode>& requestVerificationCode() const
    {
        return m_requestVerificationCode;
    }
    uint64_t codeRequestedAt() const { return m_codeRequestedAt; }
    bool isQueryingChannels() const { return m_getChannelsRequest != nullptr; }
    bool isUpdatePosted() const { return m_updatePosted; }
    bool isDisposed() const { return m_disposed; }

    // The variant's check of the code (verify-code or convert-number request), or null.
    virtual const TKD::Rest::TkdRESTRequest* checkRequest() const = 0;
    // The code that check was started with; empty without one.
    virtual QString checkCode() const = 0;

    TKD::UiContext& context() const { return m_ctx; }

protected:
    explicit PNVState(TKD::UiContext& ctx);

    // The variant's step after a code request completed.
    virtual void onCodeRequested() = 0;

    uint64_t now() const;
    // Wraps fn so that it does nothing once the state is disposed or destroyed.
    std::function<void()> guarded(std::function<void()> fn);
    std::weak_ptr<int> lifeToken() const { return m_life; }
    // A warning dialog with one button; onClosed runs when it closes, unless the state is gone.
    void showWarning(const QString& title, const QString& text, const QString& button,
                     std::function<void()> onClosed = {});

    // "Wrong number": the number is already used by an account.
    void showNumberInUse(std::function<void()> onClosed = {});

    TKD::UiContext& m_ctx;

private:
    void _onCallingCodeChanged();
    void _tryGetChannelInfo();
    void _disposeGetChannelsRequest(bool retry);
    void _doRequestCode(int32_t channel, bool resend, const QString& captchaToken);
    void _onRequestCodeCompleted();
    void _onRequestCodeFailed();
    void _onRefreshTick();
    void notifyListeners();

    std::vector<std::pair<ListenerId, std::function<void()>>> m_listeners;
    ListenerId m_nextListenerId = 1;
    std::optional<TallikUtils::CallingCodesEntry> m_callingCodeEntry;
    std::optional<TallikUtils::NationalNumbersEntry> m_nationalNumberEntry;
    std::optional<QString> m_countryCode;
    QString m_phoneNumber;
    std::optional<AuthChannelInfo> m_channelInfo;
    std::map<QString, AuthChannelInfo> m_channelInfoCache;
    std::shared_ptr<TKD::Rest::TkdRESTGetAuthChannels> m_getChannelsRequest;
    std::shared_ptr<TKD::Rest::TkdRESTRequestVerificationCode> m_requestVerificationCode;
    uint64_t m_codeRequestedAt = 0;
    std::optional<TKD::Scheduler::Id> m_refreshTimer;
    std::optional<TKD::Scheduler::Id> m_updateTimer;
    bool m_updatePosted = false;
    bool m_disposed = false;
    std::shared_ptr<int> m_life = std::make_shared<int>(0);
};

} // namespace Tallik::Pnv
