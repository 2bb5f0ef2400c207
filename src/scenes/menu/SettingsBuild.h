#pragma once
// The settings window's builder, shared by the menu (under its top bar's button) and the
// battle (under the pause window's button).
#include <functional>
#include <string>

#include "engine/Sound.h"
#include "engine/World.h"
#include "menu/SettingsWindow.h"

namespace scenes {

struct SettingsHooks {
    engine::SoundSource* source = nullptr;  // the scene's click sound
    std::string clicClip;
    std::function<void(int)> chooseLanguage;  // the scene's language operation
};

// Builds the window (settingsFrame) under `parent`, hidden, joined to the back button.
SettingsWindow& buildSettingsWindow(engine::World& w, engine::Object& parent, SettingsHooks hooks);

}  // namespace scenes
