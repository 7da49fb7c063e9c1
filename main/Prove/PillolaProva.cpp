/*
 * Drives the shared alert pill through two rounds, first alone and then with a large window on
 * screen, as a chain of callbacks. In each round the pill is shown, photographed at the planned
 * moments, left until its sounds end, then closed, and only after that does the next round or the
 * final report begin. The two rounds must not overlap, since they use the same pill and the same
 * sound player. The report lines sit in a shared vector that the photographer, the rounds and the
 * pill's button all append to, so their order is the order of events.
 */
#include "Prove/PillolaProva.h"

#include <QApplication>
#include <QPointer>
#include <QScreen>
#include <QWidget>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "Prove/AiutiProve.h"
#include "Prove/ArgomentiProve.h"
#include "Prove/CatturaFinestra.h"
#include "Prove/FinestraSemplice.h"
#include "Prove/FinestreProve.h"
#include "Prove/GiraFinche.h"
#include "interfaccia/Puntini/AspettoApp.h"
#include "interfaccia/App/PillolaAvvisi.h"
#include "interfaccia/Suoni/PreferenzeDesktop.h"
#include "interfaccia/Suoni/SuoniQt.h"
#include "motore/Suoni/LettoreSuoni.h"
#include "piattaforma/Impostazioni.h"

namespace velto::Prove {
namespace {

using Orologio = std::chrono::steady_clock;

constexpr int larghezzaFinestraPunti = 1080, altezzaFinestraPunti = 800;

const AvvisoVisibile avvisoMemoria{
    "memoria", "Memoria quasi finita",
    "Xcode usa 5,8 GB e 3 app sono aperte senza finestre. Chiudendole il computer torna scattante.", "Libera memoria",
    false};
const AvvisoVisibile avvisoMinaccia{
    "minaccia", "File pericoloso in Download",
    "«setup-player.dmg» contiene un malware conosciuto. Non aprirlo: in quarantena non fa niente.",
    "Metti in quarantena", true};

// Yes or no as written in the Italian report lines.
const char* siNo(bool v) { return v ? "sì" : "no"; }

// The lines after a pill are read once what they tell has happened: its cues
// played out, or the pill's frame hidden at the end of its way out. Past the
// deadline the run goes on all the same, and the line says what was so.
void quandoSuoniFiniti() {
    // Zero live cues ends the wait, so counts of finished cues are read after this call.
    giraFinche([] { return lettoreSuoni().vivi() == 0; }, attesaVistaFermaMs);
}
void chiudiEAspettaLUscita(PillolaAvvisi& pillola) {
    // The frame is taken before closing, because the pill may no longer give it afterwards. The
    // guarded pointer turns null if the frame is destroyed, which counts as gone, just like being
    // hidden.
    const QPointer<QWidget> cornice = pillola.finestra();
    pillola.chiudi(false);
    giraFinche([&cornice] { return !cornice || !cornice->isVisible(); }, attesaVistaFermaMs);
}

// Declared ahead because the two functions call each other: this one waits for a moment,
// scattaMomento takes it and passes on the next index.
void fotografaMomento(std::size_t i, Orologio::time_point inizio, std::string nome, const PillolaAvvisi* pillola,
                      std::string cartella, RigheCondivise righe, std::function<void()> poi);

// Moment i: waits for it unless it has passed, then the picture and its line.
void scattaMomento(std::size_t i, Orologio::time_point inizio, std::string nome, const PillolaAvvisi* pillola,
                   std::string cartella, RigheCondivise righe, std::function<void()> poi) {
    // Without a window or a picture this moment leaves neither file nor line, but the chain goes
    // on and still reaches `poi`.
    if (QWidget* f = finestraDellaPillola(*pillola))
        if (const auto immagine = catturaFinestra(f)) {
            // Names count from 1: index 0 of "1-desktop" is written as "1-desktop-1.png".
            salvaPNG(*immagine, cartella, nome + "-" + std::to_string(i + 1) + ".png");
            righe->push_back(rigaFinestrella(nome, momentiFinestrellaSecondi[i], *f));
        }
    fotografaMomento(i + 1, inizio, std::move(nome), pillola, std::move(cartella), std::move(righe), std::move(poi));
}

void fotografaMomento(std::size_t i, Orologio::time_point inizio, std::string nome, const PillolaAvvisi* pillola,
                      std::string cartella, RigheCondivise righe, std::function<void()> poi) {
    // Past the last moment the chain ends here, and control goes to the caller's next step.
    if (i >= std::size(momentiFinestrellaSecondi)) return poi();
    // The moments are on the run's scaled clock: what has passed is counted back into it.
    const double passati = std::chrono::duration<double>(Orologio::now() - inizio).count() / scalaDelTempo();
    // With a time scale of 2, 0.2 real seconds count as 0.1, so the moment at 0.13 is still 0.03
    // away. If 0.15 had been counted, the rest would be negative and the picture taken at once.
    // Measuring from the common start keeps the time spent taking one picture from delaying the
    // next.
    const double resta = momentiFinestrellaSecondi[i] - passati;
    if (resta <= 0) return scattaMomento(i, inizio, std::move(nome), pillola, std::move(cartella), std::move(righe),
                                         std::move(poi));
    // The lambda holds its own copies of the strings, the lines and the callback; it is mutable so
    // that it can move them into the next step.
    pausa(resta, [=]() mutable {
        scattaMomento(i, inizio, std::move(nome), pillola, std::move(cartella), std::move(righe), std::move(poi));
    });
}

int finestreVisibili() {
    int n = 0;
    // Qt's list also holds hidden windows; adding the visibility flag as 0 or 1 leaves them out of
    // the count.
    for (const QWidget* w : QApplication::topLevelWidgets()) n += w->isVisible();
    return n;
}

// The windows that hang from the window, as the pill does once attached.
int figlieDi(const QWidget& finestra) {
    int n = 0;
    // A child widget can be a window of its own; the isWindow test separates such windows from
    // controls embedded in the parent.
    for (const QWidget* c : finestra.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        n += c->isWindow() && c->isVisible();
    return n;
}

bool suoniDiVeltoAccesi() {
    // A missing setting counts as not muted, so the answer is yes only if Velto is not muted and
    // the desktop's sounds are on too.
    return !Impostazioni::condivise().booleano("suoni.spenti").value_or(false) && suoniDiSistemaAccesi();
}

// The plain window, centred and in front.
QWidget* finestraCentrata() {
    QWidget* f = finestraSemplice({larghezzaFinestraPunti, altezzaFinestraPunti}, AspettoApp::condiviso().schema());
    if (const QScreen* schermo = QGuiApplication::primaryScreen()) {
        QRect r = f->frameGeometry();
        // The available area leaves out desktop panels; with no primary screen the window stays
        // where it was placed.
        r.moveCenter(schermo->availableGeometry().center());
        f->move(r.topLeft());
    }
    f->show();
    f->raise();
    return f;
}

// The state of both rounds, held by a shared pointer that the callbacks capture, so it lasts until
// the last of them is done.
struct Prova {
    std::string cartella;
    RigheCondivise righe = std::make_shared<std::vector<std::string>>();
    PillolaAvvisi& pillola = PillolaAvvisi::condivisa();
    QWidget* finestra = nullptr;

    void mostra(const AvvisoVisibile& a, bool minaccia) {
        // The button captures only the lines, not the whole trial, so a press can be recorded
        // without keeping the rest alive.
        pillola.mostra(a, minaccia, [r = righe] { r->push_back("tasto premuto"); });
    }
    void aggiungi(std::string riga) { righe->push_back(std::move(riga)); }
};

void secondaPillola(std::shared_ptr<Prova> p) {
    p->finestra = finestraCentrata();
    // The pill is shown inside this callback, so the large window is already on screen when the
    // pill appears.
    quandoFerme("2-finestra", [p] {
        p->mostra(avvisoMinaccia, true);
        fotografaFinestrella("2-finestra", p->pillola, p->cartella, p->righe, [p] {
            // Taken after the pill's three moments but before it closes: this is the large
            // window's own picture, kept beside those of the pill.
            if (const auto immagine = catturaFinestra(p->finestra))
                salvaPNG(*immagine, p->cartella, "2-finestra-sotto.png");
            const QRect f = p->finestra->geometry();
            char riga[160];
            std::snprintf(riga, sizeof riga, "finestra grande in (%.0f, %.0f) %.0f×%.0f", double(f.x()), double(f.y()),
                          double(f.width()), double(f.height()));
            p->aggiungi(riga);
            // Counted while the pill is still up; the same count after closing shows whether a
            // child window stayed behind.
            p->aggiungi("figlie della finestra grande: " + std::to_string(figlieDi(*p->finestra)));
            quandoSuoniFiniti();
            p->aggiungi("suoni finiti in tutto: " + std::to_string(lettoreSuoni().finiti()));
            chiudiEAspettaLUscita(p->pillola);
            p->aggiungi(std::string("tolta: ") + siNo(!p->pillola.finestra()) + " · figlie rimaste " +
                        std::to_string(figlieDi(*p->finestra)));
            p->finestra->hide();
            scriviEsitoEdEsci(*p->righe, p->cartella + "/esito.txt");
        });
    });
}

void provaPillola(const std::string& cartella) {
    std::error_code e;
    std::filesystem::create_directories(cartella, e);
    // Every cue of the run plays silently and still counts as played: the
    // desktop's volume this player hears is zero.
    auto muto = ambienteSuoniQt();
    muto.volumeSistema = [] { return 0.0; };
    // Installed before the first pill is shown, so that the cues of both rounds go through this
    // player.
    impostaLettoreSuoni(std::make_shared<LettoreSuoni>(std::make_shared<UscitaSuoniQt>(), std::move(muto)));
    auto p = std::make_shared<Prova>();
    p->cartella = cartella;
    // Taken before the pill is shown, and hidden top-level widgets are included; the later figure
    // counts visible ones only.
    const auto finestrePrima = QApplication::topLevelWidgets().size();
    p->mostra(avvisoMemoria, false);
    fotografaFinestrella("1-desktop", p->pillola, cartella, p->righe, [p, finestrePrima] {
        quandoSuoniFiniti();
        p->aggiungi("suoni finiti dopo la prima pillola: " + std::to_string(lettoreSuoni().finiti()) +
                    " · suoni di Velto accesi: " + siNo(suoniDiVeltoAccesi()));
        chiudiEAspettaLUscita(p->pillola);
        p->aggiungi(std::string("tolta: ") + siNo(!p->pillola.finestra()) + " · finestre prima " +
                    std::to_string(finestrePrima) + ", adesso " + std::to_string(finestreVisibili()) + " visibili");
        // The second round starts only here, after the first pill has been closed and its lines
        // written.
        secondaPillola(p);
    });
}

}  // namespace

QWidget* finestraDellaPillola(const PillolaAvvisi& pillola) {
    QWidget* f = pillola.finestra();
    // Qt lists windows here even when they have a parent, so a pill hanging from the large window
    // still qualifies.
    return f && QApplication::topLevelWidgets().contains(f) ? f : nullptr;
}

void fotografaFinestrella(const std::string& nome, const PillolaAvvisi& pillola, const std::string& cartella,
                          RigheCondivise righe, std::function<void()> poi) {
    // The clock starts at this call, so call it right after showing the pill. The pill is passed
    // on as a plain pointer and must outlive all the moments.
    fotografaMomento(0, Orologio::now(), nome, &pillola, cartella, std::move(righe), std::move(poi));
}

std::string rigaFinestrella(const std::string& nome, double momento, const QWidget& finestra) {
    const QRect f = finestra.geometry();
    char riga[256];
    std::snprintf(riga, sizeof riga, "%s a %.2f s: finestrella %.0f×%.0f in (%.0f, %.0f)", nome.c_str(), momento,
                  double(f.width()), double(f.height()), double(f.x()), double(f.y()));
    return riga;
}

bool avviaPillolaProva(const ArgomentiProve& argomenti) {
    const auto cartella = cartellaDopo(argomenti, "--pillola-prova");
    if (!cartella) return false;
    provaPillola(*cartella);
    return true;
}

}  // namespace velto::Prove
