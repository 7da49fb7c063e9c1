// Every text of the main window, page by page, and of the tray panel, in both
// schemes at the window's default size, with the longest values a machine
// gives them (an app's long name, a failure's reason, figures of four digits
// and more): as the paint engine receives them, no two drawn over each other
// or run together, and none cut unless it ends in "…" and is said whole on
// hover and to the screen reader.
#include <gtest/gtest.h>

#include <QLabel>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>
#include <cstdlib>

#include <limits>
#include <string>
#include <vector>

#include "AmbienteGuscio.h"
#include "interfaccia/Aggiornamenti/PannelloAggiornamenti.h"
#include "interfaccia/Antivirus/StatoAntivirusOsservato.h"
#include "interfaccia/AppDiProva.h"
#include "interfaccia/Condivisi/Controlli.h"
#include "interfaccia/Controlli/PaginaGenerale.h"
#include "interfaccia/Controlli/PagineSezioni.h"
#include "interfaccia/Controlli/SchermataFine.h"
#include "interfaccia/DisinstallaVista/DisinstallaOsservato.h"
#include "interfaccia/Condivisi/FabbricaPagine.h"
#include "interfaccia/FinestraGrande/BarraIndice.h"
#include "interfaccia/FinestraGrande/FinestraPuntini.h"
#include "interfaccia/FinestraVetro/Composizione.h"
#include "interfaccia/FinestraVetro/FinestraSagomata.h"
#include "interfaccia/Monitor/MonitorFinto.h"
#include "interfaccia/Monitor/CartePannello.h"
#include "interfaccia/Monitor/PannelloPuntini.h"
#include "interfaccia/Puntini/FigurePuntini.h"
#include "interfaccia/Puntini/Aspetto.h"
#include "interfaccia/Puntini/AspettoApp.h"
#include "interfaccia/Suoni/PreferenzeDesktop.h"
#include "interfaccia/TestiDisegnati.h"
#include "motore/Antivirus/StatoAntivirus.h"
#include "motore/Controlli/MotoreControlli.h"
#include "motore/Controlli/TestiControllo.h"
#include "motore/Finestra/VoceIndice.h"
#include "piattaforma/Impostazioni.h"
#include "supporto/CambiaMonitor.h"

namespace velto {
namespace {

using L = LivelloRiga;

constexpr int larghezzaPredefinita = 1120, altezzaPredefinita = 780;
const std::string appLunga = "prove_monitor_di_velto_con_un_nome_molto_lungo (Aggiornamenti di sistema)";
const std::string ragioneLunga = "server di GitHub non trovato";

void impostaSchemaApp(Schema s) {
    Impostazioni::condivise().scrivi("aspetto", ValoreImpostazione{std::string(s == Schema::scuro ? "scuro" : "chiaro")});
    AspettoApp::condiviso().applica();
}

const char* nomeSchema(Schema s) { return s == Schema::scuro ? "dark" : "light"; }

// The check done, each section with the rows a busy machine gives it.
void controlloConValoriLunghi(MotoreControlli& m) {
    m.nucleo().impostaAttiva(std::nullopt);
    m.giro().impostaRisultati(Sezione::spazio,
                              {RigaRisultato::nuova("Cache delle app e degli strumenti per programmare", "225,6 GB", L::attenzione),
                               RigaRisultato::nuova("Spazzatura sicura", "181,5 MB", L::bene),
                               RigaRisultato::nuova("Copie di sicurezza dei telefoni", "104 512,8 MB", L::info)});
    m.giro().impostaRisultati(Sezione::sicurezza,
                              {RigaRisultato::nuova("Protezione di sistema", "attiva", L::bene),
                               RigaRisultato::nuova("Cifratura del disco", "attiva", L::bene),
                               RigaRisultato::nuova("Firewall", "spento", L::attenzione),
                               RigaRisultato::nuova("Regole contro i malware", "non riuscito (" + ragioneLunga + ")", L::attenzione),
                               RigaRisultato::nuova(rigaLaSentinellaHaTrovato, "1 da togliere", L::attenzione)});
    m.giro().impostaRisultati(Sezione::prestazioni,
                              {RigaRisultato::nuova("Temperatura", nonSiLeggeQui, L::info),
                               RigaRisultato::nuova(rigaLavoraDiPiu + appLunga, "38 %", L::attenzione),
                               RigaRisultato::nuova("Nel minuto lavora di più: " + appLunga, "punte del 92 %", L::attenzione),
                               RigaRisultato::nuova("Servizi in background nel minuto", "3 nuovi, 41 attivi", L::info),
                               RigaRisultato::nuova(rigaSaluteDelDisco, nonSiLeggeQui, L::info),
                               RigaRisultato::nuova(rigaMemoriaUsata, "15,3 GB su 16 GB", L::bene)});
    for (Sezione s : tutteLeSezioni) m.giro().impostaStato(s, StatoControllo::fatto());
}

// The security rows of the deepest check on a machine where the system helper
// is not approved: the protections, the scan with its five findings, what
// needs a look, and what could not be read.
std::vector<RigaRisultato> righeDiUnControlloProfondo() {
    return {RigaRisultato::nuova("Protezione di sistema", "attiva", L::bene),
            RigaRisultato::nuova("Cifratura del disco", "attiva", L::bene),
            RigaRisultato::nuova("Firewall", "spento", L::attenzione),
            RigaRisultato::nuova("Regole contro i malware", "aggiornate oggi", L::bene),
            RigaRisultato::nuova("Virus e malware · 412 mila file", "5 da togliere", L::attenzione),
            RigaRisultato::nuova(rigaLaSentinellaHaTrovato, "1 cosa", L::attenzione),
            RigaRisultato::nuova("Firma che non torna", "3", L::attenzione),
            RigaRisultato::nuova("Programmi in cartelle condivise o temporanee", "2", L::attenzione),
            RigaRisultato::nuova("Scaricati senza il segno di provenienza", "14", L::attenzione),
            RigaRisultato::nuova("Permessi privacy", "non leggibili", L::info),
            RigaRisultato::nuova("App all'accesso di tutti gli utenti", "aiutante di sistema non approvato", L::info),
            RigaRisultato::nuova("Servizi di sistema all'avvio", "aiutante di sistema non approvato", L::info)};
}

// Five files found by the scan, in the places a deep scan reaches.
EsitoAntivirus cinqueTrovati() {
    EsitoAntivirus e;
    e.fermata = false;
    for (const char* percorso : {"/home/u/Downloads/fattura-marzo.pdf.sh", "/home/u/Downloads/eicar.com",
                                 "/home/u/.local/share/Trash/files/installa-driver.run",
                                 "/home/u/Documenti/archivio-vecchio/macro.docm", "/tmp/.cache-x/agg.bin"})
        e.trovati.push_back({percorso, {{"EICAR", "file di prova"}}, 68});
    return e;
}

// The sidebar's summary with its widest figures and notes.
void riassuntiLunghi(QWidget& finestra) {
    auto* barra = finestra.findChild<BarraIndice*>();
    ASSERT_TRUE(barra);
    barra->impostaRiassunti({Riassunto{"225,6", "GB da togliere", 1, 0.6}, Riassunto{"1", "da mettere in quarantena", 1, 0.2},
                             Riassunto{"100", "% di processore", 1, 1.0}});
}

// The faults of what `radice` draws now; its picture kept in the folder VELTO_FOTO_PROVE names, when set.
void guarda(QWidget& radice, const std::string& dove) {
    for (const std::string& d : prova::difettiDeiTesti(radice)) ADD_FAILURE() << dove << ": " << d;
    if (const char* cartella = std::getenv("VELTO_FOTO_PROVE")) {
        QString nome = QString::fromStdString(dove);
        nome.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")), QStringLiteral("-"));
        radice.grab().save(QString::fromUtf8(cartella) + u'/' + QStringLiteral("testi-") + nome + QStringLiteral(".png"));
    }
}

// Before a picture is read: no change of page or scheme is fading over the
// window (a page fading out draws under the one fading in), and the rebuilds
// and layouts the last change asked for are done and shown.
void aspettaFerma(QWidget& finestra, const FinestraPuntini& contenuto) {
    prova::smaltisciEventi();   // a change told through the loop takes effect first
    ASSERT_TRUE(prova::vistaFerma(finestra, [&] { return prova::finestraFerma(finestra, contenuto); }));
}

// Every page, the check's own among them over the shared check, its run reading a monitor of the test's.
void registraConIControlli() {
    prova::registraOgniPagina();
    auto& pagine = FabbricaPagine::condivisa().pagine;
    for (Sezione s : tutteLeSezioni)
        pagine[paginaDellaSezione(s)] = [s](bool) -> QWidget* { return new PaginaSezione(s, Controlli::condiviso()); };
    pagine[VoceIndice::generale] = [](bool) -> QWidget* { return new PaginaGenerale(Controlli::condiviso()); };
}

class TestiInteri : public prova::ProvaConPagine {
protected:
    TestiInteri() : ProvaConPagine(registraConIControlli) {}
    void SetUp() override {
        ProvaConPagine::SetUp();
        Composizione::condivisa().imposta(false);
        // The rules' last update failed, for a reason of some length.
        StatoAntivirus& a = StatoAntivirus::condiviso();
        serviziAntivirus_ = a.servizi();
        ServiziAntivirus s = serviziAntivirus_;
        s.statoAggiornamento = [] {
            RegoleAggiornate::Stato stato;
            stato.erroreUltimoControllo = ragioneLunga;
            return stato;
        };
        a.impostaServizi(std::move(s));
        a.aggiorna();
        prova::riempiMacchina(monitor_.m(), 8);
        prova::cambiaLetture(monitor_.m(), [](LettureMonitor& l) {
            if (!l.primeApp.empty()) l.primeApp.front().nome = appLunga;
        });
        PaginaGenerale::monitor = [this] { return monitor_.monitor.get(); };
    }
    void TearDown() override {
        StatoAntivirus::condiviso().impostaServizi(serviziAntivirus_);
        StatoAntivirus::condiviso().aggiorna();
        SchermataFine::liberatoAdesso = nullptr;
        PaginaGenerale::monitor = nullptr;
        impostaSchemaApp(Schema::chiaro);
        Composizione::condivisa().imposta(true);
        ProvaConPagine::TearDown();
    }

    ServiziAntivirus serviziAntivirus_;
    prova::MonitorFinto monitor_;
};

TEST_F(TestiInteri, OgniPaginaConValoriLunghiInEntrambiISchemi) {
    MotoreControlli& m = Controlli::condiviso().motore();
    controlloConValoriLunghi(m);
    FinestraSagomata finestra(larghezzaPredefinita, altezzaPredefinita);
    auto* contenuto = new FinestraPuntini;
    finestra.ospita(contenuto);
    finestra.show();
    for (const Schema s : {Schema::chiaro, Schema::scuro}) {
        impostaSchemaApp(s);
        for (const VoceIndice v : tutteLeVoci) {
            contenuto->scegliVoce(v);
            aspettaFerma(finestra, *contenuto);
            riassuntiLunghi(finestra);
            guarda(finestra, std::string(nomeSchema(s)) + ", page " + std::to_string(int(v)));
        }
        // The antivirus step, with the rules' failed update among its rows.
        m.giro().impostaFase(Fase::di(FaseControllo::antivirus));
        contenuto->scegliVoce(VoceIndice::sicurezza);
        aspettaFerma(finestra, *contenuto);
        riassuntiLunghi(finestra);
        guarda(finestra, std::string(nomeSchema(s)) + ", the antivirus");
        m.giro().impostaFase(Fase{});
        // The general page through the run of each section, done.
        contenuto->scegliVoce(VoceIndice::generale);
        for (Sezione sezione : tutteLeSezioni) {
            m.giro().impostaFase(Fase::giro(sezione));
            aspettaFerma(finestra, *contenuto);
            riassuntiLunghi(finestra);
            guarda(finestra, std::string(nomeSchema(s)) + ", the run of " + std::string(nomeSezione(sezione)));
        }
        // Its report, then its end with the space it freed.
        m.giro().impostaFase(Fase::di(FaseControllo::resoconto));
        m.riordino().impostaRifinitura(Rifinitura::scelta);
        aspettaFerma(finestra, *contenuto);
        riassuntiLunghi(finestra);
        guarda(finestra, std::string(nomeSchema(s)) + ", the report");
        SchermataFine::liberatoAdesso = [] { return std::optional<std::int64_t>(181'500'000); };
        m.riordino().impostaRifinitura(Rifinitura::fatta);
        ASSERT_TRUE(prova::aspettaFinche([&] {
            const auto* fine = finestra.findChild<SchermataFine*>();
            return fine && fine->isVisible() && fine->conta() >= 181'500'000;
        }));
        aspettaFerma(finestra, *contenuto);
        riassuntiLunghi(finestra);
        guarda(finestra, std::string(nomeSchema(s)) + ", the end");
        m.riordino().impostaRifinitura(Rifinitura::scelta);
        m.giro().impostaFase(Fase{});
        SchermataFine::liberatoAdesso = nullptr;
    }
}

// The security results after the deepest check found five files: its rows
// and the findings to choose under them, each block in its own room, in both
// schemes.
TEST_F(TestiInteri, LaSicurezzaDopoUnControlloProfondoConCinqueTrovati) {
    MotoreControlli& m = Controlli::condiviso().motore();
    controlloConValoriLunghi(m);
    m.giro().impostaRisultati(Sezione::sicurezza, righeDiUnControlloProfondo());
    StatoAntivirus& antivirus = StatoAntivirusOsservato::condiviso().motore();
    ServiziAntivirus s = antivirus.servizi();
    std::optional<EsitoAntivirus> risposta = cinqueTrovati();
    s.esegui = [&risposta](ModoAntivirus, bool, ScansioneFiglia::Figlio&, auto) { return risposta; };
    s.registro = [](const std::string&) { return true; };
    s.suona = nullptr;
    antivirus.impostaServizi(std::move(s));
    auto scansiona = [&antivirus] {
        bool finita = false;
        antivirus.corsa().scansiona(ModoAntivirus::profonda, false, {}, [&finita](auto) { finita = true; });
        return prova::aspettaFinche([&finita] { return finita; });
    };
    ASSERT_TRUE(scansiona());
    ASSERT_EQ(antivirus.risultato().trovatiScelti().size(), 5u);
    FinestraSagomata finestra(larghezzaPredefinita, altezzaPredefinita);
    auto* contenuto = new FinestraPuntini;
    finestra.ospita(contenuto);
    finestra.show();
    for (const Schema schema : {Schema::chiaro, Schema::scuro}) {
        impostaSchemaApp(schema);
        contenuto->scegliVoce(VoceIndice::sicurezza);
        aspettaFerma(finestra, *contenuto);
        riassuntiLunghi(finestra);
        guarda(finestra, std::string(nomeSchema(schema)) + ", the security results of a deep check");
    }
    risposta.reset();   // the next scan finds nothing: the shared model goes back to no findings
    EXPECT_TRUE(scansiona());
}

// The uninstaller's updates tab on a machine of many apps: the names of those
// that update by themselves make a paragraph of several lines, whose last one
// keeps its descenders.
TEST_F(TestiInteri, GliAggiornamentiConMolteAppCheSiAggiornanoDaSole) {
    using A = Aggiornamenti::Aggiornamento;
    std::vector<A> elenco;
    for (const char* nome : {"Pittore", "Blender", "Gimp", "Inkscape"})
        elenco.push_back({std::string("/Applications/") + nome + ".app", nome, "1.0", "1.1", A::Fonte::sparkle, std::nullopt});
    for (const char* nome : {"Nota", "Krita", "Audacity"})
        elenco.push_back({std::string("/Applications/") + nome + ".app", nome, "2.0", "2.0", A::Fonte::sparkle, std::nullopt});
    for (const char* nome : {"Arc", "Brave", "Discord", "Dropbox", "Figma", "Firefox", "Google Chrome", "Microsoft Teams",
                             "Signal", "Slack", "Spotify", "Telegram", "Visual Studio Code", "Zoom", "Notepad Lite",
                             "Obsidian"})
        elenco.push_back({std::string("/Applications/") + nome + ".app", nome, "1.0", std::nullopt, A::Fonte::propria,
                          std::nullopt});
    auto& aggiornamenti = PannelloAggiornamenti::condiviso();
    aggiornamenti.impostaRisultato(elenco, QDateTime::currentDateTime(), false);
    PannelloDisinstalla& disinstalla = DisinstallaOsservato::condiviso().motore();
    disinstalla.impostaScheda(PannelloDisinstalla::Scheda::aggiornamenti);
    FinestraSagomata finestra(larghezzaPredefinita, altezzaPredefinita);
    auto* contenuto = new FinestraPuntini;
    finestra.ospita(contenuto);
    finestra.show();
    for (const Schema schema : {Schema::chiaro, Schema::scuro}) {
        impostaSchemaApp(schema);
        contenuto->scegliVoce(VoceIndice::disinstalla);
        ASSERT_TRUE(prova::aspettaFinche([&] { return !disinstalla.leggendo(); }));
        aspettaFerma(finestra, *contenuto);
        const auto etichette = finestra.findChildren<QLabel*>();
        ASSERT_TRUE(std::any_of(etichette.begin(), etichette.end(),
                                [](const QLabel* l) { return l->isVisible() && l->text().endsWith(QStringLiteral("Obsidian")); }))
            << "the tab shows the apps that update by themselves";
        // The list fits the page: none of it lies under the scroll's lower edge, out of sight.
        for (const QScrollArea* area : finestra.findChildren<QScrollArea*>())
            if (area->isVisible() && area->widget() && area->widget()->findChild<QLabel*>()) {
                EXPECT_EQ(area->verticalScrollBar()->maximum(), 0) << "the updates list is cut with room to spare";
            }
        guarda(finestra, std::string(nomeSchema(schema)) + ", the updates tab");
    }
    disinstalla.impostaScheda(PannelloDisinstalla::Scheda::togli);
    aggiornamenti.impostaRisultato({}, std::nullopt, false);
}

// The tray panel after its two answers of some length: nothing to close, and
// a speed test that cannot run without its tool.
TEST_F(TestiInteri, IlPannelloDellaBarraConLeSueRisposteLunghe) {
    fissaPreferenzeDesktop(true, true);
    prova::MonitorFinto f;
    prova::riempiMacchina(f.m(), 8);
    f.m().liberaMemoria();
    prova::pianificatoreDiProva().passa();
    ASSERT_TRUE(f.m().pannello().esitoMemoria);
    f.m().velocita().fine(ErroreTest::senzaStrumento);
    ASSERT_TRUE(f.m().velocita().stato().erroreVelocita);
    for (const Schema s : {Schema::chiaro, Schema::scuro}) {
        impostaSchemaApp(s);
        PannelloPuntini pannello(*f.monitor, std::numeric_limits<double>::infinity(), [] {});
        impostaSchema(&pannello, s);
        pannello.show();
        // Its entrance over, and no change of scheme fading over it.
        ASSERT_TRUE(prova::aspettaFinche([&] { return pannello.acceso() >= 1.0 && !dissolvenzaSu(&pannello); }));
        prova::smaltisciEventi();
        guarda(pannello, std::string(nomeSchema(s)) + ", tray panel");
    }
    fissaPreferenzeDesktop(std::nullopt, std::nullopt);
}

// The tray panel's memory figure beside its label on a machine of 23,54 GB,
// in the ways a reading writes it: its unit whole, drawn smaller if need be.
TEST_F(TestiInteri, LaMemoriaDelPannelloDellaBarraConLaSuaUnita) {
    constexpr std::uint64_t MiB = 1ull << 20;
    const std::uint64_t totale = 24104 * MiB;   // 23,54 GB
    prova::MonitorFinto f;
    prova::riempiMacchina(f.m(), 8);
    for (const std::uint64_t usata : {1015 * MiB + MiB / 2, 1147 * MiB, 900 * MiB, 23000 * MiB}) {
        prova::cambiaLetture(f.m(), [&](LettureMonitor& l) {
            l.memoria.usata = usata;
            l.memoria.totale = totale;
        });
        PannelloPuntini pannello(*f.monitor, std::numeric_limits<double>::infinity(), [] {});
        pannello.show();
        ASSERT_TRUE(prova::aspettaFinche([&] { return pannello.acceso() >= 1.0 && !dissolvenzaSu(&pannello); }));
        prova::smaltisciEventi();
        const Cifra* cifra = pannello.memoria()->cifra();
        EXPECT_TRUE(cifra->unita().endsWith(QStringLiteral("di 23,54 GB"))) << cifra->unita().toStdString();
        guarda(pannello, "tray panel, " + cifra->numero().toStdString() + " " + cifra->unita().toStdString());
    }
}

}  // namespace
}  // namespace velto
