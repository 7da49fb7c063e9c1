// Emptying system caches, deleting reports and installer leftovers, measuring
// the system folders. Folders are named by index into fixed lists, never by a
// path the client chose.
#include <algorithm>

#include "aiutante/Aiutante.h"
#include "aiutante/NomiAiutante.h"
#include "piattaforma/Testo.h"

namespace velto {
namespace {

template <typename Lista>
std::optional<std::string> cartellaDellaLista(const Lista& lista, std::int64_t indice) {
    if (indice < 0 || static_cast<std::uint64_t>(indice) >= lista.size()) return std::nullopt;
    return NomiAiutante::suQuestoSistema(lista[static_cast<std::size_t>(indice)]);
}

RispostaAiutante fallita(std::string testo) {
    RispostaAiutante r;
    r.errore = std::move(testo);
    return r;
}

// A report name may lead into subfolders (a/b) but never out of the folder.
bool nomeRapportoValido(const std::string& nome) {
    if (nome.find('\0') != std::string::npos) return false;
    std::size_t inizio = 0;
    for (;;) {
        const std::size_t fine = std::min(nome.find('/', inizio), nome.size());
        const std::string_view parte(nome.data() + inizio, fine - inizio);
        if (parte.empty() || parte == "." || parte == "..") return false;
        if (fine == nome.size()) return true;
        inizio = fine + 1;
    }
}

}  // namespace

RispostaAiutante Aiutante::svuotaCacheDiSistema(std::int64_t indice) {
    const auto cartella = cartellaDellaLista(ListeAiutante::cacheDiSistema, indice);
    if (!cartella) return fallita("cache sconosciuta");
    RispostaAiutante r;
    try {
        r.byte = c_.file.svuota(*cartella);
    } catch (const ErroreAiutante& e) {
        annota("NON svuotata " + *cartella + ": " + e.descrizione());
        return fallita(e.descrizione());
    }
    annota("svuotata " + *cartella + ": " + std::to_string(r.byte) + " byte");
    return r;
}

RispostaAiutante Aiutante::cancellaRapporti(std::int64_t indice, const std::vector<std::string>& nomi) {
    const auto cartella = cartellaDellaLista(ListeAiutante::cartelleRapporti, indice);
    if (!cartella) return fallita("cartella sconosciuta");
    RispostaAiutante r;
    std::vector<std::string> fallimenti;
    for (const auto& nome : nomi) {
        if (!nomeRapportoValido(nome)) {
            fallimenti.push_back("nome non valido: " + nomeSenzaEquivoci(nome));
            continue;
        }
        try {
            r.byte += c_.file.rimuovi(*cartella + "/" + nome, {.soloFile = true, .etaMinima = 0, .ancheRecenti = true});
        } catch (const ErroreAiutante& e) {
            fallimenti.push_back(e.descrizione());
        }
    }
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

RispostaAiutante Aiutante::cancellaResiduiInstallazione(std::int64_t indice) {
    const auto cartella = cartellaDellaLista(ListeAiutante::residuiInstallazione, indice);
    if (!cartella) return fallita("residuo sconosciuto");
    RispostaAiutante r;
    try {
        r.byte = c_.file.rimuovi(*cartella, {.soloFile = false,
                                             .etaMinima = NomiAiutante::etaResiduiSecondi,
                                             .ancheRecenti = false});
    } catch (const ErroreAiutante& e) {
        annota("NON tolto " + *cartella + ": " + e.descrizione());
        return fallita(e.descrizione());
    }
    annota("tolto " + *cartella + ": " + std::to_string(r.byte) + " byte");
    return r;
}

RispostaAiutante Aiutante::pesaSistema() {
    RispostaAiutante r;
    for (const auto cartella : ListeAiutante::cartelleDaPesare)
        r.pesi.push_back(c_.file.peso(NomiAiutante::suQuestoSistema(cartella)));
    return r;
}

}  // namespace velto
