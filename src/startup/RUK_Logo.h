#pragma once
// The splash: waits `timer` seconds, then loads the menu in the background and switches to it
// once it is ready.
//
// Lifecycle: start() starts load(); load() starts AsynchronousLoad("MENU").
#include <string>

#include "engine/Object.h"

class RUK_Logo : public engine::Component {
public:
    float timer = 2;

    void start() override;
    engine::Sequence load();
    engine::Sequence AsynchronousLoad(std::string scene);

    const char* dumpSection() const override { return "logo"; }
    void dumpFields(nlohmann::json& out) const override;

private:
    float m_progress = -1;  // last progress read, for the dump
};
