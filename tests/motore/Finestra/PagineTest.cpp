/*
 * Checks the decisions behind the window's pages without drawing anything: which page is shown,
 * whether the user may leave it, which modal is on top, and what titles and summaries say. The
 * tests fill plain state structs and compare the result of functions that take them, often
 * changing one struct step by step, so the order of the assignments matters and a field set early
 * still counts further down. The running phase is the main input: it can override the chosen page,
 * lock the navigation and change what a summary counts.
 */
#include <gtest/gtest.h>

#include "motore/Finestra/Aspetto.h"
#include "motore/Finestra/ControlloRegole.h"
#include "motore/Finestra/RiassuntoSezione.h"
#include "motore/Finestra/StatoLavori.h"
#include "motore/Finestra/TitoliPagine.h"
#include "motore/Puntini/Verdetto.h"

namespace velto {
namespace {

// Stands in for the real size formatter, so the expected sentences show the exact number of bytes
// that was added up and do not depend on rounding or units.
std::string byte(std::int64_t b) { return std::to_string(b) + " B"; }

TEST(VoceIndice, OrdineNomiETitoli) {
    ASSERT_EQ(tutteLeVoci.size(), 10u);
    const char* nomi[] = {"generale", "spazio", "sicurezza", "prestazioni", "ai",
                          "disinstalla", "servizi", "rimedi", "privacy", "impostazioni"};
    // The array fixes both the order of the entries and their names, and each name must lead back
    // to its own entry; a new entry has to be added here at the same position.
    for (std::size_t i = 0; i < tutteLeVoci.size(); ++i) {
        EXPECT_EQ(nomeVoce(tutteLeVoci[i]), nomi[i]);
        EXPECT_EQ(voceDaNome(nomi[i]), tutteLeVoci[i]);
    }
    // Names match by exact case.
    EXPECT_EQ(voceDaNome("Generale"), std::nullopt);
    EXPECT_EQ(titoloVoce(VoceIndice::generale), "Controllo generale");
    EXPECT_EQ(titoloVoce(VoceIndice::generale, true), "Rendi velto");
    EXPECT_EQ(titoloVoce(VoceIndice::servizi), "Servizi in background");
    EXPECT_EQ(gruppoVoce(VoceIndice::prestazioni), GruppoVoce::primo);
    EXPECT_EQ(gruppoVoce(VoceIndice::ai), GruppoVoce::secondo);
    EXPECT_EQ(gruppoVoce(VoceIndice::impostazioni), GruppoVoce::inFondo);
}

// With no phase running the user's choice stands; a running phase replaces it with the page of its
// own work, whatever was chosen.
TEST(StatoLavori, PaginaMostrataSegueLaFase) {
    StatoLavori s;
    EXPECT_EQ(voceMostrata(s, VoceIndice::rimedi), VoceIndice::rimedi);
    s.fase = FaseControllo::giro;
    EXPECT_EQ(voceMostrata(s, VoceIndice::rimedi), VoceIndice::generale);
    s.fase = FaseControllo::antivirus;
    EXPECT_EQ(voceMostrata(s, VoceIndice::rimedi), VoceIndice::sicurezza);
    s.fase = FaseControllo::spazio;
    EXPECT_EQ(voceMostrata(s, VoceIndice::rimedi), VoceIndice::spazio);
}

TEST(StatoLavori, IlBloccoLasciaSceglereSoloLaPaginaDelLavoro) {
    StatoLavori s;
    // The second argument is the page chosen now, the third the one asked for. With no work
    // running any move is fine.
    EXPECT_TRUE(cambioPermesso(s, VoceIndice::generale, VoceIndice::privacy));
    s.tutto = true;
    s.fase = FaseControllo::giro;
    EXPECT_TRUE(lavoroInCorso(s));
    EXPECT_FALSE(cambioPermesso(s, VoceIndice::generale, VoceIndice::spazio));
    // Under the lock the page of the work itself can still be asked for.
    EXPECT_TRUE(cambioPermesso(s, VoceIndice::generale, VoceIndice::generale));
    StatoLavori spazio;
    spazio.fase = FaseControllo::spazio;
    spazio.rifSpazio = Rifinitura::lavoro;
    // What counts is the page the phase shows, not the one chosen before: the space phase shows
    // spazio, so that is the allowed target even though generale was chosen.
    EXPECT_TRUE(cambioPermesso(spazio, VoceIndice::generale, VoceIndice::spazio));
    EXPECT_FALSE(cambioPermesso(spazio, VoceIndice::generale, VoceIndice::impostazioni));
    StatoLavori scansione;
    scansione.antivirus = FaseAntivirus::scansione;
    // A scan started outside the phases has no page imposed by the phase, so the lock holds the
    // user on the page chosen at that moment, here ai.
    EXPECT_FALSE(cambioPermesso(scansione, VoceIndice::ai, VoceIndice::generale));
    EXPECT_TRUE(cambioPermesso(scansione, VoceIndice::ai, VoceIndice::ai));
    StatoLavori claude;
    claude.passoClaude = PassoStrumento::lavoro;
    EXPECT_TRUE(lavoroInCorso(claude));
}

// The fields are set from the weakest modal to the strongest and none is cleared, so each new
// answer proves that the later one wins over those before it: claude, libera, chiudi, aiutante.
TEST(StatoLavori, PrecedenzaDeiModali) {
    StatoLavori s;
    EXPECT_EQ(modaleAperto(s), std::nullopt);
    // The content's identity is the page's name until a modal opens, then the modal's name.
    EXPECT_EQ(identitaContenuto(s, VoceIndice::rimedi), "rimedi");
    s.claudeAperto = true;
    EXPECT_EQ(modaleAperto(s), "claude");
    s.azioneMonitor = AzioneMonitor::libera;
    EXPECT_EQ(modaleAperto(s), "libera");
    s.daChiudere = true;
    EXPECT_EQ(modaleAperto(s), "chiudi");
    s.faseAiutante = AiutanteDiSistema::Fase::spiega;
    EXPECT_EQ(modaleAperto(s), "aiutante");
    EXPECT_EQ(identitaContenuto(s, VoceIndice::rimedi), "aiutante");
    // The reset is needed because the stronger modals set above would hide the answer. Of the two
    // monitor actions tried here, pulisci opens no modal.
    s = {};
    s.azioneMonitor = AzioneMonitor::pulisci;
    EXPECT_EQ(modaleAperto(s), std::nullopt);
}

// One struct goes through the whole run: choice, confirmation, work, end. Each stage reads its own
// fields, and those left over from an earlier stage must not change the sentence.
TEST(TitoliSpazio, SceltaConfermaLavoroFatta) {
    DatiSpazio d;
    EXPECT_EQ(titoloSpazio(d, "Anna", byte), "Il disco è già velto, Anna.");
    // Without a name the comma before it goes too.
    EXPECT_EQ(titoloSpazio(d, std::nullopt, byte), "Il disco è già velto.");
    // Nothing measured is no clean disk.
    d.analisiNonRiuscita = true;
    EXPECT_EQ(titoloSpazio(d, "Anna", byte), "L'analisi del disco non è riuscita: riprova.");
    d.analisiNonRiuscita = false;
    // Entries found but no bytes recommended leave the choice to the user; once some bytes are
    // recommended, their sum replaces the greeting.
    d.analisiConVoci = true;
    EXPECT_EQ(titoloSpazio(d, "Anna", byte), "Scegli cosa togliere, Anna.");
    d.byteConsigliati = 5000;
    EXPECT_EQ(titoloSpazio(d, "Anna", byte), "5000 B da togliere senza rischi.");

    d.rifSpazio = Rifinitura::conferma;
    EXPECT_EQ(titoloSpazio(d, "Anna", byte), "") << "no prepared removal";
    // Each step holds its action, its bytes and whether it is skipped. The sentence adds up
    // deletions and moves to the Trash apart, since just the first are gone for good.
    d.prova = std::vector<PassoDaSommare>{{AzioneVoce::cestino, 30, false}};
    EXPECT_EQ(fraseSpazio(d, byte), "Metto 30 B nel Cestino: va bene?");
    d.prova->push_back({AzioneVoce::elimina, 10, false});
    EXPECT_EQ(fraseSpazio(d, byte), "Elimino 10 B per sempre e metto 30 B nel Cestino: va bene?");
    d.prova->push_back({AzioneVoce::alleggerisci, 7, false});
    d.prova->push_back({AzioneVoce::svuota, 5, true});
    // A step of a copy kept online frees nothing here, and a skipped one is left out.
    EXPECT_EQ(fraseSpazio(d, byte), "Elimino 10 B per sempre e metto 30 B nel Cestino: va bene?");
    // A list whose steps are all skipped reads as nothing to remove, not as a sentence with zero
    // bytes.
    d.prova = std::vector<PassoDaSommare>{{AzioneVoce::elimina, 10, true}};
    EXPECT_EQ(fraseSpazio(d, byte), "Non c'è niente da togliere.");

    d.rifSpazio = Rifinitura::lavoro;
    const std::int64_t g = std::int64_t{1} << 30;
    // Until a removed amount is known the sentence carries no progress, however large the total.
    d.prova = std::vector<PassoDaSommare>{{AzioneVoce::comando, 2 * g, false}};
    EXPECT_EQ(fraseSpazio(d, byte), "Tolgo quello che hai scelto…");
    // What the steps removed so far, whatever the disk did meanwhile.
    d.rimossiFinora = g / 2;
    EXPECT_EQ(fraseSpazio(d, byte), "Tolgo quello che hai scelto · liberati " + byte(g / 2) + " di " + byte(2 * g));
    // The removed amount is capped at the planned total, so 3 GiB of 2 GiB is written as 2 of 2.
    d.rimossiFinora = 3 * g;
    EXPECT_EQ(fraseSpazio(d, byte), "Tolgo quello che hai scelto · liberati " + byte(2 * g) + " di " + byte(2 * g));
    // One byte under 1 GiB the progress is left out, even with a removed amount still set from
    // above.
    d.prova = std::vector<PassoDaSommare>{{AzioneVoce::comando, g - 1, false}};
    EXPECT_EQ(fraseSpazio(d, byte), "Tolgo quello che hai scelto…");

    d.rifSpazio = Rifinitura::fatta;
    EXPECT_EQ(fraseSpazio(d, byte), "Fatto: niente liberato.") << "nothing removed is said in words";
    d.esitoLiberati = 500;
    EXPECT_EQ(fraseSpazio(d, byte), "Fatto: liberati 500 B.");
    // What went to the Trash is never among the bytes freed, and how the run went leads the sentence.
    struct Caso {
        std::int64_t liberati, cestino;
        Verdetto come;
        const char* frase;
    };
    // The verdict picks the opening words, and an amount of zero drops its part of the sentence;
    // with both at zero and nothing done, the sentence says so in words.
    const Caso casi[] = {
        {0, 24, Verdetto::fatto, "Fatto: 24 B nel Cestino."},
        {500, 24, Verdetto::fatto, "Fatto: liberati 500 B, 24 B nel Cestino."},
        {500, 0, Verdetto::inParte, "Fatto in parte: liberati 500 B."},
        {0, 24, Verdetto::inParte, "Fatto in parte: 24 B nel Cestino."},
        {0, 0, Verdetto::nonFatto, "Non fatto: niente è andato via."},
    };
    for (const auto& c : casi) {
        d.esitoLiberati = c.liberati;
        d.esitoNelCestino = c.cestino;
        d.esitoVerdetto = c.come;
        EXPECT_EQ(fraseSpazio(d, byte), c.frase);
    }
}

// One rule for every end: green only for a run done whole; one done in part,
// or not at all, takes the warning colour; a run with nothing to do is grey;
// one that did nothing, or only failed, is closed with "Chiudi", never "Fatto".
TEST(Verdetto, DaiConteggiAlColoreEAlTasto) {
    struct Caso {
        std::size_t fatti, inParte, falliti;
        Verdetto atteso;
    };
    // The counts are done, done in part and failed. A single partial or failed item beside three
    // done ones is enough for inParte, while failures alone give nonFatto and three zeros give
    // niente.
    const Caso casi[] = {
        {3, 0, 0, Verdetto::fatto},   {3, 1, 0, Verdetto::inParte},  {3, 0, 1, Verdetto::inParte},
        {0, 1, 0, Verdetto::inParte}, {0, 0, 2, Verdetto::nonFatto}, {0, 0, 0, Verdetto::niente},
    };
    for (const auto& c : casi) EXPECT_EQ(verdetto(c.fatti, c.inParte, c.falliti), c.atteso) << c.fatti << c.inParte << c.falliti;
    // Both schemes are tried because each has its own inks; the verdict must pick the same role in
    // either.
    for (Schema s : {Schema::chiaro, Schema::scuro}) {
        const Inchiostri k = Inchiostri::per(s);
        EXPECT_EQ(coloreVerdetto(Verdetto::fatto, k), k.verde);
        for (Verdetto v : {Verdetto::inParte, Verdetto::nonFatto}) EXPECT_EQ(coloreVerdetto(v, k), k.segnale);
        EXPECT_EQ(coloreVerdetto(Verdetto::niente, k), k.grigio);
    }
    for (Verdetto v : {Verdetto::fatto, Verdetto::inParte}) EXPECT_EQ(std::string(titoloChiudiFine(v)), "Fatto");
    for (Verdetto v : {Verdetto::nonFatto, Verdetto::niente}) EXPECT_EQ(std::string(titoloChiudiFine(v)), "Chiudi");
}

TEST(TitoliSezioni, SicurezzaEPrestazioni) {
    using L = LivelloRiga;
    // The first four rows are the protections: bene, attenzione, info, bene. Leaving out the info
    // row gives 2 on out of 3.
    const std::vector<L> righe{L::bene, L::attenzione, L::info, L::bene, L::bene, L::info, L::bene};
    // The row at `info` counts neither for nor against; the rows after the four protections are the antivirus's.
    EXPECT_EQ(titoloSicurezza(righe, 0), "2 protezioni su 3, nessuna minaccia.");
    // A row to look at under them (a proxy, an added authority, an arrival) is no "nessuna minaccia".
    EXPECT_EQ(titoloSicurezza({L::bene, L::bene, L::info, L::bene, L::bene, L::attenzione, L::info}, 0),
              "3 protezioni su 3, 1 cosa da guardare.");
    EXPECT_EQ(titoloSicurezza({L::bene, L::bene, L::bene, L::bene, L::bene, L::attenzione, L::attenzione}, 0),
              "4 protezioni su 4, 2 cose da guardare.");
    // A found file takes the place of both the count of things to look at and "nessuna minaccia";
    // with fewer than four rows the count covers the rows there are.
    EXPECT_EQ(titoloSicurezza({L::bene}, 1), "1 protezione su 1, un file da guardare.");
    EXPECT_EQ(titoloSicurezza({}, 4), "0 protezioni su 0, 4 file da guardare.");
    // Linux's four protection rows all on; the antivirus row after them is not one.
    const std::vector<L> tutteAccese{L::bene, L::bene, L::bene, L::bene, L::bene};
    EXPECT_EQ(titoloSicurezza(tutteAccese, 0), "4 protezioni su 4, nessuna minaccia.");
    EXPECT_EQ(contaProtezioni(tutteAccese), (ContoProtezioni{4, 4}));
    EXPECT_EQ(testoProtezioni(contaProtezioni(tutteAccese)), "4/4");
    // "Nessuna minaccia" only after a scan that ran with all of Velto's rules;
    // findings of a scan with fewer rules are still findings.
    using S = ScansioneSicurezza;
    // Each case gives the files found, how the scan went and the title. A scan that did not start
    // hides any count, even 3; in the other states a count above zero wins over the remark on the
    // scan.
    const std::tuple<int, S, const char*> scansioni[] = {
        {0, S::nonPartita, "4 protezioni su 4, l'antivirus non è partito."},
        {3, S::nonPartita, "4 protezioni su 4, l'antivirus non è partito."},
        {0, S::senzaTutteLeRegole, "4 protezioni su 4, l'antivirus è partito senza tutte le regole."},
        {2, S::senzaTutteLeRegole, "4 protezioni su 4, 2 file da guardare."},
        {0, S::nonTuttiLetti, "4 protezioni su 4, l'antivirus non ha letto tutti i file."},
        {1, S::nonTuttiLetti, "4 protezioni su 4, un file da guardare."},
        {0, S::fermata, "4 protezioni su 4, l'antivirus si è fermato prima della fine."},
        {1, S::fermata, "4 protezioni su 4, un file da guardare."},
        {0, S::fatta, "4 protezioni su 4, nessuna minaccia."},
    };
    for (const auto& [trovati, scansione, atteso] : scansioni)
        EXPECT_EQ(titoloSicurezza(tutteAccese, trovati, scansione), atteso) << atteso;
    EXPECT_EQ(titoloPrestazioni({L::bene}, "Anna"), "Tutto in ordine, Anna.");
    EXPECT_EQ(titoloPrestazioni({L::attenzione}, "Anna"), "Una cosa da guardare.");
    // The name is used when nothing needs a look; otherwise the rows at attenzione are counted,
    // with the singular in words.
    EXPECT_EQ(titoloPrestazioni({L::attenzione, L::bene, L::attenzione}, std::nullopt), "2 cose da guardare.");
}

TEST(Riassunto, SenzaDatiNienteDiInventato) {
    // Missing figures show a dash and an empty share, while the label still tells what would be
    // measured.
    const DatiRiassunto vuoto;
    EXPECT_EQ(riassumiSezione(Sezione::spazio, vuoto, byte), (Riassunto{"–", "GB liberi", 0, 0}));
    EXPECT_EQ(riassumiSezione(Sezione::sicurezza, vuoto, byte), (Riassunto{"–", "protezioni", 0, 0}));
    EXPECT_EQ(riassumiSezione(Sezione::prestazioni, vuoto, byte), (Riassunto{"–", "processore", 0, 0}));
}

TEST(Riassunto, CifreDelleSezioni) {
    DatiRiassunto d;
    d.discoLibero = 120'400'000'000;
    d.discoTotale = 500'000'000'000;
    auto r = riassumiSezione(Sezione::spazio, d, byte);
    EXPECT_EQ(r.valore, "120");
    // The share is the taken part of the disk: 1 − 120.4/500 = 0.7592.
    EXPECT_NEAR(r.quota, 0.7592, 1e-4) << "all but the free space is taken, the blocks kept for root included";
    // A check in progress replaces the label and sets tone 1, but the figures known so far can
    // stay.
    d.inCorso = true;
    r = riassumiSezione(Sezione::spazio, d, byte);
    EXPECT_EQ(r.nota, "controllo…");
    EXPECT_EQ(r.tono, 1);
    d.inCorso = false;
    d.discoTotale = 4'000'000'000'000;
    d.discoLibero = 1'250'000'000'000;
    // 1.25 TB is written with one decimal and the half goes up, to 1,3.
    EXPECT_EQ(riassumiSezione(Sezione::spazio, d, byte).valore, "1,3");
    EXPECT_EQ(riassumiSezione(Sezione::spazio, d, byte).nota, "TB liberi");
    d.discoLibero = 61'700'000'000;   // the free space takes the unit of its own size, not the disk's
    EXPECT_EQ(riassumiSezione(Sezione::spazio, d, byte).valore, "62");
    EXPECT_EQ(riassumiSezione(Sezione::spazio, d, byte).nota, "GB liberi");
    // In the report phase the bytes chosen for removal take the place of the free space. The
    // formatter's "4200 B" is split at the space: the number becomes the value and the unit opens
    // the label.
    d.fase = FaseControllo::resoconto;
    d.byteSceltiSpazio = 4200;
    r = riassumiSezione(Sezione::spazio, d, byte);
    EXPECT_EQ(r.valore, "4200");
    EXPECT_EQ(r.nota, "B da togliere");

    using L = LivelloRiga;
    DatiRiassunto s;
    // Four protections, then the antivirus's row, which is not one.
    s.righeSicurezza = std::vector<L>{L::bene, L::attenzione, L::bene, L::bene, L::bene};
    r = riassumiSezione(Sezione::sicurezza, s, byte);
    EXPECT_EQ(r.valore, "3/4");
    // The share follows the protections, 3 of 4, and stays the same below while value, label and
    // tone change.
    EXPECT_DOUBLE_EQ(r.quota, 0.75);
    s.fase = FaseControllo::resoconto;
    s.rifinitura = Rifinitura::fatta;
    // The figure is what the quarantine holds (an older entry too), not a count of moves or lines.
    s.spostati = 1;
    s.inQuarantena = 2;
    EXPECT_EQ(riassumiSezione(Sezione::sicurezza, s, byte), (Riassunto{"2", "in quarantena", 2, 0.75}));
    // Two threats that could not be moved: never green, never "in quarantena".
    s.spostati = 0;
    s.nonSpostati = 2;
    s.inQuarantena = 0;
    EXPECT_EQ(riassumiSezione(Sezione::sicurezza, s, byte), (Riassunto{"2", "non spostati", 1, 0.75}));
    // One moved and one not moved: the failure leads, so the summary shows tone 1 although the
    // quarantine holds a file.
    s.spostati = 1;
    s.nonSpostati = 1;
    s.inQuarantena = 1;
    EXPECT_EQ(riassumiSezione(Sezione::sicurezza, s, byte), (Riassunto{"1", "non spostato", 1, 0.75}));
    // With nothing moved, left behind or held in quarantine, the summary goes back to the
    // protections.
    s.spostati = s.nonSpostati = 0;
    EXPECT_EQ(riassumiSezione(Sezione::sicurezza, s, byte), (Riassunto{"3/4", "protezioni", 2, 0.75}));

    DatiRiassunto p;
    p.cpu = 12.5;
    p.memoriaUsata = 3;
    p.memoriaTotale = 4;
    // The value and the share come from different figures: 12.5 is rounded up to 13% for the
    // processor, while 3/4 is the memory in use.
    EXPECT_EQ(riassumiSezione(Sezione::prestazioni, p, byte), (Riassunto{"13%", "processore", 0, 0.75}));
    p.fase = FaseControllo::resoconto;
    p.rifinitura = Rifinitura::fatta;
    // At the end of the run the value is the memory measured afterwards, a fraction: 0.415 becomes
    // 42%.
    p.memoriaDopo = 0.415;
    EXPECT_EQ(riassumiSezione(Sezione::prestazioni, p, byte).valore, "42%");
}

// The second argument tells whether the desktop is dark and counts just for "mac". A capital
// letter or an empty setting falls back to the light scheme.
TEST(Aspetto, SoloScuroEsattoEMacDalDesktop) {
    EXPECT_EQ(schemaPerAspetto("scuro", false), Schema::scuro);
    EXPECT_EQ(schemaPerAspetto("Scuro", true), Schema::chiaro);
    EXPECT_EQ(schemaPerAspetto("chiaro", true), Schema::chiaro);
    EXPECT_EQ(schemaPerAspetto("", true), Schema::chiaro);
    EXPECT_EQ(schemaPerAspetto("mac", true), Schema::scuro);
    EXPECT_EQ(schemaPerAspetto("mac", false), Schema::chiaro);
}

TEST(ControlloRegole, UnaVoltaAlGiorno) {
    const double adesso = 1'000'000;
    // With no setting and no earlier check the control is due; an explicit false turns it off.
    EXPECT_TRUE(controlloRegoleDovuto(std::nullopt, std::nullopt, adesso));
    EXPECT_FALSE(controlloRegoleDovuto(false, std::nullopt, adesso));
    // Times are in seconds, and a day must have passed by more than its 86400: at exactly that age
    // the check is not yet due, one second later it is.
    EXPECT_FALSE(controlloRegoleDovuto(true, adesso - 86400, adesso));
    EXPECT_TRUE(controlloRegoleDovuto(true, adesso - 86401, adesso));
}

}  // namespace
}  // namespace velto

#include "motore/Finestra/SceltaPagina.h"

namespace velto {
namespace {

// The state and the page data are changed step by step, so each answer also shows which condition
// wins over those already set.
TEST(SceltaPagina, RisultatiInizioMappaEPassi) {
    StatoLavori s;
    DatiPagine d;
    EXPECT_EQ(tipoPagina(VoceIndice::generale, s, d), TipoPagina::propria);
    EXPECT_EQ(tipoPagina(VoceIndice::sicurezza, s, d), TipoPagina::inizioArea) << "no results yet";
    d.conRisultati = {Sezione::sicurezza, Sezione::prestazioni};
    EXPECT_EQ(tipoPagina(VoceIndice::sicurezza, s, d), TipoPagina::risultati);
    EXPECT_EQ(tipoPagina(VoceIndice::prestazioni, s, d), TipoPagina::risultati);
    // A section being checked, or asked for its start page, shows the start page.
    s.attiva = Sezione::sicurezza;
    EXPECT_EQ(tipoPagina(VoceIndice::sicurezza, s, d), TipoPagina::inizioArea);
    s.attiva.reset();
    d.inizioArea = {Sezione::prestazioni};
    EXPECT_EQ(tipoPagina(VoceIndice::prestazioni, s, d), TipoPagina::inizioArea);
    // The phase's step page wins over the results that sicurezza still has in the list.
    s.fase = FaseControllo::antivirus;
    EXPECT_EQ(tipoPagina(VoceIndice::sicurezza, s, d), TipoPagina::passoAntivirus);
    // The disk map takes the space page over whatever the phase.
    EXPECT_EQ(tipoPagina(VoceIndice::spazio, s, d), TipoPagina::inizioArea);
    s.fase = FaseControllo::spazio;
    EXPECT_EQ(tipoPagina(VoceIndice::spazio, s, d), TipoPagina::passoSpazio);
    // The phase is still spazio here, so the answer proves that the open map wins over the step
    // page.
    d.mappaAperta = true;
    EXPECT_EQ(tipoPagina(VoceIndice::spazio, s, d), TipoPagina::mappa);
}

}  // namespace
}  // namespace velto
