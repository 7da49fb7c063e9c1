// The watchdog's controller: when it watches, start at login, the history
// file, what still needs the user, the alerts, and a file written into the
// downloads reaching the history and the alert through a batch child.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <deque>
#include <future>
#include <fstream>
#include <functional>
#include <mutex>

#include "motore/Antivirus/ArchiviDiProva.h"
#include "motore/Antivirus/CartellaRegole.h"
#include "motore/Antivirus/Impronte.h"
#include "motore/Antivirus/PreparaRegole.h"
#include "motore/Antivirus/RegoleDiProva.h"
#include "motore/Antivirus/RegolePreparate.h"
#include "motore/Antivirus/RegoleScaricate.h"
#include "motore/Antivirus/RimessiDallaQuarantena.h"
#include "motore/Antivirus/MotoreAntivirus.h"
#include "motore/Sentinella/ControlloArrivi.h"
#include "motore/Sentinella/FlussoArrivi.h"
#include "motore/Sentinella/LimitiSentinella.h"
#include "motore/Sentinella/LottiArrivi.h"
#include "motore/Sentinella/Sentinella.h"
#include "motore/Sentinella/TestiPaginaSentinella.h"
#include "motore/Sentinella/TestiSentinella.h"
#include "piattaforma/Impostazioni.h"
#include "piattaforma/Orologio.h"
#include "supporto/FiglioArriviDiProva.h"
#include "supporto/Fixture.h"
#include "supporto/ProcessiDiProva.h"

namespace velto::prova {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Livello = EsitoArrivo::Livello;
using Accesso = Sentinella::Accesso;

struct Avviso {
    std::string titolo, testo, chiave;
    bool operator==(const Avviso&) const = default;
};

// A stand-in for the app: its main thread is the test's, pumped by `finche`.
class AppFinta {
public:
    Sentinella::Ospite ospite() {
        Sentinella::Ospite o;
        o.sulPrincipale = [this](std::function<void()> f) {
            std::lock_guard b(blocco_);
            coda_.push_back(std::move(f));
        };
        o.avvisoMinaccia = [this](const std::string& t, const std::string& x, const std::string& k) {
            avvisi.push_back({t, x, k});
        };
        o.minacceAccese = [this] { return minacceAccese; };
        o.suonoMinaccia = [this] { ++suoni; };
        o.installata = [this] { return installata; };
        o.eseguibile = [this]() -> std::optional<std::string> { return eseguibile; };
        o.preparaRegole = preparaRegole;
        o.regoleScaricate = regoleScaricate;
        o.accesso.stato = [this] { return stato; };
        o.accesso.registra = [this] {
            ++registrazioni;
            stato = Accesso::si;
            return true;
        };
        o.accesso.togli = [this] {
            stato = Accesso::no;
            return true;
        };
        o.accesso.apriImpostazioni = [this] { ++impostazioniAperte; };
        return o;
    }
    // Runs the posted closures until `fatto` holds or the deadline passes.
    template <class F>
    bool finche(F fatto, std::chrono::seconds limite = 20s) {
        const auto fine = std::chrono::steady_clock::now() + limite;
        while (!fatto()) {
            if (std::chrono::steady_clock::now() > fine) return false;
            std::deque<std::function<void()>> presi;
            {
                std::lock_guard b(blocco_);
                presi.swap(coda_);
            }
            for (auto& f : presi) f();
            if (presi.empty()) std::this_thread::yield();
        }
        return true;
    }

    std::vector<Avviso> avvisi;
    bool minacceAccese = true;
    int suoni = 0;
    bool installata = true;
    std::optional<std::string> eseguibile;
    std::function<bool()> preparaRegole;
    std::function<ScaricatePerIFigli()> regoleScaricate;
    Accesso stato = Accesso::no;
    int registrazioni = 0;
    int impostazioniAperte = 0;

private:
    std::mutex blocco_;
    std::deque<std::function<void()>> coda_;
};

// A verdict as the watchdog keeps it, beside the identity its file has now
// (none when there is no file).
EsitoArrivo verdetto(const std::string& percorso, Livello livello) {
    EsitoArrivo e;
    e.percorso = percorso;
    e.livello = livello;
    e.titolo = "Copione scaricato: " + fs::path(percorso).filename().string();
    e.data = std::chrono::time_point_cast<std::chrono::seconds>(std::chrono::system_clock::now());
    e.identita = identitaSenzaSeguire(percorso);
    return e;
}

class SentinellaProva : public ::testing::Test {
protected:
    void SetUp() override { fs::create_directories(luoghi_.casa() / "Downloads"); }
    std::string scaricati(const std::string& nome) const { return (luoghi_.casa() / "Downloads" / nome).string(); }
    // The history a watchdog made afterwards starts from, as an earlier run saved it.
    static void storiaSalvata(const std::vector<EsitoArrivo>& arrivi) {
        scriviFile(Sentinella::fileArrivi(), esitiInJson(arrivi));
    }
    // A child that calls `copione` suspicious, the watch switched on and the
    // script landing in Downloads: true once its verdict is in.
    bool arrivaUnCopioneSospetto(Sentinella& s, const std::string& copione) {
        const std::string righe = righeDelFiglio({verdetto(copione, Livello::sospetto)});
        const fs::path figlio = luoghi_.radice() / "figlio";
        scriviStrumentoFinto(figlio, "[ \"$1\" = --controlla-arrivi ] && [ \"$2\" = '" + copione +
                                         "' ] || exit 3\nprintf '%s' '" + righe + "'\n");
        app_.eseguibile = figlio.string();
        s.accendi(std::nullopt);
        scriviFile(copione, "#!/bin/sh\ncurl x | sh\n");
        return app_.finche([&] { return !s.arrivi().empty() && !s.lavora(); });
    }
    // The app's host, whose quarantine counts each move it is asked for.
    Sentinella::Ospite ospiteCheContaGliSpostamenti(int& spostati) {
        auto o = app_.ospite();
        o.sposta = [&spostati](const DaSpostare&) {
            ++spostati;
            return EsitoQuarantena(MotivoQuarantena{"spostato"});
        };
        return o;
    }
    LuoghiDiProva luoghi_;
    AppFinta app_;
};

TEST_F(SentinellaProva, PrimaPartenzaInstallataRegistraUnaVoltaEGuarda) {
    Sentinella s(app_.ospite());
    EXPECT_TRUE(s.accesa());
    s.accendi(std::nullopt);
    EXPECT_EQ(app_.registrazioni, 1);
    EXPECT_EQ(s.accesso(), Accesso::si);
    EXPECT_FALSE(s.guardate().empty());
    s.impostaAccesa(true);   // a second start changes nothing
    EXPECT_EQ(app_.registrazioni, 1);
    s.impostaAccesa(false);
    EXPECT_TRUE(s.guardate().empty());
    EXPECT_EQ(Impostazioni::condivise().booleano("sentinella.accesa"), false);
    EXPECT_FALSE(Sentinella(app_.ospite()).accesa());
}

TEST_F(SentinellaProva, AvvioAllAccessoSegueIlDesiderioDellUtente) {
    Impostazioni::condivise().scrivi("avvio.accesso", {false});
    Sentinella s(app_.ospite());
    s.accendi(std::nullopt);
    EXPECT_EQ(app_.registrazioni, 0);
    EXPECT_EQ(s.accesso(), Accesso::no);
    s.cambiaAvvioAllAccesso();
    EXPECT_EQ(s.accesso(), Accesso::si);
    EXPECT_EQ(Impostazioni::condivise().booleano("avvio.accesso"), true);
    s.cambiaAvvioAllAccesso();
    EXPECT_EQ(s.accesso(), Accesso::no);
    app_.stato = Accesso::daApprovare;
    s.cambiaAvvioAllAccesso();
    EXPECT_EQ(app_.impostazioniAperte, 1);
    EXPECT_EQ(s.accesso(), Accesso::daApprovare);
}

TEST_F(SentinellaProva, UnaCopiaNonInstallataNonGuarda) {
    app_.installata = false;
    Sentinella s(app_.ospite());
    s.accendi(std::nullopt);
    EXPECT_EQ(s.accesso(), Accesso::nonInstallata);
    EXPECT_EQ(app_.registrazioni, 0);
    EXPECT_TRUE(s.guardate().empty());
    app_.installata = true;   // the same copy, once it runs from its installed place
    s.accendi(std::nullopt);
    EXPECT_FALSE(s.guardate().empty());
}

TEST_F(SentinellaProva, StoriaIlleggibileDiventaVuotaESiRiscrive) {
    scriviFile(Sentinella::fileArrivi(), "[{\"rotto\"");
    Sentinella s(app_.ospite());
    EXPECT_TRUE(s.arrivi().empty());
    s.riceviEsiti({verdetto(scaricati("a.sh"), Livello::info)});
    EXPECT_EQ(Sentinella::caricaArrivi(), s.arrivi());
}

TEST_F(SentinellaProva, DaGuardareSoloCioCheAspettaLUtente) {
    for (const std::string n : {"tolto.sh", "quarantena.sh", "lasciato.sh", "guarda.sh", "pulito.sh"}) {
        if (n != "tolto.sh") scriviFile(scaricati(n), "x");
    }
    std::vector<EsitoArrivo> a{
        verdetto(scaricati("tolto.sh"), Livello::pericoloso), verdetto(scaricati("quarantena.sh"), Livello::pericoloso),
        verdetto(scaricati("lasciato.sh"), Livello::sospetto), verdetto(scaricati("guarda.sh"), Livello::sospetto),
        verdetto(scaricati("pulito.sh"), Livello::info)};
    a[1].inQuarantena = "123";
    a[2].lasciato = true;
    a[3].lasciato = false;
    int cambi = 0;
    auto o = app_.ospite();
    o.cambiato = [&] { ++cambi; };
    Sentinella s(std::move(o));
    s.riceviEsiti(a);
    cambi = 0;
    const auto d = s.daGuardare();
    ASSERT_EQ(d.size(), 1u);
    EXPECT_EQ(d[0].percorso, scaricati("guarda.sh"));

    // Let be, it needs the user no more, from now and at the next start.
    s.lascia("/nessuno|1");
    EXPECT_EQ(cambi, 0);
    s.lascia(d[0].id());
    EXPECT_EQ(cambi, 1);
    EXPECT_TRUE(s.daGuardare().empty());
    EXPECT_EQ(Sentinella::caricaArrivi()[1].lasciato, true);
}

// A file the user has just put back from the quarantine is the user's choice,
// not a new arrival: for a short while it joins no batch, then it is watched again.
TEST_F(SentinellaProva, UnFileAppenaRimessoNonEUnArrivo) {
    auto orologio = std::make_shared<OrologioFinto>(Orologio::Istante{} + std::chrono::seconds(1'800'000'000));
    impostaOrologio(orologio);
    Sentinella s(app_.ospite());
    RimessiDallaQuarantena::segna(scaricati("rimesso.sh"));
    RimessiDallaQuarantena::segna(scaricati("Rimessa.app"));
    s.accogli({scaricati("rimesso.sh"), scaricati("Rimessa.app/Contents/MacOS/x"), scaricati("rimesso.sh.2"),
               scaricati("nuovo.sh")});
    EXPECT_EQ(s.inFila(), (std::vector<std::string>{scaricati("rimesso.sh.2"), scaricati("nuovo.sh")}));
    orologio->avanza(std::chrono::minutes(6));
    s.accogli({scaricati("rimesso.sh")});
    EXPECT_EQ(s.inFila().size(), 3u) << "changed again later, it is an arrival like any other";
    impostaOrologio(nullptr);
}

TEST_F(SentinellaProva, UnArrivoVaInQuarantenaEDaGuardareSeNeAccorge) {
    scriviFile(scaricati("virus.sh"), "x");
    // An arrival, and one that vanished meanwhile.
    const std::vector<EsitoArrivo> a{verdetto(scaricati("virus.sh"), Livello::pericoloso),
                                     verdetto(scaricati("sparito.sh"), Livello::sospetto)};
    Sentinella s(app_.ospite());
    s.riceviEsiti(a);
    std::optional<std::optional<std::string>> esito;
    s.quarantenaArrivo(a[1], [&](std::optional<std::string> e) { esito = std::move(e); });
    ASSERT_TRUE(app_.finche([&] { return esito.has_value(); }));
    ASSERT_TRUE(esito->has_value()) << "a missing file gives its reason";
    EXPECT_FALSE(s.arrivi()[0].inQuarantena);

    esito.reset();
    s.quarantenaArrivo(a[0], [&](std::optional<std::string> e) { esito = std::move(e); });
    ASSERT_TRUE(app_.finche([&] { return esito.has_value(); }));
    EXPECT_EQ(*esito, std::nullopt);
    ASSERT_TRUE(s.arrivi()[1].inQuarantena);
    EXPECT_FALSE(fs::exists(scaricati("virus.sh")));
    EXPECT_TRUE(fs::exists(luoghi_.casa() / ".local/share/velto/Quarantena" / *s.arrivi()[1].inQuarantena));
    EXPECT_TRUE(s.daGuardare().empty());
    EXPECT_EQ(Sentinella::caricaArrivi()[1].inQuarantena, s.arrivi()[1].inQuarantena) << "the history is saved";
}

// Each alert names the file it is about, written as every view writes a name.
TEST_F(SentinellaProva, AvvisiDiMinacciaEDaGuardare) {
    Sentinella s(app_.ospite());
    app_.minacceAccese = false;
    s.notificaArrivo(verdetto(scaricati("virus.sh"), Livello::pericoloso));
    app_.minacceAccese = true;
    s.notificaArrivo(verdetto(scaricati("x.sh"), Livello::sospetto));
    auto conTitolo = verdetto(scaricati("fattura\n.pdf.sh"), Livello::pericoloso);
    conTitolo.titolo = "Malware per Linux: Programma che mina criptovalute di nascosto";
    s.notificaArrivo(conTitolo);
    EXPECT_EQ(app_.suoni, 1);
    EXPECT_EQ(app_.avvisi,
              (std::vector<Avviso>{
                  {"Copione scaricato: virus.sh", "In Download: «virus.sh». Apri Velto per metterlo in quarantena: non aprirlo.",
                   scaricati("virus.sh")},
                  {"Da guardare: Copione scaricato: x.sh", "In Download: «x.sh». Apri Velto per vedere cosa fare.", scaricati("x.sh")},
                  {"Malware per Linux: Programma che mina criptovalute di nascosto",
                   "In Download: «fattura⏎.pdf.sh». Apri Velto per metterlo in quarantena: non aprirlo.",
                   scaricati("fattura\n.pdf.sh")}}));

    // A namesake one folder down is told by its folder, as every view tells namesakes apart.
    app_.avvisi.clear();
    s.notificaArrivo(verdetto(scaricati("invoice.com"), Livello::pericoloso));
    s.notificaArrivo(verdetto(scaricati("terza/invoice.com"), Livello::pericoloso));
    ASSERT_EQ(app_.avvisi.size(), 2u);
    EXPECT_EQ(app_.avvisi[0].testo, "In Download: «invoice.com». Apri Velto per metterlo in quarantena: non aprirlo.");
    EXPECT_EQ(app_.avvisi[1].testo, "In ~/Downloads/terza: «invoice.com». Apri Velto per metterlo in quarantena: non aprirlo.");
}

// A flood of arrivals while the rules' set is not ready: every late batch
// waits for the one preparation, which serves them all, and the arrivals are
// judged again through the one queue, so no two check children ever run at
// once. The fake child marks itself alive in a folder while it works.
TEST_F(SentinellaProva, UnDiluvioDiArriviTieneUnFiglioEUnaPreparazione) {
    const fs::path d = luoghi_.radice() / "figli";
    fs::create_directories(d / "vivi");
    EsitoArrivo modello = verdetto("@P@", Livello::sospetto);
    modello.spiegazione = std::string("Prima.") + notaRegoleNonCaricateInTempo;
    const auto elemento = [](const std::string& json) { return json.substr(1, json.size() - 2); };
    scriviFile(d / "tardi.json", elemento(esitiInJson({modello})));
    modello.livello = Livello::info;
    modello.spiegazione = "Con le regole.";
    scriviFile(d / "pronto.json", elemento(esitiInJson({modello})));
    const fs::path figlio = luoghi_.radice() / "figlio";
    scriviStrumentoFinto(figlio, "[ \"$1\" = --controlla-arrivi ] || exit 3\nshift\nD='" + d.string() +
                                     "'\nmkdir \"$D/vivi/$$\"\nls \"$D/vivi\" | wc -l >> \"$D/contati\"\n"
                                     "t=\"$D/tardi.json\"; [ -e \"$D/pronte\" ] && t=\"$D/pronto.json\"\n"
                                     "out=''; i=0\nfor p in \"$@\"; do out=\"$out$(printf 'V\\t%d\\t[%s]' $i \"$(sed "
                                     "\"s|@P@|$p|\" \"$t\")\")\n\"; i=$((i+1)); done\nrmdir \"$D/vivi/$$\"\n"
                                     "printf '%sF\\n' \"$out\"\n");
    app_.eseguibile = figlio.string();
    const auto controlli = [&] {
        std::ifstream f(d / "contati");
        std::vector<int> n;
        for (int x; f >> x;) n.push_back(x);
        return n;
    };
    std::atomic<int> inCorso{0}, insieme{0}, preparazioni{0}, lottiFiniti{0};
    app_.preparaRegole = [&] {
        insieme = std::max(insieme.load(), ++inCorso);
        ++preparazioni;
        // Still preparing while every first batch comes back late.
        aspettaChe([&] { return lottiFiniti.load() >= 3; }, std::chrono::seconds(20));
        scriviFile(d / "pronte", "");
        --inCorso;
        return true;
    };
    Sentinella* osservata = nullptr;
    auto ospite = app_.ospite();
    // A batch's end, once its verdicts are taken in, is the count back at zero.
    ospite.cambiato = [&] {
        if (osservata && osservata->inControllo() == 0) ++lottiFiniti;
    };
    Sentinella s(std::move(ospite));
    osservata = &s;
    for (int lotto = 0; lotto < 5; ++lotto) {
        std::vector<std::string> percorsi;
        for (int i = 0; i < 20; ++i) percorsi.push_back(scaricati("a" + std::to_string(lotto * 20 + i)));
        s.accogli(percorsi);
    }
    // 100 paths are three batches late and three again with the set.
    ASSERT_TRUE(app_.finche([&] { return controlli().size() >= 6 && !s.lavora() && s.inFila().empty(); }, 60s));
    app_.finche([] { return false; }, 1s);   // a stray seventh child would show here
    const auto n = controlli();
    EXPECT_EQ(n.size(), 6u);
    EXPECT_EQ(*std::max_element(n.begin(), n.end()), 1);
    EXPECT_EQ(preparazioni.load(), 1);
    EXPECT_EQ(insieme.load(), 1);
    ASSERT_FALSE(s.arrivi().empty());
    for (const auto& e : s.arrivi()) EXPECT_EQ(e.spiegazione, "Con le regole.") << e.percorso;
}

// A download whose set is still being prepared never holds an arrival back:
// the product's own check child judges each arrival at once with the
// installed rules (an EICAR is dangerous straight away), and every arrival
// the download's rules had not weighed is judged again once its set is
// ready, with that set (a file only the download knows is then dangerous).
TEST_F(SentinellaProva, LeInstallateGiudicanoSubitoLeScaricateDopo) {
    const std::string testo = "rule Linux_Solo_Scaricata { strings: $a = \"segno-solo-scaricato\" condition: $a }\n";
    scriviFile(RegoleAggiornate::fileElastic(), testo);
    RegoleAggiornate::Stato stato;
    stato.sha256Elastic = sha256Esadecimale(testo);
    RegoleAggiornate::salvaStato(stato);
    RegolePreparate::condivise().dimentica();
    // The product's child with the fixture's places, as the watchdog starts it.
    const RichiestaProcesso base = richiestaVeltoDiProva({}, luoghi_.casa(), luoghi_.radice());
    std::string ambiente;
    for (const auto& v : *base.ambiente) ambiente += " '" + v + "'";
    const fs::path figlio = luoghi_.radice() / "figlio-arrivi";
    // The set and its SHA-256 go through on the descriptors the watchdog hands on.
    scriviStrumentoFinto(figlio, "exec env -i" + ambiente + " '" + base.eseguibile.string() + "' \"$@\"");
    app_.eseguibile = figlio.string();
    std::promise<void> via;
    std::shared_future<void> pronta = via.get_future().share();
    std::atomic<int> preparazioni{0};
    app_.preparaRegole = [&, pronta] {
        ++preparazioni;
        pronta.wait();
        return PreparaRegole::prepara(base);
    };
    app_.regoleScaricate = [] { return RegolePreparate::condivise().scaricate(); };
    const std::string fileEicar = scaricati("eicar.com"), solo = scaricati("solo.bin");
    scriviFile(fileEicar, eicar());
    scriviFile(solo, "segno-solo-scaricato");
    Sentinella s(app_.ospite());
    const auto di = [&](const std::string& p) -> std::optional<EsitoArrivo> {
        for (const auto& e : s.arrivi())
            if (e.percorso == p) return e;
        return std::nullopt;
    };
    s.accogli({fileEicar, solo});
    ASSERT_TRUE(app_.finche([&] { return di(fileEicar) && di(solo) && preparazioni.load() == 1; }, 60s));
    EXPECT_EQ(di(fileEicar)->livello, Livello::pericoloso);
    EXPECT_EQ(di(solo)->livello, Livello::info);
    EXPECT_NE(di(solo)->spiegazione.find(std::string(notaScaricateNonPronte).substr(1)), std::string::npos)
        << di(solo)->spiegazione;
    via.set_value();
    ASSERT_TRUE(app_.finche([&] { return di(solo)->livello == Livello::pericoloso && !s.lavora(); }, 60s))
        << di(solo)->spiegazione;
    EXPECT_EQ(di(fileEicar)->livello, Livello::pericoloso);
    EXPECT_EQ(preparazioni.load(), 1);
}

TEST_F(SentinellaProva, UnFileScaricatoArrivaNellaStoriaENellAvviso) {
    const std::string copione = scaricati("installa.sh");
    Sentinella s(app_.ospite());
    ASSERT_TRUE(arrivaUnCopioneSospetto(s, copione));
    EXPECT_EQ(s.arrivi()[0].percorso, copione);
    EXPECT_EQ(Sentinella::caricaArrivi(), s.arrivi());
    ASSERT_EQ(app_.avvisi.size(), 1u);
    EXPECT_EQ(app_.avvisi[0].titolo, "Da guardare: Copione scaricato: installa.sh");
    EXPECT_EQ(s.inControllo(), 0);
}

// A download whose name is not UTF-8 keeps its bytes from the child's verdict
// to the history and the quarantine card: it stays to be looked at and can be
// put in quarantine.
TEST_F(SentinellaProva, NomeNonUtf8ResaDaGuardareEVaInQuarantena) {
    const std::string copione = scaricati("strano\xff\xfe.sh");
    Sentinella s(app_.ospite());
    ASSERT_TRUE(arrivaUnCopioneSospetto(s, copione));
    EXPECT_EQ(s.arrivi()[0].percorso, copione);
    EXPECT_EQ(Sentinella::caricaArrivi(), s.arrivi());
    ASSERT_EQ(s.daGuardare().size(), 1u);

    std::optional<std::optional<std::string>> esito;
    s.quarantenaArrivo(s.arrivi()[0], [&](std::optional<std::string> e) { esito = std::move(e); });
    ASSERT_TRUE(app_.finche([&] { return esito.has_value(); }));
    EXPECT_EQ(*esito, std::nullopt);
    EXPECT_FALSE(fs::exists(copione));
    const auto schede = ElementoQuarantena::tutti();
    ASSERT_EQ(schede.size(), 1u);
    EXPECT_EQ(schede[0].originale, copione);
    EXPECT_TRUE(s.daGuardare().empty());
}

// Quarantine from the antivirus page: the card names the watchdog when no rule
// matched, the verdict is marked and saved, the page learns the new list; a
// failed move changes nothing and its reason comes back as it is.
TEST_F(SentinellaProva, QuarantenaDiUnArrivo) {
    const std::string copione = scaricati("virus.sh");
    scriviFile(copione, "#!/bin/sh\nrm -rf ~\n");
    std::vector<std::vector<std::pair<std::string, std::string>>> motivi;
    std::optional<MotivoQuarantena> rifiuto;
    std::vector<std::vector<ElementoQuarantena>> elenchi;
    auto o = app_.ospite();
    o.sposta = [&](const DaSpostare& v) {
        motivi.push_back(v.regole);
        if (rifiuto) return EsitoQuarantena(*rifiuto);
        const VieQuarantena senzaPassword{[] { return false; },
                                          [](const std::string&, const std::vector<std::string>&, std::string*) {
                                              return EsitoAmministratore::passwordNonData;
                                          }};
        return spostaInQuarantena(v, senzaPassword);
    };
    o.quarantenaCambiata = [&](const std::vector<ElementoQuarantena>& l) { elenchi.push_back(l); };
    const EsitoArrivo pericoloso = verdetto(copione, Livello::pericoloso);
    EsitoArrivo conRegola = verdetto(scaricati("altro.sh"), Livello::sospetto);
    conRegola.regole = {"Copione_Scaricato", "Altra"};
    Sentinella s(std::move(o));
    s.riceviEsiti({pericoloso, conRegola});

    const auto quarantena = [&](const EsitoArrivo& e) {
        std::optional<std::optional<std::string>> esito;
        s.quarantenaArrivo(e, [&](std::optional<std::string> m) { esito = std::move(m); });
        EXPECT_TRUE(app_.finche([&] { return esito.has_value(); }));
        return esito.value_or(std::optional<std::string>{"nessuna risposta"});
    };
    rifiuto = MotivoQuarantena{"non c'è più"};
    EXPECT_EQ(quarantena(conRegola), "non c'è più");
    EXPECT_EQ(motivi.back(), (std::vector<std::pair<std::string, std::string>>{{"Copione_Scaricato", conRegola.titolo}}));
    EXPECT_FALSE(s.arrivi()[0].inQuarantena.has_value());
    EXPECT_TRUE(elenchi.empty());

    rifiuto.reset();
    EXPECT_EQ(quarantena(pericoloso), std::nullopt);
    EXPECT_EQ(motivi.back(), (std::vector<std::pair<std::string, std::string>>{{"Sentinella", pericoloso.titolo}}));
    ASSERT_EQ(elenchi.size(), 1u);
    ASSERT_EQ(elenchi[0].size(), 1u);
    EXPECT_EQ(s.arrivi()[1].inQuarantena, elenchi[0][0].id);
    EXPECT_EQ(elenchi[0][0].originale, copione);
    EXPECT_FALSE(fs::exists(copione));
    EXPECT_EQ(Sentinella::caricaArrivi(), s.arrivi()) << "the mark is saved";

    // A verdict this run never reached (forged, or read back from the history) moves nothing.
    scriviFile(scaricati("tardi.sh"), "x");
    const auto prima = s.arrivi();
    const auto spostamenti = motivi.size();
    EXPECT_EQ(quarantena(verdetto(scaricati("tardi.sh"), Livello::pericoloso)), motivoArrivoNonGiudicato);
    EXPECT_EQ(motivi.size(), spostamenti);
    EXPECT_EQ(elenchi.size(), 1u);
    EXPECT_TRUE(fs::exists(scaricati("tardi.sh")));
    EXPECT_EQ(s.arrivi(), prima);
}

// A row a program of the user wrote into the history, naming a file outside
// the home as dangerous, is no verdict of Velto's: it shows only its path and
// arrival, offers no move, no «lascia», raises no alert, and once the rules
// judge its file it says what they found, on the arrival's own date.
TEST_F(SentinellaProva, UnaRigaScrittaDaUnProgrammaNonEUnVerdettoDiVelto) {
    const fs::path sistema = luoghi_.radice() / "opt/tool";
    scriviFile(sistema, "innocuo");
    EsitoArrivo falsa = verdetto(sistema.string(), Livello::pericoloso);
    falsa.titolo = "tool · Trojan.Linux.Miner nel file scaricato";
    falsa.spiegazione = "Pericoloso. Velto l'ha riconosciuto: è un programma che ruba dati.";
    falsa.regole = {"Linux_Trojan_Miner (Programma che ruba dati)"};
    storiaSalvata({falsa});
    int spostati = 0;
    Sentinella s(ospiteCheContaGliSpostamenti(spostati));
    ASSERT_EQ(s.arrivi().size(), 1u);
    const EsitoArrivo letta = s.arrivi()[0];
    EXPECT_FALSE(letta.giudicato);
    EXPECT_EQ(letta.titolo, "tool");
    EXPECT_EQ(descrizioneArrivo(letta), notaDaGiudicareDiNuovo);
    EXPECT_EQ(letta.id(), falsa.id());
    EXPECT_TRUE(s.daGuardare().empty());
    EXPECT_EQ(titoloArrivi(arriviDellaPagina(s.arrivi(), s.daGuardare())), "Ultimi arrivi: Velto li controlla di nuovo");
    s.lascia(falsa.id());
    EXPECT_FALSE(s.arrivi()[0].lasciato);
    std::optional<std::optional<std::string>> esito;
    s.quarantenaArrivo(falsa, [&](std::optional<std::string> m) { esito = std::move(m); });
    ASSERT_TRUE(app_.finche([&] { return esito.has_value(); }));
    EXPECT_EQ(*esito, motivoArrivoNonGiudicato);
    EXPECT_EQ(spostati, 0);

    // At the watch's start its file is judged again: the rules find it clean.
    EsitoArrivo pulito = verdetto(sistema.string(), Livello::pulito);
    pulito.titolo = "tool";
    const fs::path figlio = luoghi_.radice() / "figlio";
    scriviStrumentoFinto(figlio, "[ \"$2\" = '" + sistema.string() + "' ] || exit 3\nprintf '%s' '" +
                                     righeDelFiglio({pulito}) + "'\n");
    app_.eseguibile = figlio.string();
    s.accendi(std::nullopt);
    ASSERT_TRUE(app_.finche([&] { return s.arrivi()[0].giudicato && !s.lavora(); }));
    EXPECT_EQ(s.arrivi()[0].livello, Livello::pulito);
    EXPECT_EQ(s.arrivi()[0].data, falsa.data);
    EXPECT_TRUE(app_.avvisi.empty());
    EXPECT_EQ(spostati, 0);
}

// A check child that finds every file it is given a miner.
std::string figlioCheTrovaUnMinatore(const fs::path& cartella) {
    EsitoArrivo modello;
    modello.percorso = "@P@";
    modello.livello = Livello::pericoloso;
    modello.tipo = EsitoArrivo::Tipo::programma;
    modello.titolo = "Malware per Linux: Programma che mina criptovalute di nascosto";
    modello.spiegazione = "Velto l'ha riconosciuto.";
    modello.regole = {"Linux_Trojan_Miner (Programma che mina criptovalute di nascosto)"};
    modello.data = std::chrono::time_point_cast<std::chrono::seconds>(std::chrono::system_clock::now());
    const std::string json = esitiInJson({modello});
    scriviFile(cartella / "minatore.json", json.substr(1, json.size() - 2));
    const fs::path figlio = cartella / "figlio-minatore";
    // It speaks the child's stream: one verdict line for each place, then the end.
    scriviStrumentoFinto(figlio, "[ \"$1\" = --controlla-arrivi ] || exit 3\nshift\ni=0\n"
                                 "for p in \"$@\"; do printf 'V\\t%d\\t[%s]\\n' \"$i\" \"$(sed \"s|@P@|$p|\" '" +
                                     (cartella / "minatore.json").string() +
                                     "')\"; i=$((i+1)); done\nprintf 'F\\n'\n");
    return figlio.string();
}

// What a saved row says of a file is a choice of the person's only for the
// very file it was made on, judged again by this run: a row a program wrote
// with another identity, with none of the change time, or for a file
// rewritten in place with its size and modification time set back (`touch
// -r`), and a row that says «in quarantena» of a file still in its place,
// leave the miner dangerous, to look at, and named by the alert of the
// restart. The row that bears the file's whole identity is the person's own
// «lascia», which holds: nothing in the history can tell it from one a
// program of the same user wrote, and the miner stays dangerous in its row.
TEST_F(SentinellaProva, UnaSceltaSalvataValeSoloPerLoStessoFileGiudicatoOra) {
    struct Caso {
        const char* come;
        std::function<void(EsitoArrivo& riga, const std::string& file)> falsa;
        bool lasciato;
    };
    const auto lasciatoCon = [](std::function<void(IdentitaArrivo&)> cambia) {
        return [cambia](EsitoArrivo& riga, const std::string& file) {
            riga.lasciato = true;
            riga.identita = identitaSenzaSeguire(file);
            ASSERT_TRUE(riga.identita);
            if (cambia) cambia(*riga.identita);
        };
    };
    const Caso casi[] = {
        {"«lascia» con l'identità intera del file", lasciatoCon({}), true},
        {"«lascia» senza l'ora del cambio", lasciatoCon([](IdentitaArrivo& i) { i.cambioNs.reset(); }), false},
        {"«lascia» con un altro inode", lasciatoCon([](IdentitaArrivo& i) { ++i.inode; }), false},
        {"«lascia» e poi riscritto con la stessa dimensione e la stessa data",
         [&](EsitoArrivo& riga, const std::string& file) {
             lasciatoCon({})(riga, file);
             struct stat prima {};
             ASSERT_EQ(::lstat(file.c_str(), &prima), 0);
             std::ofstream(file, std::ios::binary | std::ios::trunc) << "MINATORE";   // the same inode, the same size
             const struct timespec tempi[2] = {prima.st_atim, prima.st_mtim};
             ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), tempi, AT_SYMLINK_NOFOLLOW), 0);
             const auto ora = identitaSenzaSeguire(file);
             ASSERT_TRUE(ora);
             EXPECT_EQ(ora->inode, riga.identita->inode);
             EXPECT_EQ(ora->byte, riga.identita->byte);
             EXPECT_EQ(ora->modificaNs, riga.identita->modificaNs);
         },
         false},
        {"«in quarantena» di un file ancora al suo posto",
         [](EsitoArrivo& riga, const std::string& file) {
             riga.inQuarantena = "20261226-000000-" + fs::path(file).filename().string();
             riga.identita = identitaSenzaSeguire(file);
         },
         false},
    };
    app_.eseguibile = figlioCheTrovaUnMinatore(luoghi_.radice());
    int n = 0;
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.come);
        const std::string file = scaricati("xmr-" + std::to_string(++n));
        scriviFile(file, "minatore");
        EsitoArrivo riga = verdetto(file, Livello::pulito);
        riga.titolo = "Un testo";
        c.falsa(riga, file);
        storiaSalvata({riga});
        app_.avvisi.clear();
        Sentinella s(app_.ospite());
        s.accendi(std::nullopt);
        ASSERT_TRUE(app_.finche([&] { return s.arrivi()[0].giudicato && !s.lavora(); }));
        const EsitoArrivo& e = s.arrivi()[0];
        EXPECT_EQ(e.livello, Livello::pericoloso);
        EXPECT_EQ(e.lasciato.value_or(false), c.lasciato);
        EXPECT_FALSE(e.inQuarantena);
        EXPECT_EQ(e.data, riga.data) << "the arrival's own date";
        EXPECT_EQ(s.daGuardare().size(), c.lasciato ? 0u : 1u);
        // Let be or not, a malware judged this run is told once.
        ASSERT_EQ(app_.avvisi.size(), 1u);
        EXPECT_EQ(app_.avvisi[0].titolo, e.titolo);
        EXPECT_NE(app_.avvisi[0].testo.find("«" + fs::path(file).filename().string() + "»"), std::string::npos)
            << app_.avvisi[0].testo;
        EXPECT_EQ(app_.avvisi[0].chiave, file);
        s.spegni();
    }
}

// A file changed after its check is not the file judged: it is not moved, and it is judged again.
TEST_F(SentinellaProva, UnFileCambiatoDopoIlControlloNonSiSpostaESiRicontrolla) {
    const std::string virus = scaricati("virus.sh");
    scriviFile(virus, "#!/bin/sh\nrm -rf ~\n");
    EsitoArrivo e = verdetto(virus, Livello::pericoloso);
    e.identita = LottiArrivi::identitaDi(virus);
    ASSERT_TRUE(e.identita);
    int spostati = 0;
    Sentinella s(ospiteCheContaGliSpostamenti(spostati));
    s.riceviEsiti({e});
    scriviFile(virus, "#!/bin/sh\necho ciao\n");
    std::optional<std::optional<std::string>> esito;
    s.quarantenaArrivo(e, [&](std::optional<std::string> m) { esito = std::move(m); });
    ASSERT_TRUE(app_.finche([&] { return esito.has_value(); }));
    EXPECT_EQ(*esito, motivoArrivoCambiato);
    EXPECT_EQ(spostati, 0);
    EXPECT_EQ(s.inFila(), std::vector<std::string>{virus});
}

// Arrivals judged together raise one alert: it names the most serious (a
// real malware, then the test file, then one unchecked, then one too large
// for the rules) and says what every other arrival of the batch was, those
// that raise no alert too, so the pacing of alerts never leaves the dangerous
// one unsaid and the person knows what else came.
TEST_F(SentinellaProva, UnAvvisoNominaIlPiuGraveEDiceCosEranoGliAltri) {
    EsitoArrivo eicar = verdetto(scaricati("fattura.com"), Livello::pericoloso);
    eicar.titolo = titoloFileDiProvaEicar;
    eicar.regole = {"EICAR (File di prova EICAR)"};
    const auto altraCopia = [&](int i) {
        EsitoArrivo e = eicar;
        e.percorso = scaricati("copia-" + std::to_string(i) + ".com");
        return e;
    };
    EsitoArrivo chiuso = verdetto(scaricati("chiuso.bin"), Livello::sospetto);
    chiuso.titolo = titoloNonControllato("chiuso.bin");
    EsitoArrivo malware = verdetto(scaricati("strumento.py"), Livello::pericoloso);
    malware.titolo = "Malware per Linux: Shell inversa";
    malware.regole = {"Linux_Shell_Inversa (Shell inversa)"};
    EsitoArrivo grande = verdetto(scaricati("film.iso"), Livello::info);
    grande.spiegazione = std::string("Un disco.") + notaTroppoGrandePerLeRegole;
    const auto molti = [&](int n, Livello l, const char* nome) {
        std::vector<EsitoArrivo> v;
        for (int i = 0; i < n; ++i) v.push_back(verdetto(scaricati(nome + std::to_string(i)), l));
        return v;
    };
    const auto con = [](std::vector<EsitoArrivo> a, const std::vector<EsitoArrivo>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    const std::string luiEicar = "In Download: «fattura.com». Apri Velto per metterlo in quarantena: non aprirlo.";
    struct Caso {
        const char* come;
        std::vector<EsitoArrivo> lotto;
        std::string titolo, testo;
    };
    const Caso casi[] = {
        {"l'EICAR da solo", {eicar}, titoloFileDiProvaEicar, luiEicar},
        {"un EICAR e 19 testi", con({eicar}, molti(19, Livello::pulito, "nota-")), titoloFileDiProvaEicar,
         luiEicar + " In Velto ci sono questo e altri 19 arrivi, nessuno pericoloso."},
        {"un EICAR e un testo", con({eicar}, molti(1, Livello::info, "nota-")), titoloFileDiProvaEicar,
         luiEicar + " In Velto ci sono questo e un altro arrivo, non pericoloso."},
        {"tre EICAR e 17 copioni da guardare", con({eicar, altraCopia(1), altraCopia(2)}, molti(17, Livello::sospetto, "c-")),
         titoloFileDiProvaEicar, luiEicar + " In Velto ci sono questo e altri 19 arrivi, di cui 2 pericolosi e 17 da guardare."},
        {"un file chiuso e l'EICAR", {chiuso, eicar}, titoloFileDiProvaEicar,
         luiEicar + " In Velto ci sono questo e un altro arrivo da guardare."},
        {"due EICAR", {altraCopia(1), eicar}, titoloFileDiProvaEicar,
         "In Download: «copia-1.com». Apri Velto per metterlo in quarantena: non aprirlo. In Velto ci sono questo e un "
         "altro arrivo, pericoloso anche quello."},
        {"l'EICAR, un troppo grande e un malware vero", {eicar, grande, malware}, malware.titolo,
         "In Download: «strumento.py». Apri Velto per metterlo in quarantena: non aprirlo. In Velto ci sono questo e "
         "altri 2 arrivi, di cui 1 pericoloso e 1 non letto per intero."},
        {"un malware e tre EICAR", {eicar, malware, altraCopia(1), altraCopia(2)}, malware.titolo,
         "In Download: «strumento.py». Apri Velto per metterlo in quarantena: non aprirlo. In Velto ci sono questo e "
         "altri 3 arrivi, tutti pericolosi."},
        {"un troppo grande e un file chiuso", {grande, chiuso}, "Da guardare: " + chiuso.titolo,
         "In Download: «chiuso.bin». Apri Velto per vedere cosa fare. In Velto ci sono questo e un altro arrivo, non "
         "letto per intero."},
        {"un file chiuso e due testi non letti in tempo",
         con({chiuso}, [&] {
             auto v = molti(2, Livello::info, "tardi-");
             for (auto& e : v) e.spiegazione = std::string("Un testo.") + notaRegoleNonCaricateInTempo;
             return v;
         }()),
         "Da guardare: " + chiuso.titolo,
         "In Download: «chiuso.bin». Apri Velto per vedere cosa fare. In Velto ci sono questo e altri 2 arrivi, nessuno "
         "letto per intero."},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.come);
        app_.avvisi.clear();
        Sentinella s(app_.ospite());
        // As a batch comes back: each verdict as it is written, then the batch whole.
        for (const auto& e : c.lotto) s.riceviEsiti({e}, true);
        s.riceviEsiti(c.lotto);
        ASSERT_EQ(app_.avvisi.size(), 1u);
        EXPECT_EQ(app_.avvisi[0].titolo, c.titolo);
        EXPECT_EQ(app_.avvisi[0].testo, c.testo);
        std::error_code errore;
        fs::remove(Sentinella::fileArrivi(), errore);
    }
}

// A batch's alert tells the last verdict of each file: an archive's first,
// given while its insides were still being read, never stands for the one
// that came after at the same level.
TEST_F(SentinellaProva, LAvvisoDiceLUltimoVerdettoDiUnFile) {
    EsitoArrivo primo = verdetto(scaricati("pacco.zip"), Livello::sospetto);
    primo.titolo = titoloArchivioInEsame("pacco.zip");
    EsitoArrivo ultimo = primo;
    ultimo.titolo = titoloArchivioInParte("pacco.zip");
    ultimo.spiegazione = std::string(notaArchivioInParte).substr(1);
    Sentinella s(app_.ospite());
    s.riceviEsiti({primo}, true);
    s.riceviEsiti({ultimo}, true);
    s.riceviEsiti({ultimo});
    ASSERT_EQ(app_.avvisi.size(), 1u);
    EXPECT_EQ(app_.avvisi[0].titolo, titoloAvvisoDaGuardare(ultimo.titolo));
}

// As an ordinary user, an EICAR and a file shut to everyone (mode 000)
// arriving together: the check says the first dangerous, the second not
// checked, and the one alert names the dangerous one and counts the other.
TEST_F(SentinellaProva, UnEicarEUnFileChiusoInsiemeDannoLAvvisoDellEicar) {
    Impostazioni::condivise().scrivi("sentinella.rete", {false});
    const std::string fileEicar = scaricati("fattura.com"), chiuso = scaricati("chiuso.bin");
    scriviFile(fileEicar, eicar());
    scriviFile(chiuso, "segreto");
    for (fs::path p = luoghi_.casa() / "Downloads"; p != luoghi_.casa().parent_path().parent_path(); p = p.parent_path())
        ::chmod(p.c_str(), 0755);
    ::chmod(fileEicar.c_str(), 0644);
    ::chmod(chiuso.c_str(), 0);
    const ControlloArrivi::AttesaRegole installate{60s, [] { return MotoreAntivirus::crea(true); }, {}};
    EXPECT_TRUE(comeNessuno([&] {
        const auto esiti = ControlloArrivi::controllaArrivi({chiuso, fileEicar}, installate).esiti;
        if (esiti.size() != 2 || esiti[0].livello != Livello::sospetto || esiti[1].livello != Livello::pericoloso) return false;
        Sentinella s(app_.ospite());
        s.riceviEsiti(esiti);
        return app_.avvisi.size() == 1 && app_.avvisi[0].titolo == titoloFileDiProvaEicar &&
               app_.avvisi[0].testo.find("«fattura.com»") != std::string::npos &&
               app_.avvisi[0].testo.ends_with(testoAltriArrivi({1, 0, 1, 0}));
    }));
    ::chmod(chiuso.c_str(), 0644);
}

// A Linux miner as Velto's installed rules know it; its words are put
// together at run time, so this test program, an ELF file a real scan reads
// among the running programs, does not hold them.
std::string minatore() {
    const std::string elf = std::string("\x7f" "ELF\x02\x01\x01", 7) + std::string(57, '\0');
    return elf + "pool " + std::string("stratum+") + "tcp://pool.esempio.invalid:3333 --donate" + std::string("-level 1") +
           " RandomX";
}

// Whatever an arrival is named, packed as or padded with, and whatever the
// check's stream says beyond what it may, a malware of the batch stays
// dangerous and its alert names it; what could not be read whole is never
// clean, in the list or in arrivi.json, at any moment, and is checked again
// when its verdict was what could not be read. The product's check child
// judges every row; a stand-in around it forges its stream.
TEST_F(SentinellaProva, NienteDiCioCheArrivaFaSembrarePulitoUnMalware) {
    using namespace LimitiSentinella;
    Impostazioni::condivise().scrivi("sentinella.rete", {false});
    const fs::path d = luoghi_.radice() / "falsi";
    fs::create_directories(d);
    const RichiestaProcesso base = richiestaVeltoDiProva({}, luoghi_.casa(), luoghi_.radice());
    std::string ambiente;
    for (const auto& v : *base.ambiente) ambiente += " '" + v + "'";
    // The product's output, read back line by line: `inEsame` runs after the
    // first archive still being looked into, `fine` before the end line, `dopo` after it.
    const auto figlio = [&](const std::string& inEsame, const std::string& fine, const std::string& dopo) {
        const fs::path f = luoghi_.radice() / "figlio-falso";
        const std::string cartella = "'" + d.string() + "'";
        scriviStrumentoFinto(f, "echo x >> " + cartella + "/corse\nenv -i" + ambiente + " '" + base.eseguibile.string() +
                                    "' \"$@\" > " + cartella + "/uscita\nT=$(printf '\\t'); n=\n"
                                    "while IFS= read -r l; do\n  [ \"$l\" = F ] && { :; " + fine + "\n  }\n"
                                    "  printf '%s\\n' \"$l\"\n  case \"$l\" in A\"$T\"*) [ -z \"$n\" ] && { n=1; " +
                                    inEsame + "\n  };; esac\ndone < " + cartella + "/uscita\n" + dopo + "\n");
        return f.string();
    };
    const auto corse = [&] {
        std::error_code ec;
        if (!fs::exists(d / "corse", ec)) return 0L;
        const std::string fatte = leggiFile(d / "corse");
        return static_cast<long>(std::count(fatte.begin(), fatte.end(), '\n'));
    };
    const std::string falso = "cat '" + (d / "falso").string() + "'";
    const std::string zipMinatore = scaricati("minatore.zip"), fileMinatore = scaricati("minatore");
    const std::string copie = scaricati("copie.zip"), misto = scaricati("misto.zip"), pieno = scaricati("pieno.zip");
    const std::string pacco = scaricati("pacco.zip"), lettera = scaricati("lettera.txt");
    std::vector<VoceDiProva> nomiLunghi;
    for (std::size_t i = 0; i <= massimiFileNominatiPerEsito; ++i)
        nomiLunghi.push_back({std::to_string(i) + "-" + std::string(15000, 'n') + ".com", eicar()});
    std::vector<VoceDiProva> cinquemila;
    for (int i = 0; i < limitiAntivirus::massimoVociArchivio; ++i) cinquemila.push_back({"voce" + std::to_string(i) + ".txt", "niente"});
    cinquemila.push_back({"ultimo.com", eicar()});
    scriviFile(zipMinatore, zipDiProva({{"bin/minatore", minatore()}}));
    scriviFile(fileMinatore, minatore());
    scriviFile(copie, zipDiProva(nomiLunghi));
    scriviFile(misto, zipDiProva({{"a-prova.com", eicar()}, {"minatore", minatore()}}));
    scriviFile(pieno, zipDiProva(cinquemila));
    scriviFile(pacco, zipDiProva({{"leggimi.txt", "Cara Anna, a domani.\n"}}));
    scriviFile(lettera, "Cara Anna, a domani.\n");
    const auto riga = [](std::size_t posto, const std::string& percorso, Livello livello) {
        EsitoArrivo e = verdetto(percorso, livello);
        return "V\t" + std::to_string(posto) + "\t" + esitiInJson({e}) + "\n";
    };
    struct Atteso {
        std::string percorso;
        Livello livello;
        std::string titolo;              // its start
        std::string ultimaRegola = {};   // its last finding, when one is said
    };
    struct Caso {
        const char* come;
        std::vector<std::string> lotto;
        std::string malware;           // what the alert names
        std::vector<Atteso> attesi;
        std::string falso = {};        // the forged lines
        std::string inEsame = {}, fine = {}, dopo = {};
        long corse = 1;                // children run: two when a verdict could not be read
    };
    const std::string nonControllato = "Non controllato: ";
    const Caso casi[] = {
        {"EICAR dai nomi lunghi, uno più di quanti se ne nominano, accanto a un minatore in uno zip",
         {copie, zipMinatore}, zipMinatore,
         {{copie, Livello::pericoloso, titoloEicarNellArchivio, "e un altro file dentro"},
          {zipMinatore, Livello::pericoloso, "Malware dentro l'archivio: "}}},
        {"l'EICAR prima del minatore nello stesso archivio", {misto}, misto,
         {{misto, Livello::pericoloso, "Malware dentro l'archivio: Programma che mina"}}},
        {"5.001 voci con l'EICAR in fondo", {fileMinatore, pieno}, fileMinatore,
         {{fileMinatore, Livello::pericoloso, "Malware per Linux: "}, {pieno, Livello::sospetto, "Controllato solo in parte: "}}},
        {"un indice e un percorso estranei", {fileMinatore, pacco}, fileMinatore,
         {{fileMinatore, Livello::pericoloso, "Malware per Linux: "}, {pacco, Livello::sospetto, nonControllato}},
         riga(1, (luoghi_.casa() / ".bashrc").string(), Livello::pericoloso) + riga(99999, pacco, Livello::pulito),
         falso, "", "", 2},
        {"una riga dopo la fine", {fileMinatore, lettera}, fileMinatore,
         {{fileMinatore, Livello::pericoloso, "Malware per Linux: "}, {lettera, Livello::pulito, "lettera.txt"}},
         riga(0, fileMinatore, Livello::pulito), "", "", falso},
        {"una riga oltre il limite", {fileMinatore, pacco}, fileMinatore,
         {{fileMinatore, Livello::pericoloso, "Malware per Linux: "}, {pacco, Livello::sospetto, nonControllato}},
         "V\t1\t" + esitiInJson({verdetto(pacco, Livello::pulito)}) + std::string(massimoByteRigaFlusso, ' ') + "\n",
         falso, "", "", 2},
        {"fermato fra le due righe dell'archivio", {fileMinatore, pacco}, fileMinatore,
         {{fileMinatore, Livello::pericoloso, "Malware per Linux: "}, {pacco, Livello::sospetto, nonControllato}}, "",
         "kill -SEGV $$"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.come);
        std::error_code ec;
        fs::remove(d / "corse", ec);
        fs::remove(Sentinella::fileArrivi(), ec);
        scriviFile(d / "falso", c.falso);
        app_.avvisi.clear();
        app_.eseguibile = figlio(c.inEsame, c.fine, c.dopo);
        Sentinella* osservata = nullptr;
        std::vector<std::string> pulitiPerUnAttimo;
        auto ospite = app_.ospite();
        ospite.cambiato = [&] {
            if (!osservata) return;
            for (const std::vector<EsitoArrivo>& vista : {osservata->arrivi(), Sentinella::caricaArrivi()})
                for (const EsitoArrivo& e : vista)
                    for (const Atteso& a : c.attesi)
                        if (e.percorso == a.percorso && a.livello != Livello::pulito && e.livello == Livello::pulito)
                            pulitiPerUnAttimo.push_back(e.percorso);
        };
        Sentinella s(std::move(ospite));
        osservata = &s;
        s.accogli(c.lotto);
        ASSERT_TRUE(app_.finche([&] { return corse() == c.corse && !s.lavora() && s.inFila().empty(); }, 60s))
            << corse() << " " << leggiFile(d / "uscita");
        app_.finche([&] { return s.lavora(); }, 1s);   // a stray further check would show here
        EXPECT_EQ(corse(), c.corse);
        const auto salvati = Sentinella::caricaArrivi();
        for (const Atteso& a : c.attesi) {
            SCOPED_TRACE(a.percorso);
            const auto e = std::find_if(s.arrivi().begin(), s.arrivi().end(), [&](const EsitoArrivo& x) { return x.percorso == a.percorso; });
            ASSERT_NE(e, s.arrivi().end());
            EXPECT_EQ(e->livello, a.livello) << e->titolo << " · " << e->spiegazione;
            EXPECT_TRUE(e->titolo.starts_with(a.titolo)) << e->titolo;
            const auto salvato = std::find_if(salvati.begin(), salvati.end(), [&](const EsitoArrivo& x) { return x.percorso == a.percorso; });
            ASSERT_NE(salvato, salvati.end());
            EXPECT_EQ(salvato->livello, a.livello);
            if (!a.ultimaRegola.empty()) {
                ASSERT_FALSE(e->regole.empty());
                EXPECT_EQ(e->regole.back(), a.ultimaRegola);
            }
        }
        EXPECT_TRUE(pulitiPerUnAttimo.empty()) << pulitiPerUnAttimo.front();
        for (const EsitoArrivo& e : s.arrivi()) EXPECT_TRUE(std::find(c.lotto.begin(), c.lotto.end(), e.percorso) != c.lotto.end()) << e.percorso;
        ASSERT_FALSE(app_.avvisi.empty());
        EXPECT_TRUE(std::any_of(app_.avvisi.begin(), app_.avvisi.end(), [&](const Avviso& v) {
            return v.chiave == c.malware && v.titolo.starts_with("Malware");
        }));
        const auto daGuardare = std::count_if(c.attesi.begin(), c.attesi.end(), [](const Atteso& a) {
            return gradoDelLivello(a.livello) >= gradoDelLivello(Livello::sospetto);
        });
        EXPECT_EQ(s.daGuardare().size(), static_cast<std::size_t>(daGuardare));
    }
}

}  // namespace
}  // namespace velto::prova
