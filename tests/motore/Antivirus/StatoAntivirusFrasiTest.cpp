// The antivirus model's moves into quarantine, its navigation, the page's
// facts, and its words: the progress sentence, the status line and the
// rows of the check's report.
#include <gtest/gtest.h>

#include "StatoAntivirusDiProva.h"
#include "motore/Antivirus/CartellaRegole.h"
#include "motore/Antivirus/TestiQuarantena.h"
#include "motore/Antivirus/TestiScansione.h"
#include "motore/Formato/FormatoData.h"

namespace velto {
namespace {

using Fase = FaseAntivirus;
using prova::scriviFile;
using prova::trovato;

class Mosse : public prova::ModelloFinto {};

TEST_F(Mosse, ConfermaESpostaConUnFileCheNonSiMuove) {
    conTrovati({trovato("/a/uno"), trovato("/Applications/Foo.app/Contents/MacOS/Foo"), trovato("/a/tre"),
                trovato("/a/quattro")});
    rifiuti["/Applications/Foo.app/Contents/MacOS/Foo"] = "è un file di sistema";
    stato().risultato().impostaScelti({"/a/uno", "/Applications/Foo.app/Contents/MacOS/Foo", "/a/tre"});
    // Only from the question.
    stato().confermaESposta();
    EXPECT_EQ(stato().fase(), Fase::risultati);
    stato().chiediConferma();
    ASSERT_EQ(stato().fase(), Fase::conferma);
    EXPECT_EQ(stato().frase(), "Sposto 3 file in quarantena: va bene?");
    stato().confermaESposta();
    EXPECT_EQ(stato().fase(), Fase::sposto);
    EXPECT_EQ(stato().frase(), "Sposto in quarantena…");
    attendi([&] { return stato().fase() == Fase::fatta; });
    EXPECT_EQ(suoni, (std::vector{Suono::Tipo::strumentoPulisce, Suono::Tipo::strumentoPulito}));
    EXPECT_EQ(stato().quarantena().spostati().size(), 2u);
    EXPECT_EQ(stato().quarantena().nonSpostati(),
              (std::vector<std::string>{"/Applications/Foo.app/Contents/MacOS/Foo: è un file di sistema"}));
    EXPECT_EQ(stato().quarantena().spostando(), 3);
    ASSERT_EQ(stato().risultato().trovati().size(), 2u);
    EXPECT_EQ(stato().risultato().trovati()[0].percorso, "/Applications/Foo.app/Contents/MacOS/Foo");
    // The file that stayed is still listed, no longer ticked: no button offers the same move as if nothing happened.
    EXPECT_TRUE(stato().risultato().scelti().empty());
    EXPECT_EQ(stato().quarantena().inQuarantena().size(), 2u);
    EXPECT_EQ(righeRifatte, 1);
    EXPECT_EQ(stato().frase(), "Spostati in parte: 2 file in quarantena, non cancellati; uno è rimasto dov'era.");
    EXPECT_EQ(domandeAiutante, 1) << "one run, one question";

    // Ticked again, it is a new run: it asks again, and none moving is no "Fatto".
    stato().risultato().cambiaScelta("/Applications/Foo.app/Contents/MacOS/Foo");
    stato().chiediConferma();
    stato().confermaESposta();
    attendi([&] { return stato().fase() == Fase::fatta; });
    EXPECT_EQ(domandeAiutante, 2);
    EXPECT_EQ(stato().frase(), "Non spostato: il file è rimasto dov'era.");
}

TEST_F(Mosse, SpostaScelti) {
    conTrovati({trovato("/a/uno"), trovato("/a/due")});
    using T = RigaFinale::Tipo;
    std::optional<std::vector<RigaFinale>> righe;
    const auto sposta = [&] {
        righe.reset();
        stato().spostaScelti([&](std::vector<RigaFinale> r) { righe = std::move(r); });
        attendi([&] { return righe.has_value(); });
    };
    // Nothing chosen: nothing happens.
    stato().risultato().impostaScelti({});
    sposta();
    EXPECT_TRUE(righe->empty());
    EXPECT_EQ(stato().fase(), Fase::risultati);

    // From the question back to the result. The reason says it did not
    // move, as it does when told alone; the row says it once.
    rifiuti["/a/due"] = "non si è spostato: non c'è più";
    stato().risultato().impostaScelti({"/a/uno", "/a/due"});
    stato().chiediConferma();
    sposta();
    EXPECT_EQ(stato().fase(), Fase::risultati);
    // Each threat named with its path; the one that stayed is a failure, never a thing done.
    EXPECT_EQ(*righe, (std::vector<RigaFinale>{{"In quarantena: /a/uno", T::fatto},
                                               {"Si rimettono a posto da Sicurezza › Quarantena.", T::nota},
                                               {"Non spostato, /a/due: non c'è più", T::nonFatto}}));
    // Only failures: no put-back line; from the start page it stays there.
    EXPECT_TRUE(stato().risultato().scelti().empty()) << "what stayed is no longer ticked";
    stato().risultato().impostaScelti({"/a/due"});
    stato().apriDaAvviso();
    sposta();
    EXPECT_EQ(stato().fase(), Fase::scelta);
    EXPECT_EQ(*righe, (std::vector<RigaFinale>{{"Non spostato, /a/due: non c'è più", T::nonFatto}}));
    ASSERT_TRUE(stato().quarantena().esitoSpostamento());

    // A later run with nothing chosen moved nothing: its report has no row of the earlier run.
    stato().risultato().impostaScelti({});
    sposta();
    EXPECT_TRUE(righe->empty());
    EXPECT_FALSE(stato().quarantena().esitoSpostamento());
    EXPECT_TRUE(stato().quarantena().nonSpostati().empty());
}

// A name shows in the report's rows as in every list: on one line, and never
// like another name whose text is an escape.
TEST_F(Mosse, LeRigheMostranoINomiComeOgniElenco) {
    const std::string spostato = "/a/uno\n\xE2\x8F\x8E", rimasto = "/a/due\n\\u{202E}";
    conTrovati({trovato(spostato), trovato(rimasto)});
    rifiuti[rimasto] = "è di root";
    stato().risultato().impostaScelti({spostato, rimasto});
    std::optional<std::vector<RigaFinale>> righe;
    stato().spostaScelti([&](std::vector<RigaFinale> r) { righe = std::move(r); });
    attendi([&] { return righe.has_value(); });
    using T = RigaFinale::Tipo;
    EXPECT_EQ(*righe, (std::vector<RigaFinale>{{"In quarantena: /a/uno\xE2\x8F\x8E\\u{23CE}", T::fatto},
                                               {"Si rimettono a posto da Sicurezza › Quarantena.", T::nota},
                                               {"Non spostato, /a/due\xE2\x8F\x8E\\\\u{202E}: è di root", T::nonFatto}}));
}

TEST_F(Mosse, RimettiRicaricaLElenco) {
    ElementoQuarantena e;
    e.id = "20261216-031742-uno";
    e.originale = "/a/uno";
    ElementoQuarantena occupato = e;
    occupato.originale = "/occupato";
    quarantena = {e, occupato};
    std::optional<std::optional<std::string>> esito;
    stato().quarantena().rimettiElemento(occupato, [&](std::optional<std::string> m) { esito = m; });
    attendi([&] { return esito.has_value(); });
    EXPECT_EQ(*esito, "al suo posto adesso c'è un altro file");
    EXPECT_EQ(stato().quarantena().inQuarantena().size(), 2u);
    esito.reset();
    stato().quarantena().rimettiElemento(e, [&](std::optional<std::string> m) { esito = m; });
    attendi([&] { return esito.has_value(); });
    EXPECT_FALSE(*esito);
    EXPECT_EQ(stato().quarantena().inQuarantena(), (std::vector<ElementoQuarantena>{occupato}));
    EXPECT_EQ(stato().fase(), Fase::scelta);
}

// A file the last move put in quarantine and then put back is no longer
// counted as in quarantine: the check's rows are made again at once.
TEST_F(Mosse, UnoRimessoNonContaPiuFraISpostati) {
    conTrovati({trovato("/a/uno")});
    stato().risultato().impostaScelti({"/a/uno"});
    stato().chiediConferma();
    stato().confermaESposta();
    attendi([&] { return stato().fase() == Fase::fatta; });
    ASSERT_EQ(stato().quarantena().spostati().size(), 1u);
    const int rifatte = righeRifatte;
    std::optional<std::optional<std::string>> esito;
    stato().quarantena().rimettiElemento(stato().quarantena().spostati()[0], [&](std::optional<std::string> m) { esito = m; });
    attendi([&] { return esito.has_value(); });
    EXPECT_FALSE(*esito);
    EXPECT_TRUE(stato().quarantena().spostati().empty());
    EXPECT_EQ(righeRifatte, rifatte + 1);
}

// "Sì, rimetti" pressed twice: one put-back, both presses get its outcome.
TEST_F(Mosse, DoppiaPressioneDiRimetti) {
    ElementoQuarantena e;
    e.id = "20261216-031742-uno";
    e.originale = "/a/uno";
    quarantena = {e};
    int chiamate = 0;
    auto s = servizi();
    s.sfondo = [this](std::function<void()> f) { app_.posta(std::move(f)); };
    s.rimetti = [&](const ElementoQuarantena&, std::string&) -> std::optional<MotivoQuarantena> {
        ++chiamate;
        return std::nullopt;
    };
    stato_ = std::make_unique<StatoAntivirus>(s);
    std::vector<std::optional<std::string>> esiti;
    stato().quarantena().rimettiElemento(e, [&](std::optional<std::string> m) { esiti.push_back(m); });
    stato().quarantena().rimettiElemento(e, [&](std::optional<std::string> m) { esiti.push_back(m); });
    attendi([&] { return esiti.size() == 2; });
    EXPECT_EQ(chiamate, 1);
    EXPECT_EQ(esiti, (std::vector<std::optional<std::string>>{std::nullopt, std::nullopt}));
    // Once answered, the entry can be asked for again.
    stato().quarantena().rimettiElemento(e, {});
    pompa();
    pompa();
    EXPECT_EQ(chiamate, 2);
}

TEST_F(Mosse, QuarantenaEDettagliDallaPagina) {
    // Without a result the details leave the phase but still open the step.
    stato().apriDettagliDallaPagina();
    EXPECT_EQ(stato().fase(), Fase::scelta);
    EXPECT_EQ(aperture, 1);
    stato().apriQuarantenaDallaPagina();
    EXPECT_EQ(stato().fase(), Fase::quarantena);
    EXPECT_TRUE(stato().quarantenaDallaPagina());
    // The page shown again keeps the list opened from a check page.
    stato().aggiorna();
    EXPECT_EQ(stato().fase(), Fase::quarantena);
    stato().esciDallaQuarantena();
    EXPECT_EQ(stato().fase(), Fase::scelta);
    EXPECT_FALSE(stato().quarantenaDallaPagina());
    EXPECT_EQ(chiusure, 1);
    // Opened from the antivirus page it leaves the check alone.
    conTrovati({trovato("/a/uno")});
    stato().mostraQuarantena();
    stato().esciDallaQuarantena();
    EXPECT_EQ(stato().fase(), Fase::risultati);
    EXPECT_EQ(chiusure, 1);
    // After a move the page shown again starts over, the result kept.
    stato().mostraQuarantena();
    stato().aggiorna();
    EXPECT_EQ(stato().fase(), Fase::scelta);
    EXPECT_TRUE(stato().risultato().esito());
}

// Rule files no compile of this run has seen are compiled once in the
// background, and the page then names those that did not compile and counts
// what was loaded; told, they are not compiled again until the files change.
TEST_F(Mosse, RegoleMaiCompilateSiPreparanoUnaVolta) {
    std::optional<CompilazioneRegole> compilate;
    int preparazioni = 0;
    auto s = servizi();
    s.sfondo = [](std::function<void()> f) { f(); };
    s.compilazioneRegole = [&] { return compilate; };
    s.preparaRegole = [&] {
        ++preparazioni;
        compilate = CompilazioneRegole{13, 3, 0, {"/r/rotto.yar"}, {}, true, {}, 0, false, {}};
    };
    stato_ = std::make_unique<StatoAntivirus>(s);
    stato().aggiorna();
    pompa();
    EXPECT_EQ(preparazioni, 1);
    EXPECT_EQ(stato().regole().rotte(), std::vector<std::string>{"/r/rotto.yar"});
    EXPECT_EQ(stato().contoRegole().caricate, (RegoleCaricate{13, 3}));
    stato().aggiorna();
    pompa();
    EXPECT_EQ(preparazioni, 1);
    compilate.reset();   // the files changed since
    stato().aggiorna();
    pompa();
    EXPECT_EQ(preparazioni, 2);
}

// The download's row says what this run's compile made of the file there:
// used (naming a rule too slow, left out), left out as broken, as not the
// updater's file or as given up, or still to be compiled; never a figure the
// compile did not load.
TEST_F(Mosse, LaRigaDelloScaricatoDiceCosaNeHaFattoLaCompilazione) {
    const std::string scaricato = RegoleAggiornate::fileElastic().string();
    struct Caso {
        const char* come;
        bool esiste;
        std::optional<CompilazioneRegole> compilate;
        RigaScaricate riga;
    };
    const Caso casi[] = {
        {"nessun file", false, std::nullopt, {"nessuna", LivelloRiga::info}},
        {"da compilare", true, std::nullopt, {"non ancora caricate", LivelloRiga::info}},
        {"in uso", true, CompilazioneRegole{13, 3, 1, {}, {}, true, {}, 0, false, {}}, {"3 regole", LivelloRiga::bene}},
        {"in uso, una regola troppo lenta", true, CompilazioneRegole{13, 3, 1, {}, {}, true, {}, 0, false, {"Lenta"}},
         {"3 regole; «Lenta» è troppo lenta e resta fuori", LivelloRiga::attenzione}},
        {"non si compila", true, CompilazioneRegole{13, 0, 0, {scaricato}, {}, false, {}, 0, false, {}},
         {"lasciate fuori, non si compilano", LivelloRiga::attenzione}},
        {"non registrato", true, CompilazioneRegole{13, 0, 0, {}, {}, false, {}, 0, false, {}},
         {"lasciate fuori, non sono quelle dell'ultimo aggiornamento", LivelloRiga::attenzione}},
        {"lasciato per la sua compilazione", true, CompilazioneRegole{13, 0, 0, {}, {}, false, {}, 0, true, {}},
         {"lasciate fuori, la loro compilazione non arriva in fondo; Velto riprova con il prossimo aggiornamento",
          LivelloRiga::attenzione}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.come);
        auto s = servizi();
        s.sfondo = [](std::function<void()> f) { f(); };
        s.scaricateEsistono = [&] { return c.esiste; };
        s.compilazioneRegole = [&] { return c.compilate; };
        stato_ = std::make_unique<StatoAntivirus>(s);
        stato().aggiorna();
        pompa();
        EXPECT_EQ(stato().regole().scaricate(), c.riga);
    }
}

TEST_F(Mosse, FattiDellaPagina) {
    std::optional<std::int64_t> regole;
    RegoleAggiornate::Stato aggiornamento;
    std::optional<std::string> pacchetto;
    std::string xprotect;
    auto s = servizi();
    // The reading runs here, its answer still goes through the main thread.
    s.sfondo = [](std::function<void()> f) { f(); };
    s.numeroRegole = [&] { return regole; };
    s.statoAggiornamento = [&] { return aggiornamento; };
    s.pacchettoRegole = [&] { return pacchetto; };
    s.statoXProtect = [&] { return xprotect; };
    stato_ = std::make_unique<StatoAntivirus>(s);

    // Nothing readable: the first start's values stay, the rest still happens.
    quarantena.resize(1);
    stato().aggiorna();
    pompa();
    EXPECT_EQ(stato().regole().versione(), "–");
    EXPECT_FALSE(stato().regole().dataScaricate());
    EXPECT_EQ(stato().contoRegole(), ContoRegole{});
    EXPECT_EQ(stato().quarantena().inQuarantena().size(), 1u);

    regole = 13;
    pacchetto = (cartella_ / "XProtect.bundle").string();
    scriviFile(cartella_ / "XProtect.bundle/Contents/Resources/XProtect.yara", "rule x {}");
    scriviFile(cartella_ / "XProtect.bundle/Contents/Info.plist",
               "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>CFBundleShortVersionString</key>"
               "<string>5321</string></dict></plist>");
    xprotect = "XProtect automatic checks: Disabled\n";
    stato().aggiorna();
    // One count: the installed rules as counted, nothing loaded yet.
    EXPECT_EQ(stato().contoRegole(), (ContoRegole{std::nullopt, 13, std::nullopt}));
    EXPECT_EQ(stato().regole().versione(), "5321");
    // The bundle's own file is no update: without one that succeeded there is no date.
    EXPECT_FALSE(stato().regole().dataScaricate());
    EXPECT_EQ(stato().regole().scaricate().valore, "nessuna");
    EXPECT_FALSE(stato().regole().erroreAggiornamento());
    EXPECT_FALSE(stato().regole().automatici());
    pompa();
    EXPECT_EQ(stato().regole().automatici(), false);
    // An update that succeeded on one day and a run that failed later: the
    // date stays the good one's and the failure is told.
    aggiornamento.dataElastic = Orologio::Istante{} + std::chrono::hours(24 * 365 * 56);
    aggiornamento.ultimoControllo = *aggiornamento.dataElastic + std::chrono::hours(24 * 30);
    aggiornamento.erroreUltimoControllo = "server di GitHub non trovato";
    xprotect = "enabled";
    stato().aggiorna();
    // The date is the download's, told with it and never as the installed rules'.
    EXPECT_EQ(stato().regole().dataScaricate(), aggiornamento.dataElastic);
    EXPECT_EQ(stato().contoRegole().dataScaricate, aggiornamento.dataElastic);
    EXPECT_EQ(stato().regole().erroreAggiornamento(), std::optional<std::string>("server di GitHub non trovato"));
    pompa();
    EXPECT_EQ(stato().regole().automatici(), true);
    xprotect.clear();
    stato().aggiorna();
    pompa();
    EXPECT_FALSE(stato().regole().automatici());
}

// The progress sentence of every step; numbers are grouped the Italian way.
TEST_F(Mosse, FraseDiAvanzamento) {
    sospesa = true;
    stato().corsa().scansiona(ModoAntivirus::veloce, true, {}, {});
    EXPECT_EQ(stato().corsa().testoAvanzamento(), "Leggo le regole contro i malware");
    EXPECT_EQ(stato().frase(), "Leggo le regole contro i malware…");
    struct Caso {
        ScansioneFiglia::Avanzamento riga;
        std::string frase;
    };
    const std::vector<Caso> casi = {
        {{0, 0, "Cerco"}, "Cerco"},
        {{0, 0, "Controllo i file"}, "Cerco"},
        {{0, 5000, "Controllo i file"}, "Controllo i file · 0 di 5.000"},
        {{1234, 5000, "/x"}, "Controllo i file · 1.234 di 5.000"},
        {{0, 0, "Chiedo le impronte dei programmi"}, "Chiedo le impronte dei programmi a rischio a Team Cymru"},
        {{0, 0, "Controllo le firme"}, "Controllo le firme delle app"},
        {{0, 0, "Guardo i servizi"}, "Guardo i servizi all'avvio, i nascondigli e le configurazioni"},
        {{0, 0, "Guardo l'inizio dei file"}, "Guardo l'inizio dei file"},
        {{1234, 5000, "Guardo l'inizio dei file"}, "Guardo l'inizio dei file · 1.234 di 5.000"},
        {{0, 0, "Leggo le app che si aprono all'accesso"}, "Leggo le app che si aprono all'accesso"},
        {{0, 0, "Guardo chi si installa di recente"}, "Guardo chi si installa di recente"},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.riga.testo);
        stato().corsa().riceviAvanzamento(c.riga.testo, c.riga.fatti, c.riga.totale, {});
        pompa();
        EXPECT_EQ(stato().corsa().testoAvanzamento(), c.frase);
    }
    // The status adds "…" except while files are counted.
    stato().corsa().riceviAvanzamento("Controllo i file", 0, 0, {});
    stato().corsa().riceviAvanzamento("/y", 7, 9, {});
    attendi([&] { return stato().corsa().passo() == PassoScansione::file; });
    EXPECT_EQ(stato().frase(), "Controllo i file · 7 di 9");
    impostazioni_.scrivi("sentinella.rete", {false});
    stato().corsa().riceviAvanzamento("Chiedo le impronte", 0, 0, {});
    attendi([&] { return stato().corsa().passo() == PassoScansione::impronte; });
    EXPECT_EQ(stato().frase(), "Impronte in rete: spente…");
    lasciaLaScansione();
    attendi([&] { return stato().fase() == Fase::risultati; });
    EXPECT_EQ(stato().corsa().testoAvanzamento(), "Fatto");
}

TEST_F(Mosse, FraseDelRisultatoEDellaPagina) {
    EXPECT_EQ(stato().frase(), "Cerco i virus con le regole contro i malware.");
    nome = "Ada";
    EXPECT_EQ(stato().frase(), "Cerco i virus con le regole contro i malware, Ada.");
    daGuardare = 1;
    EXPECT_EQ(stato().frase(), "La sentinella ha trovato una cosa da guardare.");
    daGuardare = 4;
    EXPECT_EQ(stato().frase(), "La sentinella ha trovato 4 cose da guardare.");
    stato().tornaAiRisultati();
    EXPECT_EQ(stato().frase(), "Nessun risultato.");
    EXPECT_EQ(stato().risultato().suonoFinale(), Suono::di(Suono::Tipo::controlloFinito));

    const auto controllo = [](ControlloMac::Livello l) { return ControlloMac{GruppoControllo::app, "x", l, "", "", {}}; };
    struct Caso {
        const char* nome;
        std::vector<TrovatoAntivirus> trovati;
        std::vector<ControlloMac> controlli;
        bool fermata;
        std::optional<std::string> nomeUtente;
        std::string frase;
    };
    using L = ControlloMac::Livello;
    const std::vector<Caso> casi = {
        {"fermata", {trovato("/a")}, {}, true, "Ada", "Fermato: controllati 12.345 file."},
        {"uno", {trovato("/a")}, {}, false, "Ada", "Ho trovato una cosa sospetta."},
        {"due", {trovato("/a"), trovato("/b")}, {}, false, "Ada", "Ho trovato 2 cose sospette."},
        {"da guardare", {}, {controllo(L::attenzione), controllo(L::info)}, false, "Ada",
         "Nessun virus. Una cosa da guardare."},
        {"tre da guardare", {}, {controllo(L::attenzione), controllo(L::attenzione), controllo(L::problema)}, false,
         "Ada", "Nessun virus. 3 cose da guardare."},
        // Files the rules could not read are a row to look at, and no proof of no virus.
        {"file non letti", {}, {ControlloMac{GruppoControllo::file, titoloFileNonLetti, L::attenzione, "2", "", {}}}, false,
         "Ada", "Niente trovato, ma 2 file non letti per intero. Una cosa da guardare."},
        {"niente", {}, {controllo(L::info)}, false, "Ada", "Nessuna minaccia, Ada."},
        {"niente, senza nome", {}, {}, false, std::nullopt, "Nessuna minaccia."},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        EsitoAntivirus e;
        e.file = 12345;
        e.trovati = c.trovati;
        e.controlli = c.controlli;
        e.fermata = c.fermata;
        nome = c.nomeUtente;
        scansiona(e);
        EXPECT_EQ(stato().frase(), c.frase);
        EXPECT_EQ(stato().risultato().suonoFinale().tipo, c.trovati.empty() ? Suono::Tipo::controlloFinito : Suono::Tipo::minaccia);
    }
}

TEST_F(Mosse, PassoNelControllo) {
    EXPECT_EQ(stato().passoNelControllo(), "Guardo le protezioni del computer.");
    sicurezza = StatoSicurezza{true, 0.5};
    EXPECT_EQ(stato().passoNelControllo(), "Guardo le protezioni del computer.");
    sicurezza = StatoSicurezza{true, 1.0};
    EXPECT_EQ(stato().passoNelControllo(), "Metto insieme i risultati.");
    sicurezza = StatoSicurezza{false, 1.0};
    EXPECT_EQ(stato().passoNelControllo(), "Guardo le protezioni del computer.");
}

TEST_F(Mosse, RigheDelResoconto) {
    prova::LuoghiDiProva luoghi;
    const std::string casa = luoghi.casa().string();
    EXPECT_FALSE(stato().risultato().propostaResoconto());
    EXPECT_FALSE(stato().quarantena().esitoSpostamento());
    // Two test files in two places, three findings in all.
    conTrovati({trovato(casa + "/Downloads/eicar.com", {{"EICAR", ""}}), trovato(casa + "/Desktop/eicar.txt", {{"EICAR", ""}}),
                trovato(casa + "/Downloads/x")});
    stato().risultato().impostaScelti({casa + "/Downloads/eicar.com", casa + "/Desktop/eicar.txt"});
    EXPECT_EQ(stato().risultato().propostaResoconto(),
              (PropostaAntivirus{"2", "file", "di prova in 2 posti: li metto in quarantena, non li cancello (uno lo scegli tu)"}));
    // A malware rule beside the test file's: no longer only a test file.
    conTrovati({trovato(casa + "/Downloads/eicar.com", {{"EICAR", ""}, {"MACOS.X", ""}}),
                trovato(casa + "/Desktop/eicar.txt", {{"EICAR", ""}})});
    stato().risultato().impostaScelti({casa + "/Downloads/eicar.com", casa + "/Desktop/eicar.txt"});
    const auto misto = stato().risultato().propostaResoconto();
    ASSERT_TRUE(misto);
    EXPECT_FALSE(misto->testo.starts_with("di prova")) << misto->testo;
    // One suspicious service, the only finding.
    conTrovati({trovato(casa + "/Downloads/s.plist", {{"Servizio sospetto", ""}})});
    const auto p = stato().risultato().propostaResoconto();
    ASSERT_TRUE(p);
    EXPECT_TRUE(p->testo.starts_with("sospetto "));
    EXPECT_EQ(p->testo.find('('), std::string::npos);
    EXPECT_TRUE(p->testo.ends_with(": lo metto in quarantena, non lo cancello"));

    // Nothing moved, two failures.
    rifiuti[casa + "/Downloads/a"] = "no";
    rifiuti[casa + "/Downloads/b"] = "no";
    bool fatto = false;
    stato().quarantena().spostaTrovati({trovato(casa + "/Downloads/a"), trovato(casa + "/Downloads/b")}, [&] { fatto = true; });
    attendi([&] { return fatto; });
    // Nothing was set aside: the row counts what stayed and no part of it claims a quarantine.
    const auto r = stato().quarantena().esitoSpostamento();
    ASSERT_TRUE(r);
    EXPECT_EQ(rigaResocontoInTesto(*r),
              "2 file non spostati · Restano dov'erano · Non si sono potuti spostare: i motivi sono nel riepilogo.");
    EXPECT_EQ(rigaResocontoInTesto(*r).find("uarantena"), std::string::npos);
    EXPECT_EQ(r->nota.find("Messi da parte"), std::string::npos);
    // One failure alone.
    fatto = false;
    stato().quarantena().spostaTrovati({trovato(casa + "/Downloads/a")}, [&] { fatto = true; });
    attendi([&] { return fatto; });
    EXPECT_EQ(rigaResocontoInTesto(*stato().quarantena().esitoSpostamento()),
              "1 file non spostato · Resta dov'era · Non si è potuto spostare: il motivo è nel riepilogo.");
    // One moved from the downloads.
    fatto = false;
    stato().quarantena().spostaTrovati({trovato(casa + "/Downloads/c")}, [&] { fatto = true; });
    attendi([&] { return fatto; });
    const auto uno = stato().quarantena().esitoSpostamento();
    ASSERT_TRUE(uno);
    EXPECT_EQ(rigaResocontoInTesto(*uno),
              "1 file in quarantena · Download → Quarantena · Messo da parte in ~/.local/share/velto/Quarantena, non cancellato: si "
              "rimette a posto da Sicurezza › Quarantena.");
}

// Under words that say an item did not move, its reason says only why; a
// reason of another shape is left whole.
TEST(FrasiNonSpostato, IlMotivoNonRipeteCheNonSiESpostato) {
    const std::vector<std::pair<std::string, std::string>> casi{
        {"non si è spostato: il file è bloccato anche per l'amministratore", "il file è bloccato anche per l'amministratore"},
        {"non si è spostato (password non data)", "password non data"},
        {"è un file di sistema: lo protegge il sistema", "è un file di sistema: lo protegge il sistema"},
        {"non si è spostato", "non si è spostato"},
    };
    for (const auto& [motivo, atteso] : casi) {
        EXPECT_EQ(motivoSenzaNonSpostato(motivo), atteso);
        EXPECT_EQ(rigaNonSpostato(nonSpostatoPerche("/a/x", motivo)), "Non spostato, /a/x: " + atteso);
    }
    EXPECT_EQ(rigaNonMessoInQuarantena("/a/x", "non si è spostato: è in uso"), "non messo in quarantena: /a/x · è in uso");
}

}  // namespace
}  // namespace velto
