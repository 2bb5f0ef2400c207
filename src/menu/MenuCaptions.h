#pragma once
// Captions the menu's own operations do not set (button texts, titles): each shows the word
// of its key, and follows the language when the player changes it.
#include <string>
#include <utility>
#include <vector>

#include "engine/Object.h"
#include "engine/Ui.h"

class MenuCaptions : public engine::Component {
public:
    std::vector<std::pair<engine::Label*, std::string>> captions;
    void frame() override;

private:
    int m_shown = -1;
};
