/*
 * Runs one scan on the calling thread, from loading the rules to the finished EsitoAntivirus. The
 * mode decides how the file list is built; worker threads then examine it into one shared
 * accumulator, and once they are joined the fingerprints and the system checks add to the same
 * findings. The stop is asked for again between phases: it cuts the checks short, but the result
 * is still put together from what was gathered. No result comes back only when the rules engine
 * cannot be created.
 */
#include "motore/Antivirus/DriverScansione.h"

#include <algorithm>
#include <chrono>
#include <set>
#include <thread>

#include "motore/Antivirus/FileDaControllare.h"
#include "motore/Antivirus/LimitiAntivirus.h"
#include "motore/Antivirus/MotoreAntivirus.h"
#include "motore/Antivirus/TestiPaginaAntivirus.h"
#include "motore/Antivirus/TestiScansione.h"
#include "piattaforma/Orologio.h"
#include "piattaforma/PrioritaFilo.h"

namespace velto {
using namespace limitiAntivirus;

namespace {

// A check left unset counts as one with no rows. Calling an empty std::function would throw, so
// this spares the callers a test of their own.
std::vector<ControlloMac> seC(const std::function<std::vector<ControlloMac>()>& controllo) {
    return controllo ? controllo() : std::vector<ControlloMac>{};
}
EsitoControllo seC(const std::function<EsitoControllo()>& controllo) { return controllo ? controllo() : EsitoControllo{}; }

void aggiungi(std::vector<ControlloMac>& a, std::vector<ControlloMac> b) {
    a.insert(a.end(), std::make_move_iterator(b.begin()), std::make_move_iterator(b.end()));
}

// The worker lambdas hold references to this function's locals and parameters. The join at the end
// keeps those valid, and lets the caller read acc with no worker running.
void fileInParallelo(const std::vector<std::string>& lista, ScansioneAntivirus& scansione,
                     AccumulatoriScansione& acc, const MotoreAntivirus& motore,
                     const AvanzamentoScansione& avanzamento) {
    // hardware_concurrency may return 0 when it cannot tell, hence the floor of 1. With svelta and
    // 10 processors, 10 workers start.
    const std::size_t n = numeroLavoratori(scansione.svelta, std::max(1u, std::thread::hardware_concurrency()));
    std::vector<std::thread> lavoratori;
    std::atomic<std::size_t> prossimo{0};
    for (std::size_t k = 0; k < n; ++k)
        lavoratori.emplace_back([&, k] {
            if (!scansione.svelta) abbassaPrioritaDelFilo();
            // Because the shared counter is passed, k and n do not choose the entries: with 3
            // files, indices 0, 1 and 2 go to whichever workers ask first, and a worker that draws
            // 3 or more ends.
            esaminaConPasso(k, lista, n, scansione, acc, motore, avanzamento, &prossimo);
        });
    for (auto& l : lavoratori) l.join();
}

}  // namespace

std::optional<EsitoAntivirus> eseguiScansione(ScansioneAntivirus& scansione, const AvanzamentoScansione& avanzamento,
                                              const MondoScansione& mondo) {
    const auto inizio = std::chrono::steady_clock::now();
    fermataRichiesta.store(false);
    avanzamento(passoLeggoLeRegole, 0, 0);
    const auto motore = MotoreAntivirus::crea(false, ScaricateDa::genitoreOTesto);
    // No thread or system read has been started yet, so returning here leaves nothing to end.
    if (!motore) return std::nullopt;
    scansione.segnaRegolePronte();
    if (mondo.regolePronte) mondo.regolePronte(*motore);
    const ControlliDellaScansione& c = mondo.controlli;

    // Stays null outside totale, which is why the later steps test it. The scan object is handed
    // the same pointer.
    std::shared_ptr<Profondo> profondo;
    std::vector<std::string> lista;
    std::vector<ControlloMac> righeDeiFile;
    std::set<std::string> chiuse;
    if (scansione.modo == ModoAntivirus::totale) {
        profondo = std::make_shared<Profondo>(scansione.svelta, [&scansione] { return scansione.fermataChiesta(); },
                                              mondo.lettura, mondo.sigillo);
        scansione.affidaProfondo(profondo);
        profondo->avviaLettura();
        lista = profondo->fileDelDisco(avanzamento);
        // The disk walk leaves the temporary folders to their own, bounded
        // walk, and knows the other arrival folders only by their prefixes
        // (not the desktop's top level, nor a desktop reached through a link):
        // they are read as in every lighter mode, and a file both ways reach
        // is read once.
        ListaFile arrivi;
        raccogliArrivi(std::nullopt, arrivi, &righeDeiFile);
        // Folders that could not be opened are kept for rigaFileNonLetti at the end; in the other
        // branch fileDaControllare fills the same set.
        chiuse = arrivi.chiuse;
        lista.insert(lista.end(), std::make_move_iterator(arrivi.percorsi.begin()),
                     std::make_move_iterator(arrivi.percorsi.end()));
        togliDoppioni(lista);
        togliProgrammiDiVelto(lista);
    } else {
        avanzamento(passoCercoIFile, 0, 0);
        lista = fileDaControllare(scansione.modo, &righeDeiFile, mondo.controlli.programmiInEsecuzione, &chiuse);
    }
    avanzamento(passoControlloIFile, 0, static_cast<std::int64_t>(lista.size()));

    AccumulatoriScansione acc;
    fileInParallelo(lista, scansione, acc, *motore, avanzamento);
    // The workers have ended: from here on only this thread changes the
    // accumulators, but the lock is still taken where the stop handler may look.
    std::vector<ControlloMac> controlli;
    bool fermataPrima = scansione.fermataChiesta();
    if (!fermataPrima && c.impronte) {
        // The paths the rules already found go along with the list, since what this step returns
        // is added to acc.trovati with no test for duplicates.
        std::set<std::string> giaTrovati;
        for (const auto& t : acc.trovati) giaTrovati.insert(t.percorso);
        std::vector<std::string> programmi;
        if (profondo) programmi = profondo->programmiTrovati();
        const std::size_t budget = scansione.modo == ModoAntivirus::totale ? budgetImpronteTotale : budgetImpronte;
        EsitoImpronte impronte = c.impronte(lista, giaTrovati, avanzamento, programmi, budget, scansione);
        if (impronte.riga) controlli.push_back(std::move(*impronte.riga));
        for (auto& t : impronte.trovati) acc.trovati.push_back(std::move(t));
    }
    // Asked anew, because a stop may have come during the fingerprints; what they found until then
    // has already been kept.
    const bool fermataDopoImpronte = scansione.fermataChiesta();
    if (fermataDopoImpronte) {
        if (profondo) profondo->fermaLettura();
    } else {
        if (scansione.modo != ModoAntivirus::arrivi) {
            avanzamento(passoControlloLeFirme, 0, 0);
            aggiungi(controlli, seC(c.firmeDelleApp));
        }
        if (!scansione.fermataChiesta()) {
            avanzamento("Guardo i servizi all'avvio e i nascondigli", 0, 0);
            EsitoControllo servizi = seC(c.serviziAllAvvio);
            EsitoControllo nascondigli = seC(c.nascondigli);
            // Only the rows are moved out here. The trovati of both results stay intact for the
            // loop below.
            aggiungi(controlli, std::move(servizi.righe));
            aggiungi(controlli, std::move(nascondigli.righe));
            if (!scansione.fermataChiesta()) {
                aggiungi(controlli, seC(c.configurazioni));
                aggiungi(controlli, seC(c.scaricati));
            }
            for (auto* extra : {&servizi.trovati, &nascondigli.trovati})
                for (auto& t : *extra) {
                    // Compares with everything kept so far, including what this loop has just
                    // added: if the rules, a service and a hiding place all name /a/b, only the
                    // rules' finding stays.
                    const bool gia = std::any_of(acc.trovati.begin(), acc.trovati.end(),
                                                 [&](const TrovatoAntivirus& x) { return x.percorso == t.percorso; });
                    if (!gia) acc.trovati.push_back(std::move(t));
                }
        }
        if (profondo) aggiungi(controlli, profondo->raccogliControlli(avanzamento, c));
    }

    EsitoAntivirus esito;
    esito.modo = scansione.modo;
    esito.data = orologio().adesso();
    // Measured on the steady clock, which a change of the system time does not touch.
    esito.durata = std::chrono::duration<double>(std::chrono::steady_clock::now() - inizio).count();
    esito.file = acc.file;
    esito.byte = acc.byte;
    esito.saltati = acc.saltati;
    esito.trovati = std::move(acc.trovati);
    // The workers append findings as they finish, an order that differs from run to run; sorting
    // by path makes it repeatable.
    std::stable_sort(esito.trovati.begin(), esito.trovati.end(),
                     [](const TrovatoAntivirus& a, const TrovatoAntivirus& b) { return a.percorso < b.percorso; });
    esito.versioneRegole = motore->versione();
    esito.numeroRegole = motore->numeroRegole();
    esito.regoleScaricate = motore->numeroScaricate();
    esito.senzaRegole = motore->senzaRegole();
    // Read once more here, so a stop that came during the last checks is reported too.
    esito.fermata = scansione.fermataChiesta();
    esito.lenti = std::move(acc.lenti);
    // Slowest first, so that the cut to massimoFileLenti drops the quickest ones.
    std::stable_sort(esito.lenti.begin(), esito.lenti.end(),
                     [](const FileLento& a, const FileLento& b) { return a.secondi > b.secondi; });
    if (esito.lenti.size() > massimoFileLenti) esito.lenti.resize(massimoFileLenti);
    if (auto riga = rigaFileInterrotti(std::move(acc.interrotti))) righeDeiFile.push_back(std::move(*riga));
    if (auto riga = rigaScaricateNonFinite(std::move(acc.scaricateNonFinite))) righeDeiFile.push_back(std::move(*riga));
    if (auto riga = rigaFileNonLetti(std::move(acc.nonLetti), {chiuse.begin(), chiuse.end()}))
        righeDeiFile.push_back(std::move(*riga));
    // Joined last, so the rows about files follow those of the checks, although some were made
    // while the list was built.
    aggiungi(controlli, std::move(righeDeiFile));
    esito.controlli = std::move(controlli);
    return esito;
}

}  // namespace velto
