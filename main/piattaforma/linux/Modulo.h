#pragma once
// Velto's own modules (lib/velto/*.so, beside bin/ both in the build tree and
// as installed): the libraries that bring dozens of others with them (images,
// rules, archives, the network) are mapped only by the process that needs
// them, at its first use, so the resting window never carries them.
#include <filesystem>

namespace velto {

// The folder of the modules of the running executable.
std::filesystem::path cartellaModuli();

// The entry `simbolo` of the module `file` in `cartella`, loading it when it
// is not yet; nothing when the file is missing, does not load or lacks the
// entry. A module once loaded stays for the life of the process: objects it
// made may still be alive anywhere.
void* entrataDelModulo(const std::filesystem::path& cartella, const char* file, const char* simbolo);

// The same from the modules' folder; each caller keeps the answer, so a
// process tries a module once (a child that loads it before its sandbox
// keeps it inside).
template <typename Funzione>
Funzione entrataDelModulo(const char* file, const char* simbolo) {
    return reinterpret_cast<Funzione>(entrataDelModulo(cartellaModuli(), file, simbolo));
}

}  // namespace velto
