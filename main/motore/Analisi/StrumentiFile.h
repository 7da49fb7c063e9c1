#pragma once
// Small file-system helpers that every analysis source uses: listing folders
// (the reserved ones stay closed), reading dates, telling file types, and
// naming the place of an iCloud file.
#include <cstdint>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "motore/Analisi/Momento.h"

namespace velto {

// The names in a folder, in the order the system gives them; empty when the
// folder is reserved or cannot be listed.
std::vector<std::string> elencaCartella(const std::string& cartella);

enum class TipoFile { cartella, collegamentoSimbolico, normale };
// True when the path's own type (links not followed) is `tipo`.
bool haTipoFile(const std::string& percorso, TipoFile tipo);

// The path's own modification time in whole seconds; nothing when it cannot be examined.
std::optional<Momento> dataModifica(const std::string& percorso);
// The newest modification time of the path and of its entries down to `profondita` levels.
std::optional<Momento> ultimaModifica(const std::string& percorso, int profondita);
std::optional<Momento> dataPiuRecente(const std::vector<Momento>& date);
// The desktop search index's last-use date. No such index is kept here: always nothing.
std::optional<Momento> ultimoUsoSpotlight(const std::string& percorso);

// Whole days from the date to now (by the program's clock); nothing for no date.
std::optional<std::int64_t> giorniDa(const std::optional<Momento>& data);

// True when the last component of every path has a match of `espressione`.
bool nomiTuttiCorrispondono(const std::vector<std::string>& percorsi, const std::regex& espressione);

}  // namespace velto
