// Every text of the main window, page by page and sheet by sheet, in both schemes, on a desktop
// that composes nothing (the glass painted opaque, as such a desktop shows
// it): the ink each text really got against the colour really painted behind
// it, from the window's own picture.
#include <QAbstractButton>
#include <QApplication>
#include <QPalette>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "AmbienteGuscio.h"
#include "Prove/Motore/EsempiControllo.h"
#include "interfaccia/AlleggerisciClaude/PaginaClaude.h"
#include "interfaccia/AlleggerisciClaude/PannelloClaude.h"
#include "interfaccia/Antivirus/PaginaAntivirus.h"
#include "interfaccia/Puntini/AspettoApp.h"
#include "interfaccia/Monitor/Monitor.h"
#include "interfaccia/App/PillolaAvvisi.h"
#include "interfaccia/AppDiProva.h"
#include "interfaccia/Condivisi/Controlli.h"
#include "interfaccia/Controlli/PagineSezioni.h"
#include "interfaccia/DisinstallaVista/PaginaDisinstalla.h"
#include "interfaccia/FinestraGrande/BarraIndice.h"
#include "interfaccia/FinestraGrande/FinestraPuntini.h"
#include "interfaccia/FinestraVetro/Composizione.h"
#include "interfaccia/FinestraVetro/FinestraSagomata.h"
#include "interfaccia/Monitor/MonitorFinto.h"
#include "interfaccia/Monitor/PannelliRete.h"
#include "interfaccia/ImpostazioniVista/PaginaImpostazioni.h"
#include "interfaccia/PrivacyVista/PaginePrivacy.h"
#include "interfaccia/Puntini/ScorreConSfumatura.h"
#include "interfaccia/Puntini/Testi.h"
#include "interfaccia/Puntini/TitoloStretto.h"
#include "interfaccia/ServiziVista/PagineServizi.h"
#include "interfaccia/SpazzaturaAI/VistaSpazzaturaAI.h"
#include "interfaccia/TestiDisegnati.h"
#include "motore/AiutanteVelto/AiutanteDiSistema.h"
#include "motore/Finestra/Misure.h"
#include "motore/Finestra/VoceIndice.h"
#include "motore/Puntini/Colore.h"
#include "motore/Puntini/Contrasto.h"
#include "piattaforma/Impostazioni.h"

namespace velto {
namespace {

class Leggibilita : public prova::ProvaConPagine {
protected:
    Leggibilita() : ProvaConPagine(prova::registraOgniPagina) {}
    void SetUp() override {
        ProvaConPagine::SetUp();
        Composizione::condivisa().imposta(false);
    }
    void TearDown() override {
        Composizione::condivisa().imposta(true);
        ProvaConPagine::TearDown();
    }
};

Colore colore(QRgb c) { return Colore::da8bit(qRed(c), qGreen(c), qBlue(c)); }

struct Misura {
    QRgb fondo = 0, inchiostro = 0;
    double rapporto = 21;
};

// Behind a text is the colour most of its box shows; its ink is the pixel that
// stands out most from it (the core of a stroke, not its softened edge).
Misura misura(const QImage& foto, const QRect& r) {
    QHash<QRgb, int> quanti;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) ++quanti[foto.pixel(x, y) | 0xff000000u];
    Misura m;
    int piu = 0;
    for (auto i = quanti.cbegin(); i != quanti.cend(); ++i)
        if (i.value() > piu) piu = i.value(), m.fondo = i.key();
    double meglio = 1;
    for (auto i = quanti.cbegin(); i != quanti.cend(); ++i) {
        const double c = rapportoContrasto(colore(i.key()), colore(m.fondo));
        if (c > meglio) meglio = c, m.inchiostro = i.key();
    }
    m.rapporto = meglio;
    return m;
}

// The text a view shows, when it is one of the kit's texts.
QString testoDi(const QWidget* w) {
    if (const auto* l = qobject_cast<const QLabel*>(w)) return l->text();
    if (const auto* b = qobject_cast<const QAbstractButton*>(w)) return b->text();
    if (const auto* e = qobject_cast<const Etichetta*>(w)) return e->testoMostrato();
    if (const auto* d = qobject_cast<const Didascalia*>(w)) return d->testo();
    if (const auto* t = qobject_cast<const TitoloStretto*>(w)) return t->testo();
    return {};
}

// Large text may stand at 3:1: 24 px, or 18.66 px bold.
bool grande(const QWidget* w) {
    const QFont f = w->font();
    const double px = f.pixelSize() > 0 ? f.pixelSize() : f.pointSizeF() * 96.0 / 72.0;
    return px >= 24 || (f.weight() >= QFont::DemiBold && px >= 18.66);
}

// A text in the band where a scrolling column fades out is faded by design;
// it is measured once scrolled up.
bool inSfumatura(const QWidget* w) {
    for (const QWidget* a = w->parentWidget(); a; a = a->parentWidget())
        if (const auto* s = qobject_cast<const ScorreConSfumatura*>(a))
            return w->mapTo(s, QPoint(0, w->height())).y() > inizioSfumatura * s->height();
    return false;
}

// The texts of `radice` that fall short, as "<text>: <ink> on <background> = <ratio>".
std::vector<std::string> troppoDeboli(QWidget& radice) {
    const QImage foto = radice.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    std::vector<std::string> deboli;
    for (QWidget* w : radice.findChildren<QWidget*>()) {
        const QString testo = testoDi(w).trimmed();
        if (testo.isEmpty() || !w->isVisibleTo(&radice) || !w->isEnabled() || inSfumatura(w)) continue;
        // Only what is in view: a scrolled-away row is measured when it is scrolled in.
        QRect r = w->visibleRegion().boundingRect();
        if (r.width() < 4 || r.height() < 4) continue;
        r = QRect(w->mapTo(&radice, r.topLeft()), r.size()).intersected(foto.rect());
        if (r.width() < 4 || r.height() < 4) continue;
        const Misura m = misura(foto, r);
        if (m.rapporto >= (grande(w) ? contrastoGrande : contrastoTesto)) continue;
        deboli.push_back(testo.left(60).toStdString() + ": " + QColor(m.inchiostro).name().toStdString() + " on " +
                         QColor(m.fondo).name().toStdString() + " = " + std::to_string(m.rapporto) + " (" +
                         w->metaObject()->className() + ")");
    }
    // The sidebar paints its texts itself (the machine's line under the name, its
    // summary) straight on the window's glass, which a compositor shows over the
    // desktop: each run is measured where its glyphs leave ink, over the darkest
    // desktop, black (the window drawn translucent, its colours premultiplied).
    const bool composta = Composizione::condivisa().attiva();
    Composizione::condivisa().imposta(true);
    const QImage vetro = radice.grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    Composizione::condivisa().imposta(composta);
    for (const prova::TestoDisegnato& t : prova::testiDisegnati(radice)) {
        if (!qobject_cast<const BarraIndice*>(t.vista.data())) continue;
        const QRect r = t.inchiostro.toAlignedRect().intersected(vetro.rect());
        if (r.width() < 4 || r.height() < 4) continue;
        const Misura m = misura(vetro, r);
        if (m.rapporto >= contrastoTesto) continue;
        deboli.push_back(t.testo.left(60).toStdString() + ": " + QColor(m.inchiostro).name().toStdString() + " on " +
                         QColor(m.fondo).name().toStdString() + " = " + std::to_string(m.rapporto) +
                         " (sidebar, over a black desktop)");
    }
    return deboli;
}

void impostaSchemaApp(Schema s) {
    Impostazioni::condivise().scrivi("aspetto", ValoreImpostazione{std::string(s == Schema::scuro ? "scuro" : "chiaro")});
    AspettoApp::condiviso().applica();
}

TEST_F(Leggibilita, OgniTestoDiOgniPaginaSiLeggeInEntrambiISchemi) {
    FinestraSagomata finestra(static_cast<int>(misure::larghezzaMinimaPunti),
                              static_cast<int>(misure::altezzaMinimaPunti));
    auto* contenuto = new FinestraPuntini;
    finestra.ospita(contenuto);
    finestra.show();
    for (const Schema s : {Schema::chiaro, Schema::scuro}) {
        impostaSchemaApp(s);
        for (const VoceIndice v : tutteLeVoci) {
            contenuto->scegliVoce(v);
            ASSERT_TRUE(prova::aspettaFinche([&] { return prova::finestraFerma(finestra, *contenuto); }));
            for (const std::string& d : troppoDeboli(finestra))
                ADD_FAILURE() << (s == Schema::scuro ? "dark, " : "light, ") << "page " << int(v) << ": " << d;
        }
        // The sheets that replace a page, each staged through the feature that owns it.
        using Fase = AiutanteDiSistema::Fase;
        const std::vector<std::pair<const char*, std::pair<std::function<void()>, std::function<void()>>>> schede{
            {"helper", {[] {
                            // The test's service waits for its approval: asking shows the card.
                            AiutanteDiSistema::condiviso().finestraAperta();
                            AiutanteDiSistema::condiviso().assicura(nullptr);
                            EXPECT_EQ(AiutanteDiSistema::condiviso().fase(), Fase::spiega);
                        },
                        [] {
                            AiutanteDiSistema::condiviso().scegli(false);
                            AiutanteDiSistema::condiviso().finestraChiusa();
                        }}},
            {"close apps", {[] { preparaChiusura(Controlli::condiviso().motore(), 3, false); },
                            [] { Controlli::condiviso().motore().chiusura().annullaChiusura(); }}},
            {"free memory", {[] { Monitor::condiviso().apriAzione(Azione::libera); },
                             [] { Monitor::condiviso().annullaAzione(); }}},
            {"Claude", {[] { PannelloClaude::condiviso().apri(); }, [] { PannelloClaude::condiviso().chiudi(); }}},
        };
        for (const auto& [nome, azioni] : schede) {
            azioni.first();
            ASSERT_TRUE(prova::aspettaFinche([&] { return prova::finestraFerma(finestra, *contenuto); }));
            for (const std::string& d : troppoDeboli(finestra))
                ADD_FAILURE() << (s == Schema::scuro ? "dark, " : "light, ") << "sheet " << nome << ": " << d;
            azioni.second();
            // The sheet has faded out before the next is staged: each is measured alone.
            prova::smaltisciEventi();
            ASSERT_TRUE(prova::aspettaFinche([&] { return prova::finestraFerma(finestra, *contenuto); })) << nome;
        }
    }
    impostaSchemaApp(Schema::chiaro);
}

// A desktop theme with dark system colours while Velto is set to light: every
// text keeps the light scheme's inks, none takes the theme's light text.
TEST_F(Leggibilita, SchemaChiaroConColoriDiSistemaScuri) {
    const QPalette prima = QApplication::palette();
    QPalette scura = prima;
    for (const auto ruolo : {QPalette::Window, QPalette::Base, QPalette::Button})
        scura.setColor(ruolo, QColor(0x20, 0x20, 0x22));
    for (const auto ruolo : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        scura.setColor(ruolo, QColor(0xf0, 0xf0, 0xf0));
    QApplication::setPalette(scura);
    impostaSchemaApp(Schema::chiaro);
    FinestraSagomata finestra(static_cast<int>(misure::larghezzaMinimaPunti),
                              static_cast<int>(misure::altezzaMinimaPunti));
    auto* contenuto = new FinestraPuntini;
    finestra.ospita(contenuto);
    finestra.show();
    for (const VoceIndice v : tutteLeVoci) {
        contenuto->scegliVoce(v);
        ASSERT_TRUE(prova::aspettaFinche([&] { return prova::finestraFerma(finestra, *contenuto); }));
        for (const std::string& d : troppoDeboli(finestra)) ADD_FAILURE() << "page " << int(v) << ": " << d;
    }
    QApplication::setPalette(prima);
}

// Velto set to dark on a light desktop: a page is built before it joins the
// window, and its own inks (the start page's "INTERNET" blue among them) must
// then take the dark scheme's, never stay those of the desktop's light palette.
TEST_F(Leggibilita, SchemaScuroConColoriDiSistemaChiari) {
    const QPalette prima = QApplication::palette();
    QPalette chiara = prima;
    for (const auto ruolo : {QPalette::Window, QPalette::Base, QPalette::Button})
        chiara.setColor(ruolo, QColor(0xf6, 0xf6, 0xf6));
    for (const auto ruolo : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        chiara.setColor(ruolo, QColor(0x10, 0x10, 0x10));
    QApplication::setPalette(chiara);
    impostaSchemaApp(Schema::scuro);
    FinestraSagomata finestra(static_cast<int>(misure::larghezzaMinimaPunti),
                              static_cast<int>(misure::altezzaMinimaPunti));
    auto* contenuto = new FinestraPuntini;
    finestra.ospita(contenuto);
    finestra.show();
    for (const VoceIndice v : tutteLeVoci) {
        contenuto->scegliVoce(v);
        ASSERT_TRUE(prova::aspettaFinche([&] { return prova::finestraFerma(finestra, *contenuto); }));
        for (const std::string& d : troppoDeboli(finestra)) ADD_FAILURE() << "page " << int(v) << ": " << d;
    }
    impostaSchemaApp(Schema::chiaro);
    QApplication::setPalette(prima);
}

// The same, for a page whose view takes its ink once, when it is built: the
// monitor's internet panel of the start page, with its blue label. Built before
// it joins the dark window, it must still end up with the dark scheme's blue.
TEST_F(Leggibilita, UnaPaginaCostruitaFuoriPrendeLoSchemaDellaFinestra) {
    const QPalette prima = QApplication::palette();
    QPalette chiara = prima;
    chiara.setColor(QPalette::Window, QColor(0xf6, 0xf6, 0xf6));
    QApplication::setPalette(chiara);
    impostaSchemaApp(Schema::scuro);
    prova::MonitorFinto finto;
    FabbricaPagine::condivisa().pagine[VoceIndice::generale] = [&finto](bool) -> QWidget* {
        auto* pagina = new QWidget;
        auto* colonna = new QVBoxLayout(pagina);
        colonna->addWidget(new PannelloPuntiniInternet(*finto.monitor));
        colonna->addStretch(1);
        return pagina;
    };
    FinestraSagomata finestra(static_cast<int>(misure::larghezzaMinimaPunti),
                              static_cast<int>(misure::altezzaMinimaPunti));
    auto* contenuto = new FinestraPuntini;
    finestra.ospita(contenuto);
    finestra.show();
    contenuto->scegliVoce(VoceIndice::generale);
    ASSERT_TRUE(prova::aspettaFinche([&] { return prova::finestraFerma(finestra, *contenuto); }));
    ASSERT_TRUE(finestra.findChild<PannelloPuntiniInternet*>());
    for (const std::string& d : troppoDeboli(finestra)) ADD_FAILURE() << d;
    impostaSchemaApp(Schema::chiaro);
    QApplication::setPalette(prima);
}

TEST_F(Leggibilita, LaPillolaSiLeggeInEntrambiISchemi) {
    AvvisoVisibile a;
    a.titolo = "File pericoloso trovato";
    a.testo = "Un file appena scaricato somiglia a un programma dannoso.";
    a.tasto = "Apri l'Antivirus";
    for (const Schema s : {Schema::chiaro, Schema::scuro}) {
        PillolaAvviso pillola(a, s);
        pillola.show();
        ASSERT_TRUE(prova::vistaFerma(pillola));
        for (const std::string& d : troppoDeboli(pillola))
            ADD_FAILURE() << (s == Schema::scuro ? "dark, " : "light, ") << d;
    }
}

}  // namespace
}  // namespace velto
