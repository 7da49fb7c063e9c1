#pragma once
// One level of the disk map: the entries of a folder with the bytes that
// removing each would free, largest first, small loose files gathered in one entry.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "motore/Analisi/GradoControllo.h"

namespace velto {

struct NodoMappa {
    std::string nome;       // the entry's name, or "File sciolti"
    std::string percorso;   // full path; the folder's path and "/" for the loose files
    std::int64_t byte = 0;
    bool cartella = false;
    // The folder, or one inside it, could not be read: `byte` holds what could.
    bool nonLetta = false;
    bool operator==(const NodoMappa&) const = default;
};

inline constexpr const char* nomeFileSciolti = "File sciolti";

// The level of `cartella`: every folder and every file of 100 MiB or more an
// entry of its own, the other files together; empty when it cannot be listed.
// Each entry counts its blocks as `du -sxPB1` does (a folder's own blocks
// with its contents'); a folder that cannot be opened counts its own and is
// marked unread, whatever its name's bytes.
std::vector<NodoMappa> misuraNodiMappa(const std::string& cartella);

// One compact JSON array ("nome", "percorso", "byte", "cartella", and
// "nonLetta" when true); a name or path that is not UTF-8 keeps its bytes
// beside its readable form (PercorsoJson.h); "[]" when nothing can be written.
std::string codificaNodiMappa(const std::vector<NodoMappa>& nodi);
// Nothing when the text is not such an array.
std::optional<std::vector<NodoMappa>> decodificaNodiMappa(std::string_view json);

// The row's figure: its size, and that it could not be read in full when so
// ("4 KB, non letta per intero").
std::string testoPesoNodo(const NodoMappa& nodo);

// The depth asked for after "--grado": "leggero", "profondo", else `intermedio`.
GradoControllo gradoDaArgomenti(const std::vector<std::string>& argomenti);
// The folder after "--mappa-figlio", when the switch has one.
std::optional<std::string> cartellaMappaDaArgomenti(const std::vector<std::string>& argomenti);
// Why the arguments of a space child cannot run, as the child tells it on
// its standard error: a "--grado" without one of the three depths after it,
// a "--mappa-figlio" without an absolute path of one line in UTF-8 after
// it. Nothing when they can (or ask for neither child).
std::optional<std::string> argomentiFiglioRifiutati(const std::vector<std::string>& argomenti);

}  // namespace velto
