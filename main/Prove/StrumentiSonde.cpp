/*
 * Gathers the readings that accompany a run of frames. A measured variant starts a sampler thread,
 * reads the server's processor time, then starts the probe; after the pause it stops the probe,
 * reads the time again and joins the thread before handing on the computed figures. The thread and
 * the closing step share one set of samples under a lock.
 */
#include "Prove/StrumentiSonde.h"

#include <memory>
#include <thread>

#include "Prove/AiutiProve.h"
#include "Prove/MossaSonda.h"
#include "piattaforma/Processo.h"
#include "Prove/Motore/ProcessoreGrafico.h"
#include "piattaforma/Testo.h"

namespace velto::Prove {
namespace {

std::chrono::steady_clock::duration scalati(double secondi) {
    return std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(std::max(0.0, secondi * scalaDelTempo())));
}

}  // namespace

void campionaGPU(std::chrono::steady_clock::time_point fine, ConteggioCondiviso& conteggio) {
    while (std::chrono::steady_clock::now() < fine) {
        if (const auto uso = usoProcessoreGrafico()) {
            std::lock_guard<std::mutex> tenuto(conteggio.lock);
            conteggio.valori.push_back(*uso);
        }
        std::this_thread::sleep_for(scalati(pausaCampioneGPUSecondi));
    }
}

std::string testoComando(const std::string& strumento, const std::vector<std::string>& argomenti) {
    RichiestaProcesso r;
    r.eseguibile = strumento;
    r.argomenti = argomenti;
    r.erroreInUscita = false;
    r.erroreNelNulla = true;   // never read: a pipe left full would stall the tool
    const EsitoProcesso e = eseguiProcesso(r);
    return e.avviato ? riparaUtf8(e.uscita) : std::string();
}

std::optional<double> tempoProcessore(const std::string& pid) {
    // Debian's ps prints minutes and seconds in the BSD column; its "time" column has hours too.
    return secondiDaTempoPs(testoComando("/bin/ps", {"-o", "bsdtime=", "-p", pid}));
}

const std::string& valoreSonda() {
    static const std::string valore = variabileDiProva("VELTO_SONDA").value_or("");
    return valore;
}

void misuraVariante(const std::string& nome, MossaSonda& sonda, bool muovi, const std::string& pidServer,
                    double secondi, std::function<void(SondeQualita::Esito)> poi) {
    sonda.impostaMuovi(muovi);
    auto conteggio = std::make_shared<ConteggioCondiviso>();
    const auto fine = std::chrono::steady_clock::now() + scalati(secondi);
    // The closing step holds the thread through a shared pointer because a thread can't be copied,
    // and neither could a closure that owned one.
    auto campionatore = std::make_shared<std::thread>([fine, conteggio] { campionaGPU(fine, *conteggio); });
    const auto prima = tempoProcessore(pidServer);
    // The clock starts after `ps` has returned, so the tool's own run isn't counted in the
    // duration; the second reading likewise comes after the duration is taken.
    const double inizio = tempoMedia();
    sonda.avvia();
    // `sonda` is held by reference and must outlive the pause; the other captures are held by
    // value.
    pausa(secondi, [nome, &sonda, pidServer, conteggio, campionatore, prima, inizio, poi = std::move(poi)] {
        sonda.ferma();
        SondeQualita::Raccolta r;
        r.durataSecondi = tempoMedia() - inizio;
        r.dopoServer = tempoProcessore(pidServer);
        // The sampler can still be in its last sleep here; waiting for it makes the samples
        // complete before they are copied.
        campionatore->join();
        {
            std::lock_guard<std::mutex> tenuto(conteggio->lock);
            r.valori = conteggio->valori;
        }
        r.tempi = sonda.tempi();
        r.costi = sonda.costi();
        r.hz = hzDellaFinestra(sonda.finestra());
        r.primaServer = prima;
        poi(SondeQualita::esitoVariante(nome, r));
    });
}

}  // namespace velto::Prove
