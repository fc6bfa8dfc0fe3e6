/*
 * Holds the steps that subscription requests share: the list is attached on registration, setters
 * fill the native request, and start stores the callback and calls the subclass's startNative. The
 * start passes no data, so the setters belong before it.
 */
#include "TKD/Rest/TkdRESTSubscriptionRequest.h"

#include "TKD/Rest/TkdRESTName.h"
#include "TKD/TkdSubscriptionList.h"
#include "TKD/UiContext.h"

namespace TKD::Rest {

void TkdRESTSubscriptionRequest::registered()
{
    m_ctx.rest.subr_setSubscriptionList(handle(), TkdSubscriptionList::currentHandle(m_ctx));
}

void TkdRESTSubscriptionRequest::start(Done done)
{
    setCallback(std::move(done));
    // startNative runs only with a handle, so subclasses pass it on unchecked.
    if (handle()) startNative();
}

void TkdRESTSubscriptionRequest::setProfile(const QString& avatarUrl, const QString& bio, bool denySearch,
                                            const QString& email, const QString& fullName)
{
    if (!handle()) return;
    const TkdRESTName name = TkdRESTName::split(fullName);
    // The five texts use all five scratch strings, one each; a shared slot would overwrite an
    // earlier argument.
    m_ctx.rest.subr_swapInfo(handle(), m_ctx.tkd.tmpStr1(name.firstName), m_ctx.tkd.tmpStr2(name.lastName),
                             m_ctx.tkd.tmpStr3(bio), m_ctx.tkd.tmpStr4(email), m_ctx.tkd.tmpStr5(avatarUrl),
                             denySearch ? 1 : 0);
}

void TkdRESTSubscriptionRequest::setCountryId(int64_t countryId)
{
    // The id travels as decimal text: 42 is sent as "42".
    if (handle()) m_ctx.rest.subr_setCountryId(handle(), m_ctx.tkd.tmpStr1(QString::number(countryId)));
}

void TkdRESTSubscriptionRequest::addSocialId(const QString& protocol, const QString& label, const QString& value)
{
    if (handle())
        m_ctx.rest.subr_addSocialId(handle(), m_ctx.tkd.tmpStr1(protocol), m_ctx.tkd.tmpStr2(label),
                                    m_ctx.tkd.tmpStr3(value));
}

} // namespace TKD::Rest
