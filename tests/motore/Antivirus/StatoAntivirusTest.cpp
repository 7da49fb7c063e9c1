// The antivirus model without a display: its phases, the progress of a scan,
// the stored summary, the move run and the navigation, with the slow work
// faked and answered on the test's own "main thread".
#include "motore/Antivirus/StatoAntivirus.h"

#include <gtest/gtest.h>

#include <set>


#include "StatoAntivirusDiProva.h"
#include "supporto/Fixture.h"
#include "motore/Controlli/FonteStatoAntivirus.h"

namespace velto {
namespace {

using Fase = FaseAntivirus;
using prova::trovato;

EsitoAntivirus esitoCon(std::vector<TrovatoAntivirus> trovati, bool fermata = false) {
    EsitoAntivirus e;
    e.modo = ModoAntivirus::veloce;
    e.data = istanteDaSecondi(1797391062);
    e.durata = 12.9;
    e.file = 10;
    e.versioneRegole = "5321";
    e.numeroRegole = 640;
    e.trovati = std::move(trovati);
    e.fermata = fermata;
    return e;
}

class Stato : public prova::ModelloFinto {};

TEST_F(Stato, PrimaPartenza) {
    EXPECT_EQ(stato().fase(), Fase::scelta);
    EXPECT_EQ(stato().corsa().modo(), ModoAntivirus::veloce);
    EXPECT_EQ(stato().regole().versione(), "–");
    EXPECT_FALSE(stato().regole().automatici());
    EXPECT_FALSE(stato().risultato().ultimo());
    EXPECT_EQ(stato().contoRegole(), ContoRegole{});   // no rules counted: no number made up
    // Chosen paths without a result choose nothing.
    stato().risultato().impostaScelti({"/a"});
    EXPECT_TRUE(stato().risultato().trovatiScelti().empty());
}

TEST_F(Stato, UltimoSalvatoSiRilegge) {
    const std::string buono = R"({"data":787084062.5,"modo":"profonda","file":7,"durata":3.5,"trovati":2,"altro":1})";
    const std::string intero = buono.substr(0, buono.size() - 1) + R"(,"senzaTutteLeRegole":true,"nonLetti":3})";
    struct Caso {
        const char* nome;
        std::optional<ValoreImpostazione> valore;
        bool letto;
        std::optional<CompletezzaScansione> completezza = std::nullopt;
    };
    const auto dati = [](const std::string& s) { return ValoreImpostazione{DatiImpostazione(s.begin(), s.end())}; };
    const std::vector<Caso> casi = {
        // Written before the summary kept how whole its scan was: read, knowing nothing of that.
        {"buono", dati(buono), true},
        {"con la completezza", dati(intero), true, CompletezzaScansione{true, 3}},
        // Whole, as the file says: the file is the user's, so it is not known.
        {"intera", dati(buono.substr(0, buono.size() - 1) + R"(,"senzaTutteLeRegole":false,"nonLetti":0})"), true},
        {"completezza di un altro tipo", dati(buono.substr(0, buono.size() - 1) + R"(,"senzaTutteLeRegole":1,"nonLetti":3})"),
         true},
        {"data ISO", dati(R"({"data":"2025-12-10T03:17:42Z","modo":"veloce","file":1,"durata":1,"trovati":0})"), false},
        {"senza trovati", dati(R"({"data":1,"modo":"veloce","file":1,"durata":1})"), false},
        {"non JSON", dati("{rotto"), false},
        {"testo, non dati", ValoreImpostazione{buono}, false},
        {"assente", std::nullopt, false},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        if (c.valore) impostazioni_.scrivi(chiaveUltimoAntivirus, *c.valore);
        else impostazioni_.rimuovi(chiaveUltimoAntivirus);
        StatoAntivirus s(servizi());
        ASSERT_EQ(s.risultato().ultimo().has_value(), c.letto);
        if (c.letto) {
            EXPECT_EQ(s.risultato().ultimo()->modo, "profonda");
            EXPECT_EQ(s.risultato().ultimo()->trovati, 2);
            EXPECT_DOUBLE_EQ(secondiDal1970(s.risultato().ultimo()->data), 787084062.5 + 978307200.0);
            EXPECT_EQ(s.risultato().ultimo()->completezza, c.completezza);
            // What is stored reads back as it was.
            const auto scritto = codificaUltimo(*s.risultato().ultimo());
            ASSERT_TRUE(scritto);
            EXPECT_EQ(decodificaUltimo(*scritto), s.risultato().ultimo());
        }
        // A value that does not read is left as it was.
        EXPECT_EQ(impostazioni_.leggi(chiaveUltimoAntivirus), c.valore);
    }
}

// The count told as the rules in use is the one an engine of this run
// loaded; it stays when a later run gives no result, and before any scan
// there is none.
TEST_F(Stato, LeRegoleInUsoSonoQuelleCheUnMotoreHaCaricato) {
    EXPECT_FALSE(stato().contoRegole().caricate);
    scansiona(esitoCon({}));
    EXPECT_EQ(stato().contoRegole().caricate, (RegoleCaricate{640, 0}));
    EXPECT_FALSE(scansiona(std::nullopt));
    EXPECT_EQ(stato().contoRegole().caricate, (RegoleCaricate{640, 0}));
    // A new model (a new run) has loaded nothing, whatever the stored summary says.
    EXPECT_FALSE(StatoAntivirus(servizi()).contoRegole().caricate);
}

TEST_F(Stato, AvvisaSoloQuandoCambia) {
    int avvisi = 0;
    stato().osserva([&] { ++avvisi; });
    stato().tornaAiRisultati();
    stato().tornaAiRisultati();
    stato().risultato().impostaScelti({"/a"});
    stato().risultato().impostaScelti({"/a"});
    EXPECT_EQ(avvisi, 2);
    // The quarantine list is told even when it is the same.
    stato().quarantena().impostaInQuarantena({});
    EXPECT_EQ(avvisi, 3);
}

// A finding another move put into quarantine (an arrival's, the helper's)
// leaves the details' list once gone from its place; a file of the same name
// there again stays a finding.
TEST_F(Stato, UnTrovatoFinitoInQuarantenaAltroveLasciaIRisultati) {
    prova::LuoghiDiProva luoghi;
    const std::string andato = (luoghi.casa() / "Downloads/andato.com").string();
    const std::string tornato = (luoghi.casa() / "Downloads/tornato.com").string();
    prova::scriviFile(tornato, "X5O!");
    ASSERT_TRUE(scansiona(esitoCon({trovato(andato), trovato(tornato), trovato("/home/u/altro.com")})));
    ElementoQuarantena a, b, vecchio;
    a.id = "1-andato.com";
    a.originale = andato;
    a.data = istanteDaSecondi(1797391100);   // moved after the scan
    b = a;
    b.id = "2-tornato.com";
    b.originale = tornato;
    // An entry from before the scan, of a path that is a finding again: that finding is not the one it holds.
    vecchio.id = "0-altro.com";
    vecchio.originale = "/home/u/altro.com";
    vecchio.data = istanteDaSecondi(1797391000);
    stato().quarantena().impostaInQuarantena({a, b, vecchio});
    std::set<std::string> restano;
    for (const auto& t : stato().risultato().trovati()) restano.insert(t.percorso);
    EXPECT_EQ(restano, (std::set<std::string>{tornato, "/home/u/altro.com"}));
    EXPECT_FALSE(stato().risultato().scelti().contains(andato));
}

TEST_F(Stato, ScansioneFinoAiRisultati) {
    const std::string casa = "/home/u";
    righe = {{0, 0, "Cerco i file"}, {0, 2, "Controllo i file"}, {1, 2, casa + "/a"}};
    std::vector<std::string> testi;
    const auto esito = scansiona(
        esitoCon({trovato(casa + "/Downloads/a"), trovato("/Applications/Tua.app/Contents/MacOS/Tua"),
                  trovato("/etc/cron.d/e2scrub_all", {{"Velto_Tutto", "info", FonteRegola::scaricate}}),
                  trovato(casa + "/Downloads/b", {{"Tutto", "", FonteRegola::scaricate}, {"EICAR", ""}})}),
        ModoAntivirus::profonda, &testi);
    ASSERT_TRUE(esito);
    EXPECT_EQ(stato().fase(), Fase::risultati);
    EXPECT_EQ(stato().corsa().modo(), ModoAntivirus::profonda);
    EXPECT_EQ(stato().corsa().passo(), PassoScansione::fatto);
    EXPECT_EQ(stato().corsa().attuale(), casa + "/a");
    EXPECT_FALSE(stato().corsa().figlio());
    EXPECT_EQ(testi, (std::vector<std::string>{"Leggo le regole contro i malware", "Cerco i file",
                                               "Controllo i file · 0 di 2", "Controllo i file · 1 di 2"}));
    // The owner's own tool is listed and logged but never chosen by itself,
    // nor is what only a downloaded rule finds (a system file among them),
    // whatever that rule is called; an installed rule beside it is enough.
    EXPECT_EQ(stato().risultato().scelti(), (std::set<std::string>{casa + "/Downloads/a", casa + "/Downloads/b"}));
    EXPECT_EQ(registro, (std::vector<std::string>{"scansione veloce: 10 file in 13 secondi, regole di Velto 5321, 4 trovati: " +
                                                  casa + "/Downloads/a, /Applications/Tua.app/Contents/MacOS/Tua, "
                                                  "/etc/cron.d/e2scrub_all, " + casa + "/Downloads/b"}));
    // The summary is stored and a new model reads it back, all but its
    // wholeness: the settings are the user's file, and only a scan of this
    // run may say it was whole.
    ASSERT_TRUE(stato().risultato().ultimo());
    EXPECT_EQ(stato().risultato().ultimo()->completezza, CompletezzaScansione{});
    StatoAntivirus dopo(servizi());
    ASSERT_TRUE(dopo.risultato().ultimo());
    auto riletto = *stato().risultato().ultimo();
    riletto.completezza.reset();
    EXPECT_EQ(*dopo.risultato().ultimo(), riletto);
    EXPECT_EQ(dopo.risultato().ultimo()->modo, "veloce");
    EXPECT_EQ(dopo.risultato().ultimo()->trovati, 4);
    EXPECT_DOUBLE_EQ(dopo.risultato().ultimo()->durata, 12.9);
}

TEST_F(Stato, ScansioneSenzaTrovatiFermataOSenzaEsito) {
    scansiona(esitoCon({}));
    EXPECT_TRUE(stato().risultato().scelti().empty());
    ASSERT_EQ(registro.size(), 1u);
    EXPECT_TRUE(registro[0].ends_with(", 0 trovati"));
    const auto primo = stato().risultato().ultimo();

    // Stopped: the partial result and its choice, no summary, no log line.
    scansiona(esitoCon({trovato("/x/a")}, true));
    EXPECT_TRUE(stato().risultato().esito()->fermata);
    EXPECT_EQ(stato().risultato().scelti(), (std::set<std::string>{"/x/a"}));
    EXPECT_EQ(stato().risultato().ultimo(), primo);
    auto riletto = primo;
    riletto->completezza.reset();   // a whole scan's wholeness is not read back
    EXPECT_EQ(StatoAntivirus(servizi()).risultato().ultimo(), riletto);
    EXPECT_EQ(registro.size(), 1u);

    // No result at all.
    EXPECT_FALSE(scansiona(std::nullopt));
    EXPECT_EQ(stato().fase(), Fase::risultati);
    EXPECT_FALSE(stato().risultato().esito());
    EXPECT_TRUE(stato().risultato().scelti().empty());
    EXPECT_EQ(registro.size(), 1u);
}

TEST_F(Stato, ScansioneRifiutataMentreLavora) {
    // The first scan's child never answers until let go.
    sospesa = true;
    stato().corsa().scansiona(ModoAntivirus::totale, false, {}, {});
    ASSERT_EQ(stato().fase(), Fase::scansione);
    bool rifiutata = false;
    int avvisi = 0;
    stato().osserva([&] { ++avvisi; });
    stato().corsa().scansiona(ModoAntivirus::arrivi, true, {}, [&](std::optional<EsitoAntivirus> e) { rifiutata = !e; });
    EXPECT_TRUE(rifiutata);
    EXPECT_EQ(stato().corsa().modo(), ModoAntivirus::totale);
    EXPECT_EQ(avvisi, 0);
    lasciaLaScansione();
    attendi([&] { return stato().fase() == Fase::risultati; });
}

// One line at a time, as the child's reader hands them over.
TEST_F(Stato, RigheDiAvanzamento) {
    using P = PassoScansione;
    struct Caso {
        ScansioneFiglia::Avanzamento riga;
        PassoScansione passo;
        std::int64_t fatti, totale;
        std::string attuale, testoPasso;
    };
    const std::vector<Caso> casi = {
        {{0, 0, "Cerco i file nelle app"}, P::cerco, 0, 0, "", "Cerco i file nelle app"},
        {{0, 120, "Controllo i file"}, P::file, 0, 120, "", "Cerco i file nelle app"},
        {{1, 120, "/a/uno"}, P::file, 1, 120, "/a/uno", "Cerco i file nelle app"},
        {{0, 0, "Chiedo le impronte"}, P::impronte, 1, 120, "/a/uno", "Cerco i file nelle app"},
        {{0, 0, "Una riga che non conosco"}, P::impronte, 1, 120, "/a/uno", "Cerco i file nelle app"},
        {{0, 0, "Controllo le firme delle app"}, P::firme, 1, 120, "/a/uno", "Cerco i file nelle app"},
        {{0, 0, "Guardo i servizi all'avvio"}, P::servizi, 1, 120, "/a/uno", "Cerco i file nelle app"},
        {{0, 0, "Guardo l'inizio dei file"}, P::inizioDeiFile, 0, 0, "/a/uno", "Cerco i file nelle app"},
        {{3, 9, "Guardo l'inizio dei file"}, P::inizioDeiFile, 3, 9, "/a/uno", "Cerco i file nelle app"},
        {{0, 0, "Aspetto la password dell'amministratore"}, P::login, 3, 9, "/a/uno", "Aspetto la password dell'amministratore"},
        {{0, 0, "Guardo chi si installa"}, P::installazioni, 3, 9, "/a/uno", "Guardo chi si installa"},
    };
    sospesa = true;
    std::vector<std::string> detti;
    const auto dici = [&](const std::string& t) { detti.push_back(t); };
    stato().corsa().scansiona(ModoAntivirus::veloce, true, {}, {});
    for (const auto& c : casi) {
        SCOPED_TRACE(c.riga.testo);
        stato().corsa().riceviAvanzamento(c.riga.testo, c.riga.fatti, c.riga.totale, dici);
        pompa();
        EXPECT_EQ(stato().corsa().passo(), c.passo);
        EXPECT_EQ(stato().corsa().fatti(), c.fatti);
        EXPECT_EQ(stato().corsa().totale(), c.totale);
        EXPECT_EQ(stato().corsa().attuale(), c.attuale);
        EXPECT_EQ(stato().corsa().testoPasso(), c.testoPasso);
    }
    // The unknown line changed no sentence, so it said nothing.
    EXPECT_EQ(detti.size(), casi.size() - 1);
    lasciaLaScansione();
    attendi([&] { return stato().fase() == Fase::risultati; });
    // A late line is dropped.
    stato().corsa().riceviAvanzamento("Controllo i file", 5, 10, dici);
    pompa();
    EXPECT_EQ(stato().corsa().passo(), PassoScansione::fatto);
}

}  // namespace
}  // namespace velto

namespace velto {
namespace {

// The general check scans through the model and reads it in its own terms.
TEST_F(Stato, ComeLoVedeIlControllo) {
    FonteStatoAntivirus fonte(stato());
    sospesa = true;
    righe = {{3, 9, "/a"}};
    risposta = esitoCon({prova::trovato("/x/a"), prova::trovato("/x/b")});
    risposta->controlli = {{GruppoControllo::app, "Firme", ControlloMac::Livello::problema, "2 su 9", "", {}}};
    std::optional<std::optional<EsitoScansioneControllo>> fine;
    fonte.scansiona("profonda", {}, [&](std::optional<EsitoScansioneControllo> e) { fine = std::move(e); });
    EXPECT_EQ(stato().corsa().modo(), ModoAntivirus::profonda);
    EXPECT_TRUE(fonte.punto().scansione);
    EXPECT_EQ(fonte.punto().testo, "Leggo le regole contro i malware");
    lasciaLaScansione();
    attendi([&] { return fine.has_value(); });
    ASSERT_TRUE(*fine);
    EXPECT_EQ((*fine)->file, 10);
    EXPECT_EQ((*fine)->trovati, 2);
    ASSERT_EQ((*fine)->controlli.size(), 1u);
    EXPECT_EQ((*fine)->controlli[0].livello, ControlloMacEsito::Livello::problema);
    EXPECT_FALSE(fonte.punto().scansione);
    EXPECT_TRUE(fonte.haTrovato());
    EXPECT_EQ(fonte.trovatiScelti(), 2);
    fonte.chiediConferma();
    EXPECT_EQ(stato().fase(), Fase::conferma);
}

}  // namespace
}  // namespace velto
