// Feeds arbitrary JSON answers to the record readers of the account, captcha, contacts, groups,
// storage and profile-content requests. A reader either gives a record or fails with JsonTypeError (the
// requests turn that into a parse failure); nothing else may escape, crash or hang. Records that
// write JSON read back equal.
#include "FuzzLog.h"
#include "TallikRest/Account/IdentityVerificaiton.h"
#include "TallikRest/Account/WidgetAclConfiguration.h"
#include "TallikRest/Captcha/CaptchaApi.h"
#include "TallikRest/Contacts/ServerRequestBlockedContacts.h"
#include "TallikRest/Group/GroupInvite.h"
#include "TallikRest/Storage/UploadedFile.h"
#include "TallikRest/UserGeneratedContent/UserGeneratedContentApi.h"

#include <cstdint>
#include <cstdlib>
#include <functional>

using namespace TallikRest;

namespace {

// Runs read; a JsonTypeError is a refusal, any other failure a fault.
void reader(const std::function<void()>& read)
{
    try {
        read();
    } catch (const JsonTypeError&) {
    } catch (...) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::logToNull();
    const Json answer = Json::parse(data, data + size, nullptr, false);
    if (answer.is_discarded() || !answer.is_object()) return 0;
    size_t lines = 0;
    const Contacts::ElementLog log = [&lines](const QString& line) {
        if (line.isEmpty()) std::abort();
        ++lines;
    };

    reader([&] {
        const auto blocked = Contacts::ServerRequestBlockedContacts::parseBlocked(answer, log);
        for (const Contacts::Contact& c : blocked.items()) {
            if (c.isTallik() && (c.userId() <= 0 || c.userId() >= Contacts::Contact::kNumberUserIds)) std::abort();
            (void)c.getDisplayName();
            if (Contacts::AccountAvatar::fromJson(c.avatar.toJson()) != c.avatar) std::abort();
        }
    });
    reader([&] {
        for (const char* key : {"subscription", "contact"}) {
            const Json* v = JsonRead::member(answer, key);
            if (!v || !v->is_object()) continue;
            if (key[0] == 's')
                (void)Contacts::AccountSubscription::fromJson(*v).name();
            else
                (void)Contacts::Contact::fromJson(*v, log);
        }
    });
    reader([&] {
        if (const Json* v = JsonRead::member(answer, "invite"); v && v->is_object()) {
            const Group::GroupInvite invite = Group::GroupInvite::fromJson(*v, log);
            if (invite.group.type < 0 || invite.group.type > 2 || invite.id.isEmpty()) std::abort();
        }
        if (const Json* v = JsonRead::member(answer, "group"); v && v->is_object()) (void)Group::Group::fromJson(*v);
    });
    reader([&] { (void)Account::IdentityVerificaiton::listFromJson(answer); });
    reader([&] {
        Account::WidgetAclConfiguration acl = Account::WidgetAclConfiguration::fromJson(answer);
        acl.voicemailPromptTextAuto.reset();
        if (Account::WidgetAclConfiguration::fromJson(acl.toJson()) != acl) std::abort();
    });
    reader([&] { (void)Captcha::CaptchaApi::parseSession(answer); });
    reader([&] {
        if (const Json* file = JsonRead::member(answer, "file"); file && file->is_object())
            (void)Storage::UploadedFile::fromJson(*file);
    });
    reader([&] {
        const auto content = UserGeneratedContent::UserGeneratedContentApi::parseContent(answer);
        if (content && !content->is_object()) std::abort();
    });
    reader([&] { (void)Contacts::retcodeIsZero(answer); });
    return 0;
}
