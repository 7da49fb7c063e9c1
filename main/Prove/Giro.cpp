/*
 * Stages sample states on the shared controller's engine and renders the big window's root off
 * screen after each one. A single root serves the numbered window pictures, and what is staged
 * stays in place until a later step changes it, so the order of the tour matters. Before a picture
 * the event queue is emptied, because views rebuild through queued events. The close-apps pictures
 * are composites of two separate renderings. The folder and monitor helpers run before the tour,
 * which starts from the event loop and ends the process.
 */
#include "Prove/Giro.h"

#include <QCoreApplication>
#include <QPainter>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "Prove/AiutiProve.h"
#include "Prove/ArgomentiProve.h"
#include "Prove/CatturaFinestra.h"
#include "Prove/FinestreProve.h"
#include "Prove/GiraFinche.h"
#include "Prove/MonitorPerFoto.h"
#include "Prove/VistaFerma.h"
#include "interfaccia/Monitor/Monitor.h"
#include "interfaccia/Condivisi/Controlli.h"
#include "Prove/Motore/EsempiControllo.h"
#include "interfaccia/FinestraGrande/FinestraPuntini.h"
#include "interfaccia/FinestraGrande/RicordiFinestra.h"
#include "interfaccia/FinestraVetro/FinestraSagomata.h"
#include "interfaccia/Puntini/Aspetto.h"
#include "interfaccia/Spazio/ModaleChiudi.h"
#include "interfaccia/Suoni/PreferenzeDesktop.h"

namespace velto::Prove {
namespace {

namespace fs = std::filesystem;

constexpr int larghezzaModaleChiudiPunti = 520;
constexpr double veloScuro = 0.5, veloChiaro = 0.18;

// The veil over the window; the sheet is a child of it.
class VeloNero final : public QWidget {
public:
    explicit VeloNero(double opacita) : opacita_(opacita) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        // The black is translucent, so the window's picture shows through when the veil is drawn
        // over it in fotografaChiusura.
        p.fillRect(rect(), QColor::fromRgbF(0, 0, 0, opacita_));
    }

private:
    double opacita_;
};

// The window's glass behind the root, as the big window lays it.
class VetroDelGiro final : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        // The scheme is read at each paint, so one glass follows the tour's changes between light
        // and dark.
        disegnaVetroFinestra(p, QRectF(rect()), schemaDi(this) == Schema::scuro);
    }
};

void assesta(const std::string& vista) {
    // A view rebuilds once per change, queued after it, and a rebuild may queue
    // more: the queue is followed to its end, however slow the machine.
    if (!codaSmaltita(attesaVistaFermaMs)) nonSiEFermata(vista, "events queued before it were still being handled");
}

}  // namespace

std::optional<QImage> immagineDelGiro(QWidget& contenuto, double scala) {
    // The widget's name is passed on only to say which view was waiting if the queue does not
    // empty in time.
    assesta(nomeWidget(contenuto));
    return renderizzaImmagine(&contenuto, scala);
}

void esciDalGiro() {
    std::fflush(nullptr);
    std::_Exit(0);
}

void impostaSchemaDelGiro(QWidget& contenuto, Schema schema) {
    // The scheme is set both on the whole app and on this widget, so code that asks either one
    // gets the same answer.
    forzaSchema(schema == Schema::scuro);
    impostaSchema(&contenuto, schema);
}

void preparaFinestraPerFoto() {
    // Already seen: the pages skip their entrance; no motion: a new page stands at once.
    RicordiFinestra::condivisi().apparsoRicordato = true;
    fissaPreferenzeDesktop(true, suoniDiSistemaAccesi());
}

std::unique_ptr<QWidget> radiceDelGiro(Schema schema) {
    auto vetro = std::make_unique<VetroDelGiro>();
    vetro->setFixedSize(larghezzaGiroPunti, altezzaGiroPunti);
    // The scheme and the preferences are in place before the content is constructed, since
    // preparaFinestraPerFoto has to come before the window is made.
    impostaSchemaDelGiro(*vetro, schema);
    preparaFinestraPerFoto();
    // The glass is the parent of the content, so the returned pointer owns both and the raw `new`
    // needs no delete.
    auto* radice = new FinestraPuntini(vetro.get());
    radice->setGeometry(vetro->rect());
    return vetro;
}

void salvaFotoFinestra(QWidget& contenuto, const fs::path& file, double scala) {
    const std::string vista = file.filename().string();
    assesta(vista);
    // An app's icon is asked for when it is first drawn and decoded on a thread
    // of its own: a first drawing asks for them all, the picture waits for them.
    (void)renderizzaImmagine(&contenuto, scala);
    aspettaOEsci(vista, [] { return std::string(iconeAppInArrivo() ? "an app icon is still being decoded" : ""); });
    // Waiting for the icons turns the loop, and what arrived may have queued further rebuilds, so
    // the queue is emptied once more before the picture that is kept.
    assesta(vista);
    renderizzaPNG(&contenuto, scala, file.string());
}

std::unique_ptr<QWidget> veloChiusura(Schema schema, Controlli& c) {
    auto velo = std::make_unique<VeloNero>(schema == Schema::scuro ? veloScuro : veloChiaro);
    velo->setFixedSize(larghezzaGiroPunti, altezzaGiroPunti);
    impostaSchemaDelGiro(*velo, schema);
    auto* foglio = new ModaleChiudi(c, false, velo.get());
    foglio->setFixedWidth(larghezzaModaleChiudiPunti);
    // heightForWidth answers -1 for a widget whose height does not depend on its width, and the
    // size hint is used then. The cap at the window's 820 points keeps the sheet's top from going
    // negative.
    const int altezza = std::min(foglio->heightForWidth(larghezzaModaleChiudiPunti) > 0
                                     ? foglio->heightForWidth(larghezzaModaleChiudiPunti)
                                     : foglio->sizeHint().height(),
                                 altezzaGiroPunti);
    // Centred by halving what is left: x is (1200 - 520) / 2 = 340, and a sheet 400 high would
    // start at y = 210.
    foglio->setGeometry((larghezzaGiroPunti - larghezzaModaleChiudiPunti) / 2, (altezzaGiroPunti - altezza) / 2,
                        larghezzaModaleChiudiPunti, altezza);
    return velo;
}

void fotografaChiusura(const std::string& nome, Schema schema, std::size_t chiuse, bool fermo, Controlli& c,
                       const fs::path& cartella) {
    // The window and the sheet read the same engine, so the order counts: the closing step is
    // cancelled, the plain window rendered, and only then is the step staged for the sheet. It is
    // still staged on return, also when a rendering fails, and the caller has to cancel it.
    c.motore().chiusura().annullaChiusura();
    const auto radice = radiceDelGiro(schema);
    const auto fondo = immagineDelGiro(*radice, 1.0);
    preparaChiusura(c.motore(), chiuse, fermo);
    const auto velo = veloChiusura(schema, c);
    const auto sopra = immagineDelGiro(*velo, 1.0);
    if (!fondo || !sopra) return;
    QImage insieme = fondo->convertToFormat(QImage::Format_ARGB32_Premultiplied);
    {
        // The inner block ends the painter before the image is saved.
        QPainter p(&insieme);
        p.drawImage(QRect(QPoint(0, 0), insieme.size()), *sopra);
    }
    salvaPNG(insieme, cartella.string(), nome + ".png");
}

void fotografaGiro(const fs::path& cartella) {
    auto& c = Controlli::condiviso();
    auto& m = c.motore();
    const auto radice = radiceDelGiro(Schema::chiaro);
    const auto foto = [&](const char* nome, Schema schema) {
        // The scheme is set again for each picture because the close-apps composites force their
        // own on the whole app.
        impostaSchemaDelGiro(*radice, schema);
        salvaFotoFinestra(*radice, cartella / nome, 1.0);
    };
    foto("1-sezioni.png", Schema::chiaro);
    mostraInCorsoPerFoto(m, Sezione::spazio, "Cerco la spazzatura sicura", 0.7);
    foto("2-giro-spazio.png", Schema::chiaro);
    mostraInCorsoPerFoto(m, Sezione::sicurezza, "Firewall", 0.75);
    foto("3-giro-sicurezza.png", Schema::chiaro);
    mostraInCorsoPerFoto(m, Sezione::prestazioni, "Memoria", 0.65);
    foto("4-giro-prestazioni.png", Schema::chiaro);
    riempiDiEsempio(m);
    foto("5-resoconto.png", Schema::chiaro);
    foto("6-resoconto-scuro.png", Schema::scuro);
    m.riordino().impostaRifinitura(Rifinitura::conferma);
    foto("7-conferma.png", Schema::chiaro);
    fotografaChiusura("7a-chiudi", Schema::chiaro, 0, true, c, cartella);
    fotografaChiusura("7a-chiudi-scuro", Schema::scuro, 0, true, c, cartella);
    fotografaChiusura("7a-chiudi-meta", Schema::chiaro, 1, false, c, cartella);
    // The last composite leaves its closing step staged; cancelling it keeps it out of the window
    // pictures that follow.
    m.chiusura().annullaChiusura();
    m.riordino().impostaRifinitura(Rifinitura::lavoro);
    // The chosen items are read from the engine at this point, so the sample data must have been
    // filled in beforehand.
    m.passiVelto().simulaAMeta(m.spazio().vociScelteSpazio(), m.riordino().proposteScelte());
    foto("7b-lavoro.png", Schema::chiaro);
    foto("7b-lavoro-scuro.png", Schema::scuro);
    // The general check goes back to its choice stage before the space section gets its own
    // sample.
    m.riordino().impostaRifinitura(Rifinitura::scelta);
    mostraSpazioDiEsempio(m, false);
    foto("8-spazio.png", Schema::chiaro);
    foto("8-spazio-scuro.png", Schema::scuro);
    mostraSpazioDiEsempio(m, true);
    foto("9-spazio-conferma.png", Schema::chiaro);
    m.spazio().impostaRifinitura(Rifinitura::lavoro);
    // Only the chosen space items: no app to close or rest in this run.
    m.passiVelto().simulaAMeta(m.spazio().vociScelteSpazio(), {});
    foto("9b-spazio-lavoro.png", Schema::chiaro);
    esciDalGiro();
}

std::optional<fs::path> cartellaDelGiro(const ArgomentiProve& a, std::string_view interruttore) {
    const auto cartella = a.dopo(interruttore);
    if (!cartella) return std::nullopt;
    return cartella->empty() ? fs::path(".") : fs::path(*cartella);
}

std::optional<fs::path> preparaFotoDopo(const ArgomentiProve& a, std::string_view interruttore) {
    const auto cartella = cartellaDelGiro(a, interruttore);
    if (!cartella) return std::nullopt;
    std::error_code e;
    fs::create_directories(*cartella, e);
    // The monitor is staged only once the switch is known to be there, so an ordinary start leaves
    // it alone.
    preparaMonitorPerFoto();
    return cartella;
}

bool avviaGiro(const ArgomentiProve& a) {
    const auto cartella = preparaFotoDopo(a, "--giro");
    if (!cartella) return false;
    // Posted so that the dispatcher gets its answer first; the wait for the first readings then
    // turns the loop from inside this callback. The folder is captured by value because the local
    // one is gone by then.
    QTimer::singleShot(0, [c = *cartella] {
        aspettaPrimaLettura("giro");
        fotografaGiro(c);
    });
    return true;
}

}  // namespace velto::Prove
