// Any line must either parse into a command or be refused with a ScriptError naming what was
// wrong; nothing else (a crash, undefined behaviour in a number's conversion, another
// exception). What parses keeps within the bounds the runner relies on.
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "front/headless/ScriptLine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    for (std::string line; std::getline(in, line);) {
        for (int fps : {1, 60, 1000}) {
            try {
                front::ScriptCommand c = front::parseScriptLine(line, fps);
                if (c.frames < 0 || c.frames > front::MAX_SCRIPT_FRAMES) std::abort();
                if (c.kind == front::ScriptCommand::Kind::Hold && c.frames < 1) std::abort();
            } catch (const front::ScriptError& e) {
                if (!*e.what()) std::abort();  // every refusal says why
            }
        }
    }
    return 0;
}
