// Translation tools [tools]:
// - the pseudo-locale: letters accented, a third longer, tags kept, both languages replaced;
//   `--language pseudo` puts it on the screens, another value is refused;
// - the Spanish texts that are the English ones are named, and nothing else;
// - the fit report finds overlong Spanish texts planted in a copy of the shipped catalogue (a
//   tab's caption, a spell's name on a later hero's card and sheet, an item's name in the shop
//   and the inventory, the coins' word in the victory's reward and its offer, an achievement's
//   name in the games service's list, the rewarded advert's end), naming the screen,
//   the window and the label, and nothing in English;
// - every screen walked in the pseudo-locale shows only words and names: a letter outside the
//   brackets is a text written in the code, named with its label.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/Ui.h"
#include "state/rules/Hero.h"
#include "support/TestWorld.h"
#include "tools/Pseudo.h"
#include "tools/ScreenWalk.h"
#include "tools/Translation.h"

namespace {

namespace fs = std::filesystem;

bool has(const std::vector<std::string>& lines, const std::string& part) {
    for (const auto& l : lines)
        if (l.find(part) != std::string::npos) return true;
    return false;
}

}  // namespace

TEST(Translation, PseudoTextIsAccentedAndAThirdLonger) {
    struct Case {
        const char* text;
        const char* pseudo;
    } cases[] = {
        {"Move", "[Mövé]"},
        {"Continue", "[Çöñtíñüé·]"},
        {"Añadir puntos", "[Áñádír püñtös···]"},
        {"HP: <size=180>75</size>", "[HP: <size=180>75</size>]"},
        {"", "[]"},
    };
    for (const auto& c : cases) EXPECT_EQ(tools::pseudoText(c.text), c.pseudo) << c.text;

    Catalogue cat;
    cat.wordsList = {{"O1", "Move", "Mover"}};
    tools::pseudoLocalize(cat);
    EXPECT_EQ(cat.wordsList[0].en, "[Mövé]");
    EXPECT_EQ(cat.wordsList[0].es, "[Mövé]");
}

TEST(Translation, UntranslatedWordsAreNamed) {
    testing_support::TempDir dir;
    std::ofstream(dir.file("words.json")) << R"([
        {"name": "A1", "en": "Fight", "es": "Luchar"},
        {"name": "A2", "en": "Shop"},
        {"name": "A3", "en": "", "es": ""},
        {"name": "A4", "en": "Goblin", "es": "Goblin"}
    ])";
    EXPECT_EQ(tools::untranslatedWords(dir.path()),
              std::vector<std::string>{dir.file("words.json") +
                                       ": word \"A4\": the Spanish text is the English one: "
                                       "\"Goblin\""});
    std::ofstream(dir.file("words.json")) << "[";
    EXPECT_TRUE(tools::untranslatedWords(dir.path()).empty()) << "the catalogue check's error";
}

TEST(Translation, FitReportFindsAnOverlongSpanishCaption) {
    testing_support::TempDir dir;
    for (const auto& e : fs::directory_iterator(TRIAD_SOURCE_CONTENT))
        fs::copy(e.path(), fs::path(dir.path()) / e.path().filename(), fs::copy_options::recursive);
    // The battle's "Move" tab, in Spanish far too long for it; so are the first spell of the
    // fifth hero, seen on its card in the battle and on its sheet, and an item's name, seen in
    // the shop and the inventory; the coins' word, seen when a battle is won; an achievement
    // and the advert's reward, seen on the shipped services' own screens; the menu's ranking
    // button, too narrow for its caption at 11 px on a small phone.
    nlohmann::json words = nlohmann::json::parse(std::ifstream(dir.file("words.json")));
    for (auto& w : words) {
        if (w["name"] == "O1") w["es"] = "Moverse con muchísimo cuidado por todo el tablero";
        if (w["name"] == "SPELL_16_NAME") w["es"] = "Hendidura enormemente larga del hacha pesada";
        if (w["name"] == "ITEM_12_NAME") w["es"] = "Amuleto de cuero largo como un día sin pan";
        if (w["name"] == "N5") w["es"] = "monedas de oro reluciente del reino";
        if (w["name"] == "ACH_2") w["es"] = "Cazador de reliquias perdidas en las montañas";
        if (w["name"] == "AD_EARNED")
            w["es"] = "¡Recompensa conseguida, enhorabuena, héroe valiente!";
        // Fits at its own size, but has no room for the least text size on a small phone.
        if (w["name"] == "MENU_RANKING") w["es"] = "Clasificación";
    }
    std::ofstream(dir.file("words.json")) << words.dump();
    Catalogue cat = loadCatalogue(dir.path());

    std::vector<std::string> r = tools::fitReport(cat);
    EXPECT_TRUE(has(r,
                    ": label textActionMove in Spanish: \"Moverse con muchísimo "
                    "cuidado por todo el tablero\" takes "))
        << testing::PrintToString(r);
    for (const char* where :
         {"MAIN at 1080x1920, canvasHUD: label spellTextName_0 in Spanish: \"Hendidura",
          "MENU at 1080x1920, canvasStats: label spellTextName in Spanish: \"Hendidura",
          "MENU at 1080x1920, shopWindow: label Text_Item_Name_11 in Spanish: \"Amuleto",
          "MENU at 1080x1920, inventoryWindow: label inventoryTextName in Spanish: \"Amuleto",
          "MAIN at 1080x1920, wonFrame: label wonTextCoins in Spanish: \"40 <size=140>monedas de",
          "MAIN at 1080x1920, frameReward: label textRewardCoin in Spanish: \"80 "
          "<size=140>monedas",
          "MENU at 1080x1920, achievementsFrame: label achievement_2_name in Spanish: \"Cazador",
          "MENU at 1080x1920, canvasAdvert: label advertCountdown in Spanish: \"¡Recompensa",
          "MENU at 360x640, canvasHUD: label showLadderboard_caption in Spanish: \"Clasificación\" "
          "is drawn at 8 px, under 11 px"})
        EXPECT_TRUE(has(r, where)) << where << "\n" << testing::PrintToString(r);
    EXPECT_FALSE(has(r, "label textActionMove in English"));
    EXPECT_FALSE(has(r, ", canvasHUD: label charText"))
        << "the HUD's scaled-down numbers have the room of their rectangle";
}

TEST(Translation, PseudoLeakFindsLettersOutsideTheWords) {
    const std::vector<std::string> names = {"Wren", "Triad Tactics"};
    struct Case {
        const char* text;
        const char* leak;
    } cases[] = {
        {"[Mövé]", ""},
        {"[HP]: <size=180>37.46 / 120</size>", ""},
        {"[Rééçrüít] Wren [wíth] <size=180><color=yellow> 900 </color></size> [çöíñs].", ""},
        {"Triad Tactics", ""},
        {"+10 : 5 - 3%", ""},
        {"USE", "USE"},
        {"<size=45>10</size> coins added", "10 coins added"},
        {"[Tÿpé:]Physical", "Physical"},
        {"Score 4321", "Score 4321"},
        {"Año", "Año"},
        {"[Báttlé spééd··]: ×2", ""},
        {"X", ""},
        {"Xavier", "Xavier"},
    };
    for (const auto& c : cases) EXPECT_EQ(tools::pseudoLeak(c.text, names), c.leak) << c.text;
}

TEST(Translation, EveryScreenInThePseudoLocaleShowsOnlyWordsAndNames) {
    Catalogue cat = loadCatalogue(TRIAD_SOURCE_CONTENT);
    const std::vector<std::string> leaks = tools::pseudoReport(cat);
    for (const std::string& leak : leaks) ADD_FAILURE() << leak;
}

// Every "state|label|text" the walks of the shipped catalogue show in `language`.
std::set<std::string> shownIn(Language language) {
    const Catalogue cat = loadCatalogue(TRIAD_SOURCE_CONTENT);
    testing_support::TempDir dir;
    std::set<std::string> shown;
    int n = 0;
    for (const tools::ScreenWalk& walk : tools::screenWalks()) {
        engine::World world;
        tools::startWalk(world, cat, walk, language, 1080, 1920, dir.file(std::to_string(++n)));
        walk.visit(world, cat, [&](const std::string& state) {
            for (const auto& o : world.objects())
                if (const auto* l = o->destroyed() ? nullptr : o->get<engine::Label>())
                    shown.insert(state + "|" + o->name + "|" + l->text);
        });
    }
    return shown;
}

TEST(Translation, EnglishTextsReadAsWrittenAndSpanishOnesThroughTheWords) {
    struct Case {
        const char* where;  // state|label
        const char* en;
        const char* es;
    } cases[] = {
        {"the spell cards of hero 1|spellTextType_0", "Type:Physical", "Tipo:Físico"},
        {"the spell 0 of hero 1|spellTextType", "Type: Physical", "Tipo: Físico"},
        {"the spell 0 of hero 1|spellTextMana", "Mana: <size=180>1</size>",
         "Maná: <size=180>1</size>"},
        {"the sheet of hero 4|statsTextLocked",
         "Recruit Wren with <size=180><color=yellow> 900 </color></size> coins.",
         "Recluta a Wren con <size=180><color=yellow> 900 </color></size> monedas."},
        {"a hero at the highest level|statsTextExpChar", "Maximum Level Reached.",
         "Nivel máximo alcanzado."},
        {"a video watched|face", "<size=45>10</size> coins added",
         "<size=45>10</size> monedas añadidas"},
        {"a sign-in|face", "Score 4321", "Puntuación 4321"},
        {"the item mode with a potion chosen|useItem_caption", "USE", "USAR"},
        {"the first start's language window|frameLanguage_title", "Language / Idioma",
         "Language / Idioma"},
        {"the first start's language window|setLanguageButton_text_1", "Español", "Español"},
    };
    const std::set<std::string> en = shownIn(Language::en), es = shownIn(Language::es);
    for (const auto& c : cases) {
        EXPECT_TRUE(en.count(std::string(c.where) + "|" + c.en)) << c.where << ": " << c.en;
        EXPECT_TRUE(es.count(std::string(c.where) + "|" + c.es)) << c.where << ": " << c.es;
    }
}

TEST(Translation, TheSpellKindsWordsAreTheirNamesInEnglish) {
    const Catalogue cat = loadCatalogue(TRIAD_SOURCE_CONTENT);
    for (SpellType t : {SpellType::Throw, SpellType::Physical, SpellType::Shield, SpellType::Heal})
        for (const RUK_Words& w : cat.wordsList)
            if (w.name == rules::spellTypeWord(t)) {
                EXPECT_EQ(w.en, rules::spellTypeName(t));
            }
}

#ifdef TRIAD_BIN
TEST(Translation, LanguagePseudoShowsOnTheScreens) {
    testing_support::TempDir dir;
    std::string cmd = std::string("SDL_VIDEODRIVER=dummy '") + TRIAD_BIN +
                      "' --headless --battle 0 --party 1,2,3 --language pseudo --data-dir '" +
                      dir.path() + "' --script - 2>/dev/null";
    FILE* p = popen(cmd.c_str(), "w");
    ASSERT_NE(p, nullptr);
    std::string script = "wait 1\ndump " + dir.file("d.json") + "\n";
    fwrite(script.data(), 1, script.size(), p);
    ASSERT_EQ(pclose(p), 0);
    auto d = nlohmann::json::parse(std::ifstream(dir.file("d.json")));
    EXPECT_EQ(d["ui"]["textActionMove"]["text"], "[Mövé]");

    std::string bad =
        std::string("'") + TRIAD_BIN + "' --headless --script /dev/null --language fr 2>&1";
    FILE* q = popen(bad.c_str(), "r");
    std::array<char, 512> buf{};
    std::string out(buf.data(), fread(buf.data(), 1, buf.size(), q));
    EXPECT_EQ(WEXITSTATUS(pclose(q)), 2);
    EXPECT_EQ(out,
              "triad: --language knows only pseudo, not \"fr\" (English and Spanish are chosen in "
              "the game)\n");
}
#endif
