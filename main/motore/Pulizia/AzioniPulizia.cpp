#include "motore/Pulizia/AzioniPulizia.h"

#include "motore/Analisi/PercorsoIntoccabile.h"
#include "motore/Analisi/PesoPercorso.h"
#include "motore/Formato/FormatoByte.h"
#include "motore/Pulizia/Cestino.h"
#include "motore/Pulizia/ComandoPermesso.h"
#include "motore/Pulizia/LimitiPulizia.h"
#include "motore/Pulizia/RimuoviAlbero.h"

namespace velto {
namespace {

using Caso = VoceSpazio::Azione::Caso;

std::string testa(const VoceSpazio& v) { return v.titolo + " · " + testoByte(v.byte) + " · "; }

std::string nonRiusciti(const VoceSpazio& v, std::int64_t n, const char* coda) {
    return v.titolo + ": " + std::to_string(n) + coda;
}

std::optional<std::string> elimina(const PassoPulizia& passo, EsitoSpazio& esito) {
    std::int64_t tolti = 0, falliti = 0;
    for (const auto& p : passo.esistenti) {
        if (percorsoIntoccabile(p)) continue;
        (rimuoviAlbero(p, esito.rimossi) ? tolti : falliti) += 1;
    }
    if (tolti > 0) esito.fatte.push_back(testa(passo.voce) + "eliminato (" + testoConteggio(tolti) + ")");
    if (falliti > 0) esito.saltate.push_back(nonRiusciti(passo.voce, falliti, " elementi non si sono cancellati"));
    if (tolti > 0) return std::nullopt;
    return "non si è cancellata";
}

std::optional<std::string> svuota(const PassoPulizia& passo, EsitoSpazio& esito) {
    std::int64_t svuotati = 0, falliti = 0;
    const auto riservate = cartelleRiservate();
    for (const auto& p : passo.esistenti) {
        if (percorsoIntoccabile(p)) continue;
        if (riservate && riservate->contains(p)) continue;   // never listed: no access prompt
        const ConteggioSvuotati conta = svuotaCartella(p);
        svuotati += conta.svuotati;
        falliti += conta.falliti;
        esito.rimossi += conta.byte;
    }
    esito.fatte.push_back(testa(passo.voce) + "svuotato (" + testoConteggio(svuotati) + ")");
    if (falliti > 0) esito.saltate.push_back(nonRiusciti(passo.voce, falliti, " elementi non si sono cancellati"));
    if (falliti > 0 && svuotati == 0) return "non si è svuotata";
    return std::nullopt;
}

std::optional<std::string> cestino(const PassoPulizia& passo, EsitoSpazio& esito) {
    std::int64_t spostati = 0, falliti = 0;
    for (const auto& p : passo.esistenti) (spostaNelCestino(p) ? falliti : spostati) += 1;
    if (spostati > 0) {
        esito.nelCestino += passo.voce.byte;
        esito.rimossi += passo.voce.byte;
        esito.fatte.push_back(testa(passo.voce) + "nel Cestino (" + testoConteggio(spostati) + ")");
    }
    if (falliti > 0) esito.saltate.push_back(nonRiusciti(passo.voce, falliti, " elementi non sono andati nel Cestino"));
    if (spostati > 0) return std::nullopt;
    return "non è andata nel Cestino";
}

std::optional<std::string> alleggerisci(const PassoPulizia& passo, EsitoSpazio& esito, const SfrattoICloud& sfratto) {
    const char* const niente = "niente di già caricato in iCloud";
    if (passo.esistenti.empty()) return niente;
    std::int64_t tolti = 0, restano = 0;
    for (const auto& p : passo.esistenti) {
        if (percorsoIntoccabile(p)) continue;
        (sfratto && sfratto(p) ? tolti : restano) += 1;
    }
    if (tolti > 0)
        esito.fatte.push_back(testa(passo.voce) + "tolto dal computer, resta in iCloud (" + testoConteggio(tolti) + ")");
    if (restano > 0)
        esito.saltate.push_back(nonRiusciti(passo.voce, restano, " file non ancora caricati in iCloud, restano sul computer"));
    if (tolti > 0) return std::nullopt;
    return niente;
}

std::optional<std::string> comando(const PassoPulizia& passo, EsitoSpazio& esito) {
    const std::string& testo = passo.voce.azione.comando;
    const auto [riuscito, uscita] = eseguiComandoPermesso(testo);
    if (riuscito) {
        esito.fatte.push_back(testa(passo.voce) + "eseguito «" + testo + "»");
        return std::nullopt;
    }
    esito.saltate.push_back(passo.voce.titolo + ": «" + testo + "» non è riuscito (" +
                            primiCaratteri(uscita, LimitiPulizia::caratteriUscitaComando) + ")");
    return "il comando non è riuscito";
}

}  // namespace

bool nessunICloud(const std::string&) { return false; }

std::string testoConteggio(std::int64_t n) { return n == 1 ? "1 elemento" : std::to_string(n) + " elementi"; }

std::string primiCaratteri(const std::string& testo, std::size_t n) {
    std::size_t contati = 0;
    for (std::size_t i = 0; i < testo.size(); ++i) {
        const auto c = static_cast<unsigned char>(testo[i]);
        if ((c & 0xC0) != 0x80) {
            if (contati == n) return testo.substr(0, i);
            ++contati;
        }
    }
    return testo;
}

std::optional<std::string> eseguiAzione(const PassoPulizia& passo, EsitoSpazio& esito, const SfrattoICloud& sfratto) {
    switch (passo.voce.azione.caso) {
        case Caso::elimina: return elimina(passo, esito);
        case Caso::svuota: return svuota(passo, esito);
        case Caso::cestino: return cestino(passo, esito);
        case Caso::alleggerisci: return alleggerisci(passo, esito, sfratto);
        case Caso::comando: return comando(passo, esito);
    }
    return "azione sconosciuta";
}

}  // namespace velto
