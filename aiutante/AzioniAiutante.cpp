#include "aiutante/AzioniAiutante.h"

#include "aiutante/NomiAiutante.h"
#include "piattaforma/ListeAiutante.h"
#include "piattaforma/Testo.h"

namespace velto {
namespace {

using M = MetodoAiutante;

// Where a text may be cut before `fine` without splitting a character or an
// escape ("\xNN", "\u{…}") in two.
std::size_t taglioSicuro(const std::string& testo, std::size_t fine) {
    while (fine > 0 && (static_cast<unsigned char>(testo[fine]) & 0xC0) == 0x80) --fine;
    const std::size_t barra = testo.rfind('\\', fine == 0 ? 0 : fine - 1);
    if (barra != std::string::npos && fine - barra < 9 && testo.find('}', barra) >= fine) {
        const char dopo = barra + 1 < testo.size() ? testo[barra + 1] : '\0';
        if (dopo == 'x' || dopo == 'u') fine = barra;
    }
    return fine;
}

// Cut in the middle, so that the end, where a path has the file's own name,
// stays: the last component whole when it fits, else its end.
std::string tagliatoAlCentro(const std::string& testo, std::size_t massimo) {
    if (testo.size() <= massimo) return testo;
    const std::string puntini = "…";
    const std::size_t barra = testo.rfind('/');
    std::size_t inizioCoda = barra == std::string::npos ? testo.size() : barra;
    const std::size_t posto = massimo - puntini.size();
    if (testo.size() - inizioCoda > posto) {
        // The last component alone is too long: its end, after a cut at a character's start.
        inizioCoda = testo.size() - posto;
        while (inizioCoda < testo.size() && (static_cast<unsigned char>(testo[inizioCoda]) & 0xC0) == 0x80) ++inizioCoda;
        return puntini + testo.substr(inizioCoda);
    }
    const std::size_t testa = taglioSicuro(testo, posto - (testo.size() - inizioCoda));
    return testo.substr(0, testa) + puntini + testo.substr(inizioCoda);
}

// A name as every text of Velto writes it, short enough for a dialog.
std::string nome(const std::string& testo) { return "«" + nomeNelDialogo(testo) + "»"; }

template <typename Lista>
std::string dallaLista(const Lista& lista, std::int64_t indice, std::string_view altrimenti) {
    if (indice < 0 || static_cast<std::uint64_t>(indice) >= lista.size()) return std::string(altrimenti);
    return nome(std::string(lista[static_cast<std::size_t>(indice)]));
}

// The reports by what they are in each folder, with the first few of their names.
std::string rapporti(const RichiestaAiutante& r) {
    const bool log = r.indice == static_cast<std::int64_t>(ListeAiutante::indiceLogDiSistema);
    const std::size_t n = r.nomi.size();
    std::string quanti = std::to_string(n) + " ";
    if (log) quanti += n == 1 ? "vecchio log archiviato del sistema" : "vecchi log archiviati del sistema";
    else quanti += n == 1 ? "rapporto di crash del sistema" : "rapporti di crash del sistema";
    quanti += " in " + dallaLista(ListeAiutante::cartelleRapporti, r.indice, "una cartella di sistema");
    const std::size_t mostrati = std::min(n, AzioniAiutante::nomiMostrati);
    for (std::size_t k = 0; k < mostrati; ++k) {
        quanti += k == 0 ? ": " : k + 1 == mostrati && mostrati == n ? " e " : ", ";
        quanti += nome(r.nomi[k]);
    }
    if (n > mostrati) quanti += " e altri " + std::to_string(n - mostrati);
    return quanti;
}

DomandaPolkit domanda(std::string_view azione, std::string cosa) {
    return {std::string(azione), {{std::string(AzioniAiutante::dettaglio), std::move(cosa)}}};
}

}  // namespace

std::string nomeNelDialogo(const std::string& testo) {
    // Quotes of the name's own are written as escapes: the dialog's own «»
    // around it are then the only ones, and a name cannot seem to end early.
    std::string scritto = nomeSenzaEquivoci(testo);
    for (const auto& [virgoletta, fuga] : {std::pair<std::string_view, std::string_view>{"«", "\\u{AB}"},
                                           {"»", "\\u{BB}"}, {"‹", "\\u{2039}"}, {"›", "\\u{203A}"},
                                           {"“", "\\u{201C}"}, {"”", "\\u{201D}"}, {"„", "\\u{201E}"}}) {
        for (std::size_t i = scritto.find(virgoletta); i != std::string::npos; i = scritto.find(virgoletta, i)) {
            // A backslash of the name's just before is doubled, as before every escape.
            std::string al = std::string(i > 0 && scritto[i - 1] == '\\' ? "\\" : "") + std::string(fuga);
            scritto.replace(i, virgoletta.size(), al);
            i += al.size();
        }
    }
    return tagliatoAlCentro(scritto, AzioniAiutante::massimoCaratteriNome);
}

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
