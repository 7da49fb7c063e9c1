#include "aiutante/AzioniAiutante.h"

#include "aiutante/NomiAiutante.h"
#include "piattaforma/ListeAiutante.h"
#include "piattaforma/Testo.h"

namespace velto {
namespace {

using M = MetodoAiutante;

// A name as every text of Velto writes it, short enough for a dialog.
std::string nome(const std::string& testo) {
    std::string scritto = nomeSenzaEquivoci(testo);
    if (scritto.size() > AzioniAiutante::massimoCaratteriNome) {
        std::size_t taglio = AzioniAiutante::massimoCaratteriNome;
        while (taglio > 0 && (static_cast<unsigned char>(scritto[taglio]) & 0xC0) == 0x80) --taglio;
        scritto = scritto.substr(0, taglio) + "…";
    }
    return "«" + scritto + "»";
}

template <typename Lista>
std::string dallaLista(const Lista& lista, std::int64_t indice, std::string_view altrimenti) {
    if (indice < 0 || static_cast<std::uint64_t>(indice) >= lista.size()) return std::string(altrimenti);
    return nome(std::string(lista[static_cast<std::size_t>(indice)]));
}

std::string rapporti(const RichiestaAiutante& r) {
    const std::string quanti = r.nomi.size() == 1 ? "1 rapporto" : std::to_string(r.nomi.size()) + " rapporti";
    return quanti + " in " + dallaLista(ListeAiutante::cartelleRapporti, r.indice, "una cartella di sistema");
}

DomandaPolkit domanda(std::string_view azione, std::string cosa) {
    return {std::string(azione), {{std::string(AzioniAiutante::dettaglio), std::move(cosa)}}};
}

}  // namespace

std::optional<DomandaPolkit> domandaPolkit(const RichiestaAiutante& r) {
    using A = AzioniAiutante;
    switch (r.metodo) {
        case M::versione:
        case M::pesaSistema: return std::nullopt;
        case M::mettiInQuarantena: return domanda(A::quarantena, nome(r.testo));
        case M::rimettiDallaQuarantena: return domanda(A::rimetti, nome(r.atteso));
        case M::svuotaCacheDiSistema:
            return domanda(A::pulisci, "la cache di sistema " + dallaLista(ListeAiutante::cacheDiSistema, r.indice, ""));
        case M::cancellaRapporti: return domanda(A::pulisci, rapporti(r));
        case M::cancellaResiduiInstallazione:
            return domanda(A::pulisci, "i resti d'installazione " +
                                           dallaLista(ListeAiutante::residuiInstallazione, r.indice, ""));
        case M::togliResto: return domanda(A::resti, "togliere " + nome(r.testo));
        case M::cestinaResto: return domanda(A::resti, "mettere nel Cestino " + nome(r.testo));
        case M::fermaServizio: return domanda(A::resti, "fermare il servizio di sistema " + nome(r.testo));
        case M::dimenticaPacchetto: return domanda(A::resti, "dimenticare la ricevuta " + nome(r.testo));
        case M::spegniServizio: return domanda(A::servizi, "spegnere il servizio di sistema " + nome(r.testo));
        case M::accendiServizio: return domanda(A::servizi, "riaccendere il servizio di sistema " + nome(r.testo));
        case M::svuotaCacheDNS: return domanda(A::rimedio, "svuotare la cache DNS del sistema");
        case M::rifaiIndiceSpotlight: return domanda(A::rimedio, "rifare l'indice dei file");
        case M::leggiSistema: return DomandaPolkit{std::string(A::leggi), {}};
    }
    // A method this table does not know is one root must not run unasked.
    return DomandaPolkit{std::string(A::leggi), {}};
}

}  // namespace velto
