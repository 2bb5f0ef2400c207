#pragma once
// The save file on disk. Writes never leave a half-written save behind (a crash or power cut
// while saving keeps the previous one), and a save that does not load is kept aside for the
// player instead of being overwritten by the next start's defaults.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "state/Records.h"

// Writes the bytes to a temporary file in the same folder, flushes it to disk and renames it
// over `path`. On failure returns false with the reason in *error (when given); the old file
// is then untouched.
bool writeSaveAtomically(const std::string& path, const std::vector<uint8_t>& bytes,
                         std::string* error);

// The one bound on a save's size, for the reader and the writer alike: a file the writer
// refuses to make is one the reader would refuse to load.
inline constexpr size_t MAX_SAVE_BYTES = 1 << 20;

// The bytes of the progress, checked as the reader will check them: "" with `out` filled, or
// why no save should be written (over MAX_SAVE_BYTES, or not reading back as the same
// progress); the message says that the file at `path` is left as it was.
std::string encodeSave(const std::string& path, const DatosAGuardar& data,
                       std::vector<uint8_t>& out);

// encodeSave, then writeSaveAtomically: a save the reader would refuse is not written, and
// the old file stays.
bool writeSave(const std::string& path, const DatosAGuardar& data, std::string* error);

enum class ReadResult { Read, NoFile, Failed };

// Reads a whole file, refusing files far larger than any save, and refusing what is not a
// regular file (a pipe, a device, a folder) without opening it.
ReadResult readSaveBytes(const std::string& path, std::vector<uint8_t>& out, std::string& error);

enum class LoadResult { Loaded, NoFile, Damaged };

// Loads the save at `path`. Damaged: a file is there but does not load, whatever the reason;
// `reason` is one line saying why and where the file was kept. The original is never touched.
LoadResult loadSaveFile(const std::string& path, DatosAGuardar& out, std::string& reason);

// How many refused saves are kept: path + ".damaged", then ".damaged.2" up to this number.
inline constexpr int DAMAGED_COPIES = 5;

// Keeps the file at `path` beside it under the first free damaged-copy name, never over an
// earlier copy; a file kept already is not kept twice. `bytes` is its content when it was
// read. Returns the end of the reason line: "kept a copy as ..." or why no copy was kept;
// "" when `path` is no file at all (a folder in its place).
std::string keepDamagedCopy(const std::string& path, const std::vector<uint8_t>* bytes);

// For the player's other files (settings, the games profile), which start afresh when they do
// not load: keeps the file as keepDamagedCopy does, then takes it away so that the next write
// does not meet it. Returns "set aside as COPY", or keepDamagedCopy's reason when no copy was
// kept (the file then stays); "" when `path` is no file (a pipe, a folder: nothing to keep).
std::string setAside(const std::string& path, const std::vector<uint8_t>* bytes);

// Whether saves can be written into `folder` (made if missing): "" when they can, else the
// reason. A probe file is made and removed; nothing else is touched.
std::string checkSaveFolder(const std::string& folder);

// Fits a slot array to n slots: keeps what fits, pads with empty (0) slots. Returns whether
// anything changed.
bool fitSlots(std::vector<int32_t>& slots, size_t n);
