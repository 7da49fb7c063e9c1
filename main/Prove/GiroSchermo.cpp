#include "Prove/GiroSchermo.h"

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QTimer>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>

#include "Prove/AiutiProve.h"
#include "Prove/ArgomentiProve.h"
#include "Prove/CatturaFinestra.h"
#include "Prove/Giro.h"
#include "Prove/Motore/EsempiControllo.h"
#include "Prove/ScenaAiutante.h"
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

// One step: what it stages, how long the screen is given, and the picture's
// subject (none: nothing is grabbed).
struct Passo {
    std::function<void()> prepara;
    double attesa = 0;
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

void fotografa(Giro& g, const std::string& cosa) {
    const QImage foto = schermoIntero();
    if (foto.isNull()) return;
    ++g.indice;
    salvaPNG(foto, g.cartella.string(),
             nomeFotoSchermo(Composizione::condivisa().attiva(), g.misura, g.indice, cosa, g.scuro));
}

void aggiungiPagine(Giro& g) {
    for (const VoceIndice v : tutteLeVoci)
        g.passi.push_back({[&g, v] {
                               if (auto* c = contenuto(*g.grande)) c->scegliVoce(v);
                           },
                           attesaPaginaSchermoSecondi, std::string(nomeVoce(v)), {}});
}

// The sheets that replace a page, each staged through the feature that owns it.
void aggiungiSchede(Giro& g) {
    using Fase = AiutanteDiSistema::Fase;
    g.passi.push_back({[] { mettiInScenaAiutante(Fase::spiega); }, attesaComparsaSchermoSecondi, "scheda-aiutante",
                       [] { mettiInScenaAiutante(std::nullopt); }});
    g.passi.push_back({[] { preparaChiusura(Controlli::condiviso().motore(), 3, false); }, attesaComparsaSchermoSecondi,
                       "scheda-chiudi", [] { Controlli::condiviso().motore().chiusura().annullaChiusura(); }});
    g.passi.push_back({[] { Monitor::condiviso().apriAzione(Azione::libera); }, attesaComparsaSchermoSecondi,
                       "scheda-libera", [] { Monitor::condiviso().annullaAzione(); }});
    g.passi.push_back({[] { PannelloClaude::condiviso().apri(); }, attesaComparsaSchermoSecondi, "scheda-claude",
                       [] { PannelloClaude::condiviso().chiudi(); }});
}

// The floating surfaces: the tray panel, then the pill on the window and alone
// on the screen (the window minimised), where it must leave the tray in view.
void aggiungiSuperfici(Giro& g) {
    g.passi.push_back({[&g] {
                           if (auto* c = contenuto(*g.grande)) c->scegliVoce(VoceIndice::generale);
                           g.apriPannello();
                       },
                       attesaComparsaSchermoSecondi, "pannello", [&g] { g.chiudiPannello(); }});
    g.passi.push_back({[] { PillolaAvvisi::condivisa().mostra(avvisoDiProva(), false, {}); },
                       attesaComparsaSchermoSecondi, "pillola", [] { PillolaAvvisi::condivisa().chiudi(true); }});
    g.passi.push_back({[&g] {
                           if (g.grande->finestra()) g.grande->finestra()->showMinimized();
                       },
                       attesaComparsaSchermoSecondi, {}, {}});
    g.passi.push_back({[] { PillolaAvvisi::condivisa().mostra(avvisoDiProva(), false, {}); },
                       attesaComparsaSchermoSecondi, "pillola-sola", [&g] {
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
                               attesaComparsaSchermoSecondi, {}, {}});
            aggiungiPagine(g);
            aggiungiSchede(g);
            aggiungiSuperfici(g);
        }
}

void esegui(std::shared_ptr<Giro> g, std::size_t i) {
    if (i >= g->passi.size()) return esciDalGiro();
    const Passo& passo = g->passi[i];
    if (passo.prepara) passo.prepara();
    pausa(passo.attesa, [g, i] {
        const Passo& p = g->passi[i];
        if (!p.cosa.empty()) fotografa(*g, p.cosa);
        if (p.dopo) p.dopo();
        // A sheet or a surface that just went is given its exit before the next step.
        pausa(p.dopo ? attesaPaginaSchermoSecondi : 0, [g, i] { esegui(g, i + 1); });
    });
}

void inizia(std::shared_ptr<Giro> g) {
    g->grande->apri();
    // The welcome is the first opening's, not what this tour looks at.
    if (QWidget* f = g->grande->finestra())
        if (auto* b = f->findChild<ConBenvenuto*>()) b->salta();
    costruisci(*g);
    pausa(attesaComparsaSchermoSecondi, [g] { esegui(g, 0); });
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
