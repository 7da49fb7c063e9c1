/*
 * Drives the pages of the check as a user would, by clicks, keys and calls on the engine, and
 * reads back what they show. The tests share a fixture: one Controlli object with stubbed
 * services, plus a fake clock and scheduler, so the engine's timed steps go on when a test calls
 * scorri. A test usually starts a check, moves the fake time, then asks the page which screen it
 * holds and reads that screen's texts. Engine calls often change the page at once, while layout,
 * focus and deferred deletes need the real event loop, hence the waits with aspettaFinche. Many
 * states are also photographed in both schemes.
 */
#include <gtest/gtest.h>

#include <QAccessible>
#include <QLabel>
#include <QPainter>
#include <QApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTest>
#include <cstdlib>
#include <filesystem>

#include "interfaccia/AppDiProva.h"
#include "interfaccia/Antivirus/ArriviDaGuardare.h"
#include "interfaccia/Antivirus/PaginaAntivirus.h"
#include "interfaccia/Antivirus/TastiAntivirus.h"
#include "interfaccia/PagineDiProva.h"
#include "interfaccia/Monitor/MonitorFinto.h"
#include "interfaccia/Monitor/PannelliRete.h"
#include "interfaccia/Controlli/BarreRisultato.h"
#include "interfaccia/Condivisi/Controlli.h"
#include "interfaccia/Controlli/PaginaArea.h"
#include "interfaccia/Controlli/GiroPieno.h"
#include "interfaccia/Controlli/PaginaGenerale.h"
#include "interfaccia/Puntini/ConTempo.h"
#include "interfaccia/Puntini/FigurePuntini.h"
#include "interfaccia/Puntini/GuidaTastiera.h"
#include "motore/Controlli/GiroPieno.h"
#include "interfaccia/Controlli/RiposoGradi.h"
#include "interfaccia/Controlli/PezziGiro.h"
#include "interfaccia/Controlli/RigaResoconto.h"
#include "interfaccia/Controlli/ScelteSezione.h"
#include "interfaccia/Controlli/SchermataFine.h"
#include "interfaccia/Controlli/SchermataResoconto.h"
#include "interfaccia/Puntini/VisteCondivise.h"
#include "interfaccia/Condivisi/StatoCondiviso.h"
#include "interfaccia/Puntini/CampoPuntini.h"
#include "interfaccia/Puntini/Tasti.h"
#include "interfaccia/Puntini/TitoloStretto.h"
#include "interfaccia/Controlli/PaginaRisultati.h"
#include "interfaccia/Controlli/PagineSezioni.h"
#include "interfaccia/FinestraGrande/AmbienteGuscio.h"
#include "interfaccia/Condivisi/PaginaRichiesta.h"
#include "interfaccia/Puntini/Aspetto.h"
#include "supporto/Fixture.h"
#include "supporto/PianificatoreFinto.h"

namespace velto {
namespace {

using namespace std::chrono_literals;

// The window's page area: the panel's colour under the page, the scheme on the root.
class Ospite : public QWidget {
public:
    // Sets the scheme on this widget for the children to be built under it, and keeps a copy,
    // because paintEvent needs the same one to choose the background. The size is a default that
    // fotografa replaces with its own.
    explicit Ospite(Schema s) : schema_(s) {
        impostaSchema(this, s);
        resize(880, 620);
    }

protected:
    // The pages are grabbed together with this host, so the fill is the backdrop of each photo. It
    // must come from the same scheme as the page, since fotografa looks for that scheme's ink
    // colour in the result.
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), qColore(Inchiostri::per(schema_).fondo)); }

private:
    Schema schema_;
};

// Gives the start button of the resting screen, or null when the page holds no RiposoGradi, as may
// be the case once a check has taken its place.
QAbstractButton* riposoTasto(const QWidget& pagina) {
    auto* r = pagina.findChild<RiposoGradi*>();
    return r ? r->tasto() : nullptr;
}

// Puts the engine in a world where nothing is read from the real machine by the stubbed services
// and fake time passes only on request. The clock and the scheduler are installed globally, so
// what SetUp changes TearDown has to put back; c_ itself is destroyed after TearDown has run, as a
// member of the fixture.
class PagineControllo : public ::testing::Test {
protected:
    void SetUp() override {
        prova::appDiProva();
        impostaOrologio(orologio_);
        impostaPianificatore(pianificatore_);
        ServiziControlli s;
        // Work meant for the background runs inside the call, on the test's own thread. Its result
        // is there when the call returns, so the tests need no waiting for threads.
        s.sfondo = [](std::function<void()> lavoro) { lavoro(); };
        // The sample analysis is delivered through fine before this function returns, so the
        // function it hands back has nothing left to do. If the sample can't be decoded, an empty
        // analysis is delivered instead and the figures expected below, such as "1,5 MB", fail to
        // match.
        s.analizzaSpazio = [](GradoControllo, Avanzamento, ServiziControlli::FineAnalisi fine) {
            auto a = decodificaAnalisi(prova::leggiFile(std::filesystem::path(VELTO_CARTELLA_DATI_PROVE) /
                                                        "Analisi/analisi-piena.json"));
            fine(a.value_or(AnalisiSpazio{}));
            return std::function<void()>([] {});
        };
        // Of the four protections two are given as on, system protection and disk encryption,
        // while the firewall and the malware rules keep their default values. That is where the
        // title "2 protezioni su 4." comes from: changing one of these four readings changes the
        // texts the security tests expect.
        s.protezioneSistema = [] { return LetturaProtezione{true, "AppArmor"}; };
        s.firewall = [] { return LetturaProtezione{}; };
        s.cifraturaDisco = [] { return LetturaProtezione{true, "LUKS"}; };
        s.regoleMalware = [] { return ContoRegole{}; };
        c_.motore().impostaServizi(std::move(s));
    }
    // Undoes the global changes of the test. The suite's scheduler goes back through a shared_ptr
    // made with an empty owner: it points to the object but doesn't count references, so letting
    // go of it never deletes a scheduler that belongs to the suite.
    void TearDown() override {
        PaginaRichiesta::condivisa().impostaVoce(std::nullopt);
        // The shell's tests run on the suite's own scheduler: it goes back in place.
        impostaPianificatore(std::shared_ptr<Pianificatore>(std::shared_ptr<Pianificatore>{}, &prova::pianificatoreDiProva()));
        impostaOrologio(nullptr);
    }
    // With FOTO_CONTROLLI set to a folder, the page is saved there as "<nome>-chiaro.png" / "-scuro.png".
    void fotografa(const std::string& nome, const std::function<QWidget*(QWidget*)>& fai, QSize misura = {880, 620}) {
        // The page is built afresh for each scheme through fai, which must give it the host as
        // parent: the host then deletes it at the end of the round. With the default size the page
        // gets 832 by 572, that is 880 by 620 less a margin of 24 on each side.
        for (Schema schema : {Schema::chiaro, Schema::scuro}) {
            Ospite ospite(schema);
            ospite.resize(misura);
            QWidget* pagina = fai(&ospite);
            pagina->setGeometry(24, 24, ospite.width() - 48, ospite.height() - 48);
            ospite.show();
            // Something is written on the panel: some pixels carry the ink
            // (once the page is laid out and what fades in has come in).
            const QColor inchiostro = qColore(Inchiostri::per(schema).inchiostro);
            QImage foto;
            int scritti = 0;
            // Each try takes a new picture and counts from zero, because the condition can run
            // many times before it holds. One pixel in four is looked at, every second one across
            // and down, and only an exact match with the ink counts, so blended edges of letters
            // don't. The last picture and count outlive the wait: the check below reports that
            // count and the saved file is that picture.
            prova::aspettaFinche([&] {
                foto = ospite.grab().toImage();
                scritti = 0;
                for (int y = 0; y < foto.height(); y += 2)
                    for (int x = 0; x < foto.width(); x += 2)
                        if (foto.pixelColor(x, y) == inchiostro) ++scritti;
                return scritti > 20;
            });
            EXPECT_GT(scritti, 20) << nome;
            if (const char* cartella = std::getenv("FOTO_CONTROLLI")) {
                std::filesystem::create_directories(cartella);
                const auto file = std::filesystem::path(cartella) /
                                  (nome + (schema == Schema::chiaro ? "-chiaro.png" : "-scuro.png"));
                foto.save(QString::fromStdString(file.string()));
            }
        }
    }

    // A whole check run to its report, with two proposals of the tidy-up.
    void finoAlResoconto() {
        // A copy of the services already in place is changed and handed back, so the stubs from
        // SetUp stay and only the proposals are new. This has to come before controllaTutto, whose
        // run is the one meant to find them.
        auto s = c_.motore().servizi();
        s.proponiAzioni = [] {
            // The first text is the proposal's identity: the tests find its row and its choice by
            // "chiudi:1" or "riposo:/a/Foto.app". The 1u << 30 is 1,073,741,824 bytes, matching
            // the "1 GB" of the text, while the app put to rest frees 0.
            Proposta chiudi{"chiudi:1", Proposta::Tipo::chiudi, "Safari", "1 GB, senza finestre", std::nullopt, {1}, 1u << 30, {}};
            Proposta riposo{"riposo:/a/Foto.app", Proposta::Tipo::riposo, "Foto", "12% di processore", "/a/Foto.app", {2}, 0, {}};
            return std::vector<Proposta>{chiudi, riposo};
        };
        c_.motore().impostaServizi(std::move(s));
        c_.motore().giro().controllaTutto();
        // Moves the fake time a second at a time and stops as soon as the report is reached. The
        // limit of 200 turns makes a check that never ends fail on the next line instead of
        // hanging the suite.
        for (int i = 0; i < 200 && c_.motore().giro().fase().caso != FaseControllo::resoconto; ++i) pianificatore_->scorri(1s);
        ASSERT_EQ(c_.motore().giro().fase().caso, FaseControllo::resoconto);
    }

    std::shared_ptr<OrologioFinto> orologio_ =
        std::make_shared<OrologioFinto>(std::chrono::system_clock::now());
    // Built on the same clock that SetUp installs, so moving the scheduler and reading the time
    // stay in step. It must be declared after orologio_, because members are initialised in the
    // order of their declaration.
    std::shared_ptr<prova::PianificatoreFinto> pianificatore_ = std::make_shared<prova::PianificatoreFinto>(orologio_);
    Controlli c_;
};

// Follows a single section from its start page to its results and back. The page swaps the widget
// it shows as the section changes state, so the pointer from mostrata() has to be asked for again
// after each change of type.
TEST_F(PagineControllo, LaSicurezzaDaSolaPassaDallaPaginaAiRisultatiEIndietro) {
    PaginaSezione pagina(Sezione::sicurezza, c_);
    pagina.resize(800, 560);
    ASSERT_EQ(pagina.tipo(), TipoPagina::inizioArea);
    auto* area = qobject_cast<PaginaArea*>(pagina.mostrata());
    ASSERT_TRUE(area);
    EXPECT_EQ(area->frase(), "Le protezioni del computer e l'antivirus.");
    EXPECT_FALSE(area->secondarioVisibile());
    // On its start and on its results, the page holds the way to the arrivals still to look at.
    EXPECT_NE(area->findChild<ArriviDaGuardare*>(), nullptr);
    // The start page is still the one shown while the check runs, so area stays good here: its
    // title, sentence and busy state change in place, before any fake time has passed. Only the
    // seconds moved below bring the results page.
    c_.motore().giro().controllaSezione(Sezione::sicurezza);
    EXPECT_EQ(area->titoloPrincipale(), "Controllo…");
    EXPECT_EQ(area->frase(), "Guardo le protezioni e cerco i file pericolosi.");
    EXPECT_TRUE(area->occupata());
    pianificatore_->scorri(5s);
    ASSERT_EQ(pagina.tipo(), TipoPagina::risultati);
    auto* risultati = qobject_cast<PaginaRisultati*>(pagina.mostrata());
    ASSERT_TRUE(risultati);
    EXPECT_NE(risultati->findChild<ArriviDaGuardare*>(), nullptr);
    // No way to a macOS settings pane, not even a hidden one a screen reader could meet.
    for (const QAbstractButton* b : risultati->findChildren<QAbstractButton*>())
        EXPECT_FALSE(b->text().contains("Accesso completo")) << b->text().toStdString();
    EXPECT_EQ(risultati->titolo(), "2 protezioni su 4.") << risultati->titolo().toStdString();
    // The hour in the middle depends on the clock, which starts from the real time of the run, so
    // only the two ends of the line are compared. The end "intermedio" is the degree used when
    // none has been chosen.
    EXPECT_TRUE(risultati->rigaStato().startsWith("Controllato da questa pagina oggi alle "));
    EXPECT_TRUE(risultati->rigaStato().endsWith(" · intermedio"));
    EXPECT_TRUE(risultati->puntinoVerde());
    EXPECT_TRUE(risultati->ritornoAbilitato());
    // "‹ Rifai l'analisi" puts the section back to its start, which still offers the results.
    c_.tornaAllInizio(Sezione::sicurezza);
    ASSERT_EQ(pagina.tipo(), TipoPagina::inizioArea);
    area = qobject_cast<PaginaArea*>(pagina.mostrata());
    ASSERT_TRUE(area);
    EXPECT_EQ(area->frase(), "Le protezioni del computer e l'antivirus.");
    // The second button was hidden at the start of the test, when there were no results. Going
    // back to the start doesn't throw them away, and this button is the way to them.
    EXPECT_TRUE(area->secondarioVisibile());
}

// Outside the general check too, the Spazio and Prestazioni pages show their
// full view: the disk in dots with its free space, the live processor.
TEST_F(PagineControllo, LePagineDiSezioneMostranoLaLoroVistaPiena) {
    prova::MonitorFinto f;
    prova::riempiMacchina(f.m(), 8);
    prova::cambiaLetture(f.m(), [&](LettureMonitor& r) { r.disco = StatoDisco{123'000'000'000, 494'384'795'648}; });
    // The hook is static and its function holds a reference to the local f. It is set before the
    // pages are built, so that they find the monitor, and emptied at the end of the test, before f
    // goes out of scope.
    PaginaGenerale::monitor = [&f] { return f.monitor.get(); };
    for (Sezione s : {Sezione::spazio, Sezione::prestazioni}) {
        PaginaSezione pagina(s, c_);
        pagina.resize(900, 700);
        ASSERT_EQ(pagina.tipo(), TipoPagina::inizioArea);
        auto* area = qobject_cast<PaginaArea*>(pagina.mostrata());
        ASSERT_TRUE(area);
        ASSERT_NE(area->giro(), nullptr) << nomeSezione(s);
        EXPECT_TRUE(area->giro()->isVisibleTo(area));
        if (s == Sezione::spazio) {
            // Sizes are shown in units of a thousand million bytes and without decimals:
            // 123,000,000,000 gives "123", and 494,384,795,648 gives "494".
            EXPECT_EQ(area->giro()->cifra()->numero(), "123");
            EXPECT_EQ(area->giro()->cifra()->unita(), "GB liberi su 494 GB");
        } else {
            EXPECT_EQ(area->giro()->cifra()->numero(), QString::number(std::lround(f.m().letture().cpu)));
            prova::cambiaLetture(f.m(), [&](LettureMonitor& r) { r.cpu = 71.2; });
            // No event loop runs between the new reading and this check, so the figure must follow
            // the monitor at once. The share is rounded to a whole number: 71.2 gives "71".
            EXPECT_EQ(area->giro()->cifra()->numero(), "71") << "the processor is live";
        }
    }
    PaginaGenerale::monitor = nullptr;
}

TEST_F(PagineControllo, IndietroDallAntivirusTornaAllePagineDellaSicurezza) {
    PaginaSezione pagina(Sezione::sicurezza, c_);
    pagina.resize(800, 560);
    c_.motore().giro().controllaSezione(Sezione::sicurezza);
    pianificatore_->scorri(5s);
    ASSERT_EQ(pagina.tipo(), TipoPagina::risultati);
    // The results' details open the antivirus step on the same entry.
    c_.motore().giro().apriAntivirus();
    ASSERT_EQ(pagina.tipo(), TipoPagina::passoAntivirus);
    auto* antivirus = qobject_cast<PaginaAntivirus*>(pagina.mostrata());
    ASSERT_TRUE(antivirus);
    QAbstractButton* indietro = prova::tasto(*antivirus->tasti(), "Indietro");
    ASSERT_TRUE(indietro);
    indietro->click();
    // Waits for both the engine's phase and the page's type, since a click may be answered later
    // from the event loop. The checks that follow repeat the two conditions one by one, so that a
    // failure tells which of them was not met.
    EXPECT_TRUE(prova::aspettaFinche([&] { return c_.motore().giro().fase() == Fase{} && pagina.tipo() == TipoPagina::risultati; }));
    EXPECT_EQ(c_.motore().giro().fase(), Fase{});
    ASSERT_EQ(pagina.tipo(), TipoPagina::risultati);
    auto* risultati = qobject_cast<PaginaRisultati*>(pagina.mostrata());
    ASSERT_TRUE(risultati);
    EXPECT_EQ(risultati->titolo(), "2 protezioni su 4.");
    // And its start page once sent back there.
    c_.tornaAllInizio(Sezione::sicurezza);
    EXPECT_TRUE(qobject_cast<PaginaArea*>(pagina.mostrata()));
}

TEST_F(PagineControllo, LoSpazioDaSoloApreLaSceltaConLaSuaBarra) {
    PaginaSezione pagina(Sezione::spazio, c_);
    c_.motore().giro().controllaSezione(Sezione::spazio);
    pianificatore_->scorri(1s);
    // The engine and the page are checked apart: first the phase has moved on to the choice of
    // space, then the page has followed it. The second shows the same class as other results, told
    // apart by its BarraSpazio.
    EXPECT_EQ(c_.motore().giro().fase().caso, FaseControllo::spazio);
    ASSERT_EQ(pagina.tipo(), TipoPagina::passoSpazio);
    auto* risultati = qobject_cast<PaginaRisultati*>(pagina.mostrata());
    ASSERT_TRUE(risultati);
    EXPECT_TRUE(risultati->notaNascostoVisibile());
    auto* barra = pagina.mostrata()->findChild<BarraSpazio*>();
    ASSERT_TRUE(barra);
    EXPECT_EQ(barra->etichetta(), "HAI SCELTO");
    EXPECT_EQ(barra->valore(), "1,5 MB per sempre");
}

TEST_F(PagineControllo, FotoDiOgniPaginaChiaraEScura) {
    // The order of the photos matters, since they share one engine: the start pages come first,
    // while no section has been checked, then security while it runs, then the results of security
    // and space.
    for (Sezione s : tutteLeSezioni)
        fotografa(std::string(nomeSezione(s)) + "-pagina", [&](QWidget* o) { return new PaginaArea(s, c_, o); });
    c_.motore().giro().controllaSezione(Sezione::sicurezza);
    pianificatore_->scorri(1s);
    fotografa("sicurezza-in-corso", [&](QWidget* o) { return new PaginaArea(Sezione::sicurezza, c_, o); });
    pianificatore_->scorri(5s);
    c_.motore().giro().controllaSezione(Sezione::spazio);
    pianificatore_->scorri(1s);
    c_.motore().spazio().apriSceltaSpazio();   // what the space page does when its check ends
    for (Sezione s : {Sezione::spazio, Sezione::sicurezza})
        fotografa(std::string(nomeSezione(s)) + "-risultati", [&](QWidget* o) {
            auto* p = new PaginaSezione(s, c_, o);
            EXPECT_NE(p->tipo(), TipoPagina::inizioArea);
            return p;
        });
    // The performance section is not checked in this test, so its results page is put together by
    // hand from a fixed title, an empty body and the real bar, instead of being reached through
    // PaginaSezione.
    fotografa("prestazioni-risultati", [&](QWidget* o) {
        return new PaginaRisultati(Sezione::prestazioni, c_, [] { return PaginaRisultati::Titolo{"Prestazioni", false, {}}; },
                                   new QWidget, new BarraPrestazioni(c_), o);
    });
}

TEST_F(PagineControllo, IlControlloGeneraleARiposoMostraIGradiERicordaLaScelta) {
    prova::LuoghiDiProva luoghi;
    {
        // At the foot of the page, the monitor's internet and devices panels.
        prova::MonitorFinto finto;
        prova::riempiMacchina(finto.m(), 8);
        RiposoGradi::monitor = [&finto] { return finto.monitor.get(); };
        fotografa("generale-riposo", [&](QWidget* o) {
            auto* p = new PaginaGenerale(c_, o);
            EXPECT_TRUE(p->findChild<PannelloPuntiniInternet*>());
            EXPECT_TRUE(p->findChild<PannelloPuntiniCollegati*>());
            return p;
        }, {900, 760});   // the page area of the window at its least size
        // The hook must be emptied inside this block, because finto, which its function refers to,
        // ends with it and the pages built further on would otherwise ask a monitor that no longer
        // exists.
        RiposoGradi::monitor = nullptr;
    }
    PaginaGenerale pagina(c_);
    pagina.resize(880, 620);
    ASSERT_EQ(pagina.identita(), "riposo");
    auto* riposo = qobject_cast<RiposoGradi*>(pagina.schermata());
    ASSERT_TRUE(riposo);
    // Nothing stored: "Intermedio" with its 16 dots full, the others empty.
    EXPECT_EQ(riposo->gradoMostrato(), GradoControllo::intermedio);
    // Each degree is a widget found by its object name, and its dots are the first CampoPuntini
    // inside it. The numbers are read again at each call, so the helper can be used after a change
    // too.
    auto pieni = [&](const char* g) { return riposo->findChild<QWidget*>(g)->findChild<CampoPuntini*>()->dati().pieni; };
    EXPECT_EQ(pieni("intermedio"), 16);
    EXPECT_EQ(pieni("leggero"), 0);

    // An unknown stored text shows "Intermedio" and stays as it is until a tap.
    Impostazioni::condivise().scrivi("controllo.grado", ValoreImpostazione{std::string("abissale")});
    EXPECT_EQ(riposo->gradoMostrato(), GradoControllo::intermedio);
    // A tap on the degree already shown is not a new choice: the stored "abissale" stays. A tap on
    // another degree replaces it, as "profondo" does below.
    riposo->tocca(GradoControllo::intermedio);
    EXPECT_EQ(Impostazioni::condivise().testo("controllo.grado"), "abissale");
    riposo->tocca(GradoControllo::profondo);
    EXPECT_EQ(Impostazioni::condivise().testo("controllo.grado"), "profondo");
    EXPECT_EQ(riposo->gradoMostrato(), GradoControllo::profondo);

    // The menu-bar panel's job disables the button without saying the check runs.
    StatoCondiviso& g = StatoCondiviso::condiviso();
    // The shared state belongs to the whole process, so the earlier jobs are kept and put back
    // after the check. Putting them back is also the second half of the test: the button must
    // become usable again by itself.
    const StatoLavori prima = g.lavori();
    StatoLavori s = prima;
    s.lavoroMonitor = Lavoro::libero;
    g.impostaLavori(s);
    EXPECT_FALSE(riposo->tasto()->isEnabled());
    EXPECT_EQ(riposo->tasto()->text(), "Controlla");
    g.impostaLavori(prima);
    EXPECT_TRUE(riposo->tasto()->isEnabled());

    // A narrow page: the title shrinks and never takes a second line.
    pagina.resize(300, 620);
    pagina.show();
    // The layout settles on the event loop, later on a busy machine.
    EXPECT_TRUE(prova::aspettaFinche([&] {
        // The height tells the number of lines: a title that had wrapped would be taller than its
        // hint. The search is made anew at each try and accepts a missing title, which simply
        // means another try.
        const auto* t = riposo->findChild<TitoloStretto*>();
        return t && t->height() == t->sizeHint().height();
    }));
    auto* titolo = riposo->findChild<TitoloStretto*>();
    EXPECT_EQ(titolo->height(), titolo->sizeHint().height());
    EXPECT_GE(titolo->scala(), 0.7);
    if (const char* cartella = std::getenv("FOTO_CONTROLLI"))
        pagina.grab().save(QString(cartella) + "/generale-stretta.png");
}

TEST_F(PagineControllo, ControllaTuttoPassaDalleTreSezioniEFinisceNelResoconto) {
    prova::LuoghiDiProva luoghi;
    PaginaGenerale pagina(c_);
    pagina.resize(880, 620);
    riposoTasto(pagina)->click();
    ASSERT_EQ(pagina.identita(), "giro|spazio");
    EXPECT_TRUE(pagina.schermata()->findChild<QAbstractButton*>("Ferma"));
    fotografa("generale-giro-spazio", [&](QWidget* o) { return new PaginaGenerale(c_, o); });
    std::vector<std::string> viste{pagina.identita()};
    for (int i = 0; i < 200 && pagina.identita() != "resoconto|scelta"; ++i) {
        // One fake second at a time, with an entry added only when the screen differs from the
        // last one noted. A section that lasts three seconds is thus listed once, and the final
        // list shows the order of the screens rather than their length.
        pianificatore_->scorri(1s);
        if (viste.back() != pagina.identita()) viste.push_back(pagina.identita());
        // The size of the list says that this is the second screen, with space before it. The
        // condition holds for as long as the section lasts, so each second takes the photo again
        // under the same name and the last one stays.
        if (pagina.identita() == "giro|sicurezza" && viste.size() == 2)
            fotografa("generale-giro-sicurezza", [&](QWidget* o) { return new PaginaGenerale(c_, o); });
        if (pagina.identita() == "giro|prestazioni" && viste.size() == 3) {
            // The apps that work hardest, Velto itself left out.
            prova::MonitorFinto f;
            prova::riempiMacchina(f.m(), 8);
            // Three apps go in and two rows are expected: Velto is dropped although its 40 is more
            // than Firefox's 5. The compiler has no path at all, so an app without one must still
            // be listed.
            prova::cambiaLetture(f.m(), [&](LettureMonitor& r) { r.primeApp = {{"v", "Velto", std::string("/opt/velto/bin/Velto"), 40, 0, 0},
                              {"c", "Compilatore", std::nullopt, 62.5, 0, 0},
                              {"f", "Firefox", std::string("/usr/lib/firefox/firefox"), 5, 0, 0}}; });
            PaginaGenerale::monitor = [&f] { return f.monitor.get(); };
            fotografa("generale-giro-prestazioni", [&](QWidget* o) {
                auto* p = new PaginaGenerale(c_, o);
                EXPECT_EQ(p->schermata()->findChildren<RigaAppOccupata*>().size(), 2u);
                return p;
            });
            PaginaGenerale::monitor = nullptr;
        }
    }
    EXPECT_EQ(viste, (std::vector<std::string>{"giro|spazio", "giro|sicurezza", "giro|prestazioni", "resoconto|scelta"}));
    fotografa("generale-resoconto", [&](QWidget* o) { return new PaginaGenerale(c_, o); });
    auto* torna = pagina.schermata()->findChild<QAbstractButton*>("Torna all'inizio");
    ASSERT_TRUE(torna);
    torna->click();
    EXPECT_EQ(pagina.identita(), "riposo");
}

TEST_F(PagineControllo, AFineControlloOgniSezioneFattaMostraLaSuaGriglia) {
    prova::LuoghiDiProva luoghi;
    finoAlResoconto();
    prova::MonitorFinto f;
    prova::riempiMacchina(f.m(), 12);
    prova::cambiaLetture(f.m(), [&](LettureMonitor& r) { r.disco = StatoDisco{123'000'000'000, 494'384'795'648}; });
    for (Sezione s : tutteLeSezioni) {
        // A section without results has no entry in the map, so it is looked up with find and
        // replaced by an empty list; at would throw there.
        const auto it = c_.motore().giro().risultati().find(s);
        const auto righe = it == c_.motore().giro().risultati().end() ? std::vector<RigaRisultato>{} : it->second;
        GiroPieno g(s, c_, f.monitor.get());
        // A section this system cannot check stays at rest: a blank line, no grid.
        const bool fatta = c_.motore().giro().statoSezione(s).caso == StatoControllo::Caso::fatto;
        ASSERT_EQ(g.esiti()->griglia(), fatta) << nomeSezione(s);
        // Performance rows are rearranged before they reach the grid, so they are compared after
        // the same function has been applied. The other sections must show the engine's rows
        // untouched and in the same order.
        EXPECT_EQ(g.esiti()->righe(), s == Sezione::prestazioni ? righePrestazioniInGriglia(righe) : righe) << nomeSezione(s);
        EXPECT_FALSE(g.orologio()->attivo());
        fotografa(std::string("giro-fatto-") + std::string(nomeSezione(s)),
                  [&](QWidget* o) { return new GiroPieno(s, c_, f.monitor.get(), o); }, {1100, 760});
    }
}

TEST_F(PagineControllo, IlResocontoApreUnaRigaAllaVoltaEScriveLeScelte) {
    prova::LuoghiDiProva luoghi;
    finoAlResoconto();
    PaginaGenerale pagina(c_);
    pagina.resize(880, 620);
    auto* r = qobject_cast<SchermataResoconto*>(pagina.schermata());
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->titolo().startsWith("Ecco cosa posso fare")) << r->titolo().toStdString();
    EXPECT_EQ(r->riga(Sezione::spazio)->sommario().numero, "1,5");
    EXPECT_EQ(r->riga(Sezione::prestazioni)->sommario().numero, "2");
    EXPECT_TRUE(prova::tasto(*r, "Rendi velto"));

    // One row open at a time.
    pagina.apri(Sezione::spazio);
    EXPECT_TRUE(r->riga(Sezione::spazio)->aperta());
    pagina.apri(Sezione::sicurezza);
    EXPECT_FALSE(r->riga(Sezione::spazio)->aperta());
    EXPECT_TRUE(r->riga(Sezione::sicurezza)->aperta());
    // Asking for the section that is already open closes it, so apri works as a switch. After this
    // no row is open, which the next line reads as an empty optional.
    pagina.apri(Sezione::sicurezza);
    EXPECT_EQ(pagina.aperta(), std::nullopt);

    // The space group: a tap leaves it out, a second takes it back.
    pagina.apri(Sezione::spazio);
    ScelteSezione* scelte = r->riga(Sezione::spazio)->scelte();
    auto* gruppo = scelte->findChild<RigaPallino*>("Cache delle app");
    ASSERT_TRUE(gruppo);
    EXPECT_TRUE(gruppo->scelto());
    EXPECT_TRUE(prova::tasto(*scelte, "Vedi tutto: altre 1 voci da scegliere"));
    auto tocca = [](QWidget* riga) { riga->findChild<QAbstractButton*>()->click(); };
    tocca(gruppo);
    EXPECT_TRUE(c_.motore().spazio().scelteSpazio().empty());
    // The row is looked up again by its name after the tap, so the test doesn't depend on the old
    // widget having survived the change of choice.
    gruppo = scelte->findChild<RigaPallino*>("Cache delle app");
    EXPECT_FALSE(gruppo->scelto());
    EXPECT_EQ(r->riga(Sezione::spazio)->sommario().numero, "Zero");
    tocca(gruppo);
    EXPECT_EQ(c_.motore().spazio().scelteSpazio().size(), 1u);

    // The proposals: "Chiudi Safari" and "A riposo: Foto", each its own choice.
    pagina.apri(Sezione::prestazioni);
    scelte = r->riga(Sezione::prestazioni)->scelte();
    ASSERT_TRUE(scelte);
    auto* safari = scelte->findChild<RigaPallino*>("chiudi:1");
    ASSERT_TRUE(safari);
    tocca(safari);
    // Both proposals start out chosen. Taking "chiudi:1" away leaves only the rest of Foto, and
    // the number in the row goes from "2" to "1" without a new check.
    EXPECT_EQ(c_.motore().riordino().scelteApp(), (std::set<std::string>{"riposo:/a/Foto.app"}));
    EXPECT_EQ(r->riga(Sezione::prestazioni)->sommario().numero, "1");
    if (const char* cartella = std::getenv("FOTO_CONTROLLI")) {
        // A narrow window: the numbers shrink in their column, the sentences wrap.
        for (Schema schema : {Schema::chiaro, Schema::scuro}) {
            Ospite ospite(schema);
            ospite.resize(480, 760);
            auto* p = new PaginaGenerale(c_, &ospite);
            p->setGeometry(12, 12, 456, 736);
            p->apri(Sezione::spazio);
            ospite.show();
            ASSERT_TRUE(prova::vistaFerma(ospite));
            ospite.grab().save(QString(cartella) + (schema == Schema::chiaro ? "/generale-resoconto-stretta-chiaro.png"
                                                                                  : "/generale-resoconto-stretta-scuro.png"));
        }
    }
    fotografa("generale-resoconto-aperto", [&](QWidget* o) {
        auto* p = new PaginaGenerale(c_, o);
        p->apri(Sezione::prestazioni);
        return p;
    });

    // Nothing chosen anywhere: the Mac is already velto and only the way back is offered.
    c_.motore().spazio().scegliVoci({"2|Cache delle app|Spotify|/home/u/.cache/spotify"}, false);
    // Safari was left out earlier and the line above drops the one space entry still chosen, so
    // this was the last choice left. The title must change at once, on the same screen r.
    c_.motore().riordino().sceltaApp("riposo:/a/Foto.app", false);
    EXPECT_TRUE(r->titolo().startsWith("Il computer è già velto")) << r->titolo().toStdString();
    // A button taken off the screen with deleteLater is still a child until its delete event is
    // handled, and the search would find it. Handling those events now makes the absence of "Rendi
    // velto" mean something.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(prova::tasto(*r, "Rendi velto"));
    EXPECT_TRUE(prova::tasto(*r, "Torna all'inizio"));
}

TEST_F(PagineControllo, LeProtezioniDelGiroSiAccendonoUnaAllaVolta) {
    StrisciaProtezioni s;
    s.resize(600, 140);
    s.imposta({}, 2);
    EXPECT_EQ(s.inControllo(), 2);
    // Stills of the strip alone, light and dark, as the security run shows it.
    fotografa("giro-protezioni", [&](QWidget* o) {
        auto* x = new StrisciaProtezioni(56, o);
        x->imposta({RigaRisultato::nuova("Protezione di sistema", "attiva", LivelloRiga::bene),
                    RigaRisultato::nuova("Cifratura del disco", "spenta", LivelloRiga::attenzione)},
                   2);
        return x;
    });
    RigaAppOccupata app(VoceApp{"a", "Compilatore", std::nullopt, 250, 0, 0});
    // A share can pass 100 when an app keeps several cores busy. The row has 30 dots, so 250 must
    // fill them and go no further.
    EXPECT_DOUBLE_EQ(app.pieni(), 30);
    // A long name in a narrow row ends in "…" and says itself whole under the pointer and to a screen reader.
    const QString lungo = QStringLiteral("elaboratore_di_lunghi_nomi_per_provare_la_colonna");
    RigaAppOccupata stretta(VoceApp{"b", lungo.toStdString(), std::nullopt, 10, 0, 0});
    stretta.resize(160, 40);
    // The grab makes the row lay itself out and paint at its narrow size, which is when a name
    // gets shortened. The label is then found by its full text: the shortening may touch what is
    // drawn, never text().
    stretta.grab();
    const auto testi = stretta.findChildren<QLabel*>();
    const auto nome = std::find_if(testi.begin(), testi.end(), [&](QLabel* l) { return l->text() == lungo; });
    ASSERT_NE(nome, testi.end());
    EXPECT_EQ((*nome)->toolTip(), lungo);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(*nome)->text(QAccessible::Name), lungo);
}

TEST_F(PagineControllo, RendiVeltoChiedeConfermaLavoraEMostraPrimaEDopo) {
    prova::LuoghiDiProva luoghi;
    finoAlResoconto();
    PaginaGenerale pagina(c_);
    pagina.resize(880, 620);
    pagina.apri(Sezione::spazio);
    pagina.show();
    pagina.activateWindow();
    // Keyboard focus exists only in the active window, so the keys and focus checks below make
    // sense once this has succeeded. The long limit is for slow machines; the wait ends as soon as
    // the window is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&pagina, 30000));
    auto* rendi = prova::tasto(*pagina.schermata(), "Rendi velto");
    ASSERT_TRUE(rendi);
    rendi->setFocus(Qt::TabFocusReason);
    QTest::keyClick(rendi, Qt::Key_Return);
    ASSERT_EQ(c_.motore().riordino().rifinitura(), Rifinitura::conferma);
    // It deletes for ever: the question opens on its way back.
    EXPECT_TRUE(prova::aspettaFinche([&] { return QApplication::focusWidget() == prova::tasto(*pagina.schermata(), "Annulla"); }))
        << (QApplication::focusWidget() ? QApplication::focusWidget()->accessibleName().toStdString() : "nothing");
    // The same screen in its confirmation form; the open row has closed.
    auto* r = qobject_cast<SchermataResoconto*>(pagina.schermata());
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->conferma());
    EXPECT_EQ(pagina.aperta(), std::nullopt);
    // The question is put together from the choices: 1,5 MB from the sample analysis, one app to
    // close and one to put to rest from the two proposals. An unticked choice would change this
    // sentence.
    EXPECT_EQ(r->titolo(), "Elimino 1,5 MB per sempre, chiudo un'app e metto un'app a riposo: va bene?");
    fotografa("generale-conferma", [&](QWidget* o) { return new PaginaGenerale(c_, o); });
    prova::tasto(*r, "Annulla")->click();
    EXPECT_EQ(c_.motore().riordino().rifinitura(), Rifinitura::scelta);
    EXPECT_FALSE(r->conferma());

    prova::tasto(*r, "Rendi velto")->click();
    auto* si = prova::tasto(*r, "Sì, rendi velto");
    ASSERT_TRUE(si);
    si->setFocus(Qt::TabFocusReason);
    QTest::keyClick(si, Qt::Key_Return);
    si->click();   // a second press finds the work already started
    EXPECT_EQ(pagina.identita(), "resoconto|lavoro");
    fotografa("generale-lavoro", [&](QWidget* o) { return new PaginaGenerale(c_, o); });
    for (int i = 0; i < 60 && c_.motore().riordino().rifinitura() != Rifinitura::fatta; ++i) pianificatore_->scorri(500ms);
    ASSERT_EQ(pagina.identita(), "resoconto|fatta");
    auto* fine = qobject_cast<SchermataFine*>(pagina.schermata());
    ASSERT_TRUE(fine);
    fotografa("generale-fatto-misuro", [&](QWidget* o) { return new PaginaGenerale(c_, o); });
    // The end page appears before the second measurement is ready, hence the photo taken just
    // above. Up to 40 steps of half a second, 20 fake seconds, are given for it to arrive.
    for (int i = 0; i < 40 && !c_.motore().misure().misuraDopo(); ++i) pianificatore_->scorri(500ms);
    ASSERT_TRUE(c_.motore().misure().misuraDopo());
    EXPECT_EQ(fine->liberati(), 0);
    fotografa("generale-fatto", [&](QWidget* o) { return new PaginaGenerale(c_, o); });

    // A narrow window: the columns stack and the title shrinks without a second line.
    for (Schema schema : {Schema::chiaro, Schema::scuro}) {
        Ospite ospite(schema);
        ospite.resize(340, 900);
        auto* p = new PaginaGenerale(c_, &ospite);
        p->setGeometry(12, 12, 316, 876);
        ospite.show();
        // The screen is fetched at each try and may still be missing or have no title, so both
        // pointers are tested before the height is read.
        EXPECT_TRUE(prova::aspettaFinche([&] {
            const auto* s = qobject_cast<SchermataFine*>(p->schermata());
            const auto* t = s ? s->findChild<TitoloStretto*>() : nullptr;
            return t && t->height() == t->sizeHint().height();
        }));

        auto* stretta = qobject_cast<SchermataFine*>(p->schermata());
        ASSERT_TRUE(stretta);
        EXPECT_FALSE(stretta->affiancate());
        auto* titolo = stretta->findChild<TitoloStretto*>();
        ASSERT_TRUE(titolo);
        EXPECT_EQ(titolo->height(), titolo->sizeHint().height());
        // The check on the height alone would also pass for a title that fitted at full size. A
        // scale below 1 shows that at 316 wide it really had to shrink to stay on one line.
        EXPECT_LT(titolo->scala(), 1.0);
        if (const char* cartella = std::getenv("FOTO_CONTROLLI"))
            ospite.grab().save(QString(cartella) + (schema == Schema::chiaro ? "/generale-fatto-stretta-chiaro.png"
                                                                                  : "/generale-fatto-stretta-scuro.png"));
    }
    prova::tasto(*fine, "Fatto")->click();
    EXPECT_EQ(pagina.identita(), "riposo");
}

// The whole check from the keyboard alone, beside a stand-in for the
// sidebar: «Controlla», «Rendi velto», «Sì, rendi velto» and the end's
// «Fatto» each leave the keyboard on the page, on the next step.
TEST_F(PagineControllo, IlControlloGeneraleDaTastieraLasciaIlFuocoSullaPagina) {
    prova::LuoghiDiProva luoghi;
    auto s = c_.motore().servizi();
    s.proponiAzioni = [] {
        return std::vector<Proposta>{{"chiudi:1", Proposta::Tipo::chiudi, "Safari", "1 GB, senza finestre", std::nullopt, {1}, 1u << 30, {}}};
    };
    c_.motore().impostaServizi(std::move(s));
    QWidget finestra;
    auto* l = new QHBoxLayout(&finestra);
    // When a focused widget is hidden or deleted, Qt may move the focus to the next one that takes
    // it. This button gives it somewhere to go outside the page, so a step that loses the focus is
    // noticed rather than hidden by an empty window.
    auto* indice = new QPushButton(QStringLiteral("Indice"));
    fuoriDallaPagina(indice);
    l->addWidget(indice);
    auto* pagina = new PaginaGenerale(c_);
    l->addWidget(pagina, 1);
    finestra.resize(1100, 760);
    finestra.show();
    finestra.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&finestra, 30000));
    auto fuoco = [] { return QApplication::focusWidget(); };
    auto nome = [&] { return fuoco() ? fuoco()->accessibleName().toStdString() : std::string("(nessuno)"); };
    // Being inside the page is not enough: a button of a screen on its way out may still hold the
    // focus, so the focused widget must be visible too.
    auto nellaPagina = [&] { return fuoco() && pagina->isAncestorOf(fuoco()) && fuoco()->isVisible(); };
    // Searches by the text shown and skips hidden buttons, since a screen being replaced can leave
    // behind one with the same text. It returns null when none is visible, which the waits below
    // use as "not yet".
    auto tastoMostrato = [&](const QString& titolo) -> QAbstractButton* {
        for (QAbstractButton* b : pagina->findChildren<QAbstractButton*>())
            if (b->text() == titolo && b->isVisible()) return b;
        return nullptr;
    };

    QAbstractButton* controlla = riposoTasto(*pagina);
    ASSERT_NE(controlla, nullptr);
    controlla->setFocus(Qt::TabFocusReason);
    QTest::keyClick(controlla, Qt::Key_Space);
    // Each try moves the fake time by a second, because the check would never advance by itself,
    // and the wait lets the event loop build the screen in between. The visible button is part of
    // the condition, so the next step can use it without testing for null.
    ASSERT_TRUE(prova::aspettaFinche([&] {
        pianificatore_->scorri(1s);
        return c_.motore().giro().fase().caso == FaseControllo::resoconto && tastoMostrato("Rendi velto");
    }));
    EXPECT_TRUE(prova::aspettaFinche(nellaPagina)) << "after «Controlla»: " << nome();

    tastoMostrato("Rendi velto")->setFocus(Qt::TabFocusReason);
    QTest::keyClick(fuoco(), Qt::Key_Return);
    ASSERT_EQ(c_.motore().riordino().rifinitura(), Rifinitura::conferma);
    // It deletes for ever: the question opens on its way back, and Tab leads on to the yes.
    EXPECT_TRUE(prova::aspettaFinche([&] { return fuoco() && fuoco() == tastoMostrato("Annulla"); }))
        << "after «Rendi velto»: " << nome();
    // In the order of focus the yes comes just before «Annulla», so Shift and Tab reach it. The
    // exact widget is required here, since the Return that follows goes to whatever has the focus.
    QTest::keyClick(fuoco(), Qt::Key_Backtab);
    ASSERT_EQ(fuoco(), tastoMostrato("Sì, rendi velto")) << nome();

    QTest::keyClick(fuoco(), Qt::Key_Return);
    // The engine reports the work as done and the page shows its end screen as two separate facts,
    // so both are waited for. Only then is the cast below sure to find a SchermataFine.
    ASSERT_TRUE(prova::aspettaFinche([&] {
        pianificatore_->scorri(500ms);
        return c_.motore().riordino().rifinitura() == Rifinitura::fatta && qobject_cast<SchermataFine*>(pagina->schermata());
    }));
    auto* fine = qobject_cast<SchermataFine*>(pagina->schermata());
    EXPECT_TRUE(prova::aspettaFinche([&] { return fuoco() && fine->isAncestorOf(fuoco()) && fuoco()->isVisible(); }))
        << "after «Sì, rendi velto», on the end page: " << nome();

    ASSERT_NE(tastoMostrato("Fatto"), nullptr);
    tastoMostrato("Fatto")->setFocus(Qt::TabFocusReason);
    QTest::keyClick(fuoco(), Qt::Key_Return);
    ASSERT_TRUE(prova::aspettaFinche([&] { return pagina->identita() == "riposo"; }));
    EXPECT_TRUE(prova::aspettaFinche(nellaPagina)) << "after «Fatto»: " << nome();
    EXPECT_NE(fuoco(), indice);
}

}  // namespace
}  // namespace velto
