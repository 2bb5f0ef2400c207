#pragma once
// The settings window, opened from the menu's top bar and from the battle's pause window: the
// music and sound volumes and mute, the language, the text size, the battle's aids and speed
// (the same values as the pause window's switches), the frame cap, reduced motion and the first
// battle's guide shown once more (at the next level-0 battle). Every
// change is written to the player's settings file and applied at once; the language is the
// save's own choice, set through the scene's language operation.
//
// Lifecycle:
//   start()  writes every caption (the run's PlayerOptions and the game master are found at
//            the first use, which may come before the start of a hidden window)
//   frame()  writes the captions again when the settings or the language changed elsewhere
#include <functional>
#include <string>
#include <vector>

#include "engine/Animator.h"
#include "engine/Object.h"
#include "engine/Sound.h"
#include "engine/Ui.h"

class PlayerOptions;
class RUK_GameMaster;

class SettingsWindow : public engine::Component {
public:
    static constexpr int kVolumeStep = 10;

    // Set by the builder.
    engine::Object* window = nullptr;  // the window, hidden until opened
    engine::Animator* animator = nullptr;
    engine::SoundSource* source = nullptr;  // the scene's click sound
    std::string clicClip;
    // The scene's own operation that chooses a language (0 English, 1 Spanish) and recaptions.
    std::function<void(int)> chooseLanguage;

    // What each row shows.
    engine::Label* musicText = nullptr;
    engine::Label* soundText = nullptr;
    engine::Label* muteText = nullptr;
    engine::Label* motionText = nullptr;
    engine::Label* textSizeText = nullptr;
    engine::Label* frameCapText = nullptr;
    std::vector<engine::Label*> aidTexts;  // forecast, danger, order, log
    engine::Label* speedText = nullptr;
    engine::Label* guideText = nullptr;
    engine::Label* title = nullptr;
    engine::Label* closeText = nullptr;
    std::vector<engine::Object*> languageMarks;  // the frame around the chosen language
    std::vector<engine::Label*> languageTexts;   // each language named in its own words

    void start() override;
    void frame() override;

    void open();
    void close();
    void music(int step);  // -1 or +1: down or up one step of kVolumeStep
    void sound(int step);
    void toggleMute();
    void toggleMotion();
    void nextTextSize();
    void nextFrameCap();
    void flipAid(int index);  // 0 forecast, 1 danger zone, 2 turn order, 3 log
    void nextSpeed();
    void toggleGuide();  // asks for the first battle's guide again, or no longer
    void setLanguage(int language);

private:
    engine::Sequence closeLater();
    bool ready();
    void changed();
    void refresh();
    std::string word(const std::string& key) const;
    PlayerOptions* m_options = nullptr;
    RUK_GameMaster* m_gm = nullptr;
    int m_version = -1;
    int m_language = -1;
};

// The caption of a button that opens the settings window, in the language chosen, whenever it
// is shown.
class SettingsCaption : public engine::Component {
public:
    engine::Label* label = nullptr;
    void frame() override;

private:
    int m_language = -1;
};
