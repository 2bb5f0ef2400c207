#pragma once
// The save file on disk. Writes never leave a half-written save behind (a crash or power cut
// while saving keeps the previous one), and a save that does not load is kept aside for the
// player instead of being overwritten by the next start's defaults.
#include <cstdint>
#include <string>
#include <vector>

#include "state/Records.h"

// Writes the bytes to a temporary file in the same folder, flushes it to disk and renames it
// over `path`. On failure returns false with the reason in *error (when given); the old file
// is then untouched.
bool writeSaveAtomically(const std::string& path, const std::vector<uint8_t>& bytes,
                         std::string* error);

enum class ReadResult { Read, NoFile, Failed };

// Reads a whole file, refusing files far larger than any save.
ReadResult readSaveBytes(const std::string& path, std::vector<uint8_t>& out, std::string& error);

enum class LoadResult { Loaded, NoFile, Damaged };

// Loads the save at `path`. Damaged: a file is there but does not load; it is copied to
// path + ".damaged" and `reason` is one line saying why. The original is never touched.
LoadResult loadSaveFile(const std::string& path, DatosAGuardar& out, std::string& reason);

// Fits a slot array to n slots: keeps what fits, pads with empty (0) slots. Returns whether
// anything changed.
bool fitSlots(std::vector<int32_t>& slots, size_t n);
