/*
 * Turns button presses into edits of the player's settings and writes the window's captions from
 * them. Each method that edits a setting asks ready() for the options, edits the value in place
 * and ends in changed(), which plays the click, tells PlayerOptions and calls refresh(). The
 * language goes through the chooseLanguage callback instead. refresh() keeps the settings version
 * and language it saw, and frame() compares them with the current ones.
 */
#include "menu/SettingsWindow.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/World.h"
#include "state/PlayerSettings.h"
#include "state/RUK_GameMaster.h"

void SettingsWindow::start() {
    refresh();
}

// Only the options decide the result. Without a game master the settings still work, and word()
// shows bare keys.
bool SettingsWindow::ready() {
    // Found at the first use: the window is hidden, so it may be used before its start.
    if (!m_options) m_options = PlayerOptions::of(world());
    if (!m_gm)
        if (engine::Object* o = world().find("Game_Master")) m_gm = o->get<RUK_GameMaster>();
    return m_options != nullptr;
}

void SettingsWindow::frame() {
    // The pause window's switches and a language chosen elsewhere show here too.
    const int language = m_gm ? int(m_gm->language) : -1;
    if ((m_options && m_options->version() != m_version) || language != m_language) refresh();
}

void SettingsWindow::open() {
    if (source) source->playOneShot(clicClip);
    // The guide answers a replay by clearing it in the file: show how it stands now.
    if (ready()) m_options->reread();
    refresh();
    window->setActive(true);
    animator->crossFade("OPEN", 0);
}

void SettingsWindow::close() {
    if (source) source->playOneShot(clicClip);
    startSequence(closeLater());
}

// The window stays active for 0.22 seconds so that the CLOSE animation can be seen before it is
// hidden.
engine::Sequence SettingsWindow::closeLater() {
    animator->crossFade("CLOSE", 0);
    co_await engine::wait(0.22f);
    window->setActive(false);
}

void SettingsWindow::music(int step) {
    if (!ready()) return;
    int& v = m_options->settings().musicVolume;
    // At a limit the value stays put: from 95 a step up gives 105, held to 100, and the next step
    // down gives 90.
    v = std::clamp(v + step * kVolumeStep, 0, 100);
    changed();
}

void SettingsWindow::sound(int step) {
    if (!ready()) return;
    int& v = m_options->settings().soundVolume;
    v = std::clamp(v + step * kVolumeStep, 0, 100);
    changed();
}

void SettingsWindow::toggleMute() {
    if (!ready()) return;
    m_options->settings().mute = !m_options->settings().mute;
    changed();
}

void SettingsWindow::toggleMotion() {
    if (!ready()) return;
    m_options->settings().reducedMotion = !m_options->settings().reducedMotion;
    changed();
}

void SettingsWindow::nextTextSize() {
    if (!ready()) return;
    int& t = m_options->settings().textSize;
    // Goes round 100, 125, 150 and back to 100; a value outside these three also becomes 100.
    t = t == 100 ? 125 : t == 125 ? 150 : 100;
    changed();
}

void SettingsWindow::nextFrameCap() {
    if (!ready()) return;
    int& f = m_options->settings().frameCap;
    // Goes round 0 (no cap), 60, 30 and back to 0; a value outside these three also becomes 0.
    f = f == 0 ? 60 : f == 60 ? 30 : 0;
    changed();
}

void SettingsWindow::flipAid(int index) {
    if (!ready()) return;
    PlayerSettings& s = m_options->settings();
    // The order must match the keys and values listed in refresh(), or a button would flip one aid
    // while its caption shows another.
    bool* aids[] = {&s.damageForecast, &s.dangerZone, &s.turnOrder, &s.battleLog};
    if (index < 0 || index > 3) return;
    *aids[index] = !*aids[index];
    changed();
}

void SettingsWindow::nextSpeed() {
    if (!ready()) return;
    m_options->settings().battleSpeed = nextBattleSpeed(m_options->settings().battleSpeed);
    changed();
}

void SettingsWindow::toggleGuide() {
    if (!ready()) return;
    PlayerSettings& s = m_options->settings();
    // Turning the replay off only clears the flag; turning it on goes through
    // replayFirstBattleGuide().
    if (s.guideReplay)
        s.guideReplay = false;
    else
        replayFirstBattleGuide(s);
    changed();
}

// Does not pass through changed(), as the language is not edited in PlayerSettings. The refresh
// comes after the callback so that it reads the new choice.
void SettingsWindow::setLanguage(int language) {
    if (source) source->playOneShot(clicClip);
    if (chooseLanguage) chooseLanguage(language);
    refresh();
}

// Callers must have had true from ready() first: m_options is used here without a check.
void SettingsWindow::changed() {
    if (source) source->playOneShot(clicClip);
    m_options->changed();
    refresh();
}

std::string SettingsWindow::word(const std::string& key) const {
    return m_gm ? m_gm->getWord(key) : key;
}

void SettingsWindow::refresh() {
    m_language = m_gm ? int(m_gm->language) : -1;
    if (!ready()) return;
    // Kept so that frame() does not write the captions again for a change already shown here.
    m_version = m_options->version();
    const PlayerSettings& s = m_options->settings();
    auto onOff = [&](bool on) { return word(on ? "B19" : "B20"); };
    title->text = word("SET_TITLE");
    closeText->text = word("J8");
    musicText->text = fmt::format("{}: {}%", word("SET_MUSIC"), s.musicVolume);
    soundText->text = fmt::format("{}: {}%", word("SET_SOUND"), s.soundVolume);
    muteText->text = fmt::format("{}: {}", word("SET_MUTE"), onOff(s.mute));
    motionText->text = fmt::format("{}: {}", word("SET_MOTION"), onOff(s.reducedMotion));
    textSizeText->text = fmt::format("{}: {}%", word("SET_TEXT"), s.textSize);
    frameCapText->text =
        fmt::format("{}: {}", word("SET_FRAMES"),
                    s.frameCap == 0 ? word("SET_FRAMES_NONE") : std::to_string(s.frameCap));
    const char* keys[] = {"B14", "B15", "B16", "B17"};
    const bool on[] = {s.damageForecast, s.dangerZone, s.turnOrder, s.battleLog};
    // Stops at the shorter of the labels given and the four aids, so fewer labels are fine.
    for (size_t i = 0; i < aidTexts.size() && i < 4; ++i)
        aidTexts[i]->text = fmt::format("{}: {}", word(keys[i]), onOff(on[i]));
    speedText->text = fmt::format("{}: ×{}", word("B18"), s.battleSpeed);
    if (guideText) guideText->text = fmt::format("{}: {}", word("SET_GUIDE"), onOff(s.guideReplay));
    // With no language known m_language is -1, which matches no index, so every mark is hidden.
    for (size_t i = 0; i < languageMarks.size(); ++i)
        languageMarks[i]->setActive(int(i) == m_language);
    // Each language is offered in its own words, whichever is chosen.
    for (size_t i = 0; i < languageTexts.size() && m_gm; ++i)
        for (const RUK_Words& w : m_gm->wordsList)
            if (w.name == "TXT_LANGUAGE_NAME") languageTexts[i]->text = i == 0 ? w.en : w.es;
}

// Looks the game master up by name on each frame, but writes the label only when the language
// differs from the last one written. The starting -1 makes the first frame with a game master
// write it.
void SettingsCaption::frame() {
    engine::Object* o = world().find("Game_Master");
    auto* gm = o ? o->get<RUK_GameMaster>() : nullptr;
    if (!gm || int(gm->language) == m_language) return;
    m_language = int(gm->language);
    label->text = gm->getWord("SET_TITLE");
}
