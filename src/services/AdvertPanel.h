#pragma once
// The house client's full-screen panel: it shows what the client shows and moves it on, every
// frame on real time. The panel takes every touch while it is up, and the back button while it
// can close it.
#include "engine/Object.h"
#include "engine/Ui.h"
#include "services/HouseAdsClient.h"

class AdvertPanel : public engine::Component {
public:
    HouseAdsClient* client = nullptr;
    engine::Object* panel = nullptr;
    engine::Label* tag = nullptr;
    engine::Image* picture = nullptr;
    engine::Label* title = nullptr;
    engine::Label* text = nullptr;
    engine::Label* countdown = nullptr;
    engine::Image* countdownBar = nullptr;
    engine::Label* closeText = nullptr;
    engine::Label* closeNote = nullptr;
    engine::Label* linkText = nullptr;
    void frame() override;
};
