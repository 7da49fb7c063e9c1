#pragma once
// The entry of the network module (lib/velto/libvelto-rete.so): the transport
// library and what it brings are mapped only by the process that makes a
// request, not by the resting window.
#include <optional>
#include <string>

#include "piattaforma/ClienteHttps.h"

namespace velto {

// The module's two calls, as ClienteHttps.h describes them.
struct FunzioniRete {
    EsitoHttps (*getHttps)(const std::string& indirizzo, const OpzioniHttps& opzioni);
    std::optional<PartiIndirizzo> (*partiIndirizzo)(const std::string& indirizzo);
};
using FunzioneFunzioniRete = const FunzioniRete* (*)();
inline constexpr const char* nomeFunzioniRete = "velto_funzioni_rete";
inline constexpr const char* fileModuloRete = "libvelto-rete.so";

}  // namespace velto
