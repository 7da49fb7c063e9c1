/*
 * Slides the probe window sideways and measures its frames under nine variants, in two laps, into
 * a Markdown table. One shared lap state travels through the callbacks and keeps the window
 * pointer, the mover and the rows alive between event-loop turns. Each step starts the next: a
 * change to the window, a settling wait where its size changed, the measurement, a row, then the
 * following variant. The end of a lap restores size and travel and either starts the second lap or
 * closes the run. Some variants undo what the one before them changed, so their order matters.
 */
#include "Prove/SondaTrascina.h"

#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <charconv>
#include <memory>

#include "Prove/AiutiProve.h"
#include "Prove/AiutiSonde.h"
#include "Prove/ArgomentiProve.h"
#include "Prove/FinestreProve.h"
#include "Prove/MossaSonda.h"
#include "Prove/StrumentiSonde.h"
#include "interfaccia/Monitor/Monitor.h"
#include "interfaccia/FinestraVetro/FinestraSagomata.h"
#include "motore/Finestra/Misure.h"

namespace velto::Prove {
namespace {

constexpr double misuraSecondi = 6;
constexpr double ampiezzaDiSerie = 500;
// Smallest travel allowed in variant 9, and also the part of the screen's free width that its
// travel leaves out.
constexpr double ampiezzaMinima = 60;
// Width assumed in variant 9 when there is no screen: with the window gone as well, the travel is
// 2000 - 0 - 60 = 1940.
constexpr double schermoSenzaSchermo = 2000;
constexpr int margineGrandePunti = 20;
constexpr int giri = 2;
// The X servers that draw a Linux desktop (the window server of the measurements).
constexpr const char* serverGrafici[] = {"Xorg", "Xwayland", "Xvfb"};

struct GiroTrascina {
    std::string cartella;
    QPointer<QWidget> finestra;
    std::unique_ptr<MossaSonda> sonda;
    std::string pidServer;
    std::vector<std::string> righe;
    // Geometry before variant 8 shrinks the window. It stays invalid until then, and the lap's end
    // puts back only a valid one.
    QRect corniceSalvata;
    QRegion mascheraSalvata;
    int giro = 1;

    // Hands over the full list each time, so the table has to stay in memory from the first row to
    // the last.
    void scrivi() const { scriviRighe(righe, cartella, "trascina.md"); }
};
using Giro = std::shared_ptr<GiroTrascina>;

// Counts the window frame too; a missing window gives "0×0".
std::string grandezza(const QWidget* f) {
    const QRect r = f ? f->frameGeometry() : QRect();
    return std::to_string(r.width()) + "×" + std::to_string(r.height());
}

// The window's own minimum, else the big window's (a window with none would shrink to nothing).
QSize minimaDi(const QWidget* f) {
    // A size counts as empty when either side is zero, so a minimum set on one side only also
    // falls back to the constants.
    if (!f->minimumSize().isEmpty()) return f->minimumSize();
    return {static_cast<int>(misure::larghezzaMinimaPunti), static_cast<int>(misure::altezzaMinimaPunti)};
}

void ombra(QWidget* f, bool accesa) {
    // The flag goes to the QWindow because changing flags through the QWidget would hide the
    // window. Without a native window yet, nothing happens.
    if (QWindow* w = f ? f->windowHandle() : nullptr) w->setFlag(Qt::NoDropShadowWindowHint, !accesa);
}

// The change made before variant `i` (1 to 9), then `poi`.
void prepara(const Giro& g, int i, std::function<void()> poi) {
    QWidget* f = g->finestra;
    auto& monitor = Monitor::condiviso();
    // Variants 8 and 9 hand `poi` to a settling wait and return; the others reach the call at the
    // bottom. A path that did both would start two chains of measurements.
    switch (i) {
    case 3:
        monitor.clienteVisibile("finestra", false);
        monitor.clienteVisibile("prove", false);
        break;
    case 4:
        // Readings resume before the shadow goes, so this variant differs from the plain moving
        // one by the shadow alone.
        monitor.clienteVisibile("finestra", true);
        monitor.clienteVisibile("prove", true);
        ombra(f, false);
        break;
    case 5:
        ombra(f, true);
        if (f) {
            f->update();
            // Saved before the mask is cleared, since variant 6 puts this same region back.
            g->mascheraSalvata = f->mask();
            f->clearMask();
        }
        break;
    case 6:
        // The glass is painted by the window itself here: blending it inside the
        // window is what it always does, so only the shape comes back.
        if (f && !g->mascheraSalvata.isEmpty()) f->setMask(g->mascheraSalvata);
        break;
    case 8: {
        if (!f) break;
        g->corniceSalvata = f->geometry();
        const QSize minima = minimaDi(f);
        // Shrinks with the bottom edge in place. With y 100 and height 800, bottom() is 899; a
        // minimum height of 600 gives y = 899 + 1 - 600 = 300, and 300 + 600 is again 900.
        f->setGeometry(g->corniceSalvata.x(), g->corniceSalvata.bottom() + 1 - minima.height(), minima.width(),
                       minima.height());
        return quandoFerme("sonda-trascina-piccola", std::move(poi));
    }
    case 9: {
        if (!f) break;
        limitaGrandezzaFinestra(f);
        const QScreen* schermo = f->screen();
        if (schermo) {
            const QRect libero = schermo->availableGeometry();
            f->setGeometry(libero.left() + margineGrandePunti, libero.center().y() - f->maximumHeight() / 2,
                           f->maximumWidth(), f->maximumHeight());
        }
        return quandoFerme("sonda-trascina-grande", [g, f = QPointer<QWidget>(f), poi = std::move(poi)] {
            const QScreen* s = f ? f->screen() : nullptr;
            const double larghezza = s ? s->availableGeometry().width() : schermoSenzaSchermo;
            const double finestra = f ? f->frameGeometry().width() : 0;
            // Travel that fits beside the big window: 1920 free and a window of 1400 give 460,
            // while a window of 1880 would give -20 and gets 60. It is worked out after settling,
            // when the frame has its new width.
            g->sonda->impostaAmpiezza(std::max(ampiezzaMinima, larghezza - finestra - ampiezzaMinima));
            poi();
        });
    }
    default:
        break;   // 1, 2, 7: the window as it is (7's glass cannot be hidden apart from the window here)
    }
    poi();
}

// `i` runs from 1 to 9. For 8 and 9 the label holds the window's size, so it must be built after
// the change has settled, as `variante` does.
std::string etichetta(const Giro& g, int i) {
    static const char* const nomi[] = {"ferma, letture accese",          "si muove, com'è oggi",
                                       "si muove, letture in pausa",     "si muove, senza ombra",
                                       "si muove, vetro senza maschera", "si muove, vetro dentro la finestra",
                                       "si muove, senza vetro"};
    if (i <= 7) return nomi[i - 1];
    return std::string(i == 8 ? "si muove, finestra piccola (" : "si muove, finestra grande (") +
           grandezza(g->finestra) + ")";
}

void fineDelGiro(const Giro& g);

void variante(const Giro& g, int i) {
    if (i > 9) return fineDelGiro(g);
    prepara(g, i, [g, i] {
        // Only variant 1 is measured standing still, hence `i != 1`.
        misuraVariante(etichetta(g, i), *g->sonda, i != 1, g->pidServer, misuraSecondi,
                       [g, i](SondeQualita::Esito esito) {
                           // The row reaches the file before the next variant starts, so a run cut
                           // short keeps what it had measured.
                           g->righe.push_back(esito.riga());
                           g->scrivi();
                           variante(g, i + 1);
                       });
    });
}

void fineDelGiro(const Giro& g) {
    // Variant 9 changed the travel and 8 and 9 the size; both go back here so that the second lap
    // starts like the first.
    g->sonda->impostaAmpiezza(ampiezzaDiSerie);
    if (g->finestra && g->corniceSalvata.isValid()) g->finestra->setGeometry(g->corniceSalvata);
    quandoFerme("sonda-trascina-rimessa", [g] {
        if (g->giro < giri) {
            // The counter goes up before the row is made: after lap 1 the row says "giro 2", and
            // after lap 2 the test fails and the notes follow.
            g->righe.push_back(rigaGiro(++g->giro));
            return variante(g, 1);
        }
        g->righe.push_back("");
        g->righe.push_back("Fotogrammi in ritardo: intervalli fra due fotogrammi del filo principale oltre 1,5 volte "
                           "quello dello schermo.");
        g->righe.push_back("WindowServer: processore usato durante la misura, in % di un core. GPU: uso medio del "
                           "processore grafico (ioreg).");
        g->scrivi();
        if (g->finestra) g->finestra->close();
        esciDallaSonda(0);
    });
}

std::string scala(double valore) {
    char testo[32];
    const auto [fine, errore] = std::to_chars(testo, testo + sizeof testo, valore);
    std::string s(testo, errore == std::errc() ? fine : testo);
    // to_chars writes the shortest form and ignores the locale, so 2 comes out as "2" and becomes
    // "2.0", while 1.25 stays as it is.
    if (s.find_first_of(".e") == std::string::npos) s += ".0";
    return s;
}

}  // namespace

std::string pidServerGrafico() {
    for (const char* nome : serverGrafici) {
        const std::string uscita = testoComando("/usr/bin/pgrep", {"-x", nome});
        const auto inizio = uscita.find_first_not_of("\r\n");
        if (inizio == std::string::npos) continue;
        // Takes the first line only: "812\n901\n" gives "812". Without a line break the count is
        // huge and substr stops at the end of the text.
        return uscita.substr(inizio, uscita.find_first_of("\r\n", inizio) - inizio);
    }
    return "";
}

std::string rigaSchermoTrascina(const QScreen* s) {
    const QRect r = s ? s->geometry() : QRect();
    // The cast drops the fraction, so 59.94 Hz is written as 59.
    const int hz = s ? static_cast<int>(s->refreshRate()) : 0;
    return "Schermo: " + std::to_string(r.width()) + "×" + std::to_string(r.height()) + " a " + std::to_string(hz) +
           " Hz, scala " + scala(s ? s->devicePixelRatio() : 0.0);
}

std::string rigaGiro(int n) { return "| **giro " + std::to_string(n) + "** | | | | | | | | |"; }

void sondaTrascina(const std::string& cartella) {
    creaCartellaSonda(cartella);
    auto g = std::make_shared<GiroTrascina>();
    g->cartella = cartella;
    g->pidServer = pidServerGrafico();
    g->finestra = apriFinestraProve(false);
    rendiVisibile(g->finestra, [g] {
        quandoFerme("sonda-trascina", [g] {
            // The window may have been destroyed while it settled; the lines below use it without
            // a check, so the run has to end here.
            if (!g->finestra) esciDallaSonda(1);
            g->sonda = std::make_unique<MossaSonda>(g->finestra);
            g->righe = {rigaSchermoTrascina(g->finestra->screen()), "Finestra: " + grandezza(g->finestra), "",
                        "| variante | fotogrammi/s | in ritardo | p95 ms | peggiore ms | spostamento ms | max ms | "
                        "WindowServer | GPU |",
                        "|---|---|---|---|---|---|---|---|---|", rigaGiro(1)};
            variante(g, 1);
        });
    });
}

bool avviaSondaTrascina(const ArgomentiProve& a) { return avviaSonda(a, "--sonda-trascina", sondaTrascina); }

}  // namespace velto::Prove
