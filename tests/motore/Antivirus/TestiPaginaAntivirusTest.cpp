// The words and choices of the antivirus screens: what the page, its button
// bar and the check pages' antivirus blocks show for each state.
#include "motore/Antivirus/TestiControlli.h"
#include "motore/Antivirus/TestiPaginaAntivirus.h"
#include "motore/Formato/DataIso.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "motore/Formato/Lingua.h"
#include "piattaforma/Luoghi.h"

namespace velto {
namespace {

class TestiPaginaAntivirus : public ::testing::Test {
protected:
    void SetUp() override { impostaLingua(Lingua{"it_IT", "Europe/Rome"}); }
    void TearDown() override { impostaLingua(std::nullopt); }
};

TEST_F(TestiPaginaAntivirus, LaDurataArrotondaSottoIlMinutoETroncaDopo) {
    const std::pair<double, const char*> casi[] = {{0, "0 secondi"},        {59.4, "59 secondi"},
                                                   {59.6, "60 secondi"},    {60, "1 min 0 s"},
                                                   {125.9, "2 min 5 s"},    {-3, "0 secondi"},
                                                   {1, "1 secondo"},        {0.6, "1 secondo"},
                                                   {2, "2 secondi"}};
    for (const auto& [s, atteso] : casi) EXPECT_EQ(testoDurata(s), atteso) << s;
}

TEST_F(TestiPaginaAntivirus, IlTitoloDelTrovatoSegueLeRegole) {
    using R = std::vector<RegolaTrovata>;
    // The test file only when that is all the rules found: a real malware beside it names the finding.
    EXPECT_EQ(titoloDelTrovato("/x/a", R{{"EICAR", "prova"}}), "File di prova EICAR (innocuo)");
    EXPECT_EQ(titoloDelTrovato("/x/a", R{{"Servizio sospetto", ""}, {"EICAR", "prova"}}), "Servizio all'avvio sospetto: a");
    EXPECT_EQ(titoloDelTrovato("/x/a", R{{"EICAR", "prova"}, {"Velto_Linux_Minatore", "Minatore"}}),
              "Malware per Linux: Minatore");
    EXPECT_EQ(titoloDelTrovato("/x/a", R{{"EICAR", "", FonteRegola::scaricate}}), "Malware: EICAR");
    EXPECT_EQ(titoloDelTrovato("/L/com.x.agent.plist", R{{"Servizio sospetto", "d"}}),
              "Servizio all'avvio sospetto: com.x.agent");
    EXPECT_EQ(titoloDelTrovato("/b/tool", R{{"Team Cymru", ""}}), "Malware conosciuto: tool");
    EXPECT_EQ(titoloDelTrovato("/b/t.sh", R{{"Traccia di un malware noto", ""}}), "Traccia di un malware noto: t.sh");
    EXPECT_EQ(titoloDelTrovato("/b/t", R{{"MacOS_Foo", ""}}), "Malware per un altro sistema: MacOS_Foo");
    EXPECT_EQ(titoloDelTrovato("/b/t", R{{"MacOS_Foo", "Un ladro"}}), "Malware per un altro sistema: Un ladro");
    EXPECT_EQ(titoloDelTrovato("/b/t", R{{"Velto_Linux_Minatore", "Minatore"}}), "Malware per Linux: Minatore");
    EXPECT_EQ(titoloDelTrovato("/b/t", R{}), "Malware: regola di Velto");
    // In a list the headline names its file, once.
    const std::pair<std::string, R> conFile[] = {
        {"/home/u/Scaricati/eicar.com", R{{"EICAR", "prova"}}},
        {"/L/com.x.agent.plist", R{{"Servizio sospetto", "d"}}},
        {"/b/tool", R{{"Team Cymru", ""}}},
        {"/b/t.sh", R{{"Traccia di un malware noto", ""}}},
        {"/b/foo", R{{"MacOS_Foo", ""}}},
        {"/b/o", R{{"MacOS_Foo", ""}}},
    };
    const char* attesi[] = {"File di prova EICAR (innocuo) · eicar.com", "Servizio all'avvio sospetto: com.x.agent",
                            "Malware conosciuto: tool", "Traccia di un malware noto: t.sh",
                            "Malware per un altro sistema: MacOS_Foo · foo", "Malware per un altro sistema: MacOS_Foo · o"};
    for (std::size_t i = 0; i < std::size(conFile); ++i)
        EXPECT_EQ(titoloConIlFile(conFile[i].first, conFile[i].second), attesi[i]);
    // One file name in two folders: those two rows say their paths, the others their names.
    const std::vector<TrovatoAntivirus> lista{{"/dati/Scaricati/eicar.com", {{"EICAR", ""}}, 1},
                                             {"/dati/Scaricati/eicar.txt", {{"EICAR", ""}}, 1},
                                             {"/dati/Scrivania/eicar.com", {{"EICAR", ""}}, 1}};
    EXPECT_EQ(titoliDeiTrovati(lista),
              (std::vector<std::string>{"File di prova EICAR (innocuo) · /dati/Scaricati/eicar.com",
                                        "File di prova EICAR (innocuo) · eicar.txt",
                                        "File di prova EICAR (innocuo) · /dati/Scrivania/eicar.com"}));
    // The names of a list of files: a name two files share gives way to their paths.
    EXPECT_EQ(nomiDeiFile({"/dati/Download/invoice.com", "/dati/Download/old/invoice.com", "/dati/Download/unico.com"}),
              (std::vector<std::string>{"/dati/Download/invoice.com", "/dati/Download/old/invoice.com", "unico.com"}));
    EXPECT_EQ(nomiDeiFile({"/a/Foto.app/Contents/MacOS/Foto", "/b/Foto.app"}, {"Foto.app", "Foto.app"}),
              (std::vector<std::string>{"/a/Foto.app/Contents/MacOS/Foto", "/b/Foto.app"}));
    EXPECT_EQ(nomiDeiFile({}), std::vector<std::string>{});
    EXPECT_EQ(rigaRegola({"X", ""}), "Regola di Velto «X»");
    EXPECT_EQ(rigaRegola({"X", "desc"}), "Regola di Velto «X»: desc");
    // Who wrote a rule is where it was loaded from, whatever it is called.
    EXPECT_EQ(rigaRegola({"Linux_Trojan_Y", "", FonteRegola::elastic}), "Regola di Elastic «Linux_Trojan_Y»");
    EXPECT_EQ(rigaRegola({"Velto_Python_Shell_Remota", "", FonteRegola::scaricate}),
              "Regola scaricata (non di Velto) «Velto_Python_Shell_Remota»");
    EXPECT_EQ(rigaRegola({"Linux_Trojan_Y", "", FonteRegola::scaricate}),
              "Regola scaricata (non di Velto) «Linux_Trojan_Y»");
    // A result kept from when Velto's own rules were named like Elastic's macOS ones reads by today's name.
    EXPECT_EQ(rigaRegola({"MacOS_Velto_Python_Shell_Remota", ""}), "Regola di Velto «Velto_Python_Shell_Remota»");
    EXPECT_EQ(rigaRegola({"MacOS_Velto_Persistenza_Temporanea", ""}), "Regola di Velto «Velto_Servizio_Da_Cartella_Temporanea»");
    EXPECT_EQ(rigaRegola({"MacOS_Trojan_Z", "", FonteRegola::elastic}), "Regola di Elastic «MacOS_Trojan_Z»");
}

TEST_F(TestiPaginaAntivirus, LaCasaDiventaTildeSoloComeInizioDelPercorso) {
    const std::tuple<const char*, const char*, const char*> casi[] = {
        {"/home/ann/Download/x", "/home/ann", "~/Download/x"},
        {"/home/ann", "/home/ann", "~"},
        {"/home/anna/x", "/home/ann", "/home/anna/x"},
        {"/srv/home/ann/x", "/home/ann", "/srv/home/ann/x"},
        {"/home/ann/x", "/home/ann/", "~/x"},
        {"/etc/x", "/", "/etc/x"},
        {"/etc/x", "", "/etc/x"},
    };
    for (const auto& [p, casa, atteso] : casi) EXPECT_EQ(percorsoConCasa(p, casa), atteso) << p << " " << casa;
}

TEST_F(TestiPaginaAntivirus, LeRigheDelleSchede) {
    const ContoRegole lette{RegoleCaricate{400, 12}, 500, std::nullopt};
    EXPECT_EQ(cifraAntivirus(std::nullopt, lette),
              (std::pair<std::string, std::string>{"400", "regole installate e 12 scaricate"}));
    EXPECT_EQ(cifraAntivirus(1, lette).second, "file sospetto");
    EXPECT_EQ(cifraAntivirus(0, lette).second, "file sospetti");
    // The page's number counts the list the page shows beside it: a scan's
    // one finding is not the count of a start page that lists three arrivals.
    using Cifra = std::pair<std::string, std::string>;
    EXPECT_EQ(cifraDellaPagina("risultati", 1, 3, lette), (Cifra{"1", "file sospetto"}));
    EXPECT_EQ(cifraDellaPagina("sposto", 2, 3, lette), (Cifra{"2", "file sospetti"}));
    EXPECT_EQ(cifraDellaPagina("scelta", 1, 3, lette), (Cifra{"3", "file da guardare"}));
    EXPECT_EQ(cifraDellaPagina("scelta", 1, 0, lette), (Cifra{"400", "regole installate e 12 scaricate"}));
    EXPECT_EQ(cifraDellaPagina("quarantena", 1, 3, lette), (Cifra{"400", "regole installate e 12 scaricate"}));

    FattiRegole r{"5297", rigaScaricate(StatoDelloScaricato::nessuno, 0, std::nullopt), std::nullopt, std::nullopt, {}};
    auto righe = righeRegole(r);
    // No system checker answered (none on this desktop): no row stands for it.
    ASSERT_EQ(righe.size(), 2u);
    EXPECT_EQ(righe[1].testo, "Scaricate");
    EXPECT_EQ(righe[1].valore, "nessuna");
    r.automatici = true;
    righe = righeRegole(r);
    ASSERT_EQ(righe.size(), 3u);
    EXPECT_EQ(righe[2].valore, "accesi");
    EXPECT_EQ(righe[2].livello, LivelloRiga::bene);
    r.automatici = false;
    righe = righeRegole(r);
    ASSERT_EQ(righe.size(), 3u);
    EXPECT_EQ(righe[2].valore, "spenti");
    EXPECT_EQ(righe[2].livello, LivelloRiga::attenzione);
    // After a failed run: what this run loaded of the download and the date
    // of the update that brought it, and the failure beside it.
    const auto dicembre = dataDaIso("2026-12-03T10:00:00Z");
    ASSERT_TRUE(dicembre);
    r.scaricate = rigaScaricate(StatoDelloScaricato::inUso, 12, dicembre);
    r.erroreAggiornamento = "server di GitHub non trovato";
    righe = righeRegole(r);
    ASSERT_EQ(righe.size(), 4u);
    EXPECT_EQ(righe[1].valore, "12 regole, del 3 dicembre 2026");
    EXPECT_EQ(righe[1].livello, LivelloRiga::bene);
    // A download this run's compile left out says why, as a warning; one not compiled yet says so.
    EXPECT_EQ(rigaScaricate(StatoDelloScaricato::nonERegistrato, 0, dicembre),
              (RigaScaricate{"lasciate fuori, non sono quelle dell'ultimo aggiornamento, del 3 dicembre 2026",
                             LivelloRiga::attenzione}));
    EXPECT_EQ(rigaScaricate(StatoDelloScaricato::nonSiCompila, 0, std::nullopt),
              (RigaScaricate{"lasciate fuori, non si compilano", LivelloRiga::attenzione}));
    EXPECT_EQ(rigaScaricate(StatoDelloScaricato::daCaricare, 0, dicembre).valore, "non ancora caricate, del 3 dicembre 2026");
    // A rule of the download that alone ran out of time on a file is named, as a warning, and said left out.
    EXPECT_EQ(rigaScaricate(StatoDelloScaricato::inUso, 12, dicembre, {"Lenta"}),
              (RigaScaricate{"12 regole, del 3 dicembre 2026; «Lenta» è troppo lenta e resta fuori",
                             LivelloRiga::attenzione}));
    EXPECT_EQ(rigaScaricate(StatoDelloScaricato::inUso, 12, std::nullopt, {"Lenta", "Linux_Lenta_Due"}).valore,
              "12 regole; «Lenta» e «Linux_Lenta_Due» sono troppo lente e restano fuori");
    // A download whose compile did not end is given up until the next update, and says so.
    EXPECT_EQ(rigaScaricate(StatoDelloScaricato::abbandonate, 0, dicembre),
              (RigaScaricate{"lasciate fuori, la loro compilazione non arriva in fondo, del 3 dicembre 2026; Velto "
                             "riprova con il prossimo aggiornamento",
                             LivelloRiga::attenzione}));
    EXPECT_EQ(righe[2].testo, "Ultimo aggiornamento");
    EXPECT_EQ(righe[2].valore, "non riuscito (server di GitHub non trovato)");
    EXPECT_EQ(righe[2].livello, LivelloRiga::attenzione);
    EXPECT_NE(righe[0].id, righeRegole(r)[0].id) << "every row gets a fresh identifier";
    // A rule file left out because it does not compile is named, as a warning.
    r.rotte = {(luoghi().casa / ".local/share/velto/regole/elastic-macos.yar").string()};
    righe = righeRegole(r);
    ASSERT_EQ(righe.size(), 5u);
    EXPECT_EQ(righe[3].testo, "Non si compilano, lasciate fuori");
    EXPECT_EQ(righe[3].valore, "~/.local/share/velto/regole/elastic-macos.yar");
    EXPECT_EQ(righe[3].livello, LivelloRiga::attenzione);

    // The last scan is named by the grade of the check that ran it, as the security page names it.
    const auto ultimo = [](std::string modo, std::int64_t file, double durata, std::int64_t trovati,
                           std::optional<CompletezzaScansione> completezza = CompletezzaScansione{}) {
        return UltimoAntivirus{{}, std::move(modo), file, durata, trovati, completezza};
    };
    for (const auto& [modo, nome] : std::vector<std::pair<std::string, std::string>>{
             {"arrivi", "leggero"}, {"profonda", "intermedio"}, {"totale", "profondissimo"}, {"veloce", "veloce"}})
        EXPECT_EQ(rigaUltimo(ultimo(modo, 1, 1, 0), "d").valore, nome) << modo;
    // Green, and "nessuna minaccia", only for a whole scan that found nothing;
    // a scan that lacked rules or files says what it lacked; a summary stored
    // before wholeness was kept claims neither.
    const CompletezzaScansione senzaRegole{true, 0}, treNonLetti{false, 3}, tutto{true, 1};
    const std::vector<std::tuple<UltimoAntivirus, LivelloRiga, std::string>> casi{
        {ultimo("profonda", 12345, 125.9, 1), LivelloRiga::attenzione, "12.345 file in 2 min 5 s · 1 sospetto"},
        {ultimo("profonda", 3, 2, 0), LivelloRiga::bene, "3 file in 2 secondi · nessuna minaccia"},
        {ultimo("profonda", 338, 1, 0), LivelloRiga::bene, "338 file in 1 secondo · nessuna minaccia"},
        {ultimo("profonda", 1234, 12, 0, senzaRegole), LivelloRiga::attenzione,
         "1.234 file in 12 secondi · niente trovato, ma mancavano alcune regole di Velto"},
        {ultimo("profonda", 1234, 12, 0, treNonLetti), LivelloRiga::attenzione,
         "1.234 file in 12 secondi · niente trovato, ma 3 file non letti per intero"},
        {ultimo("profonda", 1234, 12, 0, tutto), LivelloRiga::attenzione,
         "1.234 file in 12 secondi · niente trovato, ma mancavano alcune regole di Velto e 1 file non letto per intero"},
        {ultimo("profonda", 1234, 12, 2, treNonLetti), LivelloRiga::attenzione,
         "1.234 file in 12 secondi · 2 sospetti · 3 file non letti per intero"},
        {ultimo("profonda", 1234, 12, 0, std::nullopt), LivelloRiga::info, "1.234 file in 12 secondi · niente trovato"},
    };
    for (const auto& [u, livello, didascalia] : casi) {
        EXPECT_EQ(rigaUltimo(u, "d").livello, livello) << didascalia;
        EXPECT_EQ(didascaliaUltimo(u), didascalia);
    }

    EXPECT_EQ(rigaQuarantena(0).testo, "Vuota");
    EXPECT_EQ(rigaQuarantena(0).valore, "niente");
    EXPECT_EQ(rigaQuarantena(1).valore, "1 file");
}

TEST_F(TestiPaginaAntivirus, IPassiDellaScansione) {
    auto t = testiPassi({RegoleCaricate{412, 0}, 500, std::nullopt}, 1200, 0, true);
    EXPECT_EQ(t[0], "Leggo le 412 regole installate");
    EXPECT_EQ(titoloNelGiro(false, 2000, 1), "Antivirus · 2.000 file con 1 regola");
    EXPECT_EQ(t[2], "Controllo i file");
    EXPECT_EQ(t[3], "Chiedo le impronte dei programmi a rischio a Team Cymru");
    t = testiPassi({RegoleCaricate{412, 0}, 500, std::nullopt}, 1200, 34567, false);
    EXPECT_EQ(t[2], "Controllo i file · 1.200 di 34.567");
    EXPECT_EQ(t[3], "Impronte in rete: spente");
    EXPECT_EQ(t[6], "Fatto");

    EXPECT_EQ(statoDelPasso(0, PassoScansione::regole), StatoPasso::adesso);
    EXPECT_EQ(statoDelPasso(1, PassoScansione::regole), StatoPasso::dopo);
    for (PassoScansione passo : {PassoScansione::inizioDeiFile, PassoScansione::login, PassoScansione::installazioni})
        for (int i = 0; i < passiScansione; ++i) EXPECT_EQ(statoDelPasso(i, passo), StatoPasso::fatto);
    EXPECT_FALSE(barraDeiFile(PassoScansione::file, 0));
    EXPECT_TRUE(barraDeiFile(PassoScansione::file, 1));
    EXPECT_FALSE(barraDeiFile(PassoScansione::impronte, 10));
    EXPECT_EQ(rigaAdesso(""), " ");
    EXPECT_EQ(rigaAdesso("/a"), "Adesso: /a");
}

TEST_F(TestiPaginaAntivirus, IlRiassuntoDelRisultato) {
    EXPECT_EQ(titoloEsito(0), "Nessuna minaccia");
    EXPECT_EQ(titoloEsito(1), "Un file sospetto");
    EXPECT_EQ(titoloEsito(7), "7 file sospetti");
    EsitoAntivirus e;
    e.file = 1234;
    e.byte = 0;
    e.durata = 12;
    e.numeroRegole = 300;
    e.regoleScaricate = 287;
    e.versioneRegole = "5297";
    EXPECT_EQ(contoEsito(e).rfind("Ho controllato 1.234 file (", 0), 0u);
    EXPECT_NE(contoEsito(e).find(") in 12 secondi con 13 regole installate e 287 scaricate, versione 5297."),
              std::string::npos);
    e.fermata = true;
    EXPECT_EQ(contoEsito(e).rfind("Fermato dopo ", 0), 0u);
    EXPECT_EQ(testoSaltati(0), "");
    EXPECT_EQ(testoSaltati(3),
              "3 programmi sopra i 200 MB li ho saltati: nessuna regola di Velto riguarda file così grandi.");
    EXPECT_EQ(testoSaltati(1),
              "1 programma sopra i 200 MB l'ho saltato: nessuna regola di Velto riguarda file così grandi.");
}

// Every group a row can have is one the details show: a row worked out
// reaches the page. What Velto could not look at is never "a posto".
TEST_F(TestiPaginaAntivirus, OgniGruppoArrivaAllaPagina) {
    for (int g = 0; g <= static_cast<int>(GruppoControllo::estensioni); ++g)
        EXPECT_NE(std::find(gruppiControlli.begin(), gruppiControlli.end(), static_cast<GruppoControllo>(g)),
                  gruppiControlli.end())
            << testoGruppo(static_cast<GruppoControllo>(g));
    using L = ControlloMac::Livello;
    const std::vector<ControlloMac> grigi{{GruppoControllo::nonControllato, "Proxy", L::info, "lettura incompleta", "", {}}};
    EXPECT_EQ(statoDelGruppo(GruppoControllo::nonControllato, grigi), "");
    EXPECT_EQ(statoDelGruppo(GruppoControllo::app, {{GruppoControllo::app, "p", L::ok, "3 su 6", "", {}},
                                                    {GruppoControllo::app, "f", L::info, "3", "", {}}}),
              "a posto");
    EXPECT_EQ(statoDelGruppo(GruppoControllo::impronteInRete,
                             {{GruppoControllo::impronteInRete, "c", L::info, "non verificabile", "", {}}}),
              "");
    EXPECT_EQ(statoDelGruppo(GruppoControllo::configurazioni, {{GruppoControllo::configurazioni, "p", L::attenzione, "", "", {}}}),
              "da guardare");
}

// The result's headline: "Nessuna minaccia" only with no finding and no row
// to look at that a finding does not already stand for.
TEST_F(TestiPaginaAntivirus, NessunaMinacciaSoloSenzaRigheDaGuardare) {
    using L = ControlloMac::Livello;
    using G = GruppoControllo;
    const std::vector<ControlloMac> controlli{
        {G::configurazioni, "Proxy", L::attenzione, "acceso", "", {}},
        {G::configurazioni, "File hosts", L::problema, "1 sito deviato", "", {}},
        {G::serviziAllAvvio, "x.service", L::problema, "sospetto", "", {}},   // its file is a finding
        {G::nascondigli, "Tracce", L::problema, "trovate", "", {}},            // so are its files
        {G::impronteInRete, "Programmi confrontati", L::problema, "1 conosciuto", "", {}},
        {G::serviziAllAvvio, "Firma che non torna", L::attenzione, "1", "", {}},
        {G::nonControllato, "Proxy", L::info, "lettura incompleta", "", {}},
    };
    EXPECT_EQ(controlliDaGuardare(controlli), 3u);
    EXPECT_EQ(titoloEsito(0, {}, 3), "Nessun file sospetto, 3 cose da guardare");
    EXPECT_EQ(titoloEsito(0, {}, 1), "Nessun file sospetto, 1 cosa da guardare");
    EXPECT_EQ(titoloEsito(0, {}, 0), "Nessuna minaccia");
    EXPECT_EQ(titoloEsito(2, {}, 3), "2 file sospetti");
}

TEST_F(TestiPaginaAntivirus, IGruppiEIDettagliDeiControlli) {
    using L = ControlloMac::Livello;
    const std::vector<ControlloMac> c{{GruppoControllo::app, "a", L::ok, "", "", {}},
                                      {GruppoControllo::rete, "b", L::problema, "", "", {}},
                                      {GruppoControllo::app, "c", L::info, "", "", {}},
                                      {GruppoControllo::nascondigli, "d", L::attenzione, "", "", {}}};
    const auto app = controlliDelGruppo(c, GruppoControllo::app);
    ASSERT_EQ(app.size(), 2u);
    EXPECT_EQ(app[1].titolo, "c");
    EXPECT_FALSE(gruppoDaGuardare(app));
    EXPECT_TRUE(gruppoDaGuardare(controlliDelGruppo(c, GruppoControllo::nascondigli)));
    EXPECT_TRUE(controlliDelGruppo(c, GruppoControllo::fileScaricati).empty());

    std::vector<std::string> trenta(30, "x");
    auto [mostrati, altri] = dettagliDelControllo(trenta);
    EXPECT_EQ(mostrati.size(), 30u);
    EXPECT_EQ(altri, "");
    trenta.push_back("y");
    std::tie(mostrati, altri) = dettagliDelControllo(trenta);
    EXPECT_EQ(mostrati.size(), 30u);
    EXPECT_EQ(altri, "e un altro");
}

TEST_F(TestiPaginaAntivirus, ITastiDiOgniFase) {
    using F = FaseAntivirus;
    using A = AzioneBarra;
    using V = Verdetto;
    struct Caso {
        F fase;
        bool conTrovati;
        std::size_t scelti;
        V spostamento;
        std::vector<TastoBarra> attesi;
    };
    const TastoBarra indietro{"Indietro", false, 120, A::chiudi};
    const TastoBarra vedi{"Vedi la quarantena", true, 200, A::mostraQuarantena};
    const Caso casi[] = {
        {F::scelta, false, 0, V::niente, {indietro, {"Controlla", true, 160, A::controlla}}},
        {F::scansione, true, 2, V::niente, {{"Ferma", false, 120, A::ferma}}},
        {F::risultati, true, 0, V::niente, {indietro, {"Metti in quarantena", true, 240, A::chiediConferma, false}}},
        {F::risultati, true, 2, V::niente, {indietro, {"Metti in quarantena (2)", true, 240, A::chiediConferma, true}}},
        {F::risultati, false, 0, V::niente, {indietro, {"Controlla di nuovo", true, 200, A::controlla}}},
        {F::conferma, true, 1, V::niente, {{"Annulla", false, 120, A::tornaAiRisultati}, {"Sì, sposta", true, 160, A::confermaESposta}}},
        {F::sposto, true, 1, V::niente, {}},
        {F::fatta, true, 1, V::fatto, {indietro, vedi}},
        {F::fatta, true, 2, V::inParte, {indietro, vedi}},
        // A move that put nothing in offers no way to an empty quarantine, and closes.
        {F::fatta, true, 1, V::nonFatto, {{"Chiudi", true, 120, A::chiudi}}},
        {F::fatta, true, 0, V::niente, {{"Chiudi", true, 120, A::chiudi}}},
        {F::quarantena, true, 1, V::niente, {{"Indietro", false, 120, A::esciDallaQuarantena}}},
    };
    for (const Caso& c : casi)
        EXPECT_EQ(tastiAntivirus(c.fase, c.conTrovati, c.scelti, c.spostamento), c.attesi)
            << static_cast<int>(c.fase) << " " << static_cast<int>(c.spostamento);
    // The note under the move's end offers the way back only to a file that went in.
    EXPECT_EQ(notaFineSpostamento(0), "Tutto scritto nel Registro di Velto.");
    EXPECT_EQ(notaFineSpostamento(1),
              "Tutto scritto nel Registro di Velto. Se un file serviva, lo rimetti a posto da «Vedi la quarantena».");
}

TEST_F(TestiPaginaAntivirus, IBlocchiDellePagineDelControllo) {
    EXPECT_EQ(titoloNelGiro(true, 5000, 300), "Antivirus · un puntino, mille file");
    EXPECT_EQ(titoloNelGiro(false, 0, 300), "Antivirus · un puntino, mille file");
    EXPECT_EQ(titoloNelGiro(false, 12345, 300), "Antivirus · 12.345 file con 300 regole");
    std::vector<TrovatoAntivirus> t{{"/Applications/Foo.app/Contents/MacOS/foo", {}, 1}, {"/tmp/x.sh", {}, 1}};
    EXPECT_EQ(lineaDaTogliere({}), "");
    EXPECT_EQ(lineaDaTogliere({t[1]}), "Da togliere: x.sh");
    EXPECT_EQ(lineaDaTogliere(t), "2 da togliere: Foo.app, x.sh");
    t.push_back({"/a/b", {}, 1});
    t.push_back({"/a/c", {}, 1});
    t.push_back({"/a/d", {}, 1});
    EXPECT_EQ(lineaDaTogliere(t), "5 da togliere: Foo.app, x.sh, b…");
    EXPECT_EQ(etichettaInPagina(1, 2), "Un file da mettere in quarantena");
    EXPECT_EQ(etichettaInPagina(6, 6), "6 file da mettere in quarantena");
    // Left unticked, or left behind by a refused move, the findings are still there.
    EXPECT_EQ(etichettaInPagina(0, 1), "Niente scelto: il file trovato resta dov'è");
    EXPECT_EQ(etichettaInPagina(0, 3), "Niente scelto: i 3 file trovati restano dove sono");
    EXPECT_EQ(etichettaInPagina(0, 0), "Niente trovato: nessun file da mettere in quarantena");
}

// Only a run that moved every chosen file is done and green; one where
// nothing moved, or some stayed, says what stayed.
TEST_F(TestiPaginaAntivirus, FineDiUnoSpostamento) {
    struct Caso {
        std::size_t spostati, rimasti;
        std::string testo;
        bool tutti;
    };
    const std::vector<Caso> casi{
        {1, 0, "Fatto: un file in quarantena, non cancellato.", true},
        {3, 0, "Fatto: 3 file in quarantena, non cancellati.", true},
        {0, 1, "Non spostato: il file è rimasto dov'era.", false},
        {0, 13, "Nessuno spostato: i 13 file sono rimasti dov'erano.", false},
        {1, 1, "Spostati in parte: un file in quarantena, non cancellato; uno è rimasto dov'era.", false},
        {2, 3, "Spostati in parte: 2 file in quarantena, non cancellati; 3 sono rimasti dov'erano.", false},
    };
    for (const auto& c : casi) {
        const auto fine = fineSpostamento(c.spostati, c.rimasti);
        EXPECT_EQ(fine.testo, c.testo);
        EXPECT_EQ(fine.tutti, c.tutti) << c.testo;
    }
}

// The notes around the quarantine agree with how many files they speak of.
TEST_F(TestiPaginaAntivirus, LeNoteDellaQuarantenaSiAccordanoConIFile) {
    const std::string dove = quarantenaMostrata();
    EXPECT_EQ(notaConfermaQuarantena(1, 0),
              "Non cancello niente: tolgo il permesso di partire e scrivo tutto nel Registro. Lo rimetti a posto da "
              "«Quarantena». Se è di sistema, Velto chiede la password di amministratore.");
    EXPECT_NE(notaConfermaQuarantena(3, 0).find(". Li rimetti a posto da «Quarantena». Se un file è di sistema,"),
              std::string::npos);
    EXPECT_TRUE(notaConfermaQuarantena(1, 1).ends_with(
        " Non è tuo, e Velto da sola non può togliergli il permesso di partire."));
    EXPECT_TRUE(notaConfermaQuarantena(3, 1).ends_with(" Uno non è tuo: Velto da sola non può togliergli il permesso di partire."));
    EXPECT_EQ(testoSonoInQuarantena(0, 0), "La quarantena è in " + dove + ".");
    EXPECT_EQ(testoSonoInQuarantena(1, 0), "È in " + dove + ", senza permesso di partire. Rimetti a posto un file solo se sei sicuro che serve.");
    EXPECT_EQ(testoSonoInQuarantena(1, 1), "È in " + dove + ". Ha ancora il permesso di partire: è segnato qui sotto. Rimetti "
                                           "a posto un file solo se sei sicuro che serve.");
    EXPECT_TRUE(testoSonoInQuarantena(4, 2).starts_with("Sono in " + dove + ". 2 hanno ancora il permesso di partire"));
    // What root holds is in root's own folder, with the permissions it had: never "without permission to run".
    const std::string radice = "nella quarantena dell'amministratore, in /var/lib/velto/Quarantena, dove solo "
                               "l'amministratore arriva";
    EXPECT_EQ(testoSonoInQuarantena(2, 0, 2), "Sono " + radice + ", con i permessi che avevano. Rimetti a posto un file "
                                              "solo se sei sicuro che serve.");
    EXPECT_EQ(testoSonoInQuarantena(3, 0, 1), "Sono in " + dove + "; uno è " + radice +
                                                  ", con i permessi di prima. Quelli in Velto non hanno il permesso di "
                                                  "partire. Rimetti a posto un file solo se sei sicuro che serve.");
}

TEST_F(TestiPaginaAntivirus, AltriNeiDettagliSiAccorda) {
    EXPECT_EQ(altriNeiDettagli(1), "Un altro nei dettagli ›");
    EXPECT_EQ(altriNeiDettagli(2), "Altri 2 nei dettagli ›");
}

// «Controlla» runs the scan of the grade a check of one section runs
// (`GiroControllo::gradoSezioneSingola`): for each grade the sentence promises
// the places that grade reads, names the grade as the check does, and promises
// no duration it cannot know.
TEST_F(TestiPaginaAntivirus, LaPromessaDiControllaSegueIlGrado) {
    const struct {
        GradoControllo grado;
        const char* dove;
        const char* nome;
    } casi[] = {{GradoControllo::leggero, "arrivati negli ultimi 30 giorni", "controllo leggero"},
                {GradoControllo::intermedio, "nelle cartelle della tua home", "controllo intermedio"},
                {GradoControllo::profondo, "in tutto il computer", "controllo profondissimo"}};
    for (const auto& c : casi) {
        const std::string t = introControllaSicurezza(c.grado);
        SCOPED_TRACE(t);
        EXPECT_NE(t.find(c.dove), std::string::npos);
        EXPECT_NE(t.find(c.nome), std::string::npos);
        EXPECT_EQ(t.find("minut"), std::string::npos);
        EXPECT_EQ(t.find("tutto il computer") != std::string::npos, c.grado == GradoControllo::profondo);
    }
}

}  // namespace
}  // namespace velto

namespace velto {
namespace {

TEST(PuntiNelGiro, UnPuntinoOgniMilleFile) {
    using F = FaseAntivirus;
    EXPECT_FALSE(puntiNelGiro(false, F::risultati, 0, 0, std::nullopt, true)) << "no result: nothing";
    EXPECT_FALSE(puntiNelGiro(false, F::risultati, 0, 0, 5, false)) << "section not done: nothing";
    EXPECT_FALSE(puntiNelGiro(false, F::scansione, 10, 20, std::nullopt, false)) << "a scan outside the check";
    const auto scan = puntiNelGiro(true, F::scansione, 2500, 7000, std::nullopt, false);
    ASSERT_TRUE(scan);
    EXPECT_EQ(scan->totale(), 7);
    EXPECT_EQ(scan->cursore(), 2);
    const std::tuple<std::int64_t, int, double> casi[] = {{999, 1, 0.999}, {1000, 1, 1.0}, {1001, 2, 1.001}, {0, 1, 0}};
    for (const auto& [file, punti, pieni] : casi) {
        const auto p = puntiNelGiro(false, F::risultati, 0, 0, file, true);
        ASSERT_TRUE(p);
        EXPECT_EQ(p->totale(), punti) << file;
        EXPECT_DOUBLE_EQ(p->pieni(), pieni) << file;
        EXPECT_FALSE(p->cursore());
    }
}

}  // namespace
}  // namespace velto
