/*
 * Takes a verification from the choice of a country to a sent code. A new calling code selects the
 * length limits and channels of its country; isAbleStart weighs them against the typed number, and
 * requestCode goes on, through a captcha where the channel needs one, to the one code request held
 * at a time. Setters and answers change members and call postUpdate, which gathers the changes
 * into one round of listener calls. Timers and dialogs check the m_life token before they touch
 * the state, while request callbacks rely on their request being disposed first.
 */
#include "Tallik/Pnv/PNVState.h"

#include "Tallik/Utils/CaptchaManager.h"
#include "Tallik/Widgets/Dialogs/TallikWarningDialog.h"
#include "TKD/UiContext.h"
#include "TKD/TallikError.h"
#include "TallikUtils/CallingCodes.h"
#include "TallikUtils/NationalNumbers.h"
#include "TallikUtils/PhoneNumberUtils.h"

#include <algorithm>

namespace Tallik::Pnv {

using TallikUtils::CallingCodesEntry;
using TKD::Rest::TkdAuthChannelInfo;
using TKD::Rest::TkdRESTError;
using TKD::Rest::TkdRESTGetAuthChannels;
using TKD::Rest::TkdRESTRequest;
using TKD::Rest::TkdRESTRequestVerificationCode;

namespace {
constexpr int64_t kDefaultMinLength = 1;
constexpr int64_t kDefaultMaxLength = 15;
constexpr int kServiceErrorType = 4;
} // namespace

PNVState::PNVState(TKD::UiContext& ctx) : m_ctx(ctx)
{
    // Without a default entry m_countryCode stays unset, which differs from an empty code the user
    // has typed.
    m_callingCodeEntry = TallikUtils::CallingCodes::instance().getPlatformDefaultEntry();
    if (m_callingCodeEntry) m_countryCode = QString::number(m_callingCodeEntry->callingCode());
    _onCallingCodeChanged();
    m_refreshTimer = m_ctx.scheduler().every(kRefreshMs, guarded([this] { _onRefreshTick(); }));
}

PNVState::~PNVState()
{
    // The variant's request is already gone with the variant; drop what the base holds.
    if (!m_disposed) {
        // disposeVerifyCodeRequest is pure virtual and cannot be called from the base destructor,
        // so a variant's own request is not handled here.
        _disposeGetChannelsRequest(false);
        disposeRequestVerificationCode();
        if (m_refreshTimer) m_ctx.scheduler().cancel(*m_refreshTimer);
        if (m_updateTimer) m_ctx.scheduler().cancel(*m_updateTimer);
    }
}

PNVState::ListenerId PNVState::addListener(std::function<void()> listener)
{
    // Ids start at 1 and are not reused, so a handle still at 0 matches no listener.
    const ListenerId id = m_nextListenerId++;
    m_listeners.emplace_back(id, std::move(listener));
    return id;
}

void PNVState::removeListener(ListenerId id)
{
    std::erase_if(m_listeners, [id](const auto& l) { return l.first == id; });
}

void PNVState::dispose()
{
    if (m_disposed) return;
    // Set before the requests are dropped: from here on postUpdate does nothing, so the teardown
    // cannot schedule another notification.
    m_disposed = true;
    m_life.reset();
    // No retry here: with no channel info held, it would start a new query on a state that is
    // going away.
    _disposeGetChannelsRequest(false);
    disposeRequestVerificationCode();
    disposeVerifyCodeRequest();
    if (m_refreshTimer) m_ctx.scheduler().cancel(*m_refreshTimer);
    m_refreshTimer.reset();
    if (m_updateTimer) m_ctx.scheduler().cancel(*m_updateTimer);
    m_updateTimer.reset();
    m_updatePosted = false;
    m_listeners.clear();
}

void PNVState::setPhoneNumber(const QString& text)
{
    if (text == m_phoneNumber) return;
    m_phoneNumber = text;
    postUpdate();
}

void PNVState::setCountryCode(const QString& text)
{
    if (m_countryCode && *m_countryCode == text) return;
    m_countryCode = text;
    m_callingCodeEntry = TallikUtils::PhoneNumberUtils::resolveCallingCodeEntry(text);
    _onCallingCodeChanged();
    postUpdate();
}

void PNVState::setCallingCode(const CallingCodesEntry& entry)
{
    if (m_callingCodeEntry && *m_callingCodeEntry == entry) return;
    m_callingCodeEntry = entry;
    // Written directly and not through setCountryCode, which would resolve the digits to an entry
    // again. Countries can share a code, as the United States and Canada share 1, and the chosen
    // one must stay.
    m_countryCode = QString::number(entry.callingCode());
    _onCallingCodeChanged();
    postUpdate();
}

QString PNVState::fullNumber() const
{
    return m_countryCode.value_or(QString()) + m_phoneNumber;
}

bool PNVState::isAbleStart() const
{
    if (!m_callingCodeEntry || !m_nationalNumberEntry) return false;
    const int64_t length = m_phoneNumber.size();
    // Both limits are inclusive. With the defaults 1 to 15, an 18-digit number that the field
    // accepts cannot start.
    if (length < m_nationalNumberEntry->minLength || length > m_nationalNumberEntry->maxLength) return false;
    // requestCode relies on this test when it reads info and takes the front of channels.
    return m_channelInfo && m_channelInfo->info && !m_channelInfo->info->channels.empty();
}

bool PNVState::isNumberInputStep() const
{
    // The number step holds without a request, while a first request runs, and after one that
    // failed. A running resend stays on the code step, and success moves on to it.
    const auto& r = m_requestVerificationCode;
    if (!r) return true;
    if (!r->finished()) return !r->resend();
    return r->error().has_value();
}

int64_t PNVState::codeAgeMSec() const
{
    // Before any request has completed m_codeRequestedAt is 0, and the result is the whole
    // application time.
    return static_cast<int64_t>(now()) - static_cast<int64_t>(m_codeRequestedAt);
}

void PNVState::refreshChannelsInfo()
{
    m_channelInfo.reset();
    // The cache entry goes too, or coming back to this country would bring the old answer. If a
    // query is already running no second one starts, and its end fills the gap.
    if (m_callingCodeEntry) m_channelInfoCache.erase(m_callingCodeEntry->countryIsoCode());
    _tryGetChannelInfo();
    postUpdate();
}

void PNVState::requestCode(int32_t channel, bool resend)
{
    if (!isAbleStart()) return;
    const TkdAuthChannelInfo& info = *m_channelInfo->info;
    if (channel == FirstOffered) channel = info.channels.front();
    if (info.isNeedCaptchaFor(channel)) {
        // The captcha answer can come after the state is gone, so the callback carries a weak
        // token and tests it before it touches any member.
        const std::weak_ptr<int> life = m_life;
        Utils::CaptchaManager::shared(m_ctx).passCaptchaWith([this, life, channel,
                                                              resend](const std::optional<QString>& token,
                                                                      bool failed) {
            // An answer for a state that was disposed (or destroyed) meanwhile is dropped.
            if (life.expired()) return;
            if (token && !token->isEmpty() && !failed)
                _doRequestCode(channel, resend, *token);
            else
                showWarning("Verification failed", "Captcha verification failed, please try again later.", "Continue");
        });
        postUpdate();
        return;
    }
    _doRequestCode(channel, resend, QString());
}

void PNVState::_doRequestCode(int32_t channel, bool resend, const QString& captchaToken)
{
    // A resend empties the slot first. Otherwise a request already held makes the call start
    // nothing, so a second tap does not have a second code sent.
    if (resend) disposeRequestVerificationCode();
    if (!m_requestVerificationCode) {
        m_requestVerificationCode = TkdRESTRequestVerificationCode::create(m_ctx, channel, resend);
        // The channel info may have been dropped while the captcha was open, so it is tested
        // again; the country is then passed empty.
        const QString iso = m_channelInfo && m_channelInfo->info ? m_channelInfo->info->countryCode : QString();
        // The callbacks end with the request's dispose, which also happens before the state goes.
        m_requestVerificationCode->start(
            captchaToken, iso, fullNumber(), [this](TkdRESTRequest&, const TkdRESTError&) { _onRequestCodeFailed(); },
            [this](TkdRESTRequest&) { _onRequestCodeCompleted(); });
    }
    postUpdate();
}

void PNVState::_onRequestCodeCompleted()
{
    // Stamped before the variant's step, so codeAgeMSec already counts from this request there.
    m_codeRequestedAt = now();
    onCodeRequested();
    postUpdate();
}

void PNVState::_onRequestCodeFailed()
{
    const auto& r = m_requestVerificationCode;
    if (r && r->error()) {
        const int32_t numberError = r->phoneNumberError();
        if (numberError != TkdRESTRequestVerificationCode::None) {
            if (numberError == TkdRESTRequestVerificationCode::ServiceNumber)
                showNumberInUse();
            else if (numberError == TkdRESTRequestVerificationCode::NotMobile)
                showWarning("Invalid number",
                            "Please enter a valid mobile phone number. Landline and VoIP numbers may not be used.",
                            "Enter new number");
            else
                showWarning("Invalid number", "The number seems to be invalid, please check the number and try again.",
                            "Enter new number");
            m_phoneNumber.clear();
            disposeRequestVerificationCode();
        } else if (procesError(*r->error())) {
            // Dropped only when a dialog has told the user. Otherwise the failed request stays
            // held, and listeners can read its error; isNumberInputStep is true either way.
            disposeRequestVerificationCode();
        }
    }
    postUpdate();
}

void PNVState::disposeRequestVerificationCode()
{
    if (m_requestVerificationCode) m_requestVerificationCode->dispose();
    m_requestVerificationCode.reset();
}

void PNVState::startOver()
{
    // The country, its limits and its channels stay, so a new number can be started without
    // another query.
    m_phoneNumber.clear();
    disposeVerifyCodeRequest();
    disposeRequestVerificationCode();
    postUpdate();
}

void PNVState::postUpdate()
{
    // Changes made before the timer fires share one notification: a new country code followed by a
    // new number calls each listener once.
    if (m_updatePosted || m_disposed) return;
    m_updatePosted = true;
    m_updateTimer = m_ctx.scheduler().after(0, guarded([this] {
                                                m_updateTimer.reset();
                                                // Cleared before the listeners run, so a change made
                                                // by one of them can post the next update.
                                                m_updatePosted = false;
                                                notifyListeners();
                                            }));
}

void PNVState::notifyListeners()
{
    // A listener may remove itself or others, or dispose the state: walk a copy, skip the removed.
    const auto listeners = m_listeners;
    // Watched through a local copy because a listener may destroy the state, after which no
    // member, m_listeners included, may be read. A listener added during the walk is not in the
    // copy and waits for the next update.
    const std::weak_ptr<int> life = m_life;
    for (const auto& entry : listeners) {
        if (life.expired()) return;
        const auto id = entry.first;
        const bool present =
            std::any_of(m_listeners.begin(), m_listeners.end(), [id](const auto& l) { return l.first == id; });
        if (present && entry.second) entry.second();
    }
}

bool PNVState::procesError(const TKD::TallikError& error)
{
    // The standard dialogs go first; the VPN text is for a forbidden error they did not take.
    // False tells the caller that the user has seen nothing.
    if (Widgets::TallikWarningDialog::showStandardError(m_ctx, error)) return true;
    if (error.isForbidden()) {
        showWarning("VPN Detected", "Please disconnect any VPN and try again.", "OK");
        return true;
    }
    return false;
}

void PNVState::_onCallingCodeChanged()
{
    if (!m_callingCodeEntry) {
        m_nationalNumberEntry.reset();
        m_channelInfo.reset();
        return;
    }
    const QString iso = m_callingCodeEntry->countryIsoCode();
    m_nationalNumberEntry = TallikUtils::NationalNumbers::instance().findEntryByCountryIsoCode(iso);
    // A country without a row in the table gets wide limits, so that its numbers can still be
    // started.
    if (!m_nationalNumberEntry)
        m_nationalNumberEntry = TallikUtils::NationalNumbersEntry{iso, kDefaultMinLength, kDefaultMaxLength};
    const auto cached = m_channelInfoCache.find(iso);
    if (cached != m_channelInfoCache.end())
        m_channelInfo = cached->second;
    else
        m_channelInfo.reset();
    // An expired answer from the cache stays in use while the new query runs; only a country
    // without one has no channels meanwhile.
    if (!m_channelInfo || m_channelInfo->isExpired(now())) _tryGetChannelInfo();
}

void PNVState::_tryGetChannelInfo()
{
    // One query at a time: a country chosen while another's query runs is asked for when that one
    // ends, through the retry in _disposeGetChannelsRequest.
    if (m_getChannelsRequest || !m_callingCodeEntry) return;
    const QString iso = m_callingCodeEntry->countryIsoCode();
    m_getChannelsRequest = TkdRESTGetAuthChannels::create(m_ctx);
    m_getChannelsRequest->start(
        iso,
        [this, iso](TkdRESTRequest&, const TkdRESTError& error) {
            if (m_callingCodeEntry && m_callingCodeEntry->countryIsoCode() == iso) {
                // A failed refresh keeps the channels already known, so the user can still start,
                // and the refresh tick asks again while they are expired. An error of
                // kServiceErrorType replaces them.
                const bool keep = error.type != kServiceErrorType && m_channelInfo && m_channelInfo->info;
                if (!keep) {
                    // Not put into the cache: leaving the country and coming back finds its last
                    // good answer or asks again.
                    m_channelInfo = AuthChannelInfo{std::nullopt, error, now()};
                    postUpdate();
                }
            }
            _disposeGetChannelsRequest(true);
        },
        [this](TkdRESTRequest&, const TkdAuthChannelInfo& info) {
            const AuthChannelInfo answer{info, std::nullopt, now()};
            // Cached even when the user has moved to another country, which saves the query on
            // return while the answer is fresh.
            m_channelInfoCache[info.countryCode] = answer;
            if (m_callingCodeEntry && m_callingCodeEntry->countryIsoCode() == info.countryCode) {
                m_channelInfo = answer;
                postUpdate();
            }
            _disposeGetChannelsRequest(true);
        });
}

void PNVState::_disposeGetChannelsRequest(bool retry)
{
    if (m_getChannelsRequest) m_getChannelsRequest->dispose();
    // Must be empty before the retry, since _tryGetChannelInfo returns at once while a query is
    // held.
    m_getChannelsRequest.reset();
    if (retry && !m_channelInfo) _tryGetChannelInfo();
}

void PNVState::_onRefreshTick()
{
    // The channels are left as they are while a code request is held, running or finished.
    if (m_requestVerificationCode) return;
    if (m_channelInfo && m_channelInfo->isExpired(now())) _tryGetChannelInfo();
}

uint64_t PNVState::now() const
{
    return m_ctx.main.appTime();
}

std::function<void()> PNVState::guarded(std::function<void()> fn)
{
    // The closure holds the token weakly: a strong copy would keep it alive, and the check would
    // pass after the state is gone.
    return [life = std::weak_ptr<int>(m_life), fn = std::move(fn)] {
        if (!life.expired()) fn();
    };
}

void PNVState::showNumberInUse(std::function<void()> onClosed)
{
    showWarning("Wrong number", "The number you entered is already used in Tallik. Please enter a new one.",
                "Enter new number", std::move(onClosed));
}

void PNVState::showWarning(const QString& title, const QString& text, const QString& button,
                           std::function<void()> onClosed)
{
    Widgets::TallikWarningDialog::Options options;
    options.action = button;
    // An empty callback is left out, as the wrapper would call it unchecked and an empty
    // std::function throws.
    if (onClosed) options.onClosed = guarded(std::move(onClosed));
    Widgets::TallikWarningDialog::show(m_ctx, text, title, std::move(options));
}

} // namespace Tallik::Pnv
