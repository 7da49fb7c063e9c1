#include "aiutante/Aiutante.h"

#include <pwd.h>
#include <unistd.h>

#include "aiutante/NomiAiutante.h"
#include "piattaforma/ListeAiutante.h"
#include "piattaforma/Luoghi.h"
#include "piattaforma/Testo.h"

namespace velto {

std::optional<UtenteChiamante> utenteDiSistema(uid_t utente) {
    passwd voce{};
    passwd* trovata = nullptr;
    std::vector<char> buffer(16384);
    if (getpwuid_r(utente, &voce, buffer.data(), buffer.size(), &trovata) != 0 || !trovata) return std::nullopt;
    if (!trovata->pw_dir || !*trovata->pw_dir) return std::nullopt;
    return UtenteChiamante{trovata->pw_dir, trovata->pw_gid};
}

Aiutante::Aiutante(ContestoAiutante contesto) : c_(std::move(contesto)) {}

void Aiutante::annota(const std::string& messaggio) const {
    if (c_.registro) c_.registro(messaggio);
}

std::string Aiutante::strumento(std::string_view percorsoMac) const {
    Luoghi sottoLaRadice;
    sottoLaRadice.radice = c_.file.radice();
    return sottoLaRadice.diSistema(percorsoMac).string();
}

RispostaAiutante Aiutante::rispondi(const RichiestaAiutante& r) {
    using M = MetodoAiutante;
    try {
        switch (r.metodo) {
            case M::svuotaCacheDiSistema: return svuotaCacheDiSistema(r.indice);
            case M::cancellaRapporti: return cancellaRapporti(r.indice, r.nomi);
            case M::cancellaResiduiInstallazione: return cancellaResiduiInstallazione(r.indice);
            case M::spegniServizio: return spegniServizio(r.testo);
            case M::accendiServizio: return accendiServizio(r.testo);
            case M::mettiInQuarantena: return mettiInQuarantena(r.testo, r.atteso);
            case M::rimettiDallaQuarantena: return rimettiDallaQuarantena(r.testo, r.atteso);
            case M::leggiSistema: return leggiSistema();
            case M::versione: return versione();
            case M::svuotaCacheDNS: return svuotaCacheDNS();
            case M::rifaiIndiceSpotlight: return rifaiIndiceSpotlight();
            case M::pesaSistema: return pesaSistema();
            case M::togliResto: return togliResto(r.testo);
            case M::dimenticaPacchetto: return dimenticaPacchetto(r.testo);
            case M::fermaServizio: return fermaServizio(r.testo);
            case M::cestinaResto: return cestinaResto(r.testo);
        }
    } catch (const std::exception& e) {
        // Out of memory and the like: still one reply, and it says so.
        RispostaAiutante guasto;
        guasto.errore = std::string("errore interno dell'aiutante: ") + e.what();
        return guasto;
    }
    RispostaAiutante ignoto;
    ignoto.errore = "metodo sconosciuto";
    return ignoto;
}

namespace {

template <typename Lista>
bool nellaLista(const Lista& lista, std::int64_t indice) {
    return indice >= 0 && static_cast<std::uint64_t>(indice) < lista.size();
}

}  // namespace

std::optional<RispostaAiutante> Aiutante::rifiutoPrima(const RichiestaAiutante& r) {
    using M = MetodoAiutante;
    switch (r.metodo) {
        case M::mettiInQuarantena: return rifiutoQuarantena(r.testo, r.atteso);
        case M::togliResto: return rifiutoResto(r.testo, "NON tolto");
        case M::cestinaResto: return rifiutoResto(r.testo, "NON nel Cestino");
        case M::spegniServizio:
        case M::accendiServizio: return rifiutoServizio(r.testo);
        case M::fermaServizio: return rifiutoServizio(r.testo.ends_with(".service") ? r.testo : r.testo + ".service");
        case M::svuotaCacheDNS: return rifiutoCacheDNS();
        case M::svuotaCacheDiSistema:
            if (!nellaLista(ListeAiutante::cacheDiSistema, r.indice)) return RispostaAiutante::conErrore("cache sconosciuta");
            return std::nullopt;
        case M::cancellaRapporti:
            if (!nellaLista(ListeAiutante::cartelleRapporti, r.indice))
                return RispostaAiutante::conErrore("cartella sconosciuta");
            return std::nullopt;
        // What nothing on this system can do is answered as it is, with nobody asked.
        case M::cancellaResiduiInstallazione:
        case M::rifaiIndiceSpotlight:
        case M::dimenticaPacchetto: return rispondi(r);
        case M::rimettiDallaQuarantena:
        case M::leggiSistema:
        case M::versione:
        case M::pesaSistema: break;
    }
    return std::nullopt;
}

RispostaAiutante Aiutante::versione() {
    RispostaAiutante r;
    r.testo = std::string(NomiAiutante::versione);
    return r;
}

}  // namespace velto
