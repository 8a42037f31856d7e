/*
 * Reads the scene a run starts from out of the project configuration, collecting errors instead of
 * stopping at the first. The result depends on whether a usable start scene was found, so a caller
 * can get a config and errors together and has to look at both.
 */
#include "engine/content/ProjectConfig.h"

#include "engine/content/ContentDatabase.h"

namespace engine {

std::optional<ProjectConfig> ProjectConfig::Load(ContentDatabase& content,
                                                 std::vector<ContentError>& errors) {
    // Has is also true for a folder or a broken link, so these go on to LoadDocument and are not
    // taken for an absent file.
    if (!content.Has(ContentKind::Config, kConfigName)) return std::nullopt;
    auto doc = content.LoadDocument(ContentKind::Config, kConfigName, errors);
    if (!doc) return std::nullopt;
    ReadContext ctx(doc->file);
    const Json& j = doc->json;
    ProjectConfig config;
    // Becomes true only for a string that leads to a scene: {"startScene": "Splash", "x": 1}
    // reports x and still returns Splash if that scene exists.
    bool named = false;
    if (!j.is_object()) {
        ctx.Expected("an object {\"startScene\": \"Name\"}", j);
    } else {
        if (!j.contains("startScene"))
            ctx.Error("no \"startScene\", the scene a run starts from: {\"startScene\": \"Name\"}");
        for (auto it = j.begin(); it != j.end(); ++it) {
            ReadContext::Scope s(ctx, it.key());
            if (it.key() == "comment") continue;
            if (it.key() != "startScene") {
                ctx.Error("unknown member '" + it.key() + "' (expected startScene, comment)");
            } else if (!it->is_string()) {
                ctx.Expected("the name of a scene", *it);
            } else {
                config.startScene = it->get<std::string>();
                std::string problem = content.NameProblem(ContentKind::Scene, config.startScene);
                named = problem.empty();
                if (!named) ctx.Error(std::move(problem));
            }
        }
    }
    // A member the file need not have is an error to report, not a reason to refuse the start.
    auto e = ctx.TakeErrors();
    errors.insert(errors.end(), e.begin(), e.end());
    if (!named) return std::nullopt;
    return config;
}

} // namespace engine
