#pragma once
// The save file's object graph in the binary object format of the runtime the game was first
// written for ([MS-NRBF]). The writer lays the graph out exactly as that runtime's serializer
// does, so a file it writes is byte for byte the one the runtime would write. The reader takes
// outside input: it accepts what the format allows for this graph and rejects anything else
// with a SaveError that says what and where.
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "state/Records.h"

// The library record names our code library; the runtime ties DatosAGuardar, CharaterSave and
// CharaterSave[] to it, and the list's type argument carries it too.
inline constexpr std::string_view SAVE_LIBRARY_NAME =
    "TriadTactics, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";

struct SaveError : std::runtime_error {
    explicit SaveError(const std::string& reason) : std::runtime_error(reason) {}
};

std::vector<uint8_t> writeDatosAGuardar(const DatosAGuardar& data);

// Throws SaveError when the bytes are not a DatosAGuardar graph. Array lengths are returned as
// the file has them; fitting them to the game's slot counts is the caller's business.
DatosAGuardar readDatosAGuardar(std::span<const uint8_t> bytes);

// The capacity the runtime's list has after Add()ing n items one by one to an empty list.
int32_t listCapacityFor(size_t n);
