#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QTest>
#include <QRegularExpression>
#include <QSignalSpy>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <future>

#include "Prove/FotoFerma.h"
#include "interfaccia/AccessibiliDiProva.h"
#include "interfaccia/AppDiProva.h"
#include "interfaccia/FuochiUditi.h"
#include "interfaccia/Controlli/BarreRisultato.h"
#include "interfaccia/Condivisi/Controlli.h"
#include "interfaccia/FinestraGrande/AmbienteGuscio.h"
#include "interfaccia/PagineDiProva.h"
#include "interfaccia/TitoliContati.h"
#include "interfaccia/Puntini/Aspetto.h"
#include "interfaccia/Puntini/FigurePuntini.h"
#include "interfaccia/Puntini/GuidaTastiera.h"
#include "interfaccia/Puntini/CasellaElenco.h"
#include "interfaccia/Puntini/Pallino.h"
#include "interfaccia/Puntini/Tasti.h"
#include "interfaccia/Spazio/ModaleChiudi.h"
#include "interfaccia/PagineAPassi/PezziSpazio.h"
#include "interfaccia/Spazio/RigaVoce.h"
#include "interfaccia/Spazio/SpazioPieno.h"
#include "motore/Controlli/VistaSpazio.h"
#include "motore/Formato/FormatoByte.h"
#include "motore/Pulizia/EsecuzioneSpazio.h"
#include "motore/Pulizia/PreparaPassi.h"
#include "motore/Puntini/TestiKit.h"
#include "supporto/Fixture.h"
#include "supporto/PianificatoreFinto.h"

namespace velto {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

VoceSpazio voce(const std::string& id, int grado, const std::string& gruppo, std::vector<std::string> percorsi,
                std::int64_t byte, VoceSpazio::Azione azione = VoceSpazio::Azione::elimina(),
                std::optional<std::string> appDaChiudere = std::nullopt) {
    VoceSpazio v;
    v.app = std::move(appDaChiudere);
    v.appChiusa = v.app.has_value();
    v.id = id;
    v.grado = grado;
    v.gruppo = gruppo;
    v.titolo = "Voce " + id;
    v.percorsi = std::move(percorsi);
    v.byte = byte;
    v.contato = byte;
    v.azione = std::move(azione);
    v.spiegazione = "Si ricrea da sola.";
    v.cosaPerdi = "niente";
    v.consigliato = grado == 1;
    return v;
}

// The page over a check whose analysis is a fixture home: the dry run and the
// run are the product's own, on files the test made; work meant for another
// thread waits in a queue the test empties, so each phase can be looked at.
class PaginaSpazio : public ::testing::Test {
protected:
    void SetUp() override {
        prova::appDiProva();
        impostaOrologio(orologio_);
        impostaPianificatore(pianificatore_);
        const fs::path casa = luoghi_.casa();
        prova::scriviFile(casa / ".cache/app/a.bin", std::string(2'000'000, 'a'));
        prova::scriviFile(casa / "Downloads/vecchio.deb", std::string(3'000'000, 'b'));
        prova::scriviFile(casa / "Library/Logs/x.log", std::string(1'500'000, 'c'));
        analisi_.voci = {
            voce("cache", 1, "Cache delle app", {(casa / ".cache/app").string()}, 2'000'000, VoceSpazio::Azione::elimina(),
                 "Pittore"),
            voce("log", 1, "Log e rapporti di errore", {(casa / "Library/Logs/x.log").string()}, 1'500'000),
            voce("deb", 3, "Installatori vecchi", {(casa / "Downloads/vecchio.deb").string()}, 3'000'000,
                 VoceSpazio::Azione::cestino()),
            voce("sparita", 2, "Cache delle app", {(casa / "non-esiste").string()}, 4'000'000),
        };
        auto esclusa = voce("inuso", 2, "Cache delle app", {(casa / ".cache/inuso").string()}, 9'000'000);
        esclusa.esclusa = true;
        analisi_.voci.push_back(esclusa);
        analisi_.datiApp = {DatoApp{"WhatsApp", 10737418240, (casa / ".var/app/wa").string(), "Si alleggerisce dall'app.", {}}};
        analisi_.avvisi = {"Il Cestino di un disco esterno non l'ho aperto."};

        ServiziControlli s;
        s.sfondo = [this](std::function<void()> lavoro) { coda_.push_back(std::move(lavoro)); };
        s.analizzaSpazio = [this](GradoControllo, Avanzamento, ServiziControlli::FineAnalisi fine) {
            fine(analisi_);
            return std::function<void()>([] {});
        };
        s.preparaPassi = [](const std::vector<VoceSpazio>& v, const std::set<std::string>& n) {
            return preparaPassiPulizia(v, n);
        };
        s.nomiAppAperte = [this] {
            lettura_.wait();
            return inEsecuzione_;
        };
        s.appAncoraAperte = [this](const std::vector<VoceSpazio>&) { return aperte_; };
        s.eseguiPulizia = [this](const std::vector<PassoPulizia>& p, const std::string& o, const EventoPulizia& e,
                                 double) { return esitoDato_ ? *esitoDato_ : eseguiPulizia(p, o, e, 0); };
        s.discoAvvio = [] { return std::optional<SpazioDisco>(SpazioDisco{50'000'000'000, 100'000'000'000}); };
        c_.motore().impostaServizi(std::move(s));
        c_.motore().giro().controllaSezione(Sezione::spazio);
        svuotaCoda();
        pianificatore_->scorri(5s);
    }
    void TearDown() override {
        impostaPianificatore(std::shared_ptr<Pianificatore>(std::shared_ptr<Pianificatore>{}, &prova::pianificatoreDiProva()));
        impostaOrologio(nullptr);
    }
    void svuotaCoda() {
        while (!coda_.empty()) {
            auto f = std::move(coda_.front());
            coda_.pop_front();
            f();
        }
    }
    // The page in both schemes, with its bar; with FOTO_SPAZIO set, saved there.
    void fotografa(const std::string& nome, const SpazioPieno* come = nullptr) {
        for (Schema schema : {Schema::chiaro, Schema::scuro}) {
            QWidget ospite;
            impostaSchema(&ospite, schema);
            ospite.resize(860, 700);
            ospite.setAutoFillBackground(true);
            QPalette pal;
            pal.setColor(QPalette::Window, qColore(Inchiostri::per(schema).fondo));
            ospite.setPalette(pal);
            auto* pagina = new SpazioPieno(c_, &ospite);
            if (come) {
                // The same groups and details open as on the page under test.
                pagina->apertiModificabili() = come->aperti();
                pagina->dettagliModificabili() = come->dettagli();
                pagina->ridisegna();
            } else {
                // As the pictures show it: the groups of the first two grades open.
                Prove::apriGruppiDelloSpazio(*pagina);
            }
            pagina->setGeometry(24, 24, 812, 580);
            auto* barra = new BarraSpazio(c_, &ospite);
            barra->setGeometry(24, 620, 812, 56);
            ospite.show();
            ASSERT_TRUE(prova::vistaFerma(ospite));
            const QImage foto = ospite.grab().toImage();
            if (const char* cartella = std::getenv("FOTO_SPAZIO")) {
                fs::create_directories(cartella);
                foto.save(QString::fromStdString(
                    (fs::path(cartella) / (nome + (schema == Schema::chiaro ? "-chiaro.png" : "-scuro.png"))).string()));
            }
        }
    }
    template <class T>
    T* trova(QWidget& w, const QString& nome) {
        return w.findChild<T*>(nome);
    }
    void premi(QWidget& w, const QString& nome) {
        auto* p = trova<Premibile>(w, nome);
        ASSERT_TRUE(p) << nome.toStdString();
        p->premi();
        prova::smaltisciEventi();
    }

    prova::LuoghiDiProva luoghi_;
    std::shared_ptr<OrologioFinto> orologio_ = std::make_shared<OrologioFinto>(std::chrono::system_clock::now());
    std::shared_ptr<prova::PianificatoreFinto> pianificatore_ = std::make_shared<prova::PianificatoreFinto>(orologio_);
    Controlli c_;
    AnalisiSpazio analisi_;
    std::deque<std::function<void()>> coda_;
    std::vector<std::string> aperte_;
    std::optional<EsitoSpazio> esitoDato_;   // when set, what the run returns instead of cleaning
    // What the check's reader of the running apps answers, once `lettura_` lets it.
    std::set<std::string> inEsecuzione_;
    std::shared_future<void> lettura_ = [] {
        std::promise<void> subito;
        subito.set_value();
        return subito.get_future().share();
    }();
};

TEST_F(PaginaSpazio, DallaSceltaAlRisultatoSulDisco) {
    MotoreControlli& m = c_.motore();
    SpazioPieno pagina(c_);
    pagina.resize(800, 2000);
    pagina.show();
    ASSERT_TRUE(prova::aspettaFinche([&] { return trova<QWidget>(pagina, "sezione:1") != nullptr; }));
    // Sections by grade, the grade of only kept-out items has none; boxes around them.
    EXPECT_TRUE(trova<QWidget>(pagina, "sezione:1"));
    EXPECT_TRUE(trova<QWidget>(pagina, "sezione:2"));
    EXPECT_TRUE(trova<QWidget>(pagina, "sezione:3"));
    EXPECT_FALSE(trova<QWidget>(pagina, "sezione:4"));
    EXPECT_TRUE(trova<QWidget>(pagina, "Dati delle app"));
    EXPECT_TRUE(trova<QWidget>(pagina, "Tenute fuori"));
    EXPECT_TRUE(trova<QWidget>(pagina, "Da sapere"));
    EXPECT_FALSE(trova<QWidget>(pagina, "niente"));
    fotografa("1-scelta");

    // The section's dot chooses the whole section; a group opens to its rows and details.
    EXPECT_EQ(m.spazio().scelteSpazio(), (std::set<std::string>{"cache", "log"}));
    auto* sezione3 = trova<QWidget>(pagina, "sezione:3");
    premi(*sezione3, "sceltaSezione");
    EXPECT_TRUE(m.spazio().scelteSpazio().contains("deb"));
    premi(*trova<QWidget>(pagina, "gruppo:2|Cache delle app"), "sceltaGruppo");
    EXPECT_TRUE(m.spazio().scelteSpazio().contains("sparita"));
    EXPECT_FALSE(m.spazio().scelteSpazio().contains("inuso"));   // kept out: never chosen
    premi(*trova<QWidget>(pagina, "gruppo:1|Cache delle app"), "apriGruppo");
    ASSERT_TRUE(prova::aspettaFinche([&] { return trova<RigaVoce>(pagina, "voce:cache") != nullptr; }));
    auto* riga = trova<RigaVoce>(pagina, "voce:cache");
    ASSERT_TRUE(riga);
    EXPECT_TRUE(riga->dati().scelta);
    riga->premiDettagli();
    EXPECT_TRUE(prova::aspettaFinche([&] { return trova<QWidget>(pagina, "Mostra nella cartella") != nullptr; }));
    EXPECT_TRUE(pagina.dettagli().contains("cache"));
    EXPECT_TRUE(trova<QWidget>(pagina, "Mostra nella cartella"));
    fotografa("2-dettagli", &pagina);

    // Confirmation: what goes for ever, what to the Trash, what is skipped.
    m.spazio().avviaPuliziaSpazio();
    svuotaCoda();
    ASSERT_EQ(m.spazio().rifSpazio(), Rifinitura::conferma);
    EXPECT_TRUE(prova::aspettaFinche([&] { return trova<QWidget>(pagina, "Si cancellano per sempre") != nullptr; }));
    EXPECT_TRUE(trova<QWidget>(pagina, "Si cancellano per sempre"));
    EXPECT_TRUE(trova<QWidget>(pagina, "Vanno nel Cestino"));
    EXPECT_TRUE(trova<QWidget>(pagina, "Salto"));
    fotografa("3-conferma");

    m.spazio().confermaPuliziaSpazio();
    m.spazio().confermaPuliziaSpazio();
    EXPECT_EQ(coda_.size(), 2u);   // the run once, and the disk reading beside it
    prova::smaltisciEventi();
    fotografa("4-lavoro");
    svuotaCoda();
    pianificatore_->scorri(3s);
    svuotaCoda();
    ASSERT_EQ(m.spazio().rifSpazio(), Rifinitura::fatta);
    EXPECT_TRUE(prova::aspettaFinche([&] { return trova<QWidget>(pagina, "liberati") != nullptr; }));
    auto* liberati = trova<QWidget>(pagina, "liberati");
    ASSERT_TRUE(liberati);
    // The drawn figure is on the screen reader's tree, number and unit together.
    QAccessibleInterface* cifra = QAccessible::queryAccessibleInterface(liberati);
    EXPECT_EQ(cifra->role(), QAccessible::StaticText);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9]+(,[0-9]+)? (byte|kB|MB) liberati$"))
                    .match(cifra->text(QAccessible::Name))
                    .hasMatch())
        << cifra->text(QAccessible::Name).toStdString();
    fotografa("5-fatta");

    // On disk: the caches are gone, the installer is in the Trash, the log has the run.
    const fs::path casa = luoghi_.casa();
    EXPECT_FALSE(fs::exists(casa / "Library/Logs/x.log"));
    EXPECT_FALSE(fs::exists(casa / ".cache/app"));
    EXPECT_FALSE(fs::exists(casa / "Downloads/vecchio.deb"));
    EXPECT_TRUE(fs::exists(luoghi_.luoghi().cestino() / "files/vecchio.deb"));
    const std::string registro = prova::leggiFile(luoghi_.luoghi().registroPulizie());
    EXPECT_NE(registro.find(" · analisi intermedia dello spazio\n"), std::string::npos) << registro;
    ASSERT_TRUE(m.spazio().esitoSpazio());
    EXPECT_EQ(m.spazio().esitoSpazio()->saltate.size(), 1u);   // the item whose path vanished
}

// The end of a removal as the person reads it: a run that only moved to the
// Trash shows no bytes freed above zero, and the Trash's bytes on a line of
// their own; an item done in part has the warning colour's dot, never the
// green of one done whole; a run where nothing went is closed with "Chiudi".
// Figures that each alone would not add up (1,04 MB twice under «2,1 MB»):
// the groups under their section's «su», and the sections' chosen figures
// under «Togli», read as a reader adds them.
TEST_F(PaginaSpazio, LeCifreSottoUnTotaleSiSommanoComeStampate) {
    MotoreControlli& m = c_.motore();
    const fs::path casa = luoghi_.casa();
    analisi_.voci = {
        voce("a", 1, "Cache delle app", {(casa / ".cache/app").string()}, 1'040'000),
        voce("b", 1, "Log e rapporti di errore", {(casa / "Library/Logs/x.log").string()}, 1'040'000),
        voce("c", 2, "Cache delle app", {(casa / "Downloads/vecchio.deb").string()}, 1'040'000),
    };
    m.giro().controllaSezione(Sezione::spazio);
    svuotaCoda();
    pianificatore_->scorri(5s);
    m.spazio().impostaScelteSpazio({"a", "c"});
    QWidget ospite;
    auto* l = new QVBoxLayout(&ospite);
    auto* pagina = new SpazioPieno(c_);
    l->addWidget(pagina, 1);
    l->addWidget(new BarraSpazio(c_));
    ospite.resize(860, 1400);
    ospite.show();
    prova::smaltisciEventi();
    EXPECT_TRUE(prova::haTesto(ospite, QStringLiteral("su 2,1 MB")));
    EXPECT_TRUE(prova::haTesto(ospite, QStringLiteral("1,1 MB")));
    for (const std::string& d : prova::titoliCheNonContano(ospite)) ADD_FAILURE() << d;
}

TEST_F(PaginaSpazio, LaFineSeparaLiberatiECestinoEColoraCiòCheÈFattoInParte) {
    MotoreControlli& m = c_.motore();
    // The 3,5 MB chosen to go for good, against what the disk freed: another figure is said in words.
    struct Caso {
        EsitoSpazio esito;
        const char* chiudi;
        const char* scarto;   // empty: the two read the same
    };
    const Caso casi[] = {
        {EsitoSpazio{50'000'000'000, 50'000'000'000, 3'000'000, {"Voce deb · 3 MB · nel Cestino (1 elemento)"}, {}, 0},
         "Fatto", "Dei 3,5 MB scelti da togliere per sempre, il disco non ha liberato niente: dall'analisi quei file sono cambiati."},
        {EsitoSpazio{50'000'000'000, 50'000'000'000, 0, {"Voce cache · 2 MB · eliminato (1 elemento)"}, {}, 2'500'000,
                     {"Voce log · 500 kB · eliminato in parte: 1 elemento via, 1 elemento non si è cancellato: x"}},
         "Fatto",
         "Dei 3,5 MB scelti da togliere per sempre, il disco ne ha liberati 2,5 MB: il resto è rimasto, come dicono le righe qui "
         "sotto."},
        {EsitoSpazio{50'000'000'000, 50'000'000'000, 0, {}, {"Voce cache: 1 elemento non si è cancellato: x"}, 0},
         "Chiudi",
         "Dei 3,5 MB scelti da togliere per sempre, il disco non ha liberato niente: il resto è rimasto, come dicono le righe qui "
         "sotto."},
        {EsitoSpazio{50'000'000'000, 50'000'000'000, 0,
                     {"Voce cache · 2 MB · eliminato (1 elemento)", "Voce log · 1,5 MB · eliminato (1 elemento)"}, {}, 3'480'000},
         "Fatto", ""},
    };
    for (const auto& c : casi) {
        esitoDato_ = c.esito;
        SpazioPieno pagina(c_);
        pagina.resize(800, 2000);
        pagina.show();
        BarraSpazio barra(c_);
        m.spazio().impostaScelteSpazio({"cache", "log"});   // a run leaves nothing chosen
        m.spazio().avviaPuliziaSpazio();
        ASSERT_TRUE(prova::aspettaFinche([&] {
            svuotaCoda();
            return m.spazio().rifSpazio() == Rifinitura::conferma;
        }));
        m.spazio().confermaPuliziaSpazio();
        ASSERT_TRUE(prova::aspettaFinche([&] {
            svuotaCoda();
            pianificatore_->scorri(500ms);
            return m.spazio().rifSpazio() == Rifinitura::fatta;
        }));
        ASSERT_TRUE(prova::aspettaFinche([&] { return trova<Cifra>(pagina, "liberati") != nullptr; }));
        const Cifra* cifra = trova<Cifra>(pagina, "liberati");
        const auto [numero, unita] = cifraLiberati(c.esito.rimossi);
        EXPECT_EQ((cifra->numero() + " " + cifra->unita()).toStdString(), numero + " " + unita);
        bool cestino = false;
        for (const QLabel* l : pagina.findChildren<QLabel*>())
            cestino |= l->text().toStdString() ==
                       "Nel Cestino " + testoByte(c.esito.nelCestino) + ": tornano liberi quando lo svuoti.";
        EXPECT_EQ(cestino, c.esito.nelCestino > 0);
        const auto* scarto = pagina.findChild<QLabel*>(QStringLiteral("scarto"));
        EXPECT_EQ(scarto ? scarto->text().toStdString() : std::string(), c.scarto);
        // Each line's dot: green for a line done whole, the warning colour for one in part or skipped.
        const Inchiostri k = inchiostriDi(&pagina);
        const std::pair<const char*, Colore> righe[] = {
            {"riga:fatta", k.verde}, {"riga:inParte", k.segnale}, {"riga:saltata", k.segnale}};
        for (const auto& [nome, colore] : righe) {
            const auto trovate = pagina.findChildren<QWidget*>(QString::fromUtf8(nome));
            const std::size_t attese = std::string(nome) == "riga:fatta"     ? c.esito.fatte.size()
                                       : std::string(nome) == "riga:inParte" ? c.esito.inParte.size()
                                                                             : c.esito.saltate.size();
            ASSERT_EQ(static_cast<std::size_t>(trovate.size()), attese) << nome;
            for (QWidget* r : trovate) {
                auto* b = r->findChild<Bollino*>();
                ASSERT_TRUE(b);
                const QImage img = b->grab().toImage();
                EXPECT_EQ(img.pixelColor(img.width() / 2, img.height() / 2).rgb(), qColore(colore).rgb()) << nome;
            }
        }
        auto* chiudi = barra.findChild<QAbstractButton*>(QStringLiteral("Fatto"));
        ASSERT_TRUE(chiudi);
        EXPECT_EQ(chiudi->text().toStdString(), c.chiudi);
        m.spazio().chiudiEsitoSpazio();
        ASSERT_TRUE(prova::aspettaFinche([&] {
            svuotaCoda();
            pianificatore_->scorri(500ms);
            return m.spazio().rifSpazio() == Rifinitura::scelta && !m.spazio().ricontrollo();
        }));
    }
}

// The list from the keyboard alone: Tab enters it on the first section's
// tick, the arrows walk the ticks of sections, groups and items as shown,
// Space chooses as a click does and the section's figure follows, the
// keyboard staying on the tick it pressed; Tab leaves the list.
TEST_F(PaginaSpazio, LaTastieraScorreLeSpunteESceglieComeUnClic) {
    MotoreControlli& m = c_.motore();
    SpazioPieno pagina(c_);
    pagina.resize(800, 600);
    pagina.show();
    pagina.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&pagina, 30000));
    premi(*trova<QWidget>(pagina, "gruppo:1|Log e rapporti di errore"), "apriGruppo");
    ASSERT_TRUE(prova::aspettaFinche([&] { return trova<RigaVoce>(pagina, "voce:log") != nullptr; }));
    auto fuoco = [] { return QApplication::focusWidget(); };
    auto nome = [&] { return fuoco() ? fuoco()->accessibleName() : QString(); };
    QWidget* mappa = trova<QWidget>(pagina, "Apri la mappa");
    mappa->setFocus(Qt::TabFocusReason);
    QTest::keyClick(mappa, Qt::Key_Tab);
    EXPECT_EQ(nome(), QString::fromUtf8(sezioniSpazio()[0].titolo));
    for (int i = 0; i < 10 && nome() != "Voce log"; ++i) {
        QWidget* prima = fuoco();
        QTest::keyClick(prima, Qt::Key_Down);
        ASSERT_NE(fuoco(), prima) << "Down moves on from " << prima->accessibleName().toStdString();
        ASSERT_TRUE(casellaDi(fuoco())) << nome().toStdString();
    }
    ASSERT_EQ(nome(), "Voce log");
    auto figura = [&] { return trova<QWidget>(pagina, "sezione:1")->findChild<TestoTinto*>("sceltoSezione")->text(); };
    const QString primaFigura = figura();
    const bool scelta = m.spazio().scelteSpazio().contains("log");
    QPointer<QWidget> riga = fuoco();
    QTest::keyClick(riga, Qt::Key_Space);
    EXPECT_NE(m.spazio().scelteSpazio().contains("log"), scelta);
    EXPECT_TRUE(prova::aspettaFinche([&] { return figura() != primaFigura; })) << primaFigura.toStdString();
    EXPECT_TRUE(prova::aspettaFinche([&] { return riga && riga->hasFocus(); })) << nome().toStdString();
    QTest::keyClick(fuoco(), Qt::Key_Tab);
    EXPECT_FALSE(casellaDi(fuoco())) << "Tab leaves the list, not for its next tick: " << nome().toStdString();
    // Nor for a row's own button (a group's head): the list is one stop.
    for (const QWidget* w = fuoco(); w; w = w->parentWidget())
        EXPECT_FALSE(w->objectName().startsWith("gruppo:") || w->objectName().startsWith("sezione:"))
            << "Tab stopped inside the list, on " << nome().toStdString();
}

// A removal from the keyboard alone, beside a stand-in for the sidebar: each
// action leaves the keyboard on its page, on the next step where the bar
// shows one, and never on the sidebar.
TEST_F(PaginaSpazio, DaTogliAFattoLaTastieraRestaSullaPagina) {
    MotoreControlli& m = c_.motore();
    QWidget finestra;
    auto* l = new QHBoxLayout(&finestra);
    auto* indice = new QPushButton(QStringLiteral("Indice"));
    fuoriDallaPagina(indice);
    l->addWidget(indice);
    auto* pagina = new QWidget;
    auto* lp = new QVBoxLayout(pagina);
    lp->addWidget(new SpazioPieno(c_), 1);
    auto* barra = new BarraSpazio(c_);
    lp->addWidget(barra);
    l->addWidget(pagina, 1);
    finestra.resize(900, 700);
    finestra.show();
    finestra.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&finestra, 30000));
    auto fuoco = [] { return QApplication::focusWidget(); };
    auto nome = [&] { return fuoco() ? fuoco()->accessibleName().toStdString() : std::string("(nessuno)"); };
    auto nellaPagina = [&] { return fuoco() && pagina->isAncestorOf(fuoco()) && fuoco()->isVisible(); };

    ASSERT_TRUE(prova::aspettaFinche([&] { return barra->togli()->isVisible() && barra->togli()->isEnabled(); }));
    barra->togli()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(barra->togli(), Qt::Key_Return);
    svuotaCoda();
    ASSERT_EQ(m.spazio().rifSpazio(), Rifinitura::conferma);
    // Some of it goes for ever: the question opens on its way back, and Tab leads on to the yes.
    EXPECT_TRUE(prova::aspettaFinche([&] { return fuoco() == barra->annulla(); })) << "after «Togli»: " << nome();
    QTest::keyClick(fuoco(), Qt::Key_Tab);
    ASSERT_EQ(fuoco(), barra->conferma()) << nome();

    QTest::keyClick(fuoco(), Qt::Key_Return);
    // While it works, the keyboard waits on the work, never on the sidebar.
    EXPECT_TRUE(m.spazio().rifSpazio() != Rifinitura::lavoro || prova::aspettaFinche(nellaPagina)) << nome();
    ASSERT_TRUE(prova::aspettaFinche([&] {
        svuotaCoda();
        pianificatore_->scorri(1s);
        return m.spazio().rifSpazio() == Rifinitura::fatta;
    }));
    EXPECT_TRUE(prova::aspettaFinche([&] { return fuoco() == barra->fatto(); })) << "after «Sì, togli»: " << nome();

    QTest::keyClick(fuoco(), Qt::Key_Return);
    ASSERT_TRUE(prova::aspettaFinche([&] { return m.spazio().rifSpazio() != Rifinitura::fatta; }));
    EXPECT_TRUE(prova::aspettaFinche(nellaPagina)) << "after «Fatto»: " << nome();
    EXPECT_NE(fuoco(), indice);
}

// Each tick of the list, drawn in an item's row or a dot of its own, is a
// check box named after what it chooses; a screen reader chooses with it as a
// click does. A kept-out item's tick tells its state and takes no press.
TEST_F(PaginaSpazio, OgniSpuntaEUnaCasellaCheSceglieComeUnClic) {
    MotoreControlli& m = c_.motore();
    SpazioPieno pagina(c_);
    pagina.resize(800, 2000);
    pagina.show();
    premi(*trova<QWidget>(pagina, "gruppo:1|Log e rapporti di errore"), "apriGruppo");
    premi(pagina, "apriEscluse");
    auto scelta = [&m](const char* id) { return [&m, id] { return m.spazio().scelteSpazio().contains(id); }; };
    const struct {
        QString nome;
        std::function<bool()> scelto;
    } casi[] = {
        {"Voce log", scelta("log")},                                      // an item's row
        {"Installatori vecchi", scelta("deb")},                           // a group
        {QString::fromUtf8(sezioniSpazio()[2].titolo), scelta("deb")},    // a section
    };
    for (const auto& caso : casi) prova::spuntaSceglie([&] { return &pagina; }, caso.nome, caso.scelto);

    QAccessibleInterface* fuori = prova::accessibile(&pagina, "Voce inuso", QAccessible::CheckBox);
    ASSERT_NE(fuori, nullptr) << prova::nomiAccessibili(&pagina);
    EXPECT_TRUE(fuori->state().disabled);
    fuori->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_FALSE(m.spazio().scelteSpazio().contains("inuso"));
}

// The running apps are read after the page opens, while the person may
// already be on a control: the answer names every program of the user, and
// the page is rebuilt only when it changes an item's «aperta», never under
// the keyboard for nothing.
TEST_F(PaginaSpazio, LaLetturaDelleAppRifaLaPaginaSoloSeCambiaUnaRiga) {
    struct Caso {
        std::set<std::string> inEsecuzione;
        std::optional<QString> etichetta;   // what the row of the item that needs Pittore closed says
    };
    const std::vector<Caso> casi = {
        {{"bash", "prove_interfaccia", "pittore-aiuto"}, std::nullopt},
        {{"bash", "pittore"}, QString::fromUtf8("Pittore aperta · la chiudo io")},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.etichetta ? "Pittore running" : "Pittore not running");
        inEsecuzione_ = caso.inEsecuzione;
        std::promise<void> lascia;
        lettura_ = lascia.get_future().share();
        SpazioPieno pagina(c_);
        QSignalSpy lette(&pagina, &SpazioPieno::appAperteLette);
        pagina.resize(800, 2000);
        pagina.show();
        pagina.activateWindow();
        const bool attiva = QTest::qWaitForWindowActive(&pagina, 30000);
        QPointer<QWidget> vista = trova<QWidget>(pagina, "scelta");
        QPointer<QWidget> mappa = trova<QWidget>(pagina, "Apri la mappa");
        if (mappa) mappa->setFocus(Qt::TabFocusReason);
        prova::smaltisciEventi();
        auto uditi = std::make_unique<prova::FuochiUditi>();
        lascia.set_value();   // before any ASSERT: the page waits for its reader when it goes
        ASSERT_TRUE(attiva);
        ASSERT_TRUE(mappa);
        ASSERT_TRUE(lette.wait(30000));
        prova::smaltisciEventi();
        EXPECT_EQ(pagina.appAperte(), caso.inEsecuzione);
        if (!caso.etichetta) {
            EXPECT_TRUE(vista && trova<QWidget>(pagina, "scelta") == vista) << "the page was rebuilt for nothing";
            EXPECT_EQ(QApplication::focusWidget(), mappa.data());
            EXPECT_TRUE(uditi->uditi().empty()) << uditi->elenco();
        } else {
            QWidget* ora = QApplication::focusWidget();
            EXPECT_TRUE(ora && ora->objectName() == "Apri la mappa") << "the keyboard left the control it was on";
        }
        premi(*trova<QWidget>(pagina, "gruppo:1|Cache delle app"), "apriGruppo");
        ASSERT_TRUE(prova::aspettaFinche([&] { return trova<RigaVoce>(pagina, "voce:cache") != nullptr; }));
        EXPECT_EQ(trova<RigaVoce>(pagina, "voce:cache")->dati().appAperta, caso.etichetta);
    }
}

TEST_F(PaginaSpazio, SenzaAnalisiSoloLaDidascalia) {
    Controlli vuoto;
    SpazioPieno pagina(vuoto);
    EXPECT_TRUE(trova<QWidget>(pagina, "niente"));
    EXPECT_FALSE(trova<QWidget>(pagina, "sezione:1"));
}

TEST_F(PaginaSpazio, LeAppDaChiudereNelModale) {
    aperte_ = {"Mail", "Telegram"};
    c_.motore().spazio().avviaPuliziaSpazio();
    ASSERT_EQ(c_.motore().chiusura().daChiudere().size(), 2u);
    ModaleChiudi modale(c_, true);
    modale.resize(700, 500);
    modale.show();
    EXPECT_TRUE(prova::aspettaFinche([&] { return modale.findChild<QWidget*>("app:Mail") != nullptr; }));

    EXPECT_TRUE(modale.findChild<QWidget*>("Chiudi tutte e continua"));
    EXPECT_TRUE(modale.findChild<QWidget*>("app:Mail"));
    for (Schema schema : {Schema::chiaro, Schema::scuro}) {
        impostaSchema(&modale, schema);
        if (const char* cartella = std::getenv("FOTO_SPAZIO"))
            modale.grab().save(QString::fromStdString(
                (fs::path(cartella) / (std::string("0-chiudi") + (schema == Schema::chiaro ? "-chiaro.png" : "-scuro.png")))
                    .string()));
    }
    c_.motore().chiusura().annullaChiusura();
    EXPECT_TRUE(c_.motore().chiusura().daChiudere().empty());
}

}  // namespace
}  // namespace velto
