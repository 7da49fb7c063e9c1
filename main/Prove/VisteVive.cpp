/*
 * Drives a real window through a script of check stages and saves pictures of it, as a chain of
 * callbacks on the event loop. fotografaViste builds the window and the shared Viste, takes the
 * base pictures, then hands over to passiDa or soloSicurezza. Each step first prepares or waits,
 * then fotografaSerie goes through the sizes and calls the continuation that starts the next step.
 * Both branches finish in fineDelGiro, which writes the diary and does not return, so nothing may
 * be queued after it.
 */
#include "Prove/VisteVive.h"

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "Prove/AiutiProve.h"
#include "Prove/ArgomentiProve.h"
#include "Prove/CatturaFinestra.h"
#include "Prove/FinestraSemplice.h"
#include "Prove/FinestreProve.h"
#include "Prove/GiraFinche.h"
#include "Prove/Giro.h"
#include "Prove/MonitorPerFoto.h"
#include "interfaccia/Monitor/Monitor.h"
#include "interfaccia/Condivisi/Controlli.h"
#include "interfaccia/FinestraGrande/FinestraPuntini.h"
#include "interfaccia/Puntini/Aspetto.h"
#include "motore/Antivirus/StatoAntivirus.h"

namespace velto::Prove {
namespace {

using Orologio = std::chrono::steady_clock;

constexpr QSize misuraDiRiposo{misureViste[0].larghezza, misureViste[0].altezza};
// Lower than the smallest pictured size (1080 x 800), so the window's minimum never enlarges a
// picture.
constexpr QSize misuraMinimaPunti{1080, 780};
constexpr QSize areaSenzaSchermoPunti{2560, 1410};
constexpr double pollingSecondi = 0.1;
constexpr std::int64_t fileScansionatiPerLaFoto = 20000;

// State of one run, held by shared_ptr in each pending callback so that it outlives the function
// that queued it. The window and the area must be set before posiziona is called, and the start
// time before the first picture.
struct Viste {
    std::string cartella;
    bool scuro = false;
    QWidget* finestra = nullptr;
    QRect area;
    std::vector<std::string> diario;
    Orologio::time_point inizio;

    void posiziona(QSize misura) { finestra->setGeometry(posizioneVista(area, misura)); }
};
using VistePtr = std::shared_ptr<Viste>;
using Poi = std::function<void()>;

MotoreControlli& controlli() { return Controlli::condiviso().motore(); }

// One step's four pictures, one per size, each once the window holds still at that size.
void fotografaSerie(VistePtr v, std::string passo, std::size_t i, Poi poi) {
    // Past the last size the window goes back to its resting size, so the next step begins from
    // the same geometry.
    if (i >= std::size(misureViste)) {
        v->posiziona(misuraDiRiposo);
        return poi();
    }
    // The queued callback keeps a reference to this entry, which stays valid because the table has
    // static storage.
    const MisuraVista& m = misureViste[i];
    v->posiziona({m.larghezza, m.altezza});
    // Posted, so the new size's own queued layout is under way before the wait looks.
    QTimer::singleShot(0, [v, passo = std::move(passo), i, &m, poi = std::move(poi)]() mutable {
        // A hidden window is not waited for. The QPointer covers a window destroyed during the
        // wait, which then yields a reason instead of a dangling access.
        if (v->finestra->isVisible())
            aspettaFermaOEsci(*v->finestra, passo + "-" + m.etichetta,
                              [f = QPointer<QWidget>(v->finestra)] {
                                  return f ? motivoFinestraNonFerma(*f) : std::string("the window was closed");
                              });
        // A failed capture leaves neither picture nor diary line, and the series goes on with the
        // next size.
        if (const auto immagine = catturaFinestra(v->finestra)) {
            salvaPNG(*immagine, v->cartella, passo + "-" + m.etichetta + ".png");
            const double secondi = std::chrono::duration<double>(Orologio::now() - v->inizio).count();
            v->diario.push_back(rigaDiario(secondi, passo, m.etichetta, immagine->size()));
        }
        fotografaSerie(v, std::move(passo), i + 1, std::move(poi));
    });
}

// Looks at once, then again after each polling pause. The continuation is not told whether the
// condition held or time ran out, so a step that cares must test again, as "5b-giro-antivirus"
// does.
void guardaCondizione(Orologio::time_point scadenza, std::function<bool()> condizione, Poi poi) {
    if (condizione() || Orologio::now() >= scadenza) return poi();
    pausa(pollingSecondi, [scadenza, condizione = std::move(condizione), poi = std::move(poi)]() mutable {
        guardaCondizione(scadenza, std::move(condizione), std::move(poi));
    });
}

// Until the condition holds or the limit (on the run's scaled clock) has passed; either way `poi`.
void aspettaCondizione(double limiteSecondi, std::function<bool()> condizione, Poi poi) {
    // With a scale of 0.5, a limit of 240 becomes 120 seconds; the steady clock keeps the deadline
    // clear of changes to the system time.
    const auto scadenza = Orologio::now() + std::chrono::duration_cast<Orologio::duration>(
                                                std::chrono::duration<double>(limiteSecondi * scalaDelTempo()));
    guardaCondizione(scadenza, std::move(condizione), std::move(poi));
}

bool inGiro(Sezione s) { return controlli().giro().fase() == Fase::giro(s); }

// The done state alone is not enough: the run must also be inactive, not a general check, and
// without a recheck of the space. A section with no state yet counts as not done.
bool spazioFatto() {
    const auto& m = controlli();
    const auto s = m.giro().stati().find(Sezione::spazio);
    return s != m.giro().stati().end() && s->second.caso == StatoControllo::Caso::fatto && !m.giro().attiva() && !m.giro().tutto() &&
           !m.spazio().ricontrollo();
}

// The root view drawn off screen at each size, after the security pictures; no diary lines.
void disegniSicurezza(const std::string& cartella, bool scuro) {
    preparaFinestraPerFoto();
    for (const auto& m : misureViste) {
        FinestraPuntini vista;
        impostaSchema(&vista, scuro ? Schema::scuro : Schema::chiaro);
        vista.resize(m.larghezza, m.altezza);
        renderizzaPNG(&vista, 1, cartella + "/2-solo-sicurezza-disegno-" + m.etichetta + ".png");
    }
}

[[noreturn]] void fineDelGiro(const VistePtr& v) {
    scriviEsitoEdEsci(v->diario, v->cartella + "/diario.txt");
}

// What a step does before its pictures; it answers whether the step is taken.
using Preparazione = std::function<void(std::function<void(bool)>)>;

// The name starts the picture's file name: "3-spazio-fatto" at the second size gives
// "3-spazio-fatto-2-media.png".
struct PassoViste {
    const char* nome;
    Preparazione prima;
};

// Always accepts the step, even when the limit passed first, so the pictures then show whatever
// stage the window is in. Everything is captured by copy because it runs after this call has
// returned.
Preparazione aspettaPoi(double limite, std::function<bool()> condizione, double poiSecondi) {
    return [=](std::function<void(bool)> fatto) {
        aspettaCondizione(limite, condizione, [=] { pausa(poiSecondi, [=] { fatto(true); }); });
    };
}

// The action runs when the step is reached, not when the table is built.
Preparazione faiPoi(std::function<void()> azione, double poiSecondi) {
    return [=](std::function<void(bool)> fatto) {
        azione();
        pausa(poiSecondi, [=] { fatto(true); });
    };
}

// The order is part of the script: step 3 waits for the check started in 2, and steps 5 to 7
// follow the general check started in 4. Being static, the table is built once and stays valid for
// the callbacks.
const std::vector<PassoViste>& passiCompleti() {
    static const std::vector<PassoViste> passi = {
        {"2-solo-spazio", faiPoi([] { controlli().giro().controllaSezione(Sezione::spazio); }, 2.5)},
        {"3-spazio-fatto", aspettaPoi(240, spazioFatto, 1)},
        {"4-giro-spazio",
         [](std::function<void(bool)> fatto) {
             controlli().giro().controllaTutto();
             aspettaPoi(60, [] { return inGiro(Sezione::spazio); }, 3)(std::move(fatto));
         }},
        {"5-giro-sicurezza", aspettaPoi(400, [] { return inGiro(Sezione::sicurezza); }, 2)},
        // Taken only when the scan of the security leg still runs after its wait.
        {"5b-giro-antivirus",
         [](std::function<void(bool)> fatto) {
             // Waits up to 30 scaled seconds for the next leg. If the run has left the security
             // leg by then, the answer is false and the step gets no pictures.
             aspettaCondizione(30, [] { return inGiro(Sezione::prestazioni); },
                               [fatto = std::move(fatto)] { fatto(inGiro(Sezione::sicurezza)); });
         }},
        {"6-giro-prestazioni", aspettaPoi(400, [] { return inGiro(Sezione::prestazioni); }, 2)},
        {"7-resoconto", aspettaPoi(400, [] { return controlli().giro().fase() == Fase::di(FaseControllo::resoconto); }, 1.5)},
        {"8-spazio-scegli", faiPoi([] { controlli().spazio().apriSceltaSpazio(); }, 1.5)},
        {"9-base-finita", faiPoi([] { controlli().giro().tornaAlleSezioni(); }, 2)},
    };
    return passi;
}

void passiDa(VistePtr v, std::size_t i) {
    const auto& passi = passiCompleti();
    // Needs no return, since fineDelGiro ends the process before the index is used.
    if (i >= passi.size()) fineDelGiro(v);
    passi[i].prima([v, i](bool preso) {
        if (!preso) return passiDa(v, i + 1);
        fotografaSerie(v, passiCompleti()[i].nome, 0, [v, i] { passiDa(v, i + 1); });
    });
}

void soloSicurezza(VistePtr v) {
    controlli().giro().controllaSezione(Sezione::sicurezza);
    aspettaCondizione(
        60,
        [] {
            const auto& a = StatoAntivirus::condiviso();
            // Both are required: a scan under way and more than 20000 files done, so 20001 is the
            // first count that passes. After 60 scaled seconds the pictures are taken anyway.
            return a.fase() == FaseAntivirus::scansione && a.corsa().fatti() > fileScansionatiPerLaFoto;
        },
        [v] {
            fotografaSerie(v, "2-solo-sicurezza", 0, [v] {
                disegniSicurezza(v->cartella, v->scuro);
                fineDelGiro(v);
            });
        });
}

QWidget* finestraDelleViste(bool scuro, bool dietro) {
    // "dietro": one level below the other windows.
    QWidget* f = finestraSemplice(misuraDiRiposo, scuro ? Schema::scuro : Schema::chiaro,
                                  dietro ? Qt::WindowStaysOnBottomHint : Qt::WindowFlags());
    f->setMinimumSize(misuraMinimaPunti);
    return f;
}

void fotografaViste(const std::string& cartella, bool scuro, bool dietro, bool soloSicurezzaChiesta) {
    std::error_code e;
    // The error_code form does not throw, and a folder that already exists is no error.
    std::filesystem::create_directories(cartella, e);
    // The scheme is forced before the window is built, and the area is read before posiziona
    // centres the window in it.
    forzaSchema(scuro);
    Monitor::condiviso().aggiungiCliente("finestra");
    auto v = std::make_shared<Viste>();
    v->cartella = cartella;
    v->scuro = scuro;
    v->finestra = finestraDelleViste(scuro, dietro);
    v->area = areaDelleViste(QGuiApplication::primaryScreen());
    v->posiziona(misuraDiRiposo);
    v->finestra->show();
    v->finestra->raise();
    v->inizio = Orologio::now();
    // The first pictures show the monitor's first readings, not its empty start.
    QTimer::singleShot(0, [v, soloSicurezzaChiesta] {
        aspettaPrimaLettura("1-base");
        fotografaSerie(v, "1-base", 0, [v, soloSicurezzaChiesta] {
            if (soloSicurezzaChiesta) return soloSicurezza(v);
            passiDa(v, 0);
        });
    });
}

}  // namespace

QRect areaDelleViste(const QScreen* schermo) {
    return schermo ? schermo->availableGeometry() : QRect(QPoint(0, 0), areaSenzaSchermoPunti);
}

QRect posizioneVista(const QRect& area, QSize misura) {
    // A 1080 wide window in a 2560 wide area at 0 gets x = 740. One wider than the area sticks out
    // equally on both sides: 2560 in 1366 gives -597.
    const int x = area.x() + (area.width() - misura.width()) / 2;
    return {QPoint(x, area.y()), misura};
}

std::string rigaDiario(double secondi, const std::string& passo, const std::string& etichetta, QSize immagine) {
    char riga[256];
    // snprintf cuts a line that would not fit the buffer instead of writing past it.
    std::snprintf(riga, sizeof riga, "%6.1f s  %s-%s  %dx%d", secondi, passo.c_str(), etichetta.c_str(),
                  immagine.width(), immagine.height());
    return riga;
}

// Returns true before any picture is taken, because the work is queued; the caller must keep the
// event loop running.
bool avviaVisteVive(const ArgomentiProve& argomenti) {
    const auto cartella = cartellaDopo(argomenti, "--viste-vive");
    if (!cartella) return false;
    fotografaViste(*cartella, argomenti.haParola("scuro"), argomenti.haParola("dietro"),
                   argomenti.haParola("solo-sicurezza"));
    return true;
}

}  // namespace velto::Prove
