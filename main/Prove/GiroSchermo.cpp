#include "Prove/GiroSchermo.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>

#include "Prove/ArgomentiProve.h"
#include "Prove/CatturaFinestra.h"
#include "Prove/FinestreProve.h"
#include "Prove/GiraFinche.h"
#include "Prove/Giro.h"
#include "Prove/Motore/EsempiControllo.h"
#include "Prove/ScenaAiutante.h"
#include "Prove/VistaFerma.h"
#include "app/AgganciProve.h"
#include "interfaccia/AlleggerisciClaude/PannelloClaude.h"
#include "interfaccia/Puntini/AspettoApp.h"
#include "interfaccia/Monitor/Monitor.h"
#include "interfaccia/App/PillolaAvvisi.h"
#include "interfaccia/Condivisi/Controlli.h"
#include "interfaccia/FinestraGrande/FinestraGrande.h"
#include "interfaccia/FinestraGrande/FinestraPuntini.h"
#include "interfaccia/FinestraVetro/Composizione.h"
#include "interfaccia/Marchio/ConBenvenuto.h"
#include "motore/AiutanteVelto/AiutanteDiSistema.h"
#include "motore/Finestra/Misure.h"
#include "motore/Finestra/VoceIndice.h"
#include "piattaforma/Impostazioni.h"

namespace velto::Prove {
namespace {

// One step: what it stages and the picture's subject (none: nothing is
// grabbed), then what it puts away.
struct Passo {
    std::function<void()> prepara;
    std::string cosa;
    std::function<void()> dopo;
};

struct Giro {
    std::filesystem::path cartella;
    std::function<void()> apriPannello, chiudiPannello;
    FinestraGrande* grande = nullptr;
    std::vector<Passo> passi;
    MisuraGiro misura;
    bool scuro = false;
    int indice = 0;
};

FinestraPuntini* contenuto(const FinestraGrande& g) {
    return g.finestra() ? g.finestra()->findChild<FinestraPuntini*>() : nullptr;
}

void centra(QWidget* f) {
    if (!f || !f->screen()) return;
    QRect r = f->frameGeometry();
    r.moveCenter(f->screen()->availableGeometry().center());
    f->move(r.topLeft());
}

void impostaAspetto(bool scuro) {
    Impostazioni::condivise().scrivi("aspetto", ValoreImpostazione{std::string(scuro ? "scuro" : "chiaro")});
    AspettoApp::condiviso().applica();
}

AvvisoVisibile avvisoDiProva() {
    AvvisoVisibile a;
    a.id = "giro-schermo";
    a.titolo = "File pericoloso trovato";
    a.testo = "Un file appena scaricato somiglia a un programma dannoso.";
    a.tasto = "Apri l'Antivirus";
    a.grave = true;
    return a;
}

void fotografa(Giro& g, const std::string& cosa, const QImage& foto) {
    ++g.indice;
    salvaPNG(foto, g.cartella.string(),
             nomeFotoSchermo(Composizione::condivisa().attiva(), g.misura, g.indice, cosa, g.scuro));
}

void aggiungiPagine(Giro& g) {
    for (const VoceIndice v : tutteLeVoci)
        g.passi.push_back({[&g, v] {
                               if (auto* c = contenuto(*g.grande)) c->scegliVoce(v);
                           },
                           std::string(nomeVoce(v)), {}});
}

// The sheets that replace a page, each staged through the feature that owns it.
void aggiungiSchede(Giro& g) {
    using Fase = AiutanteDiSistema::Fase;
    g.passi.push_back({[] { mettiInScenaAiutante(Fase::spiega); }, "scheda-aiutante",
                       [] { mettiInScenaAiutante(std::nullopt); }});
    g.passi.push_back({[] { preparaChiusura(Controlli::condiviso().motore(), 3, false); }, "scheda-chiudi",
                       [] { Controlli::condiviso().motore().chiusura().annullaChiusura(); }});
    g.passi.push_back({[] { Monitor::condiviso().apriAzione(Azione::libera); }, "scheda-libera",
                       [] { Monitor::condiviso().annullaAzione(); }});
    g.passi.push_back({[] { PannelloClaude::condiviso().apri(); }, "scheda-claude",
                       [] { PannelloClaude::condiviso().chiudi(); }});
}

// The floating surfaces: the tray panel, then the pill on the window and alone
// on the screen (the window minimised), where it must leave the tray in view.
void aggiungiSuperfici(Giro& g) {
    g.passi.push_back({[&g] {
                           if (auto* c = contenuto(*g.grande)) c->scegliVoce(VoceIndice::generale);
                           g.apriPannello();
                       },
                       "pannello", [&g] { g.chiudiPannello(); }});
    g.passi.push_back({[] { PillolaAvvisi::condivisa().mostra(avvisoDiProva(), false, {}); },
                       "pillola", [] { PillolaAvvisi::condivisa().chiudi(true); }});
    g.passi.push_back({[&g] {
                           if (g.grande->finestra()) g.grande->finestra()->showMinimized();
                       },
                       {}, {}});
    g.passi.push_back({[] { PillolaAvvisi::condivisa().mostra(avvisoDiProva(), false, {}); },
                       "pillola-sola", [&g] {
                           PillolaAvvisi::condivisa().chiudi(true);
                           PillolaAvvisi::condivisa().togliPuntino();
                           g.grande->apri();
                       }});
}

void costruisci(Giro& g) {
    for (const bool scuro : {false, true})
        for (const MisuraGiro m : misureDelGiroSchermo()) {
            g.passi.push_back({[&g, scuro, m] {
                                   g.scuro = scuro;
                                   g.misura = m;
                                   g.indice = 0;
                                   impostaAspetto(scuro);
                                   if (QWidget* f = g.grande->finestra()) {
                                       f->showNormal();
                                       f->resize(m.larghezza, m.altezza);
                                       centra(f);
                                   }
                               },
                               {}, {}});
            aggiungiPagine(g);
            aggiungiSchede(g);
            aggiungiSuperfici(g);
        }
}

// Whether every shown window of the app, not minimised, has reached the X server.
std::string finestraNonEsposta() {
    for (const QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && !w->isMinimized() && !(w->windowHandle() && w->windowHandle()->isExposed()))
            return nomeWidget(*w) + " is not yet exposed";
    return {};
}

// The screen once it holds still: every shown window of the app still
// (VistaFerma.h, its fades included) and exposed, then the screen grabbed
// until two grabs in a row are the same, the last of them returned. The
// compositor and the window manager paint on their own time, which no state of
// the app shows: only the screen itself says they are done. A screen still
// moving after the deadline ends the tour with "FERMA".
QImage schermoFermo(const std::string& vista) {
    aspettaFinestreFerme(vista);
    aspettaOEsci(vista, finestraNonEsposta);
    QElapsedTimer orologio;
    orologio.start();
    QImage prima = schermoIntero();
    for (;;) {
        // The loop turns between the grabs, so what the app still had to paint is painted.
        QElapsedTimer passo;
        passo.start();
        while (passo.elapsed() < intervalloFotoSchermoMs) unGiro();
        QImage dopo = schermoIntero();
        if (dopo == prima) return dopo;
        if (orologio.elapsed() >= attesaVistaFermaMs) nonSiEFermata(vista, "the screen changed between two grabs");
        prima = std::move(dopo);
    }
}

std::string nomeVista(const Giro& g, const std::string& cosa) {
    return nomeFotoSchermo(Composizione::condivisa().attiva(), g.misura, g.indice + 1, cosa, g.scuro);
}

void esegui(std::shared_ptr<Giro> g, std::size_t i) {
    if (i >= g->passi.size()) return esciDalGiro();
    if (const auto& prepara = g->passi[i].prepara) prepara();
    // Posted, so the step's own queued work is under way before the wait looks.
    QTimer::singleShot(0, [g, i] {
        const Passo& p = g->passi[i];
        const QImage foto = schermoFermo(nomeVista(*g, p.cosa.empty() ? "passo" : p.cosa));
        if (!p.cosa.empty() && !foto.isNull()) fotografa(*g, p.cosa, foto);
        if (!p.dopo) return esegui(g, i + 1);
        p.dopo();
        // A sheet or a surface that just went has left the screen before the next step.
        QTimer::singleShot(0, [g, i] {
            schermoFermo(nomeVista(*g, g->passi[i].cosa + "-via"));
            esegui(g, i + 1);
        });
    });
}

void inizia(std::shared_ptr<Giro> g) {
    g->grande->apri();
    // The welcome is the first opening's, not what this tour looks at.
    if (QWidget* f = g->grande->finestra())
        if (auto* b = f->findChild<ConBenvenuto*>()) b->salta();
    costruisci(*g);
    esegui(g, 0);
}

}  // namespace

std::vector<MisuraGiro> misureDelGiroSchermo() {
    return {{static_cast<int>(misure::larghezzaMinimaPunti), static_cast<int>(misure::altezzaMinimaPunti)},
            {static_cast<int>(misure::larghezzaFinestraPunti), static_cast<int>(misure::altezzaFinestraPunti)}};
}

std::string nomeFotoSchermo(bool composto, MisuraGiro m, int indice, const std::string& cosa, bool scuro) {
    char testa[48];
    std::snprintf(testa, sizeof testa, "%s-%dx%d-%02d-", composto ? "composto" : "piatto", m.larghezza, m.altezza,
                  indice);
    return testa + cosa + (scuro ? "-scuro.png" : "-chiaro.png");
}

QImage schermoIntero() {
    QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->grabWindow(0).toImage() : QImage();
}

void avviaGiroSchermo(std::function<void()> apriPannello, std::function<void()> chiudiPannello,
                      FinestraGrande& grande) {
    const auto* agganci = agganciProve();
    if (!agganci) return;
    const auto cartella = cartellaDopo(ArgomentiProve(agganci->argomenti), "--giro-schermo");
    if (!cartella) return;
    auto g = std::make_shared<Giro>();
    g->cartella = *cartella;
    g->apriPannello = std::move(apriPannello);
    g->chiudiPannello = std::move(chiudiPannello);
    g->grande = &grande;
    std::error_code e;
    std::filesystem::create_directories(g->cartella, e);
    QTimer::singleShot(0, [g] { inizia(g); });
}

}  // namespace velto::Prove
