// The antivirus page as a user meets it, over the model with a fake scan
// child and quarantine: the start with and without arrivals, a scan at
// several steps, the findings in their groups, the two confirmations, the
// move, the quarantine list and a put-back that fails on one row. With
// VELTO_FOTO_PROVE set to a folder the pictures, light and dark, are kept there.
#include "interfaccia/Antivirus/PaginaAntivirus.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QPointer>
#include <QTest>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <set>

#include "../../motore/Antivirus/StatoAntivirusDiProva.h"
#include "../AccessibiliDiProva.h"
#include "../AppDiProva.h"
#include "../DomandaIntera.h"
#include "../FermateTab.h"
#include "../FuochiUditi.h"
#include "../TestiDisegnati.h"
#include "interfaccia/Antivirus/ArriviAntivirus.h"
#include "interfaccia/Antivirus/ArriviDaGuardare.h"
#include "interfaccia/Antivirus/SchermateScansione.h"
#include "interfaccia/Antivirus/StatoAntivirusOsservato.h"
#include "interfaccia/Antivirus/TastiAntivirus.h"
#include "interfaccia/Antivirus/VistaAntivirus.h"
#include "interfaccia/Condivisi/Controlli.h"
#include "interfaccia/Puntini/Accessibili.h"
#include "interfaccia/Puntini/Aspetto.h"
#include "interfaccia/Puntini/FigurePuntini.h"
#include "interfaccia/Puntini/GuidaTastiera.h"
#include "interfaccia/Puntini/Pallino.h"
#include "interfaccia/Sentinella/SentinellaOsservata.h"
#include "interfaccia/PagineAPassi/PezziSpazio.h"
#include "motore/Finestra/Misure.h"
#include "motore/Sentinella/TestiPaginaSentinella.h"
#include "piattaforma/Testo.h"
#include "supporto/Fixture.h"

namespace fs = std::filesystem;

namespace velto::prova {
namespace {

using F = FaseAntivirus;
using L = ControlloMac::Livello;

class PaginaAntivirusProva : public ModelloFinto {
protected:
    void SetUp() override {
        appDiProva();
        sentinella_ = std::make_unique<SentinellaOsservata>();
        ServiziAntivirus s = servizi();
        // The page's thread is the application's: the model answers through its loop.
        s.sulPrincipale = sulFiloDellApp;
        auto sposta = s.sposta;
        s.sposta = [this, sposta](const std::vector<TrovatoAntivirus>& trovati, const EsitoDiUnoSpostato& esito) {
            if (fermaLoSpostamento) attesaSposta_.wait();
            sposta(trovati, esito);
        };
        stato_ = std::make_unique<StatoAntivirus>(std::move(s));
        osservato_ = std::make_unique<StatoAntivirusOsservato>(*stato_);
        pagina_ = std::make_unique<PaginaAntivirus>(controlli_, *osservato_, sentinella());
        pagina_->resize(1100, 780);
        pagina_->show();
        smaltisciEventi();
    }
    void TearDown() override {
        if (!spostaLasciato_) liberaSposta_.set_value();
        pagina_.reset();
        smaltisciEventi();
    }
    SentinellaOsservata& sentinella() { return *sentinella_; }
    // The page over a watchdog that judged `arrivi` in this run, newest first.
    void conArrivi(const std::vector<EsitoArrivo>& arrivi) {
        pagina_.reset();
        scriviFile(Sentinella::fileArrivi(), "[]");
        sentinella_ = std::make_unique<SentinellaOsservata>();
        sentinella().motore().riceviEsiti(std::vector<EsitoArrivo>(arrivi.rbegin(), arrivi.rend()));
        pagina_ = std::make_unique<PaginaAntivirus>(controlli_, *osservato_, sentinella());
        pagina_->resize(1100, 780);
        pagina_->show();
        smaltisciEventi();
    }
    // The page over a watchdog that finds `arrivi` in the history file, as any program of the user can write it.
    void conStoria(const std::vector<EsitoArrivo>& arrivi) {
        pagina_.reset();
        scriviFile(Sentinella::fileArrivi(), esitiInJson(arrivi));
        sentinella_ = std::make_unique<SentinellaOsservata>();
        pagina_ = std::make_unique<PaginaAntivirus>(controlli_, *osservato_, sentinella());
        pagina_->resize(1100, 780);
        pagina_->show();
        smaltisciEventi();
    }
    VistaAntivirus& vista() { return *pagina_->vista(); }

    std::vector<std::string> titoliBarra() const {
        std::vector<std::string> t;
        for (const auto& b : pagina_->tasti()->tasti()) t.push_back(b.titolo);
        return t;
    }
    QAbstractButton* tastoBarra(const QString& titolo) const {
        return pagina_->tasti()->findChild<QAbstractButton*>(titolo);
    }
    bool mostra(const QWidget& w, const QString& testo) const {
        for (const QLabel* l : w.findChildren<QLabel*>())
            if (l->isVisibleTo(pagina_.get()) && l->text() == testo) return true;
        for (const QWidget* x : w.findChildren<QWidget*>())
            if (x->isVisibleTo(pagina_.get()) && x->accessibleName() == testo) return true;
        return false;
    }
    void premi(QWidget* dentro, const QString& titolo) {
        ASSERT_NE(dentro, nullptr) << titolo.toStdString();
        auto* t = dentro->findChild<QAbstractButton*>(titolo);
        ASSERT_NE(t, nullptr) << titolo.toStdString();
        t->click();
        // The rows the press rebuilds are read next.
        smaltisciEventi();
    }
    QWidget* riga(const std::string& nome) const { return pagina_->findChild<QWidget*>(QString::fromStdString(nome)); }
    static QWidget* fuoco() { return QApplication::focusWidget(); }
    static std::string nomeAFuoco() {
        const QWidget* f = fuoco();
        if (!f) return "(nessuno)";
        return (f->accessibleName().isEmpty() ? f->objectName() : f->accessibleName()).toStdString();
    }
    // The keyboard comes to what `dove` names and is still there once the page has settled.
    static bool resta(const std::function<QWidget*()>& dove) {
        if (!aspettaFinche([&] { return fuoco() && fuoco() == dove(); })) return false;
        smaltisciEventi();
        return fuoco() && fuoco() == dove();
    }
    // `t` pressed as the keyboard presses it: focused, then Return.
    static void premiDaTastiera(QAbstractButton* t) {
        ASSERT_NE(t, nullptr);
        t->setFocus(Qt::TabFocusReason);
        QTest::keyClick(t, Qt::Key_Return);
    }
    // The visible button of row `r` that reads `titolo`, if any.
    QAbstractButton* tastoDellaRiga(const std::string& r, const QString& titolo) const {
        QWidget* w = riga(r);
        if (!w) return nullptr;
        for (QAbstractButton* t : w->findChildren<QAbstractButton*>())
            if (t->text() == titolo && t->isVisible()) return t;
        return nullptr;
    }

    // The page is see-through (the window paints the background): the picture
    // is drawn over the scheme's own background colour.
    void fotografa(const std::string& nome) {
        for (const Schema s : {Schema::chiaro, Schema::scuro}) {
            impostaSchema(pagina_.get(), s);
            smaltisciEventi();
            QImage immagine(pagina_->size(), QImage::Format_ARGB32_Premultiplied);
            immagine.fill(qColore(Inchiostri::per(s).fondo));
            pagina_->render(&immagine, QPoint(), QRegion(), QWidget::DrawChildren);
            if (const char* cartella = std::getenv("VELTO_FOTO_PROVE"))
                immagine.save(QString::fromStdString(std::string(cartella) + "/antivirus-" + nome +
                                                     (s == Schema::chiaro ? "-chiaro" : "-scuro") + ".png"));
        }
        impostaSchema(pagina_.get(), Schema::chiaro);
    }

    // A scan held by the fake child until `lasciaLaScansione`.
    void avviaScansione(EsitoAntivirus risultato) {
        sospesa = true;
        risposta = std::move(risultato);
        stato().corsa().scansiona(ModoAntivirus::veloce, true, {}, [this](std::optional<EsitoAntivirus>) { finita_ = true; });
        ASSERT_TRUE(aspettaFinche([&] { return stato().fase() == F::scansione; }));
    }
    void avanza(const std::string& testo, std::int64_t fatti, std::int64_t totale) {
        stato().corsa().riceviAvanzamento(testo, fatti, totale, {});
        // The counted files show the dotted bar, a step without a count hides it.
        ASSERT_TRUE(aspettaFinche([&] { return vista().avanzamento() && vista().avanzamento()->barraVisibile() == (totale > 0); }));
    }
    void finisciScansione() {
        lasciaLaScansione();
        ASSERT_TRUE(aspettaFinche([&] { return finita_; }));
        ASSERT_TRUE(aspettaFinche([&] { return stato().fase() != F::scansione; }));
        // The new columns are shown by queued calls: delivered here, whatever the machine's load.
        QCoreApplication::sendPostedEvents();
    }
    void liberaLoSpostamento() {
        spostaLasciato_ = true;
        liberaSposta_.set_value();
    }

    LuoghiDiProva luoghi_;
    Controlli controlli_;
    std::unique_ptr<StatoAntivirusOsservato> osservato_;
    std::unique_ptr<SentinellaOsservata> sentinella_;
    std::unique_ptr<PaginaAntivirus> pagina_;
    bool finita_ = false;
    bool fermaLoSpostamento = false;
    std::promise<void> liberaSposta_;
    std::shared_future<void> attesaSposta_ = liberaSposta_.get_future().share();
    bool spostaLasciato_ = false;
};

EsitoAntivirus esitoConTuttiIGruppi() {
    EsitoAntivirus e;
    e.data = std::chrono::system_clock::now();
    e.file = 48213;
    e.byte = 7'340'032'000;
    e.durata = 125.9;
    e.numeroRegole = 412;
    e.versioneRegole = "5297";
    e.saltati = 3;
    e.trovati = {trovato("/home/utente/Downloads/eicar.com", {{"EICAR", "File di prova"}}),
                 trovato("/Applications/Foo.app/Contents/MacOS/foo", {{"MacOS_Foo", ""}}),
                 trovato("/home/utente/Library/LaunchAgents/com.x.agent.plist", {{"Servizio sospetto", "Parte da solo"}})};
    std::vector<std::string> dettagli;
    for (int i = 0; i < 31; ++i) dettagli.push_back("/Applications/App" + std::to_string(i) + ".app");
    e.controlli = {{GruppoControllo::app, "Firme delle app", L::ok, "212 su 212", "Tutte firmate.", {}},
                   {GruppoControllo::app, "Senza firma", L::attenzione, "31", "Non hanno una firma valida.", dettagli},
                   {GruppoControllo::serviziAllAvvio, "Servizi", L::info, "14", "Partono da soli.", {"/etc/xdg/autostart/a.desktop"}},
                   {GruppoControllo::nascondigli, "Cartelle nascoste", L::ok, "nessuna", "Niente di strano.", {}},
                   {GruppoControllo::configurazioni, "File hosts", L::problema, "2 righe", "Reindirizza siti.", {"1.2.3.4 banca.it"}},
                   {GruppoControllo::fileScaricati, "Senza segno", L::info, "5", "Scaricati negli ultimi 30 giorni.", {}},
                   {GruppoControllo::rete, "Mai mostrato", L::problema, "x", "", {}}};
    return e;
}

TEST_F(PaginaAntivirusProva, DallaSceltaAllaQuarantenaEIndietro) {
    // The start without arrivals: no arrivals section, "Indietro" and "Controlla".
    EXPECT_EQ(vista().contenuto(), "scelta");
    EXPECT_EQ(riga("arrivi"), nullptr);
    EXPECT_EQ(titoliBarra(), (std::vector<std::string>{"Indietro", "Controlla"}));
    EXPECT_TRUE(mostra(vista(), "Mai fatto con Velto."));
    fotografa("scelta");

    // The scan at three steps: reading rules, the files with the dotted bar, the Mac checks.
    avviaScansione(esitoConTuttiIGruppi());
    EXPECT_EQ(titoliBarra(), (std::vector<std::string>{"Ferma"}));
    ASSERT_NE(vista().avanzamento(), nullptr);
    EXPECT_FALSE(vista().avanzamento()->barraVisibile());
    fotografa("scansione-regole");
    avanza("Cerco i file da controllare", 0, 0);
    avanza("/home/utente/Downloads/un/percorso/molto/lungo/che/non/entra/nella/riga/archivio-di-prova.zip", 1200, 34567);
    EXPECT_EQ(vista().avanzamento()->testoPasso(2).toStdString(), "Controllo i file · 1.200 di 34.567");
    EXPECT_TRUE(vista().avanzamento()->barraVisibile());
    fotografa("scansione-file");
    avanza("Guardo i servizi all'avvio", 0, 0);
    EXPECT_FALSE(vista().avanzamento()->barraVisibile());
    fotografa("scansione-servizi");
    vista().avanzamento()->resize(0, 0);   // a zero width while it pulses draws and does not fail
    // The pulse's ticks tell nobody: a window of time lets a few of them run.
    lasciaGirare(20);

    // The result: findings preselected, checks in the five groups, the unknown group never.
    finisciScansione();
    ASSERT_EQ(stato().fase(), F::risultati);
    EXPECT_EQ(vista().contenuto(), "risultati");
    EXPECT_EQ(titoliBarra(), (std::vector<std::string>{"Indietro", "Metti in quarantena (3)"}));
    for (const char* g : {"Le app", "Servizi all'avvio", "Nascondigli", "Configurazioni", "File scaricati"})
        EXPECT_NE(riga(g), nullptr) << g;
    EXPECT_EQ(riga("Altro|Mai mostrato"), nullptr);
    EXPECT_TRUE(mostra(vista(), "3 file sospetti"));
    auto* cifra = vista().findChild<Cifra*>("cifra");
    ASSERT_NE(cifra, nullptr);
    EXPECT_EQ(cifra->numero(), "3");
    EXPECT_EQ(cifra->unita(), "file sospetti");

    // None chosen: the button says so and cannot be pressed; two chosen: "(2)".
    for (const auto& t : stato().risultato().esito()->trovati) stato().risultato().cambiaScelta(t.percorso);
    EXPECT_TRUE(aspettaFinche([&] { return titoliBarra().size() > 1 && titoliBarra()[1] == "Metti in quarantena"; }));
    EXPECT_EQ(titoliBarra()[1], "Metti in quarantena");
    EXPECT_FALSE(tastoBarra("Metti in quarantena")->isEnabled());
    riga("/home/utente/Downloads/eicar.com")->findChild<Premibile*>("scelta")->premi();
    riga("/Applications/Foo.app/Contents/MacOS/foo")->findChild<Premibile*>("scelta")->premi();
    EXPECT_TRUE(aspettaFinche([&] { return titoliBarra().size() > 1 && titoliBarra()[1] == "Metti in quarantena (2)"; }));
    EXPECT_EQ(titoliBarra()[1], "Metti in quarantena (2)");
    EXPECT_TRUE(tastoBarra("Metti in quarantena (2)")->isEnabled());
    // A finding's tick is a check box named after the finding, pressed as a click.
    const std::string eicar = "/home/utente/Downloads/eicar.com";
    const QString spunta = riga(eicar)->findChild<Pallino*>()->accessibleName();
    EXPECT_TRUE(spunta.contains("EICAR")) << spunta.toStdString();
    prova::spuntaSceglie([&] { return riga(eicar); }, spunta, [&] { return stato().risultato().scelti().contains(eicar); });

    // Unfolding a finding and a check (31 details: 30 lines and "e un altro").
    riga("/home/utente/Downloads/eicar.com")->findChild<Premibile*>("apri")->premi();
    riga("Le app|Senza firma")->findChild<Premibile*>()->premi();
    EXPECT_TRUE(aspettaFinche([&] { return mostra(vista(), "Regola di Velto «EICAR»: File di prova") && mostra(vista(), "e un altro"); }));
    EXPECT_TRUE(vista().aperti().contains("/home/utente/Downloads/eicar.com"));
    EXPECT_TRUE(mostra(vista(), "Regola di Velto «EICAR»: File di prova"));
    EXPECT_TRUE(mostra(vista(), "e un altro"));
    EXPECT_TRUE(mostra(vista(), "/Applications/App29.app"));
    EXPECT_FALSE(mostra(vista(), "/Applications/App30.app"));
    fotografa("risultati");

    // The first confirmation: the question in the result, the choices locked.
    tastoBarra("Metti in quarantena (2)")->click();
    ASSERT_TRUE(aspettaFinche([&] { return stato().fase() == F::conferma && titoliBarra().size() == 2; }));
    QCoreApplication::sendPostedEvents();

    ASSERT_EQ(stato().fase(), F::conferma);
    EXPECT_EQ(titoliBarra(), (std::vector<std::string>{"Annulla", "Sì, sposta"}));
    EXPECT_TRUE(mostra(vista(), "Cosa succede"));
    EXPECT_FALSE(riga("/home/utente/Downloads/eicar.com")->findChild<Premibile*>("scelta")->isEnabled());
    fotografa("conferma");

    // The second confirmation, pressed twice: one move, shown while it runs; no buttons meanwhile.
    rifiuti["/Applications/Foo.app/Contents/MacOS/foo"] = "è un file di sistema: serve l'aiutante di sistema";
    fermaLoSpostamento = true;
    auto* si = tastoBarra("Sì, sposta");
    si->click();
    si->click();
    ASSERT_TRUE(aspettaFinche([&] { return stato().fase() == F::sposto; }));
    EXPECT_TRUE(aspettaFinche([&] { return vista().contenuto() == "sposto"; }));
    EXPECT_EQ(vista().contenuto(), "sposto");
    EXPECT_TRUE(titoliBarra().empty());
    fotografa("sposto");
    liberaLoSpostamento();
    ASSERT_TRUE(aspettaFinche([&] { return stato().fase() == F::fatta; }));
    EXPECT_TRUE(aspettaFinche([&] { return titoliBarra() == std::vector<std::string>{"Indietro", "Vedi la quarantena"}; }));
    EXPECT_EQ(stato().quarantena().spostati().size(), 1u) << "a double press moves once";
    EXPECT_EQ(stato().quarantena().nonSpostati().size(), 1u);
    EXPECT_EQ(titoliBarra(), (std::vector<std::string>{"Indietro", "Vedi la quarantena"}));
    fotografa("fatta");

    // The quarantine list: a put-back that fails shows its reason under that row only.
    {
        std::lock_guard b(blocco_);
        ElementoQuarantena occupato;
        occupato.id = "20261215-101010-occupato";
        // An item root holds: without the helper, only the password puts it back.
        scriviFile(luoghi_.casa() / "non-cartella", "x");
        occupato.originale = (luoghi_.casa() / "non-cartella/occupato").string();
        occupato.aiutante = "1765000000-0A1B2C3D";
        quarantena.push_back(occupato);
    }
    tastoBarra("Vedi la quarantena")->click();
    ASSERT_TRUE(aspettaFinche([&] { return vista().contenuto() == "quarantena"; }));
    EXPECT_TRUE(aspettaFinche([&] { return riga("20261215-101010-occupato") != nullptr; }));
    ASSERT_NE(riga("20261215-101010-occupato"), nullptr);
    premi(riga("20261215-101010-occupato"), "Rimetti a posto");
    // A put-back behind the password says first where the file goes.
    EXPECT_TRUE(mostra(*riga("20261215-101010-occupato"),
                       QString::fromStdString("Per rimetterlo a posto serve la password di amministratore. Velto lo "
                                              "rimette esattamente qui:\n" +
                                              (luoghi_.casa() / "non-cartella/occupato").string() +
                                              "\nSe non è il posto da cui è stato tolto, annulla.")));
    premi(riga("20261215-101010-occupato"), "Sì, rimetti");
    ASSERT_TRUE(aspettaFinche([&] { return vista().domandaRimetti().errore().has_value(); }));
    EXPECT_TRUE(aspettaFinche([&] {
        const QWidget* r = riga("20261215-101010-occupato");
        return r && mostra(*r, "al suo posto adesso c'è un altro file");
    }));
    EXPECT_TRUE(mostra(*riga("20261215-101010-occupato"), "al suo posto adesso c'è un altro file"));
    EXPECT_NE(riga("20261215-101010-occupato")->findChild<QAbstractButton*>("Rimetti a posto"), nullptr);
    EXPECT_EQ(titoliBarra(), (std::vector<std::string>{"Indietro"}));
    fotografa("quarantena");

    // Putting the moved file back: the row leaves the list.
    const std::string spostato = stato().quarantena().spostati().front().id;
    premi(riga(spostato), "Rimetti a posto");
    EXPECT_FALSE(vista().domandaRimetti().errore()) << "asking again clears the error";
    premi(riga(spostato), "Sì, rimetti");
    ASSERT_TRUE(aspettaFinche([&] { return riga(spostato) == nullptr; }));
    tastoBarra("Indietro")->click();
    EXPECT_TRUE(aspettaFinche([&] { return stato().fase() == F::risultati; }));
}

// A move that put nothing in the quarantine (the one file chosen stayed where
// it was) offers no way to the empty quarantine and no word of putting a file
// back from it: it closes with «Chiudi», as every run that did nothing.
TEST_F(PaginaAntivirusProva, UnoSpostamentoCheNonHaSpostatoNienteSiChiude) {
    EsitoAntivirus e;
    e.data = std::chrono::system_clock::now();
    e.file = 340;
    const std::string altrui = "/home/altro/Scaricati/eicar.com";
    e.trovati = {trovato(altrui, {{"EICAR", "File di prova"}})};
    avviaScansione(e);
    finisciScansione();
    rifiuti[altrui] = "non è tuo: Velto da sola non può spostarlo";
    ASSERT_TRUE(aspettaFinche([&] { return tastoBarra("Metti in quarantena (1)") != nullptr; }));
    tastoBarra("Metti in quarantena (1)")->click();
    ASSERT_TRUE(aspettaFinche([&] { return tastoBarra("Sì, sposta") != nullptr; }));
    tastoBarra("Sì, sposta")->click();
    ASSERT_TRUE(aspettaFinche([&] { return stato().fase() == F::fatta; }));
    EXPECT_TRUE(aspettaFinche([&] { return titoliBarra() == std::vector<std::string>{"Chiudi"}; }));
    EXPECT_EQ(titoliBarra(), std::vector<std::string>{"Chiudi"});
    EXPECT_EQ(tastoBarra("Vedi la quarantena"), nullptr);
    EXPECT_TRUE(stato().quarantena().spostati().empty());
    ASSERT_TRUE(aspettaFinche([&] { return mostra(vista(), "Tutto scritto nel Registro di Velto."); }));
    for (const QWidget* w : vista().findChildren<QWidget*>())
        EXPECT_FALSE(w->isVisibleTo(pagina_.get()) && w->accessibleName().contains("Vedi la quarantena"))
            << w->accessibleName().toStdString();
    // «Chiudi» takes the page back as «Indietro» did.
    tastoBarra("Chiudi")->click();
    smaltisciEventi();
}

EsitoArrivo arrivo(const fs::path& percorso, EsitoArrivo::Livello l, EsitoArrivo::Tipo t, int secondi) {
    EsitoArrivo a;
    a.percorso = percorso.string();
    a.livello = l;
    a.tipo = t;
    a.data = Orologio::Istante{} + std::chrono::seconds(1'765'000'000 + secondi);
    a.titolo = "Arrivato: " + percorso.filename().string();
    a.spiegazione = "Una spiegazione di prova.";
    a.identita = identitaSenzaSeguire(a.percorso);   // as the check read its file, when there is one
    return a;
}

TEST_F(PaginaAntivirusProva, SpegniloApreLaSchedaDoveLaVoceEElencata) {
    using Lv = EsitoArrivo::Livello;
    using T = EsitoArrivo::Tipo;
    const fs::path casa = luoghi_.casa();
    const std::vector<EsitoArrivo> arrivi{arrivo(casa / ".config/autostart/nuova.desktop", Lv::sospetto, T::servizio, 2),
                                          arrivo(casa / ".config/systemd/user/nuova.service", Lv::sospetto, T::servizio, 1)};
    for (const auto& a : arrivi) scriviFile(a.percorso, "[Desktop Entry]\n");
    std::vector<PannelloServizi::Scheda> aperte;
    const auto prima = VistaAntivirus::apriServiziInSfondo;
    VistaAntivirus::apriServiziInSfondo = [&](PannelloServizi::Scheda s) { aperte.push_back(s); };
    conArrivi(arrivi);
    premi(riga(arrivi[0].id()), "Spegnilo");
    premi(riga(arrivi[1].id()), "Spegnilo");
    VistaAntivirus::apriServiziInSfondo = prima;
    EXPECT_EQ(aperte, (std::vector<PannelloServizi::Scheda>{PannelloServizi::Scheda::accesso,
                                                            PannelloServizi::Scheda::background}))
        << "an autostart entry is switched off among the login items";
}

TEST_F(PaginaAntivirusProva, GliArriviEIlLoroSpostamento) {
    using Lv = EsitoArrivo::Livello;
    using T = EsitoArrivo::Tipo;
    const fs::path scaricati = luoghi_.casa() / "Downloads";
    for (const char* n : {"virus.sh", "servizio.plist", "bloccato.sh"}) scriviFile(scaricati / n, "x");
    // Newest first, as the history lists them.
    std::vector<EsitoArrivo> arrivi{arrivo(scaricati / "virus.sh", Lv::pericoloso, T::copione, 20),
                                    arrivo(scaricati / "servizio.plist", Lv::sospetto, T::servizio, 19),
                                    arrivo(scaricati / "bloccato.sh", Lv::sospetto, T::copione, 18)};
    arrivi[0].sito = "esempio.it";
    for (int i = 0; i < 5; ++i) arrivi.push_back(arrivo(scaricati / ("pulito" + std::to_string(i)), Lv::pulito, T::file, 10 - i));
    conArrivi(arrivi);

    // Three need the user: the section comes first, three full rows and three short ones.
    QWidget* sezione = riga("arrivi");
    ASSERT_NE(sezione, nullptr);
    EXPECT_TRUE(mostra(*sezione, "Arrivati e da guardare"));
    EXPECT_NE(riga(arrivi[1].id())->findChild<QAbstractButton*>("Spegnilo"), nullptr);
    EXPECT_EQ(riga(arrivi[0].id())->findChild<QAbstractButton*>("Spegnilo"), nullptr);
    EXPECT_NE(riga(arrivi[3].id()), nullptr);
    EXPECT_EQ(riga(arrivi[6].id()), nullptr) << "only three others besides full rows";
    fotografa("scelta-arrivi");

    // A move that fails (the quarantine folder cannot be made) shows its reason
    // under that arrival; asking about another clears it.
    const fs::path radice = luoghi_.casa() / ".local/share/velto/Quarantena";
    scriviFile(radice, "non una cartella");
    premi(riga(arrivi[2].id()), "Metti in quarantena");
    premi(riga(arrivi[2].id()), "Sì, sposta");
    ASSERT_TRUE(aspettaFinche([&] { return vista().domandaArrivo().errore().has_value(); }));
    EXPECT_TRUE(aspettaFinche([&] {
        const QWidget* r = riga(arrivi[2].id());
        return r && mostra(*r, "non riesco a creare la cartella della quarantena");
    }));
    EXPECT_EQ(vista().domandaArrivo().erroreDi(arrivi[2].id()), vista().domandaArrivo().errore());
    EXPECT_TRUE(mostra(*riga(arrivi[2].id()), "non riesco a creare la cartella della quarantena"));
    fotografa("scelta-arrivi-errore");
    fs::remove(radice);
    premi(riga(arrivi[0].id()), "Metti in quarantena");
    EXPECT_FALSE(vista().domandaArrivo().errore());
    fotografa("scelta-arrivi-domanda");

    // "Sì, sposta" pressed twice moves once; the arrival's record is marked.
    auto* si = riga(arrivi[0].id())->findChild<QAbstractButton*>("Sì, sposta");
    ASSERT_NE(si, nullptr);
    si->click();
    si->click();
    ASSERT_TRUE(aspettaFinche([&] { return !vista().domandaArrivo().chiesto(); }));
    const auto& dopo = sentinella().motore().arrivi();
    ASSERT_TRUE(dopo[0].inQuarantena);
    EXPECT_EQ(dopo[0].percorso, (scaricati / "virus.sh").string());
    EXPECT_FALSE(fs::exists(scaricati / "virus.sh"));
    EXPECT_EQ(ElementoQuarantena::tutti().size(), 1u);

    // "Lascia" lets the other two be: nobody is left to look at, the section goes after the introduction.
    premi(riga(arrivi[1].id()), "Lascia");
    premi(riga(arrivi[2].id()), "Lascia");
    EXPECT_TRUE(aspettaFinche([&] { return riga("arrivi") && mostra(*riga("arrivi"), "Ultimi arrivi, tutti a posto"); }));
    EXPECT_EQ(sentinella().motore().arrivi()[1].lasciato, true);
    ASSERT_NE(riga("arrivi"), nullptr);
    EXPECT_TRUE(mostra(*riga("arrivi"), "Ultimi arrivi, tutti a posto"));
    EXPECT_TRUE(mostra(*riga("arrivi"), "in quarantena"));
    EXPECT_TRUE(mostra(*riga("arrivi"), "lasciato"));
}

// An arrival whose file went while its move was asked about says so and
// closes at the person's word; a dangerous file the person let be keeps the
// headline from saying all is well, and the short row names the file.
TEST_F(PaginaAntivirusProva, UnArrivoSparitoLoDiceEUnPericolosoLasciatoNonETuttoAPosto) {
    using Lv = EsitoArrivo::Livello;
    using T = EsitoArrivo::Tipo;
    const fs::path scaricati = luoghi_.casa() / "Downloads";
    scriviFile(scaricati / "eicar.com", "x");
    scriviFile(scaricati / "sparira.sh", "x");
    EsitoArrivo eicar = arrivo(scaricati / "eicar.com", Lv::pericoloso, T::file, 2);
    eicar.titolo = "File di prova EICAR (innocuo)";
    const EsitoArrivo sparito = arrivo(scaricati / "sparira.sh", Lv::sospetto, T::copione, 1);
    conArrivi({eicar, sparito});

    premi(riga(sparito.id()), "Metti in quarantena");
    fs::remove(scaricati / "sparira.sh");
    premi(riga(sparito.id()), "Sì, sposta");
    ASSERT_TRUE(aspettaFinche([&] {
        const QWidget* r = riga(sparito.id());
        return r && !vista().domandaArrivo().lavora() && mostra(*r, arrivoNonCePiu) &&
               r->findChild<QAbstractButton*>("Chiudi");
    }));
    EXPECT_EQ(riga(sparito.id())->findChild<QAbstractButton*>("Sì, sposta"), nullptr);
    EXPECT_EQ(riga(sparito.id())->findChild<QAbstractButton*>("Metti in quarantena"), nullptr);
    premi(riga(sparito.id()), "Chiudi");
    EXPECT_TRUE(aspettaFinche([&] { return !vista().domandaArrivo().chiesto(); }));
    EXPECT_TRUE(aspettaFinche([&] { return riga(sparito.id()) && !riga(sparito.id())->findChild<QAbstractButton*>("Chiudi"); }));
    EXPECT_TRUE(ElementoQuarantena::tutti().empty());

    const int larghezzaPrima = pagina_->minimumSizeHint().width();
    premi(riga(eicar.id()), "Lascia");
    EXPECT_TRUE(aspettaFinche([&] {
        return riga("arrivi") && mostra(*riga("arrivi"), "Ultimi arrivi: un file pericoloso che hai lasciato è ancora lì");
    }));
    EXPECT_FALSE(mostra(*riga("arrivi"), "Ultimi arrivi, tutti a posto"));
    EXPECT_TRUE(mostra(*riga("arrivi"), "eicar.com · File di prova EICAR (innocuo)"));
    // The long headline fits its column or ends in "…": it never widens the page past
    // what it needed before, and nothing is cut without "…", at the width the
    // smallest window leaves the page too.
    EXPECT_LE(pagina_->minimumSizeHint().width(), larghezzaPrima);
    pagina_->resize(static_cast<int>(misure::larghezzaMinimaPunti - misure::larghezzaBarraPunti), pagina_->height());
    prova::smaltisciEventi();
    for (const std::string& d : prova::testiTagliatiSenzaPuntini(*pagina_)) ADD_FAILURE() << d;
}

TEST_F(PaginaAntivirusProva, IlMotivoDiUnoSpostamentoFallitoArrivaAllaPaginaRifatta) {
    using Lv = EsitoArrivo::Livello;
    const fs::path file = luoghi_.casa() / "Downloads/bloccato.sh";
    scriviFile(file, "x");
    const EsitoArrivo a = arrivo(file, Lv::sospetto, EsitoArrivo::Tipo::copione, 1);
    conArrivi({a});
    const fs::path radice = luoghi_.luoghi().quarantenaUtente();
    scriviFile(radice, "non una cartella");
    premi(riga(a.id()), "Metti in quarantena");
    auto* si = riga(a.id())->findChild<QAbstractButton*>("Sì, sposta");
    ASSERT_NE(si, nullptr);
    si->click();
    // While the move waits (for the helper's approval card, say), the window
    // puts another page in place of this one; the answer reaches the new page.
    pagina_ = std::make_unique<PaginaAntivirus>(controlli_, *osservato_, sentinella());
    pagina_->resize(1100, 780);
    pagina_->show();
    ASSERT_TRUE(aspettaFinche([&] { return osservato_->domandaArrivo().errore().has_value(); }));
    EXPECT_TRUE(aspettaFinche([&] { return riga(a.id()) && mostra(*riga(a.id()), "non riesco a creare la cartella della quarantena"); }));
    ASSERT_NE(riga(a.id()), nullptr);
    EXPECT_TRUE(mostra(*riga(a.id()), "non riesco a creare la cartella della quarantena"));
    EXPECT_NE(riga(a.id())->findChild<QAbstractButton*>("Metti in quarantena"), nullptr) << "a new attempt can start";
    fs::remove(radice);
}

TEST_F(PaginaAntivirusProva, UnRisultatoSenzaTrovatiEUnaScansioneSenzaEsito) {
    EsitoAntivirus vuoto;
    vuoto.fermata = true;
    avviaScansione(vuoto);
    finisciScansione();
    EXPECT_EQ(titoliBarra(), (std::vector<std::string>{"Indietro", "Controlla di nuovo"}));
    EXPECT_TRUE(mostra(vista(), "Nessuna minaccia"));
    EXPECT_EQ(riga("Da guardare"), nullptr);

    finita_ = false;
    avviaScansione({});
    risposta.reset();
    finisciScansione();
    EXPECT_EQ(titoliBarra(), (std::vector<std::string>{"Indietro", "Controlla di nuovo"}));
}

// Each column is made again when what it shows changed, and only then: a
// rebuild drops the keyboard focus inside it and costs a frame.
TEST_F(PaginaAntivirusProva, OgniColonnaSiRifaSoloQuandoCambiaCioCheMostra) {
    using Lv = EsitoArrivo::Livello;
    const fs::path scaricati = luoghi_.casa() / "Downloads";
    scriviFile(scaricati / "a.sh", "x");
    const EsitoArrivo a = arrivo(scaricati / "a.sh", Lv::sospetto, EsitoArrivo::Tipo::copione, 1);
    conArrivi({a});
    Sentinella& w = sentinella().motore();
    const bool rete = w.rete();
    struct Caso {
        const char* nome;
        std::function<void()> cambia;
        bool sinistra, destra;
    };
    const auto controlla = [&](const Caso& k) {
        SCOPED_TRACE(k.nome);
        const std::string schermata = vista().contenuto();
        QPointer<QWidget> sinistra = vista().findChild<Cifra*>("cifra");
        QPointer<QWidget> destra = vista().findChild<QWidget*>(QString::fromStdString(schermata));
        ASSERT_TRUE(sinistra && destra);
        k.cambia();
        prova::smaltisciEventi();   // a column that should stay has its chance to be rebuilt
        EXPECT_TRUE(aspettaFinche([&] {
            return (!sinistra || !vista().isAncestorOf(sinistra)) == k.sinistra &&
                   (!destra || !vista().isAncestorOf(destra)) == k.destra;
        }));
        EXPECT_EQ(vista().contenuto(), schermata);
        EXPECT_EQ(!sinistra || !vista().isAncestorOf(sinistra), k.sinistra) << "left column";
        EXPECT_EQ(!destra || !vista().isAncestorOf(destra), k.destra) << "right column";
    };
    const auto avvisa = [&] {
        emit osservato_->cambiato();
        emit sentinella().cambiato();
    };
    for (const Caso& k : std::vector<Caso>{
             {"a notice with nothing changed", avvisa, false, false},
             {"the watchdog's network switch", [&] { w.impostaRete(!rete); }, true, false},
             {"a new arrival",
              [&] {
                  w.riceviEsiti({arrivo(scaricati / "b.sh", Lv::pulito, EsitoArrivo::Tipo::copione, 2)});
                  emit sentinella().cambiato();
              },
              false, true},
             {"the quarantine read again unchanged", [&] { stato().quarantena().ricarica(); }, false, false},
             {"a new entry in the quarantine",
              [&] {
                  {
                      std::lock_guard b(blocco_);
                      quarantena.push_back(ElementoQuarantena{});
                  }
                  stato().quarantena().ricarica();
              },
              true, false},
             {"the question about an arrival",
              [&] {
                  osservato_->domandaArrivo().chiedi(a.id());
                  emit osservato_->cambiato();
              },
              false, true},
         })
        controlla(k);
    // Switched back, and the rebuild it brings done before the scan's columns are watched.
    controlla({"the watchdog's network switched back", [&] { w.impostaRete(rete); }, true, false});

    // The scan's progress moves its steps in place and leaves the left column alone.
    EsitoAntivirus e;
    e.file = 2;
    e.trovati = {trovato("/home/utente/Downloads/uno"), trovato("/home/utente/Downloads/due")};
    avviaScansione(e);
    QPointer<QWidget> sinistra = vista().findChild<Cifra*>("cifra");
    AvanzamentoScansione* avanzamento = vista().avanzamento();
    for (std::int64_t fatti : {10, 20, 30}) stato().corsa().riceviAvanzamento("/home/utente/x", fatti, 100, {});
    EXPECT_TRUE(aspettaFinche([&] { return vista().avanzamento() && vista().avanzamento()->testoPasso(2).toStdString() == "Controllo i file · 30 di 100"; }));
    EXPECT_EQ(vista().avanzamento()->testoPasso(2).toStdString(), "Controllo i file · 30 di 100");
    EXPECT_EQ(vista().avanzamento(), avanzamento);
    EXPECT_TRUE(sinistra && vista().isAncestorOf(sinistra)) << "no progress line rebuilds the left column";
    // The file read now, as the child sends it (already escaped), shows so on the label, its tooltip and its name.
    const std::string adesso = nomeSenzaEquivoci("fattura\xE2\x80\xAE" "fdp.exe");
    stato().corsa().riceviAvanzamento(adesso, 40, 100, {});
    const auto rigaAdesso = [&]() -> const QLabel* {
        for (const QLabel* l : vista().findChildren<QLabel*>())
            if (l->toolTip().startsWith("Adesso:")) return l;
        return nullptr;
    };
    EXPECT_TRUE(aspettaFinche([&] { return rigaAdesso() && rigaAdesso()->toolTip().contains("fdp"); }));
    if (const QLabel* l = rigaAdesso()) {
        for (const QString& t : {l->text(), l->toolTip(), l->accessibleName()})
            EXPECT_EQ(t.toStdString(), "Adesso: fattura\\u{202E}fdp.exe");
    }
    finisciScansione();
    ASSERT_EQ(vista().contenuto(), "risultati");

    for (const Caso& k : std::vector<Caso>{
             {"a finding left out", [&] { stato().risultato().cambiaScelta("/home/utente/Downloads/uno"); }, false, true},
             {"a finding unfolded",
              [&] { riga("/home/utente/Downloads/due")->findChild<Premibile*>("apri")->premi(); }, false, true},
             {"the quarantine read again unchanged", [&] { stato().quarantena().ricarica(); }, false, false},
         })
        controlla(k);
}

}  // namespace
}  // namespace velto::prova

#include "interfaccia/Antivirus/BlocchiControllo.h"
#include "Prove/Motore/EsempiControllo.h"
#include "interfaccia/Puntini/CampoElastico.h"
#include "interfaccia/Puntini/VisteCondivise.h"
#include "interfaccia/Puntini/Testi.h"
#include "motore/Antivirus/TestiQuarantena.h"
#include "motore/Controlli/MotoreControlli.h"

namespace velto::prova {
namespace {

// The Sicurezza page's way to the arrivals to look at counts them as the
// list does, opens the antivirus page at that list, and goes once none is left.
TEST_F(PaginaAntivirusProva, LaPaginaDiSicurezzaPortaAgliArriviDaGuardare) {
    CartellaTemporanea d;
    scriviFile(d / "strano.sh", "x");
    EsitoArrivo strano;
    strano.percorso = (d / "strano.sh").string();
    strano.livello = EsitoArrivo::Livello::sospetto;
    strano.titolo = "Copione scaricato: strano.sh";
    strano.data = orologio().adesso();
    conArrivi({strano});
    osservato_->motore().mostraQuarantena();
    QWidget pagina;   // shown with its page, as the Sicurezza page holds it
    auto& via = *new ArriviDaGuardare(controlli_, *osservato_, sentinella(), &pagina);
    pagina.show();
    auto* tasto = via.findChild<QAbstractButton*>(QStringLiteral("Arrivati e da guardare"));
    ASSERT_NE(tasto, nullptr);
    EXPECT_TRUE(tasto->isVisibleTo(&pagina));
    EXPECT_EQ(tasto->text(), QStringLiteral("Arrivati e da guardare · 1 ›"));
    // While a check runs the antivirus cannot open: the way there is not offered, rather than silent under a press.
    controlli_.motore().nucleo().impostaAttiva(Sezione::spazio);
    EXPECT_TRUE(aspettaFinche([&] { return via.isHidden(); })) << "offered while a check runs";
    EXPECT_EQ(via.findChild<QAbstractButton*>(QStringLiteral("Arrivati e da guardare")), nullptr);
    controlli_.motore().nucleo().impostaAttiva(std::nullopt);
    EXPECT_TRUE(aspettaFinche([&] { return !via.isHidden(); }));
    tasto = via.findChild<QAbstractButton*>(QStringLiteral("Arrivati e da guardare"));
    ASSERT_NE(tasto, nullptr);
    tasto->click();
    EXPECT_EQ(stato().fase(), F::scelta) << "the antivirus page opens at the arrivals' list";
    sentinella().motore().lascia(strano.id());
    EXPECT_TRUE(aspettaFinche([&] { return via.isHidden(); }));
}

TEST_F(PaginaAntivirusProva, IlBloccoDellaPaginaDiSicurezza) {
    AntivirusInPagina blocco(controlli_, *osservato_, false);
    blocco.resize(760, 400);
    blocco.show();
    std::vector<TrovatoAntivirus> sei;
    for (int i = 0; i < 6; ++i) sei.push_back(trovato("/tmp/t" + std::to_string(i)));
    EsitoAntivirus e;
    e.trovati = sei;
    avviaScansione(e);
    EXPECT_TRUE(blocco.findChildren<RigaPallino*>().empty()) << "empty while the scan runs";
    finisciScansione();
    EXPECT_EQ(blocco.findChildren<RigaPallino*>().size(), 4u);
    EXPECT_NE(blocco.findChild<QAbstractButton*>("Altri 2 nei dettagli ›"), nullptr);
    EXPECT_NE(blocco.findChild<QAbstractButton*>("Metti in quarantena (6)"), nullptr);
    // The headline counts the ticked files, as the button does, and follows each untick.
    const auto titolo = [&] {
        for (const Etichetta* t : blocco.findChildren<Etichetta*>("conto"))
            if (t->isVisibleTo(&blocco)) return t->testoMostrato();
        return QString();
    };
    EXPECT_EQ(titolo(), "6 FILE DA METTERE IN QUARANTENA");
    stato().risultato().cambiaScelta(sei[0].percorso);
    EXPECT_TRUE(aspettaFinche([&] { return titolo() == "5 FILE DA METTERE IN QUARANTENA"; })) << titolo().toStdString();
    EXPECT_NE(blocco.findChild<QAbstractButton*>("Metti in quarantena (5)"), nullptr);
    stato().risultato().cambiaScelta(sei[0].percorso);
    for (const auto& t : sei) stato().risultato().cambiaScelta(t.percorso);
    // None ticked, the six still listed: they stay where they are, which the headline says.
    EXPECT_TRUE(aspettaFinche([&] { return titolo() == "NIENTE SCELTO: I 6 FILE TROVATI RESTANO DOVE SONO"; }))
        << titolo().toStdString();
    EXPECT_TRUE(aspettaFinche([&] { return blocco.findChild<QAbstractButton*>("Metti in quarantena") != nullptr; }));
    auto* metti = blocco.findChild<QAbstractButton*>("Metti in quarantena");
    ASSERT_NE(metti, nullptr);
    EXPECT_FALSE(metti->isEnabled());
    EXPECT_NE(blocco.findChild<QAbstractButton*>("Dettagli ›"), nullptr);
}

// The antivirus window back at its start (opened from a notice, or shown
// again after a move) keeps the last result: the security page still lists
// its finding with the way to move it, as its headline still counts it.
TEST_F(PaginaAntivirusProva, IlTrovatoRestaNellaPaginaQuandoLaFinestraTornaAllInizio) {
    AntivirusInPagina blocco(controlli_, *osservato_, false);
    blocco.resize(760, 400);
    blocco.show();
    const std::string x = "/home/utente/Scaricati/eicar.com";
    EsitoAntivirus e;
    e.trovati = {trovato(x)};
    avviaScansione(e);
    finisciScansione();
    stato().apriDaAvviso();
    ASSERT_EQ(stato().fase(), F::scelta);
    ASSERT_TRUE(aspettaFinche([&] { return blocco.findChild<RigaPallino*>(QString::fromStdString(x)) != nullptr; }));
    EXPECT_TRUE(blocco.findChild<RigaPallino*>(QString::fromStdString(x))->isEnabled());
    auto* metti = blocco.findChild<QAbstractButton*>("Metti in quarantena (1)");
    ASSERT_NE(metti, nullptr);
    EXPECT_TRUE(metti->isEnabled());
    metti->click();
    EXPECT_EQ(stato().fase(), F::conferma);
}

// Three findings of one rule, two in the same folder: each row, and what a
// screen reader says of it, names its own file; the fifth finding is the one
// more in the details.
TEST_F(PaginaAntivirusProva, OgniRigaDellaPaginaDiSicurezzaNominaIlSuoFile) {
    AntivirusInPagina blocco(controlli_, *osservato_, false);
    blocco.resize(760, 400);
    blocco.show();
    const std::vector<std::string> percorsi{"/home/utente/Scaricati/eicar.com", "/home/utente/Scaricati/eicar-2.txt",
                                            "/home/utente/Scrivania/eicar.com", "/tmp/t3", "/tmp/t4"};
    EsitoAntivirus e;
    for (const auto& p : percorsi) e.trovati.push_back(trovato(p, {{"EICAR", "File di prova"}}));
    avviaScansione(e);
    finisciScansione();
    ASSERT_TRUE(aspettaFinche([&] { return blocco.findChildren<RigaPallino*>().size() == 4u; }));
    // The name a screen reader gives the row's choice: the one that carries the threat.
    const auto nomeScelta = [](const QWidget* r) {
        for (const QWidget* w : r->findChildren<QWidget*>())
            if (w->accessibleName().startsWith("File di prova EICAR")) return w->accessibleName();
        return r->accessibleName();
    };
    std::set<QString> visti;
    for (std::size_t i = 0; i < 3; ++i) {
        const auto* r = blocco.findChild<RigaPallino*>(QString::fromStdString(percorsi[i]));
        ASSERT_NE(r, nullptr) << percorsi[i];
        const QString detto = nomeScelta(r);
        const QString file = QString::fromStdString(percorsi[i].substr(percorsi[i].rfind('/') + 1));
        EXPECT_TRUE(detto.endsWith(file)) << detto.toStdString();
        visti.insert(detto);
    }
    EXPECT_EQ(visti.size(), 3u) << "no two choices read the same, not even one file name in two folders";
    EXPECT_NE(blocco.findChild<QAbstractButton*>("Un altro nei dettagli ›"), nullptr);
}

// A file that stayed where it was shows its whole reason on the security
// page, the command to move it by hand included: the row wraps, never cut.
TEST_F(PaginaAntivirusProva, IlMotivoDiUnFileRimastoSiLeggeIntero) {
    AntivirusInPagina blocco(controlli_, *osservato_, false);
    blocco.resize(760, 400);
    blocco.show();
    const std::string x = "/home/utente/Scaricati/di-root/x";
    EsitoAntivirus e;
    e.trovati = {trovato(x)};
    avviaScansione(e);
    finisciScansione();
    rifiuti[x] = motivoDiUnAltroUtente(x, 0, true);
    stato().chiediConferma();
    stato().confermaESposta();
    ASSERT_TRUE(aspettaFinche([&] { return stato().fase() == FaseAntivirus::fatta; }));
    const QString comando = QString::fromStdString("sudo mv -- '" + x + "' \"$d\"/");
    EXPECT_TRUE(aspettaFinche([&] {
        for (const QLabel* l : blocco.findChildren<QLabel*>())
            if (l->isVisibleTo(&blocco) && l->wordWrap() && l->text().contains(comando) &&
                l->text().startsWith("Non spostato, ") && l->text().contains("di-root/x: è di root, non tuo"))
                return true;
        return false;
    }));
    // Nothing moved: the end says so, and nothing on the page says "Fatto".
    EXPECT_TRUE(aspettaFinche([&] {
        for (const QLabel* l : blocco.findChildren<QLabel*>())
            if (l->isVisibleTo(&blocco) && l->text() == "Non spostato: il file è rimasto dov'era.") return true;
        return false;
    }));
    for (const QLabel* l : blocco.findChildren<QLabel*>())
        EXPECT_FALSE(l->isVisibleTo(&blocco) && l->text().startsWith("Fatto")) << l->text().toStdString();
}

TEST_F(PaginaAntivirusProva, IPuntiniDelGiroSiRiempionoSulPosto) {
    GiroControllo& giro = controlli_.motore().giro();
    mostraInCorsoPerFoto(controlli_.motore(), Sezione::sicurezza, "Cerco virus", 1.0);
    AntivirusNelGiro blocco(controlli_, *osservato_);
    blocco.resize(760, 300);
    blocco.show();
    EsitoAntivirus e;
    e.file = 2400;
    e.numeroRegole = 412;
    avviaScansione(e);
    auto* campo = blocco.findChild<CampoElastico*>();
    ASSERT_NE(campo, nullptr);
    EXPECT_TRUE(campo->isHidden()) << "no dots before the first count";
    QPointer<CampoElastico> primo = campo;
    for (std::int64_t fatti : {1200, 2400}) {
        stato().corsa().riceviAvanzamento("/home/utente/x", fatti, 3000, {});
        EXPECT_TRUE(aspettaFinche([&] { return primo && std::abs(primo->dati().pieni - double(fatti) / 1000) < 1e-9; }));

        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_TRUE(primo) << "a progress line fills the same dots";
        EXPECT_FALSE(primo->isHidden());
        EXPECT_EQ(primo->dati().totale, 3);
        EXPECT_DOUBLE_EQ(primo->dati().pieni, double(fatti) / 1000);
    }
    finisciScansione();
    giro.impostaStato(Sezione::sicurezza, StatoControllo::fatto());
    EXPECT_TRUE(aspettaFinche([&] {
        for (const CampoElastico* c : blocco.findChildren<CampoElastico*>())
            if (c != primo.data()) return true;
        return false;
    }));

    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(primo) << "the result is a new block";
    ASSERT_NE(blocco.findChild<CampoElastico*>(), nullptr);
    EXPECT_DOUBLE_EQ(blocco.findChild<CampoElastico*>()->dati().pieni, 2.4);
}
// A put-back worked with the keyboard alone, on the second of two rows: the
// question's answers take the keyboard on the same row, «Annulla» gives it
// back to that row's «Rimetti a posto», and the row put back is told in the
// list's line that says so, to a screen reader too, before the keyboard goes
// to the row left, never to the top of the page.
TEST_F(PaginaAntivirusProva, RimettereAPostoDaTastieraTieneIlFuocoSullaRiga) {
    const std::vector<std::string> id{"20261216-031742-primo.com", "20261216-031742-secondo.com"};
    {
        std::lock_guard b(blocco_);
        for (const std::string& i : id) {
            ElementoQuarantena e;
            e.id = i;
            e.originale = (luoghi_.casa() / "Downloads" / i.substr(16)).string();
            quarantena.push_back(e);
        }
    }
    pagina_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(pagina_.get(), 30000));

    stato().mostraQuarantena();
    ASSERT_TRUE(aspettaFinche([&] { return tastoDellaRiga(id[0], "Rimetti a posto") && tastoDellaRiga(id[1], "Rimetti a posto"); }));
    premiDaTastiera(tastoDellaRiga(id[1], "Rimetti a posto"));
    EXPECT_TRUE(resta([&] { return tastoDellaRiga(id[1], "Annulla"); })) << "the row's first answer, not " << nomeAFuoco();
    premiDaTastiera(tastoDellaRiga(id[1], "Annulla"));
    EXPECT_TRUE(resta([&] { return tastoDellaRiga(id[1], "Rimetti a posto"); })) << "the row's own button again, not " << nomeAFuoco();
    premiDaTastiera(tastoDellaRiga(id[1], "Rimetti a posto"));
    ASSERT_TRUE(aspettaFinche([&] { return tastoDellaRiga(id[1], "Sì, rimetti"); }));
    // What a screen reader is told, in order: the outcomes and the focus changes, by name.
    std::vector<std::string> detti;
    esitoAnnunciato = [&](QWidget* w) { detti.push_back("alert: " + w->accessibleName().toStdString()); };
    const auto ascolto = QObject::connect(qApp, &QApplication::focusChanged, [&](QWidget*, QWidget* ora) {
        if (ora) detti.push_back("focus: " + ora->accessibleName().toStdString());
    });
    // Both ears go with this test, whichever way it ends.
    struct Orecchie {
        QMetaObject::Connection c;
        ~Orecchie() {
            QObject::disconnect(c);
            esitoAnnunciato = nullptr;
        }
    } orecchie{ascolto};
    // From the press on, as a screen reader hears it.
    QAbstractButton* si = tastoDellaRiga(id[1], "Sì, rimetti");
    ASSERT_NE(si, nullptr);
    si->setFocus(Qt::TabFocusReason);
    smaltisciEventi();
    std::optional<FuochiUditi> uditi;
    uditi.emplace();
    QTest::keyClick(si, Qt::Key_Return);
    ASSERT_TRUE(aspettaFinche([&] { return riga(id[1]) == nullptr; }));
    // The keyboard is on the words that tell the put-back, and only there: a
    // screen reader reads them on the focus; the row left is the next Tab.
    const std::string detto = "secondo.com è tornato al suo posto, in ~/Downloads";
    const auto esito = [&]() -> QWidget* { return pagina_->findChild<QWidget*>(QStringLiteral("esitoRimesso")); };
    EXPECT_TRUE(resta(esito)) << "the outcome, not " << nomeAFuoco();
    QObject::disconnect(ascolto);
    // One key, one word: the outcome's, with nothing heard on the way there.
    ASSERT_EQ(uditi->uditi().size(), 1u) << uditi->elenco();
    EXPECT_EQ(uditi->uditi().front().nome.toStdString(), detto) << uditi->elenco();
    uditi.reset();
    EXPECT_TRUE(mostra(vista(), QString::fromStdString(detto)));
    std::string tutti;
    for (const std::string& d : detti) tutti += d + " | ";
    // Told once, before the keyboard comes to the words; on the way only the
    // pressed button's own copies and the words themselves, never another control.
    const auto quando = [&](const std::string& evento) { return std::find(detti.begin(), detti.end(), evento) - detti.begin(); };
    EXPECT_EQ(std::count(detti.begin(), detti.end(), "alert: " + detto), 1) << tutti;
    EXPECT_LT(quando("alert: " + detto), quando("focus: " + detto)) << tutti;
    ASSERT_FALSE(detti.empty());
    EXPECT_EQ(detti.back(), "focus: " + detto) << tutti;
    for (const std::string& d : detti)
        EXPECT_TRUE(d == "focus: Sì, rimetti: secondo.com" || d == "focus: " + detto || d == "alert: " + detto) << tutti;
    QTest::keyClick(fuoco(), Qt::Key_Tab);
    EXPECT_TRUE(resta([&] { return tastoDellaRiga(id[0], "Rimetti a posto"); })) << "the row left, not " << nomeAFuoco();

    // Asking about another row no longer tells it.
    premiDaTastiera(tastoDellaRiga(id[0], "Rimetti a posto"));
    EXPECT_TRUE(aspettaFinche([&] { return tastoDellaRiga(id[0], "Sì, rimetti") && !mostra(vista(), QString::fromStdString(detto)); }));
}

// A put-back asked by the pointer, the keyboard left on the list's other row
// (a click draws no ring): the keyboard goes to that row's «Annulla», heard
// with its question, shown whole; for a file of the user's and for one only
// root can put back, whose question says where it goes before the password.
TEST_F(PaginaAntivirusProva, RimettereAPostoColPuntatoreApreSuAnnullaConLaDomandaIntera) {
    struct Caso {
        const char* id;
        std::string originale;
        bool diRoot;
    };
    const std::vector<Caso> casi{{"20261216-031742-tuo.com", (luoghi_.casa() / "Downloads" / "tuo.com").string(), false},
                                 {"20261216-031742-eicar.com", "/opt/prova-casa/bin/eicar.com", true}};
    {
        std::lock_guard b(blocco_);
        for (const Caso& c : casi) {
            ElementoQuarantena e;
            e.id = c.id;
            e.originale = c.originale;
            if (c.diRoot) e.aiutante = c.id;   // the helper keeps it under the same name
            quarantena.push_back(e);
        }
    }
    pagina_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(pagina_.get(), 30000));
    stato().mostraQuarantena();
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.id);
        const std::string altro = casi[c.diRoot ? 0 : 1].id;
        ASSERT_TRUE(aspettaFinche([&] { return tastoDellaRiga(c.id, "Rimetti a posto") && tastoDellaRiga(altro, "Rimetti a posto"); }));
        tastoDellaRiga(altro, "Rimetti a posto")->setFocus(Qt::TabFocusReason);
        QTest::mouseClick(tastoDellaRiga(c.id, "Rimetti a posto"), Qt::LeftButton);
        ASSERT_TRUE(aspettaFinche([&] { return tastoDellaRiga(c.id, "Sì, rimetti"); }));
        EXPECT_TRUE(resta([&] { return tastoDellaRiga(c.id, "Annulla"); })) << "the row's way back, not " << nomeAFuoco();
        QAbstractButton* annulla = tastoDellaRiga(c.id, "Annulla");
        ASSERT_NE(annulla, nullptr);
        EXPECT_EQ(domandaNonIntera(*pagina_, *annulla), "");
        QTest::mouseClick(annulla, Qt::LeftButton);
        EXPECT_TRUE(resta([&] { return tastoDellaRiga(c.id, "Rimetti a posto"); })) << "the row's own button again, not " << nomeAFuoco();
    }
}

// A put-back root did ends, as the user's own does, in a line of its own:
// root's words on what it read back at the place, not Velto's guess.
TEST_F(PaginaAntivirusProva, IlRitornoDiRootDiceCiòCheRootHaRiletto) {
    const std::string id = "20261216-031742-eicar.com";
    const std::string originale = (luoghi_.radice() / "opt/prova/bin/eicar.com").string();
    {
        std::lock_guard b(blocco_);
        ElementoQuarantena e;
        e.id = id;
        e.originale = originale;
        e.aiutante = "1-0A0B0C0D";
        quarantena.push_back(e);
    }
    stato().mostraQuarantena();
    ASSERT_TRUE(aspettaFinche([&] { return tastoDellaRiga(id, "Rimetti a posto"); }));
    tastoDellaRiga(id, "Rimetti a posto")->click();
    ASSERT_TRUE(aspettaFinche([&] { return tastoDellaRiga(id, "Sì, rimetti"); }));
    tastoDellaRiga(id, "Sì, rimetti")->click();
    const auto esito = [&]() -> QWidget* { return pagina_->findChild<QWidget*>(QStringLiteral("esitoRimesso")); };
    ASSERT_TRUE(aspettaFinche([&] { return esito() != nullptr; }));
    EXPECT_EQ(esito()->accessibleName().toStdString(), esitoRimessoDallaRadice(originale, 4096));
    EXPECT_EQ(riga(id), nullptr);
}

// The keyboard handed to the page (the alert's «Apri l'Antivirus» asks for it)
// goes to an arrival, never to the watchdog's switches, which a stray Space
// would turn off. After «Sì, sposta» a screen reader hears one word, on the
// words that tell how that arrival's move ended: why it stayed, under its own
// row, with its «Metti in quarantena» the next Tab; or its line in quarantine,
// with the first arrival left the next Tab. Never another arrival's button.
TEST_F(PaginaAntivirusProva, IlFuocoVaAllArrivoENonAgliInterruttori) {
    using Lv = EsitoArrivo::Livello;
    const fs::path scaricati = luoghi_.casa() / "Downloads";
    for (const char* n : {"primo.sh", "secondo.sh"}) scriviFile(scaricati / n, "x");
    const EsitoArrivo primo = arrivo(scaricati / "primo.sh", Lv::pericoloso, EsitoArrivo::Tipo::copione, 2);
    const EsitoArrivo secondo = arrivo(scaricati / "secondo.sh", Lv::pericoloso, EsitoArrivo::Tipo::copione, 1);
    conArrivi({primo, secondo});
    pagina_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(pagina_.get(), 30000));
    const auto suUnInterruttore = [&] { return fuoco() && eSoloDaScegliere(fuoco()); };

    // From the quarantine list, as the alert finds the page.
    stato().mostraQuarantena();
    ASSERT_TRUE(aspettaFinche([&] { return vista().contenuto() == "quarantena"; }));
    apriAntivirusDaAvviso(controlli_.motore(), stato());
    fuocoDovutoA(pagina_.get());
    EXPECT_TRUE(resta([&] { return tastoDellaRiga(primo.id(), "Metti in quarantena"); })) << "the first arrival, not " << nomeAFuoco();

    // «Sì, sposta» on `a`'s row from the keyboard, heard from the press until the move has ended.
    const auto sposta = [&](const EsitoArrivo& a, const std::function<bool()>& finito) {
        premiDaTastiera(tastoDellaRiga(a.id(), "Metti in quarantena"));
        EXPECT_TRUE(aspettaFinche([&] { return tastoDellaRiga(a.id(), "Sì, sposta"); }));
        QAbstractButton* si = tastoDellaRiga(a.id(), "Sì, sposta");
        auto uditi = std::make_unique<FuochiUditi>();
        if (!si) return uditi;
        si->setFocus(Qt::TabFocusReason);
        smaltisciEventi();
        uditi->dimentica();
        QTest::keyClick(si, Qt::Key_Return);
        EXPECT_TRUE(aspettaFinche(finito));
        return uditi;
    };
    // The words that tell the end, with the keyboard on them and heard once.
    const auto sentitaLaFine = [&](std::unique_ptr<FuochiUditi> uditi, const std::function<QWidget*()>& parole) {
        EXPECT_TRUE(resta(parole)) << "the words that tell the end, not " << nomeAFuoco();
        ASSERT_EQ(uditi->uditi().size(), 1u) << uditi->elenco();
        ASSERT_NE(parole(), nullptr);
        EXPECT_EQ(uditi->uditi().front().nome, QAccessible::queryAccessibleInterface(parole())->text(QAccessible::Name))
            << uditi->elenco();
        EXPECT_EQ(uditi->lasciatoAltrove(), "");
        EXPECT_TRUE(sonoParoleDellaFine(parole()));
    };
    const auto esitoNellaRiga = [&](const EsitoArrivo& a) {
        return [&, id = a.id()]() -> QWidget* {
            QWidget* r = riga(id);
            return r ? r->findChild<QWidget*>(nomeEsitoArrivo) : nullptr;
        };
    };
    const auto lineaInQuarantena = [&](const char* nome) {
        return [&, nome]() -> QWidget* {
            QWidget* sezione = riga("arrivi");
            for (QLabel* l : sezione ? sezione->findChildren<QLabel*>(nomeEsitoArrivo) : QList<QLabel*>{})
                if (l->text().startsWith(QString::fromUtf8(nome) + " è in quarantena")) return l;
            return nullptr;
        };
    };

    // A move that fails: why, under its own arrival; that arrival is asked again one Tab on.
    const fs::path radice = luoghi_.luoghi().quarantenaUtente();
    scriviFile(radice, "non una cartella");
    sentitaLaFine(sposta(secondo, [&] { return vista().domandaArrivo().errore().has_value(); }), esitoNellaRiga(secondo));
    QTest::keyClick(fuoco(), Qt::Key_Tab);
    EXPECT_TRUE(resta([&] { return tastoDellaRiga(secondo.id(), "Metti in quarantena"); })) << "its own arrival, not " << nomeAFuoco();
    fs::remove(radice);

    // A move that worked: its line in quarantine; the arrival left is one Tab on.
    const auto spostato = [&](const EsitoArrivo& a) {
        return [&, id = a.id()] { return !vista().domandaArrivo().chiesto() && !tastoDellaRiga(id, "Sì, sposta"); };
    };
    sentitaLaFine(sposta(secondo, spostato(secondo)), lineaInQuarantena("secondo.sh"));
    QTest::keyClick(fuoco(), Qt::Key_Tab);
    EXPECT_TRUE(resta([&] { return tastoDellaRiga(primo.id(), "Metti in quarantena"); })) << "the arrival left, not " << nomeAFuoco();
    // The start's column as it stands now, by the keyboard audit's rules.
    ASSERT_NE(riga("scelta"), nullptr);
    controllaFermate(*riga("scelta"), "sicurezza", "an arrival moved, another left");

    // The last one moved: its own line, and still no switch takes the keyboard.
    sentitaLaFine(sposta(primo, spostato(primo)), lineaInQuarantena("primo.sh"));
    EXPECT_FALSE(suUnInterruttore()) << nomeAFuoco();
    EXPECT_FALSE(lineaInQuarantena("secondo.sh")()) << "only the last move's line is told";
}

// The watchdog's rows switch a setting each: a screen reader hears a check
// box named by the setting, in its state, with the row's word as the detail,
// and its toggle turns the setting over as a click does.
TEST_F(PaginaAntivirusProva, GliInterruttoriDellaSentinellaDiconoSeSonoAccesi) {
    Sentinella& w = sentinella().motore();
    const auto casella = [&](const QString& nome) { return accessibile(pagina_.get(), nome, QAccessible::CheckBox); };
    struct Caso {
        QString nome;
        std::function<bool()> acceso;
    };
    for (const Caso& c : {Caso{"In tempo reale", [&] { return w.accesa(); }}, Caso{"Impronte in rete", [&] { return w.rete(); }},
                          Caso{"Parte all'accesso", [&] { return w.accesso() == Sentinella::Accesso::si; }}}) {
        QAccessibleInterface* i = casella(c.nome);
        ASSERT_NE(i, nullptr) << c.nome.toStdString() << " among: " << nomiAccessibili(pagina_.get());
        EXPECT_EQ(i->state().checked, c.acceso()) << c.nome.toStdString();
        EXPECT_FALSE(i->text(QAccessible::Description).isEmpty()) << c.nome.toStdString();
    }
    const bool prima = w.accesa();
    QAccessibleInterface* tempoReale = casella(QStringLiteral("In tempo reale"));
    ASSERT_NE(tempoReale->actionInterface(), nullptr);
    tempoReale->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_EQ(w.accesa(), !prima);
    EXPECT_TRUE(aspettaFinche([&] {
        QAccessibleInterface* dopo = casella(QStringLiteral("In tempo reale"));
        return dopo && dopo->state().checked == !prima &&
               dopo->text(QAccessible::Description) == QString::fromUtf8(prima ? "spenta" : "accesa");
    }));
    w.impostaAccesa(prima);
}

// A row a program of the user wrote into the history, naming a file of the
// system as dangerous, is shown with its name and nothing it claims: no
// level, no words of Velto's, no move, no «Lascia».
TEST_F(PaginaAntivirusProva, UnaRigaScrittaDaUnProgrammaNonSiMostraComeVerdettoDiVelto) {
    using Lv = EsitoArrivo::Livello;
    const fs::path tool = luoghi_.radice() / "opt/tool";
    scriviFile(tool, "x");
    EsitoArrivo falsa = arrivo(tool, Lv::pericoloso, EsitoArrivo::Tipo::programma, 1);
    falsa.titolo = "tool · Trojan.Linux.Miner nel file scaricato";
    falsa.spiegazione = "Pericoloso. Velto l'ha riconosciuto: è un programma che ruba dati.";
    conStoria({falsa});
    QWidget* sezione = riga("arrivi");
    ASSERT_NE(sezione, nullptr);
    EXPECT_TRUE(mostra(*sezione, "Ultimi arrivi: Velto li controlla di nuovo"));
    EXPECT_FALSE(mostra(*sezione, "Arrivati e da guardare"));
    for (const QLabel* l : pagina_->findChildren<QLabel*>())
        EXPECT_FALSE(l->text().contains("Trojan") || l->text().contains("ruba dati")) << l->text().toStdString();
    for (const char* tasto : {"Metti in quarantena", "Lascia"})
        EXPECT_EQ(pagina_->findChild<QAbstractButton*>(tasto), nullptr) << tasto;
    fotografa("arrivo-riletto");
}

}  // namespace
}  // namespace velto
