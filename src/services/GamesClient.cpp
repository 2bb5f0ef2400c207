/*
 * Lets scripts drive the scripted games client. The hook that registerServiceScript installs finds
 * the client each time a line runs, and ScriptedGamesClient::script then changes the fields later
 * requests answer from, or answers a sign-in that is being held. Both return an empty text on
 * success and a message otherwise.
 */
#include "services/GamesClient.h"

#include <cstdlib>

std::string ScriptedGamesClient::script(const std::vector<std::string>& args) {
    const std::string& what = args.at(0);
    if (what == "signin") {
        signinAnswer = args.at(1);
    } else if (what == "answer") {
        if (!answerSignin(args.at(1) == "ok")) return "no sign-in is waiting for an answer";
    } else if (what == "score") {
        scoreValue = std::strtoll(args.at(1).c_str(), nullptr, 10);
    } else if (what == "avatar") {
        // Drawn from the name, as the local service draws its player's.
        avatarName = args.at(1) == "none" ? "" : "avatar:" + args.at(1);
    } else if (what == "name") {
        name = args.at(1);
    }
    return "";
}

void registerServiceScript(engine::World& world) {
    world.scriptHooks["service"] = [&world](const std::vector<std::string>& args) -> std::string {
        // Looked up on every call, because the hook can be installed before "Game_Master" exists.
        engine::Object* gm = world.find("Game_Master");
        auto* link = gm ? gm->get<GamesServiceLink>() : nullptr;
        if (!link) return "there is no games service yet (it comes with the menu)";
        auto* scripted = dynamic_cast<ScriptedGamesClient*>(&link->client());
        if (!scripted)
            return "this run's games service is the local one; scripts drive only the "
                   "scripted one (--services scripted)";
        return scripted->script(args);
    };
}
