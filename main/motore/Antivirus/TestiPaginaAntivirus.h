#pragma once
// The words and choices of the antivirus screens, as plain functions of the
// state they show, so that every text and every rule of what appears is
// tested without a display: the page's cards, the scan steps, the result's
// summary, the button bar of each phase, the arrivals list and the small
// antivirus blocks of the check pages. A name, a path or a rule's words in
// them is written as every view shows a name (nomeSenzaEquivoci).
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "motore/Antivirus/CompletezzaScansione.h"
#include "motore/Antivirus/ContoRegole.h"
#include "motore/Antivirus/ElementoQuarantena.h"
#include "motore/Antivirus/EsitoAntivirus.h"
#include "motore/Antivirus/UltimoAntivirus.h"
#include "motore/Antivirus/PuntiniAntivirus.h"
#include "motore/Finestra/ModelloControllo.h"
#include "motore/Finestra/PassoScansione.h"
#include "motore/Finestra/StatoLavori.h"
#include "motore/Puntini/Verdetto.h"

namespace velto {

// The fixed sentences of the antivirus screens, kept together so that a
// wording change is made here once.
inline constexpr const char* titoloSchedaRegole = "Le regole di Velto";
// The rules a scan uses, named by what they are: which sources they come
// from is told only with the figures of a loaded set.
inline constexpr const char* regoleDelleScansioni = "regole contro i malware";
inline constexpr const char* passoLeggoLeRegole = "Leggo le regole contro i malware";
inline constexpr const char* passoProtezioni = "Guardo le protezioni del computer.";
// What «Controlla» will do: the scan runs at the general check's grade, so
// the sentence names the places that grade's scan reads and the grade by the
// name the check gives it. How long it takes depends on the disk: no
// duration is promised.
std::string introControllaSicurezza(GradoControllo grado);

// A scan's duration: "59 secondi" ("1 secondo") below a minute (rounded half away from
// zero), else "2 min 5 s" from the whole seconds.
std::string testoDurata(double secondi);

// The headline of a finding, from its path and the rules that matched.
std::string titoloDelTrovato(const std::string& percorso, const std::vector<RegolaTrovata>& regole);
// The same headline naming its file ("File di prova EICAR (innocuo) · eicar.com"),
// for lists where several findings share one headline and only the file tells
// them apart, to the eye and to a screen reader; a headline that already ends
// with the file's name stays as it is.
std::string titoloConIlFile(const std::string& percorso, const std::vector<RegolaTrovata>& regole);
// The rows' headlines of a list of findings, one each: `titoloConIlFile`,
// and where two would still read the same (one file name in two folders), the
// headline with the path ("… · ~/Scrivania/eicar.com") for those.
std::vector<std::string> titoliDeiTrovati(const std::vector<TrovatoAntivirus>& trovati);
// The names of the files one view lists, a row each: the file's name (or the
// one given in `nomi`, as a bundle's), and the path for the rows whose name
// another row of the view shares ("~/Scaricati/vecchi/fattura.com").
std::vector<std::string> nomiDeiFile(const std::vector<std::string>& percorsi, const std::vector<std::string>& nomi = {});
// One line per matched rule in a finding's details.
std::string rigaRegola(const RegolaTrovata& regola);

// The path with the home folder written as "~", only when the home is its
// leading part followed by "/" or by the end: "/home/ann" is no prefix of "/home/anna".
std::string percorsoConCasa(std::string_view percorso, std::string_view casa);
// The same with the user's own home.
std::string percorsoConCasa(std::string_view percorso);

// A whole number with the locale's grouping ("12.345").
std::string numeroRaggruppato(std::int64_t n);

// ---- The page's left column ----

// The large number under "Antivirus": the findings of the result (when there
// is one and no scan runs), else the rules as `regoleMostrate` gives them.
std::pair<std::string, std::string> cifraAntivirus(std::optional<std::size_t> trovati, const ContoRegole& regole);
// The same number for the page beside it (`contenuto` as the right column is
// named), counting what that page lists: the findings on the result pages
// ("risultati", "sposto"), the arrivals to look at on the start page
// ("scelta"); where the page lists neither, the rule count.
std::pair<std::string, std::string> cifraDellaPagina(const std::string& contenuto, std::optional<std::size_t> trovati,
                                                     std::size_t arriviDaGuardare, const ContoRegole& regole);

// The rules card's row of the download: what this run's compile loaded of
// it and the date the updater recorded for it ("3 regole, del 24 dicembre
// 2026"), that it is still to be loaded, that it was left out (it does not
// compile, or it is not the file the updater recorded), or none.
struct RigaScaricate {
    std::string valore;
    LivelloRiga livello = LivelloRiga::info;
    bool operator==(const RigaScaricate&) const = default;
};
// `abbandonate`: a download whose compile did not end within its limits, given up until a new one.
enum class StatoDelloScaricato { nessuno, daCaricare, inUso, nonSiCompila, nonERegistrato, abbandonate };
// `lente`: rules of the download in use that alone ran out of time on a file, switched off.
RigaScaricate rigaScaricate(StatoDelloScaricato stato, std::int64_t regole, std::optional<Orologio::Istante> data,
                            const std::vector<std::string>& lente = {});

struct FattiRegole {
    std::string versione;
    RigaScaricate scaricate;
    std::optional<bool> automatici;
    std::optional<std::string> erroreAggiornamento;  // why the last run failed
    std::vector<std::string> rotte;                  // rule files left out: they do not compile
};
std::vector<RigaRisultato> righeRegole(const FattiRegole& f);

// The row of the last-check card, its date already written by the caller,
// and the caption under it. The row names the scan by the grade of the check
// that ran it ("leggero", "intermedio", "profondissimo"), as the security
// page does; a mode no grade runs keeps its own word ("veloce").
// The row is good only for a scan that found nothing and was whole (all of
// Velto's rules, every file read); the caption says "nessuna minaccia" only
// then, else what was missing, and of a summary that does not know, only
// that nothing was found.
RigaRisultato rigaUltimo(const UltimoAntivirus& u, const std::string& dataTesto);
std::string didascaliaUltimo(const UltimoAntivirus& u);

RigaRisultato rigaQuarantena(std::size_t elementi);

// ---- The scan's progress ----

inline constexpr int passiScansione = 7;
// The first step names a count only once an engine of this run loaded the rules.
std::array<std::string, passiScansione> testiPassi(const ContoRegole& regole, std::int64_t fatti, std::int64_t totale,
                                                   bool rete);
StatoPasso statoDelPasso(int indice, PassoScansione passo);
// The dotted bar under the steps: only in the file step, once a total is known.
bool barraDeiFile(PassoScansione passo, std::int64_t totale);
std::string rigaAdesso(const std::string& attuale);

// ---- The result ----

// Finding nothing is "no threat" only for a whole scan, with no check row to
// look at (`controlliDaGuardare`); else the title says what was missing, or
// how many rows are to look at.
std::string titoloEsito(std::size_t trovati, const CompletezzaScansione& completezza = {},
                        std::size_t controlliDaGuardare = 0);
// The check rows to look at that no finding stands for already: those at
// `attenzione` or `problema`, less the suspicious entries and traces (their
// files are findings) and the registry's matches (findings too).
std::size_t controlliDaGuardare(const std::vector<ControlloMac>& controlli);
std::string contoEsito(const EsitoAntivirus& e);
// The rules a scan had, by source: "13 regole installate e 3 scaricate".
std::string regoleDellEsito(const EsitoAntivirus& e);
// Empty when nothing was skipped.
std::string testoSaltati(std::int64_t saltati);

// Every group a check row can have, in the order the details show them: a
// row a scan works out is a row the person can read.
inline constexpr std::array<GruppoControllo, 16> gruppiControlli{
    GruppoControllo::app,           GruppoControllo::serviziAllAvvio, GruppoControllo::elementiDiLogin,
    GruppoControllo::nascondigli,   GruppoControllo::configurazioni,  GruppoControllo::rete,
    GruppoControllo::fileScaricati, GruppoControllo::chiSiInstalla,   GruppoControllo::estensioni,
    GruppoControllo::file,          GruppoControllo::archivi,         GruppoControllo::impronteInRete,
    GruppoControllo::firmeProfonde, GruppoControllo::tuttoIlDisco,    GruppoControllo::permessiPrivacy,
    GruppoControllo::nonControllato};
std::vector<ControlloMac> controlliDelGruppo(const std::vector<ControlloMac>& controlli, GruppoControllo gruppo);
// "a posto" (false) or "da guardare" (true) for the group's highest level.
bool gruppoDaGuardare(const std::vector<ControlloMac>& controlli);
// The word beside a group's name: "da guardare", "a posto" where a row read
// well and none is to look at, or none for what Velto could not look at or
// only tells (grey rows, which say why themselves).
std::string statoDelGruppo(GruppoControllo gruppo, const std::vector<ControlloMac>& controlli);
inline constexpr std::size_t dettagliMostrati = 30;
// The detail lines shown of a check and the "e altri N" after them, when more.
std::pair<std::vector<std::string>, std::string> dettagliDelControllo(const std::vector<std::string>& dettagli);
// The user's quarantine as the texts name it ("~/.local/share/velto/Quarantena").
std::string quarantenaMostrata();
// "<path> → <the quarantine>" of the confirmation block.
std::string rigaCosaSuccede(const std::string& percorso);
// The sentences that say where the quarantine is.
// Before a move they promise only what Velto can do to the file:
// `tienePermesso` for another user's runnable item, whose mode Velto cannot
// take away (`tieneIlPermessoDiPartire`).
std::string testoSpostoInQuarantena(bool tienePermesso);            // an arrival's question
// Above the quarantine's list of `elementi`; `ancoraEseguibili`: the items that kept a permission to run.
// `dellAmministratore`: how many of them root holds in its own quarantine.
std::string testoSonoInQuarantena(std::size_t elementi, std::size_t ancoraEseguibili, std::size_t dellAmministratore = 0);
std::string testoSeLoMettiInQuarantena(bool tienePermesso);         // under a finding's rules
// Under the `scelti` findings before the move; `nonTuoiEseguibili`: how many of them keep their permission to run.
std::string notaConfermaQuarantena(std::size_t scelti, std::size_t nonTuoiEseguibili);
std::string notaMessiInQuarantena(std::size_t spostati);     // after the move
// Under the move's list at its end: the way to put a file back only when one went in.
std::string notaFineSpostamento(std::size_t spostati);

// ---- The button bar ----

enum class AzioneBarra { chiudi, controlla, ferma, chiediConferma, tornaAiRisultati, confermaESposta, mostraQuarantena,
                         esciDallaQuarantena };
struct TastoBarra {
    std::string titolo;
    bool pieno = false;
    int larghezza = 0;
    AzioneBarra azione = AzioneBarra::chiudi;
    bool abilitato = true;
    bool operator==(const TastoBarra&) const = default;
};
// The buttons of a phase, in their order; `conTrovati`: the last result has
// findings; `scelti`: how many of them are chosen; `spostamento`: how the last
// move went. A move that put nothing in the quarantine offers no way to it and
// closes as every run that did nothing closes.
std::vector<TastoBarra> tastiAntivirus(FaseAntivirus fase, bool conTrovati, std::size_t scelti, Verdetto spostamento);

// ---- The antivirus blocks of the check pages ----

// What the antivirus block of the tour shows: while the check's security
// section scans, the files to do (n) and done (d); after it, the files of the
// result; nothing otherwise.
struct PuntiNelGiro {
    std::int64_t n = 0, d = 0;
    bool scansione = false;
    // One dot per thousand files (at least one), filled up to d / 1000, the
    // dot being read marked while the scan has files left.
    int totale() const;
    double pieni() const;
    std::optional<int> cursore() const;
};
std::optional<PuntiNelGiro> puntiNelGiro(bool sicurezzaAttiva, FaseAntivirus fase, std::int64_t fatti,
                                         std::int64_t totale, std::optional<std::int64_t> fileEsito,
                                         bool sicurezzaFatta);
// The title of the antivirus block of the tour.
std::string titoloNelGiro(bool scansione, std::int64_t n, std::int64_t numeroRegole);
// "Da togliere: a" or "3 da togliere: a, b, c…"; empty without findings.
std::string lineaDaTogliere(const std::vector<TrovatoAntivirus>& trovati);
// The headline over the findings, from the ones ticked for quarantine; none
// ticked says the `trovati` listed below stay where they are, never that
// there is nothing to move while they are there; with none found, that none was found.
std::string etichettaInPagina(std::size_t scelti, std::size_t trovati);
std::string titoloQuarantena(std::size_t scelti);
// How a move run ended on the security page; only a run that moved every
// chosen file is done, and only that one is told in green (`tutti`).
struct FineSpostamento {
    std::string testo;
    bool tutti = false;
};
FineSpostamento fineSpostamento(std::size_t spostati, std::size_t nonSpostati);
// The same, followed by what root confirmed for the items it holds.
FineSpostamento fineSpostamento(const std::vector<ElementoQuarantena>& spostati, std::size_t nonSpostati);
// What root answered for the items of a run it moved into its own quarantine:
// where they are, what they take on the disk as root read it back, and that
// root found the bytes Velto judged. Empty when root moved none of them.
std::string confermaDellaRadice(const std::vector<ElementoQuarantena>& spostati);
inline constexpr const char* siRimetteDaQuarantena = "Si rimette a posto da Sicurezza › Quarantena.";
// The link to the findings the block leaves out: "Un altro nei dettagli ›", "Altri 3 nei dettagli ›".
std::string altriNeiDettagli(std::size_t altri);

}  // namespace velto
