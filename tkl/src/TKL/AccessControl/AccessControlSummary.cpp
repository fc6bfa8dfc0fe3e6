/*
 * Moves the policy words between the struct and JSON through one helper, eachWord, which pairs
 * each key with its field. Reading and writing both walk that list, so a new word is added there
 * once.
 */
#include "TKL/AccessControl/AccessControlSummary.h"

namespace TKL::AccessControl {

using TallikRest::Json;

namespace {

// The words with their JSON keys, in the written order.
template <class S, class F>
void eachWord(S& s, F&& f)
{
    f("bio_and_im", s.bioAndIm);
    f("phonenumber", s.phonenumber);
    f("audio", s.audio);
    f("video", s.video);
    f("message", s.message);
    f("meeting", s.meeting);
    f("group", s.group);
    f("spam_likely", s.spamLikely);
    f("restriction", s.restriction);
    f("find_by_name", s.findByName);
}

} // namespace

AccessControlSummary AccessControlSummary::fromJson(const Json& json)
{
    AccessControlSummary s;
    eachWord(s, [&](const char* key, QString& word) {
        // A key that yields no text leaves the field's default: with only "audio" given as
        // "allow", video stays "deny".
        if (auto v = TallikRest::JsonRead::text(json, key)) word = *v;
    });
    return s;
}

Json AccessControlSummary::toJson() const
{
    Json j = Json::object();
    eachWord(*this, [&](const char* key, const QString& word) { j[key] = word.toStdString(); });
    return j;
}

} // namespace TKL::AccessControl
