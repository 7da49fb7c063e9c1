#include "motore/Sentinella/TestiPaginaSentinella.h"

#include <algorithm>
#include <filesystem>
#include <set>

#include "motore/Antivirus/NomiDeiLuoghi.h"
#include "motore/Antivirus/TestiPaginaAntivirus.h"
#include "motore/Antivirus/TestoPercorsi.h"
#include "motore/Sentinella/TestiSentinella.h"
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

std::string titoloArrivi(const ArriviDellaPagina& p) {
    if (!p.daGuardare.empty()) return "Arrivati e da guardare";
    std::set<std::string> lasciati, nonControllati, daSapere, daRigiudicare;
    for (const EsitoArrivo& a : p.altri) {
        if (!fileDellArrivoPresente(a)) continue;
        // Read back from an earlier run, whatever the row says of it (even «in
        // quarantena», of a file that is still in its place): it waits for this run's rules.
        if (!a.giudicato) {
            daRigiudicare.insert(a.id());
            continue;
        }
        if (a.inQuarantena) continue;
        // A dangerous one among the short rows is one the person let be: any other still needs looking at.
        if (a.livello == EsitoArrivo::Livello::pericoloso) lasciati.insert(a.id());
        else if (arrivoNonControllato(a)) nonControllati.insert(a.id());
        else if (a.livello == EsitoArrivo::Livello::info) daSapere.insert(a.id());
    }
    if (lasciati.size() == 1) return "Ultimi arrivi: un file pericoloso che hai lasciato è ancora lì";
    if (lasciati.size() > 1)
        return "Ultimi arrivi: " + std::to_string(lasciati.size()) + " file pericolosi che hai lasciato sono ancora lì";
    if (nonControllati.size() == 1) return "Ultimi arrivi: uno non controllato";
    if (nonControllati.size() > 1) return "Ultimi arrivi: " + std::to_string(nonControllati.size()) + " non controllati";
    if (daSapere.size() == 1) return "Ultimi arrivi: una cosa da sapere";
    if (daSapere.size() > 1) return "Ultimi arrivi: " + std::to_string(daSapere.size()) + " cose da sapere";
    // Read back from an earlier run: not called fine before this run's rules say so.
    if (!daRigiudicare.empty()) return "Ultimi arrivi: Velto li controlla di nuovo";
    return "Ultimi arrivi, tutti a posto";
}

std::string tastoArriviDaGuardare(std::size_t n) { return "Arrivati e da guardare · " + std::to_string(n) + " ›"; }

bool fileDellArrivoPresente(const EsitoArrivo& a) {
    std::error_code errore;
    const auto tipo = std::filesystem::symlink_status(a.percorso, errore).type();
    // A file a shut folder hides cannot be seen, which is not gone: its row stays.
    if (errore) return errore != std::errc::no_such_file_or_directory && errore != std::errc::not_a_directory;
    return tipo != std::filesystem::file_type::not_found;
}

std::set<std::string> arriviSpariti(const std::vector<EsitoArrivo>& daGuardare) {
    std::set<std::string> r;
    for (const EsitoArrivo& a : daGuardare)
        if (!fileDellArrivoPresente(a)) r.insert(a.id());
    return r;
}

std::string titoloArrivoBreve(const EsitoArrivo& a) {
    const std::string nome = nomeSenzaEquivoci(ultimoComponente(a.percorso));
    if (nome.empty() || a.titolo.find(nome) != std::string::npos) return a.titolo;
    return nome + " · " + a.titolo;
}

std::string descrizioneArrivo(const EsitoArrivo& a) {
    // A record of an earlier run has no level of this run's to say.
    if (!a.giudicato) return a.spiegazione;
    const char* livello = "A posto.";
    switch (a.livello) {
        case EsitoArrivo::Livello::info: livello = "Da sapere."; break;
        case EsitoArrivo::Livello::sospetto: livello = "Da guardare."; break;
        case EsitoArrivo::Livello::pericoloso: livello = "Pericoloso."; break;
        case EsitoArrivo::Livello::pulito: break;
    }
    return a.spiegazione.empty() ? livello : std::string(livello) + " " + a.spiegazione;
}

std::string lineaArrivo(const EsitoArrivo& a, const std::string& dataTesto) {
    std::string r = nomeSenzaEquivoci(percorsoConCasa(a.percorso));
    if (a.sito) r += " · scaricato da " + nomeSenzaEquivoci(*a.sito);
    return r + " · " + dataTesto;
}

std::string statoArrivoBreve(const EsitoArrivo& a, bool ancoraEseguibile, bool sparito) {
    // A record read back that says «in quarantena» of a file still in its place says its place instead.
    const bool alSuoPosto = !a.giudicato && fileDellArrivoPresente(a);
    if (a.inQuarantena && !alSuoPosto) return ancoraEseguibile ? "in quarantena, può ancora partire" : "in quarantena";
    if (sparito) return "non c'è più";
    // A record read back says «lasciato» only once this run judged the very file let be.
    if (a.lasciato == true && a.giudicato) return "lasciato";
    return nomeDelLuogo(a.percorso);
}

std::optional<std::string> arrivoMessoInQuarantena(const std::vector<EsitoArrivo>& arrivi,
                                                   const std::optional<std::string>& spostato) {
    if (!spostato) return std::nullopt;
    const auto a = std::find_if(arrivi.begin(), arrivi.end(),
                                [&](const EsitoArrivo& x) { return x.id() == *spostato && x.inQuarantena; });
    if (a == arrivi.end()) return std::nullopt;
    return nomeSenzaEquivoci(ultimoComponente(a->percorso)) + arrivoEInQuarantena;
}

bool lasciaArrivo(std::vector<EsitoArrivo>& arrivi, const std::string& id) {
    for (EsitoArrivo& a : arrivi)
        if (a.id() == id && a.giudicato) {
            a.lasciato = true;
            return true;
        }
    return false;
}

}  // namespace velto
