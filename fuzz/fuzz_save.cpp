// Any bytes must either load as a DatosAGuardar or be refused with a SaveError; nothing else
// (a crash, a hang, an out-of-bounds read, another exception) is allowed. A graph that loads
// must also write and load back to the same values.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "state/save/Nrbf.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        DatosAGuardar d = readDatosAGuardar(std::span<const uint8_t>(data, size));
        if (!(readDatosAGuardar(writeDatosAGuardar(d)) == d)) std::abort();
    } catch (const SaveError&) {
    }
    return 0;
}
