/*
 * Times eight direct system reads one after another, then records the frames of a still window
 * while the monitor's periodic readings go on, and puts both results in one report. The run is a
 * chain of callbacks around one shared GiroLetture: the end of one read's calls starts the next
 * read, and the end of the list opens the window. That order matters, because the window turns the
 * periodic readings on and they would disturb the timed calls.
 */
#include "Prove/SondaLetture.h"

#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>

#include "Prove/AiutiProve.h"
#include "Prove/AiutiSonde.h"
#include "Prove/ArgomentiProve.h"
#include "Prove/FinestreProve.h"
#include "interfaccia/FinestraVetro/FinestraSagomata.h"
#include "Prove/MossaSonda.h"
#include "interfaccia/Monitor/Monitor.h"
#include "motore/Monitor/Dispositivi.h"
#include "motore/Monitor/Processi.h"
#include "motore/Sistema/Utilita.h"
#include "piattaforma/MemoriaSistema.h"
#include "piattaforma/Processore.h"
#include "piattaforma/TempoAcceso.h"

namespace velto::Prove {
namespace {

constexpr int chiamatePerLettura = 12;
constexpr double pausaFraChiamateSecondi = 0.15;
constexpr double fermaSecondi = 40;
constexpr double sondaggioSecondi = 0.02;
constexpr double bucoMinimoMs = 25;

struct Lettura {
    const char* nome;
    std::function<void()> leggi;
};

// The pending callbacks share ownership of this struct, which keeps it alive from one step to the
// next. It must stay where it was created, since one of the reads holds the address of processi.
struct GiroLetture {
    std::string cartella;
    std::vector<std::string> righe = intestazioneLetture();
    Processi processi;   // one sampler for all twelve calls: each compares with the one before
    std::vector<Lettura> letture;
    QPointer<QWidget> finestra;
    std::unique_ptr<MossaSonda> sonda;
    double partenza = 0;
    std::size_t conteggio = 0;
    std::vector<double> istanti;

    void scrivi() const { scriviRighe(righe, cartella, "letture.md"); }
};

// A change in this size is what the polling takes as the sign of a new reading.
std::size_t voltiStorico() { return Monitor::condiviso().m().letture().storico.size(); }

// Calls itself after each pause until durate holds twelve times, then writes the row and runs poi.
// The pause lies outside the two clock reads, so it does not count in the measured time.
void chiamaLettura(const std::shared_ptr<GiroLetture>& g, std::size_t i, std::shared_ptr<std::vector<double>> durate,
                   std::function<void()> poi) {
    const double prima = tempoMedia();
    g->letture[i].leggi();
    durate->push_back((tempoMedia() - prima) * 1000);
    pausa(pausaFraChiamateSecondi, [g, i, durate, poi = std::move(poi)]() mutable {
        if (durate->size() < static_cast<std::size_t>(chiamatePerLettura))
            return chiamaLettura(g, i, durate, std::move(poi));
        g->righe.push_back(rigaLettura(g->letture[i].nome, *durate));
        g->scrivi();
        poi();
    });
}

void fine(const std::shared_ptr<GiroLetture>& g) {
    g->sonda->ferma();
    for (auto& riga : codaLetture(g->sonda->tempi(), g->partenza, g->istanti)) g->righe.push_back(std::move(riga));
    g->scrivi();
    if (g->finestra) g->finestra->close();
    esciDallaSonda(0);
}

// Polls by rescheduling itself, which leaves the main loop free for frames between two looks. A
// reading is stamped when it is noticed, so its time can trail the real one by about the 20 ms of
// a poll, or more if the loop is busy.
void sonda(const std::shared_ptr<GiroLetture>& g, std::chrono::steady_clock::time_point scadenza) {
    if (std::chrono::steady_clock::now() >= scadenza) return fine(g);
    pausa(sondaggioSecondi, [g, scadenza] {
        if (const auto n = voltiStorico(); n != g->conteggio) {
            g->istanti.push_back(tempoMedia());
            g->conteggio = n;
        }
        sonda(g, scadenza);
    });
}

void finestraFerma(const std::shared_ptr<GiroLetture>& g) {
    g->finestra = apriFinestraProve(false);   // its Monitor client turns the periodic readings on
    rendiVisibile(g->finestra, [g] {
        quandoFerme("sonda-letture", [g] {
            if (!g->finestra) esciDallaSonda(1);
            g->sonda = std::make_unique<MossaSonda>(g->finestra);
            g->sonda->impostaMuovi(false);
            // Taken just before recording starts, so that readings already in the history are not
            // counted as new.
            g->conteggio = voltiStorico();
            g->partenza = tempoMedia();
            g->sonda->avvia();
            // The deadline is compared with the real clock, so the time scale must be applied by
            // hand: at a scale of 0.5 the 40 s become 20.
            const auto durata = std::chrono::duration<double>(fermaSecondi * scalaDelTempo());
            sonda(g, std::chrono::steady_clock::now() +
                         std::chrono::duration_cast<std::chrono::steady_clock::duration>(durata));
        });
    });
}

void letturaDopo(const std::shared_ptr<GiroLetture>& g, std::size_t i) {
    if (i >= g->letture.size()) return finestraFerma(g);
    chiamaLettura(g, i, std::make_shared<std::vector<double>>(), [g, i] { letturaDopo(g, i + 1); });
}

}  // namespace

std::vector<std::string> intestazioneLetture() {
    return {"| lettura | volte | mediana ms | massimo ms | prima volta ms |", "|---|---|---|---|---|"};
}

std::string rigaLettura(const std::string& nome, const std::vector<double>& durate) {
    if (durate.empty()) return "| " + nome + " | 0 | 0.00 | 0.00 | 0.00 |";
    auto ordinate = durate;
    std::sort(ordinate.begin(), ordinate.end());
    char numeri[160];
    // With twelve times the median is index 6 of the sorted copy, the higher of the two middle
    // values. The original order is kept for front(), the first call.
    std::snprintf(numeri, sizeof numeri, " | %zu | %.2f | %.2f | %.2f |", durate.size(), ordinate[durate.size() / 2],
                  ordinate.back(), durate.front());
    return "| " + nome + numeri;
}

std::vector<std::string> codaLetture(const std::vector<double>& tempi, double partenza,
                                     const std::vector<double>& istanti) {
    std::vector<std::string> coda{"", "Finestra ferma 40 s, letture accese: " + std::to_string(tempi.size()) +
                                          " fotogrammi, " + std::to_string(istanti.size()) + " letture.",
                                  "| a s | intervallo ms | lettura prima, ms |", "|---|---|---|"};
    for (std::size_t i = 1; i < tempi.size(); ++i) {
        const double intervallo = (tempi[i] - tempi[i - 1]) * 1000;
        if (intervallo <= bucoMinimoMs) continue;
        // The latest reading noticed at or before the end of the gap.
        const auto dopo = std::upper_bound(istanti.begin(), istanti.end(), tempi[i]);
        // The dash stays when no reading came before the end of the gap. Otherwise, for a gap from
        // 10.000 to 10.050 s and a reading at 10.030, the row shows an interval of 50.0 and 20 ms
        // since the reading. The search relies on istanti being ascending, as the polling appends
        // them.
        char prima[32] = "\u2013";
        if (dopo != istanti.begin()) std::snprintf(prima, sizeof prima, "%.0f", (tempi[i] - *(dopo - 1)) * 1000);
        char riga[128];
        std::snprintf(riga, sizeof riga, "| %.2f | %.1f | %s |", tempi[i - 1] - partenza, intervallo, prima);
        coda.push_back(riga);
    }
    return coda;
}

void sondaLetture(const std::string& cartella) {
    creaCartellaSonda(cartella);
    auto g = std::make_shared<GiroLetture>();
    g->cartella = cartella;
    // The process read captures a plain pointer to the sampler: capturing g itself would make the
    // struct own itself and never be freed.
    g->letture = {
        {"Processore.leggi", [] { (void)leggiTicchi(); }},
        {"Processi.campiona (tutti i processi)", [p = &g->processi] { (void)p->campiona(); }},
        {"Memoria.leggi", [] { (void)memoriaDiSistema(); }},
        {"Disco.leggi", [] { (void)spazioDiscoAvvio(); }},
        {"Dispositivi.dischi", [] { (void)Dispositivi::dischi(); }},
        {"Dispositivi.usb", [] { (void)Dispositivi::usb(); }},
        {"Dispositivi.bluetooth", [] { (void)Dispositivi::bluetooth(); }},
        {"Disco.accesoDa", [] { (void)secondiDallAvvio(); }},
    };
    letturaDopo(g, 0);
}

bool avviaSondaLetture(const ArgomentiProve& a) { return avviaSonda(a, "--sonda-letture", sondaLetture); }

}  // namespace velto::Prove
