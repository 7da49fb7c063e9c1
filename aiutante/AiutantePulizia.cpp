// Emptying system caches, deleting reports and installer leftovers, measuring
// the system folders. Folders are named by index into fixed lists, never by a
// path the client chose.
#include <algorithm>
#include <optional>

#include "aiutante/Aiutante.h"
#include "aiutante/NomiAiutante.h"
#include "aiutante/TestiAiutante.h"
#include "piattaforma/Testo.h"

namespace velto {
namespace {

// Checks the range itself, as nellaLista does for rifiutoPrima, so the methods here do not depend
// on that earlier check. Nothing comes back for an index off the list.
template <typename Lista>
std::optional<std::string> cartellaDellaLista(const Lista& lista, std::int64_t indice) {
    if (indice < 0 || static_cast<std::uint64_t>(indice) >= lista.size()) return std::nullopt;
    return std::string(lista[static_cast<std::size_t>(indice)]);
}

RispostaAiutante fallita(std::string testo) {
    RispostaAiutante r;
    r.errore = std::move(testo);
    return r;
}

// A report name may lead into subfolders (a/b) but never out of the folder.
bool nomeRapportoValido(const std::string& nome) {
    // The kernel reads a path only up to its first NUL, so a name holding one would be checked as
    // one path and used as another.
    if (nome.find('\0') != std::string::npos) return false;
    std::size_t inizio = 0;
    for (;;) {
        // With no slash left, find gives npos and min turns it into the end of the name. For "a/b"
        // the parts are "a" and then "b", which ends at the size and is accepted; "", "/a", "a//b"
        // and "a/" each yield an empty part and are refused.
        const std::size_t fine = std::min(nome.find('/', inizio), nome.size());
        const std::string_view parte(nome.data() + inizio, fine - inizio);
        if (parte.empty() || parte == "." || parte == "..") return false;
        if (fine == nome.size()) return true;
        inizio = fine + 1;
    }
}

// Root deletes in a report folder only what Velto offers there: under the
// system's logs, old archived logs, never a live log nor the helper's own.
std::optional<std::string> rapportoNonOfferto(std::size_t indice, const std::string& nome, const std::string& percorso) {
    // The archive rule holds for the system log folder alone; in the other folders a name passes
    // here and only the age limit of cancellaRapporti remains.
    if (indice != ListeAiutante::indiceLogDiSistema || ListeAiutante::logArchiviato(nome)) return std::nullopt;
    const std::string scritto = nomeSenzaEquivoci(percorso);
    const std::string nostra = std::string(ListeAiutante::cartellaLogAiutante);
    // Both ways refuse; the test only picks the reason. The added slash keeps a folder whose name
    // merely starts the same from matching.
    if (nome.starts_with(nostra + "/"))
        return "è il registro dell'aiutante di sistema, resta dov'è: " + scritto;
    return "non è un log vecchio già archiviato (.gz, .bz2, .old): Velto offre solo quelli, questo resta: " + scritto;
}

std::string rapportoRecente(std::size_t indice, const std::string& percorso) {
    // The wording follows the folder's own limit: 604800 seconds or more reads as seven days,
    // anything less as 24 hours.
    const char* quanto = ListeAiutante::etaRapportiSecondi[indice] >= 7 * 86400 ? "negli ultimi 7 giorni" : "nelle ultime 24 ore";
    return std::string("cambiato ") + quanto + ": Velto offre solo quelli più vecchi, questo resta: " +
           nomeSenzaEquivoci(percorso);
}

}  // namespace

RispostaAiutante Aiutante::svuotaCacheDiSistema(std::int64_t indice) {
    const auto cartella = cartellaDellaLista(ListeAiutante::cacheDiSistema, indice);
    if (!cartella) return fallita("cache sconosciuta");
    RispostaAiutante r;
    try {
        // If svuota throws, r is dropped and the reply carries the error alone, with no byte
        // count.
        r.byte = c_.file.svuota(*cartella);
    } catch (const ErroreAiutante& e) {
        annota("NON svuotata " + *cartella + ": " + e.descrizione());
        return fallita(e.descrizione());
    }
    annotaFatto("svuotata " + *cartella + ": " + std::to_string(r.byte) + " byte");
    return r;
}

// Each name is handled on its own, so one refusal does not stop the others. The reply can
// therefore carry both the bytes freed and an error, and an error does not mean that nothing was
// deleted.
RispostaAiutante Aiutante::cancellaRapporti(std::int64_t indice, const std::vector<std::string>& nomi) {
    const auto cartella = cartellaDellaLista(ListeAiutante::cartelleRapporti, indice);
    if (!cartella) return fallita("cartella sconosciuta");
    // The cast is good only after the range check above; k then also picks the folder's age limit.
    const auto k = static_cast<std::size_t>(indice);
    RispostaAiutante r;
    std::vector<std::string> fallimenti;
    for (const auto& nome : nomi) {
        if (!nomeRapportoValido(nome)) {
            fallimenti.push_back("nome non valido: " + nomeSenzaEquivoci(nome));
            continue;
        }
        const std::string percorso = *cartella + "/" + nome;
        if (const auto motivo = rapportoNonOfferto(k, nome, percorso)) {
            annota("NON tolto " + nomeSenzaEquivoci(percorso) + ": " + *motivo);
            fallimenti.push_back(*motivo);
            continue;
        }
        try {
            // The age limit is enforced by rimuovi itself, which reports a file that is too new as
            // recente; that case gets a message naming the period instead of the general
            // description.
            const std::int64_t byte = c_.file.rimuovi(
                percorso, {.soloFile = true, .etaMinima = ListeAiutante::etaRapportiSecondi[k], .ancheRecenti = false});
            r.byte += byte;
            annotaFatto("tolto " + nomeSenzaEquivoci(percorso) + ": " + std::to_string(byte) + " byte");
        } catch (const ErroreAiutante& e) {
            const std::string motivo = e.tipo() == ErroreAiutante::Tipo::recente ? rapportoRecente(k, percorso) : e.descrizione();
            annota("NON tolto " + nomeSenzaEquivoci(percorso) + ": " + motivo);
            fallimenti.push_back(motivo);
        }
    }
    // A name adds at most one failure, so the subtraction cannot go below zero: five names with
    // two failures give three removed. An empty list logs zero and returns no error.
    std::string riga = "rapporti tolti in " + *cartella + ": " + std::to_string(nomi.size() - fallimenti.size()) +
                       " · " + std::to_string(r.byte) + " byte";
    if (!fallimenti.empty()) riga += " · non tolti: " + std::to_string(fallimenti.size());
    annota(riga);
    if (!fallimenti.empty()) {
        std::string testo;
        for (const auto& f : fallimenti) testo += (testo.empty() ? "" : "; ") + f;
        r.errore = testo;
    }
    return r;
}

// The index is ignored, so the answer is the same refusal whatever was asked, and nothing on the
// disk is touched.
RispostaAiutante Aiutante::cancellaResiduiInstallazione(std::int64_t) {
    // Installer leftovers of that kind are another system's: root's list
    // names none here, and its answer names no folder the person could look for.
    annota("NON tolti i resti d'installazione: " + std::string(senzaResiduiInstallazione));
    return fallita(senzaResiduiInstallazione);
}

RispostaAiutante Aiutante::pesaSistema() {
    RispostaAiutante r;
    // Weights are added in the order of cartelleDaPesare, so reordering that list changes which
    // folder each position of the reply stands for.
    for (const auto cartella : ListeAiutante::cartelleDaPesare) r.pesi.push_back(c_.file.peso(std::string(cartella)));
    return r;
}

}  // namespace velto
