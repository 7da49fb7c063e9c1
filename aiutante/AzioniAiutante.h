#pragma once
// The polkit action each request of the helper needs, with the details its
// message shows. One action for each kind of request, so that polkit's kept
// yes for one kind lets no other kind through.
#include <optional>
#include <string>
#include <string_view>

#include "aiutante/AutoritaPolkit.h"
#include "piattaforma/ProtocolloAiutante.h"

namespace velto {

struct AzioniAiutante {
    static constexpr std::string_view quarantena = "com.zelk.velto.aiutante.quarantena";
    static constexpr std::string_view rimetti = "com.zelk.velto.aiutante.rimetti";
    static constexpr std::string_view pulisci = "com.zelk.velto.aiutante.pulisci";
    static constexpr std::string_view resti = "com.zelk.velto.aiutante.resti";
    static constexpr std::string_view servizi = "com.zelk.velto.aiutante.servizi";
    static constexpr std::string_view rimedio = "com.zelk.velto.aiutante.rimedio";
    static constexpr std::string_view leggi = "com.zelk.velto.aiutante.leggi";
    // The detail every message but the reading's names: what this request does it to.
    static constexpr std::string_view dettaglio = "velto.cosa";
    // A name in a dialog is cut past this many bytes.
    static constexpr std::size_t massimoCaratteriNome = 160;
    // The cleaning's message names this many of its files, then how many more.
    static constexpr std::size_t nomiMostrati = 3;
};

// A name as a dialog shows it between «»: written as every view writes it,
// its own quotes escaped, cut in the middle past `massimoCaratteriNome` so that
// its last component stays.
std::string nomeNelDialogo(const std::string& testo);

// Nothing for the requests that change nothing and read nothing that only
// root may read: the version, and the seven totals of the fixed system folders.
std::optional<DomandaPolkit> domandaPolkit(const RichiestaAiutante& richiesta);

}  // namespace velto
