#include "motore/Sentinella/TestiPaginaSentinella.h"

#include <algorithm>

#include "motore/Antivirus/NomiDeiLuoghi.h"
#include "motore/Antivirus/TestiPaginaAntivirus.h"
#include "piattaforma/Testo.h"

namespace velto {

std::vector<RigaRisultato> righeSentinella(const FattiSentinella& f) {
    using L = LivelloRiga;
    using A = Sentinella::Accesso;
    std::vector<RigaRisultato> r;
    r.push_back(RigaRisultato::nuova("In tempo reale",
                                     !f.accesa ? "spenta" : (f.inControllo < 1 ? "accesa" : "controlla…"),
                                     f.accesa ? L::bene : L::attenzione));
    const char* accesso = f.accesso == A::si ? "sì" : f.accesso == A::no ? "no" : f.accesso == A::daApprovare ? "da approvare" : "–";
    r.push_back(RigaRisultato::nuova("Parte all'accesso", accesso, f.accesso == A::si ? L::bene : L::attenzione));
    r.push_back(RigaRisultato::nuova("Impronte in rete", f.rete ? "accese" : "spente", f.rete ? L::bene : L::info));
    return r;
}

std::string didascaliaSentinella(bool accesa) {
    return accesa ? "Si sveglia solo quando arriva qualcosa. In rete va solo l'impronta, a Team Cymru: mai il file."
                  : "Spenta: Velto controlla solo quando lo chiedi tu.";
}

ArriviDellaPagina arriviDellaPagina(const std::vector<EsitoArrivo>& arrivi, const std::vector<EsitoArrivo>& daGuardare) {
    ArriviDellaPagina r;
    // Two records with one identifier are one arrival: it gets one row.
    for (const EsitoArrivo& a : daGuardare) {
        const std::string id = a.id();
        if (std::none_of(r.daGuardare.begin(), r.daGuardare.end(), [&](const EsitoArrivo& d) { return d.id() == id; }))
            r.daGuardare.push_back(a);
    }
    const std::size_t quanti = daGuardare.empty() ? 4 : 3;
    for (const EsitoArrivo& a : arrivi) {
        if (r.altri.size() == quanti) break;
        const std::string id = a.id();
        if (std::none_of(daGuardare.begin(), daGuardare.end(), [&](const EsitoArrivo& d) { return d.id() == id; }))
            r.altri.push_back(a);
    }
    return r;
}

std::string introArrivi() {
    return "La sentinella controlla ogni file appena arriva: " + nomeCartellaScaricati() +
           ", Scrivania, app nuove, servizi all'avvio, estensioni, immagini disco.";
}

std::string titoloArrivi(bool qualcunoDaGuardare) {
    return qualcunoDaGuardare ? "Arrivati e da guardare" : "Ultimi arrivi, tutti a posto";
}

std::string lineaArrivo(const EsitoArrivo& a, const std::string& dataTesto) {
    std::string r = nomeSenzaEquivoci(percorsoConCasa(a.percorso));
    if (a.sito) r += " · scaricato da " + nomeSenzaEquivoci(*a.sito);
    return r + " · " + dataTesto;
}

std::string statoArrivoBreve(const EsitoArrivo& a, bool ancoraEseguibile) {
    if (a.inQuarantena) return ancoraEseguibile ? "in quarantena, può ancora partire" : "in quarantena";
    if (a.lasciato == true) return "lasciato";
    return nomeDelLuogo(a.percorso);
}

bool lasciaArrivo(std::vector<EsitoArrivo>& arrivi, const std::string& id) {
    for (EsitoArrivo& a : arrivi)
        if (a.id() == id) {
            a.lasciato = true;
            return true;
        }
    return false;
}

}  // namespace velto
