/*
 * Turns the command line into at most one started mode, plus the rows that only prepare something
 * and let the launch go on. A constant table ties each switch to a function of one common
 * signature, and small adapters bring functions of other shapes to it. primaDeiFigli refuses
 * unknown switches and then reads the early rows; eseguiProve reads the launch rows later, and its
 * result tells the launch whether to stop. The known switches and the usage text come from the
 * same table, so a new row needs no second registration.
 */
#include "Prove/Prove.h"

#include <QTimer>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <set>

#include "Prove/AiutiProve.h"
#include "Prove/ArgomentiProve.h"
#include "Prove/DisinstallaFoto.h"
#include "Prove/Giro.h"
#include "Prove/GiroVivo.h"
#include "Prove/GradiVivi.h"
#include "Prove/FotoAiutante.h"
#include "Prove/FotoPrivacy.h"
#include "Prove/FotoNuove.h"
#include "Prove/FotoPagineNuove.h"
#include "Prove/FotoRete.h"
#include "Prove/FotoAI.h"
#include "Prove/FotoFinali.h"
#include "Prove/FotoMappa.h"
#include "Prove/MisuraAggiornamenti.h"
#include "Prove/MisuraClaude.h"
#include "Prove/MisureTesto.h"
#include "Prove/ModiDiretti.h"
#include "Prove/ProvaDisinstalla.h"
#include "Prove/PillolaProva.h"
#include "Prove/ProvaFlusso.h"
#include "Prove/ProvaLogin.h"
#include "Prove/ProvaSpazzaturaAI.h"
#include "Prove/ProposteProva.h"
#include "Prove/ProvaRiposo.h"
#include "Prove/ProveCestino.h"
#include "Prove/SondaBersaglio.h"
#include "Prove/SondaLetture.h"
#include "Prove/SondaOccupato.h"
#include "Prove/SondaPagine.h"
#include "Prove/SondaTrascina.h"
#include "Prove/SondaTasti.h"
#include "Prove/Puntini.h"
#include "Prove/RestiFoto.h"
#include "Prove/SondeMemoria.h"
#include "Prove/TempoControllaTutto.h"
#include "Prove/VisteVive.h"
#include "app/AgganciProve.h"
#include "app/FiltroArgomenti.h"

namespace velto::Prove {
namespace {

using Esegui = bool (*)(const ArgomentiProve&);
constexpr auto prima = MomentoProva::primaDeiFigli;
constexpr auto avvio = MomentoProva::avvio;
constexpr auto finisce = SeguitoProva::finisce;
constexpr auto prosegue = SeguitoProva::prosegue;

// Without hooks the list is empty: interruttoriIgnoti then finds nothing to refuse.
ArgomentiProve argomentiDelProcesso() {
    const auto* agganci = agganciProve();
    return ArgomentiProve(agganci ? agganci->argomenti : std::vector<std::string>{});
}

// The modes that end the process themselves, or go on when they did not run.
template <void (*modo)(const ArgomentiProve&)>
bool eseguiModo(const ArgomentiProve& a) {
    modo(a);
    // A row made with this template therefore never ends the search, whatever its seguito says; a
    // mode that must stop the launch has to end the process itself.
    return false;
}

bool sondaCaratteriDopo(const ArgomentiProve& a) {
    const auto file = a.dopo("--sonda-caratteri");
    if (file) sondaCaratteri(*file);
    // False even after the probe ran: if the call comes back, the later rows are still read and
    // the launch can go on.
    return false;
}

// The answer is true in every case, so once inProva lets this row in without its switch, the rows
// below it in the table are not read.
bool provaFinale(const ArgomentiProve&) {
    // A rehearsal: a fresh big window once the launch has returned; nothing further is tested.
    QTimer::singleShot(0, [] { apriFinestraGrandeNuova(); });
    return true;
}

bool provaEsecuzioneDopo(const ArgomentiProve& a) {
    // An empty folder would put the sandbox at "/dentro", "/due.bin" and "/media" of the system.
    const auto cartella = a.dopo("--prova-esecuzione");
    if (cartella && !cartella->empty()) provaEsecuzione(*cartella);
    // As with sondaCaratteriDopo, a call that comes back does not stop the search; a missing or
    // empty folder leaves the launch as it was.
    return false;
}

bool provaFermaDopo(const ArgomentiProve& a) {
    const auto file = a.dopo("--prova-ferma");
    // A switch without its file starts nothing, and the false lets the later rows have their turn.
    if (!file) return false;
    provaFerma(*file);
    return true;
}

bool aggiornamentiDopo(const ArgomentiProve& a) {
    const auto file = a.dopo("--aggiornamenti");
    if (!file) return false;
    misuraAggiornamenti(*file);
    return true;
}

bool permessiDopo(const ArgomentiProve& a) {
    const auto file = a.dopo("--permessi");
    if (file) permessi(*file);
    return false;
}

// A scenario that the launch itself starts: its row only makes the switch known.
bool dopoIlLancio(const ArgomentiProve&) {
    return false;
}

// The order is the chain's: when two switches are given, the earlier row wins.
const std::array tabella{
    // Drawings that need no app: they run before the child modes and exit.
    RigaProve{"--prova-privacy", "<radice>", eseguiModo<modoProvaPrivacy>, prima},
    RigaProve{"--foto-aiutante", "<cartella>", eseguiModo<modoFotoAiutante>, prima},
    RigaProve{"--foto-privacy", "<cartella> <casa>", eseguiModo<modoFotoPrivacy>, prima},
    // The rest scenario starts once the normal launch has run; here it only
    // switches on its diagnosis.
    RigaProve{"--prova-riposo", "[--memoria] [--solo-spazio] [--senza-controlli] [--nascosta] [--tutte-le-pagine]",
              eseguiModo<accendiDiagnosiRiposo>, avvio, prosegue},
    // The tour of the real screen starts once the normal launch has run too.
    RigaProve{"--giro-schermo", "<cartella>", dopoIlLancio, avvio, prosegue},
    // Probes and pictures of the interface.
    RigaProve{"--sonda-trascina", "<cartella>", avviaSondaTrascina},
    RigaProve{"--sonda-occupato", "<cartella> <secondi>", avviaSondaOccupato},
    RigaProve{"--sonda-tasti", "<file>", avviaSondaTasti},
    RigaProve{"--foto-mappa", "<cartella>", avviaFotoMappa},
    RigaProve{"--foto-pagine-nuove", "<cartella>", avviaFotoPagineNuove},
    RigaProve{"--sonda-leggera", "<cartella>", avviaSondaLeggera},
    RigaProve{"--sonda-caratteri", "<file>", sondaCaratteriDopo},
    RigaProve{"--sonda-bersaglio", "<file> <secondi>", avviaSondaBersaglio},
    RigaProve{"--foto-aiutante-scheda", "<cartella>", avviaFotoAiutanteScheda},
    RigaProve{"--sonda-pagine", "<cartella>", avviaSondaPagine},
    RigaProve{"--sonda-letture", "<cartella>", avviaSondaLetture},
    RigaProve{"--prova-flusso", "<cartella> [leggero|intermedio|profondo]", avviaProvaFlusso},
    RigaProve{"--foto-ai", "<cartella>", avviaFotoAI},
    RigaProve{"--foto-finali", "<cartella>", avviaFotoFinali},
    // Also without the switch in a rehearsal build, unless --riavvio-prova is given.
    RigaProve{"--prova-finale", "[--riavvio-prova]", provaFinale, avvio, finisce, inProva},
    RigaProve{"--spazzatura-ai", "<file>", provaSpazzaturaAI},
    RigaProve{"--prova-esecuzione", "<cartella>", provaEsecuzioneDopo},
    RigaProve{"--giro", "<cartella>", avviaGiro},
    RigaProve{"--puntini", "<cartella>", avviaPuntini},
    RigaProve{"--claude", "<file>", avviaMisuraClaude},
    // Security and the timed scenarios; these two run inside a normally launched app.
    RigaProve{"--prova-ferma", "<file>", provaFermaDopo},
    RigaProve{"--tempo-controlla-tutto",
              "<log> [--foto-giro <cartella>] [--solo-sicurezza] [--quarantena <cartella>] "
              "[--pagina-quarantena <cartella>] [--ferma-dopo <secondi|sezione>]",
              eseguiModo<avviaTempoControllaTutto>, avvio, prosegue},
    RigaProve{"--prova-login", "<ingresso> <uscita>", eseguiModo<provaLogin>, avvio, prosegue},
    // Reports and trials.
    RigaProve{"--servizi", "<file>", avviaMisureTesto},
    RigaProve{"--disinstalla-cerca", "<file> <nome>…", avviaMisureTesto},
    RigaProve{"--resti-di", "<file> <pacchetto>… [--altre <cartella>…]", avviaMisureTesto},
    RigaProve{"--resti-foto", "<cartella> <pacchetto>…", avviaRestiFoto},
    RigaProve{"--prova-cestino", "<file>", avviaProveCestino},
    RigaProve{"--aggiornamenti", "<file>", aggiornamentiDopo},
    RigaProve{"--misura-leggera", "<file>", avviaMisuraLeggera},
    RigaProve{"--nuove-foto", "<cartella>", avviaNuoveFoto},
    RigaProve{"--permessi", "<file>", permessiDopo},
    RigaProve{"--riposo-avvisi", "<file> <secondi>", avviaRiposoAvvisi},
    RigaProve{"--costo-letture", "<file>", avviaCostoLetture},
    RigaProve{"--prova-disinstalla", "<file>", avviaProvaDisinstalla},
    RigaProve{"--disinstalla-foto", "<cartella>", avviaDisinstallaFoto},
    RigaProve{"--giro-vivo", "<cartella> <larghezza> <altezza> [scuro]", avviaGiroVivo},
    RigaProve{"--gradi-vivi", "<rapporto> [profondo]", avviaGradiVivi},
    RigaProve{"--rete-foto", "<cartella>", avviaFotoRete},
    RigaProve{"--pillola-prova", "<cartella>", avviaPillolaProva},
    RigaProve{"--proposte-prova", "<rapporto>", avviaProposteProva},
    RigaProve{"--viste-vive", "<cartella> [scuro] [dietro] [solo-sicurezza]", avviaVisteVive},
};

// A row's own predicate takes the place of the look-up of the switch; it is not an extra condition
// on top of it.
bool attiva(const RigaProve& riga, const ArgomentiProve& a) {
    return riga.attiva ? riga.attiva(a) : a.haParola(riga.interruttore);
}

// Reads the rows of one moment in order: true when one started something and ends the search.
bool eseguiRighe(MomentoProva momento, const ArgomentiProve& a) {
    for (const RigaProve& riga : tabella) {
        if (riga.momento != momento || !attiva(riga, a)) continue;
        if (riga.esegui(a) && riga.seguito == SeguitoProva::finisce) return true;
    }
    return false;
}

// Picks the switches out of a usage text. In "[--memoria] [--solo-spazio]" the first "--" is at 1
// and the closing bracket at 10, so 9 characters, "--memoria", are taken and the search resumes at
// 10. A placeholder such as "<cartella>" has no "--" and is passed over.
void aggiungiInterruttoriDel(std::string_view testo, std::set<std::string>& conosciuti) {
    for (std::size_t i = testo.find("--"); i != std::string_view::npos; i = testo.find("--", i)) {
        const std::size_t fine = testo.find_first_of(" ]|", i);
        conosciuti.emplace(testo.substr(i, fine == std::string_view::npos ? fine : fine - i));
        // When the switch reaches the end of the text, this is npos; the next find then returns
        // npos too and the loop ends.
        i = fine;
    }
}

}  // namespace

// The span points into an array of static storage, so it stays valid for callers that keep it.
std::span<const RigaProve> tabellaProve() { return tabella; }

std::vector<std::string> interruttoriConosciuti() {
    std::set<std::string> conosciuti;
    for (const RigaProve& riga : tabella) {
        // emplace builds the string in place; insert would not compile here, as a string_view does
        // not convert to a string implicitly.
        conosciuti.emplace(riga.interruttore);
        aggiungiInterruttoriDel(riga.argomenti, conosciuti);
    }
    // The harness starts its own children (the scan, the analysis) with the product's switches.
    for (const auto& [modo, opzioni] : argomentiPermessi()) {
        conosciuti.insert(modo);
        conosciuti.insert(opzioni.begin(), opzioni.end());
    }
    // Coming out of a set, the list is sorted and free of repeats; the binary search in
    // interruttoriIgnoti depends on that order.
    return {conosciuti.begin(), conosciuti.end()};
}

std::vector<std::string> interruttoriIgnoti(const ArgomentiProve& argomenti) {
    const auto conosciuti = interruttoriConosciuti();
    std::vector<std::string> ignoti;
    const auto& tutti = argomenti.tutti();
    // Entry 0 is skipped, as the program's own name stands there in an argument list. The values
    // are tested like the switches: a file name that begins with "--" is reported unless it equals
    // a known switch, while "-x", with a single dash, passes.
    for (std::size_t i = 1; i < tutti.size(); ++i)
        if (tutti[i].starts_with("--") && !std::binary_search(conosciuti.begin(), conosciuti.end(), tutti[i]))
            ignoti.push_back(tutti[i]);
    return ignoti;
}

std::string erroreInterruttore(std::string_view ignoto) {
    std::string testo = "VeltoProve: interruttore sconosciuto " + std::string(ignoto) + "\nInterruttori conosciuti:\n";
    for (const RigaProve& riga : tabella)
        testo += "  " + std::string(riga.interruttore) + (riga.argomenti.empty() ? "" : " ") +
                 std::string(riga.argomenti) + "\n";
    // A child mode with options a and b gives "  mode [a] [b]  (modo figlio del programma)", so
    // its options are listed beside it and not as rows of their own.
    for (const auto& [modo, opzioni] : argomentiPermessi()) {
        testo += "  " + modo;
        for (const auto& o : opzioni) testo += " [" + o + "]";
        testo += "  (modo figlio del programma)\n";
    }
    return testo;
}

// Rows marked primaDeiFigli are passed over here: primaDeiFigli has read them already.
bool eseguiProve(const ArgomentiProve& a) { return eseguiRighe(MomentoProva::avvio, a); }

bool eseguiProve() { return eseguiProve(argomentiDelProcesso()); }

// The check comes before the rows, so with one mistyped switch not even a valid early mode beside
// it gets to draw.
void primaDeiFigli() {
    const ArgomentiProve a = argomentiDelProcesso();
    if (const auto ignoti = interruttoriIgnoti(a); !ignoti.empty()) {
        // Only the first unknown switch is named, even when there are several.
        const std::string errore = erroreInterruttore(ignoti.front());
        std::fwrite(errore.data(), 1, errore.size(), stderr);
        std::fflush(nullptr);
        std::_Exit(2);
    }
    // The result is dropped: an early mode either ends the process inside its function or leaves
    // the process entry to continue.
    eseguiRighe(MomentoProva::primaDeiFigli, a);
}

}  // namespace velto::Prove
