/*
 * Fetches one configuration template by its id and reduces the answer to a (name, description)
 * pair.
 */
#include "TKL/Ivr/TSRGetTemplateDescription.h"

#include "TKL/Ivr/IvrJson.h"

namespace TKL::Ivr {

using TallikRest::Json;

TSRGetTemplateDescription::TSRGetTemplateDescription(TKD::UiContext& ctx, TokenSource accessTokenSource,
                                                     const QString& baseUrl, int64_t templateId)
    : TSRJsonRequest(ctx, std::move(accessTokenSource), baseUrl,
                     QString("tallik/subscription/widgets/configuration_templates/%1").arg(templateId), TSRType::get)
{}

std::any TSRGetTemplateDescription::parseAnswer(const Json& answer)
{
    const Json& t = IvrJson::requiredObject(answer, "configuration_template");
    const QString name = IvrJson::requiredText(t, "name");
    // "description" wins when it is there; only without it does "template_description" become
    // required, so {"name": "A", "template_description": "B"} gives ("A", "B").
    auto description = TallikRest::JsonRead::text(t, "description");
    return Pair<QString, QString>{name, description ? *description : IvrJson::requiredText(t, "template_description")};
}

} // namespace TKL::Ivr
