/*
 * Turns the state and the results of an antivirus scan into what the page shows: titles, rows with
 * a level, button lists and progress dots. The functions keep no state of their own; the home and
 * the quarantine folders are asked of luoghi() at the moment of the call. A finding's title is
 * built in layers, from its gravest rule to the file name and then to the whole path, each layer
 * calling the one below. The texts about a move follow the same facts from the question to the
 * final report: how many items, whose they are, and whether they keep their permission to run.
 */
#include "motore/Antivirus/TestiPaginaAntivirus.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "motore/Antivirus/NomiDeiLuoghi.h"
#include "motore/Antivirus/NomiRegole.h"
#include "motore/Antivirus/TestiControlli.h"
#include "motore/Antivirus/TestiRegole.h"
#include "motore/Antivirus/TestiScansione.h"
#include "motore/Analisi/GradoControllo.h"
#include "motore/Formato/Conteggio.h"
#include "motore/Formato/ElencaConE.h"
#include "motore/Formato/FormatoData.h"
#include "motore/Formato/FormatoByte.h"
#include "motore/Formato/FormatoNumero.h"
#include "motore/Formato/NomiDistinti.h"
#include "piattaforma/Luoghi.h"
#include "piattaforma/Testo.h"

namespace velto {

namespace {

// A path without a slash comes back whole, and one that ends in a slash gives an empty string:
// "/a/b" becomes "b", "/a/" becomes "". titoloConIlFile has a case for that empty name.
std::string ultimoComponente(const std::string& percorso) {
    const auto i = percorso.find_last_of('/');
    return i == std::string::npos ? percorso : percorso.substr(i + 1);
}

// Cuts at the last dot, so "com.prova.plist" becomes "com.prova". A dot in first place marks a
// hidden file and not an extension: ".profile" stays whole instead of becoming empty.
std::string senzaEstensione(const std::string& nome) {
    const auto i = nome.find_last_of('.');
    return i == std::string::npos || i == 0 ? nome : nome.substr(0, i);
}

}  // namespace

// Below a minute the seconds are rounded, from there on the fraction is dropped: 12.6 gives 13
// seconds, 125.9 gives "2 min 5 s".
std::string testoDurata(double secondi) {
    // Converting a NaN or an infinity to an integer is undefined behaviour, so they become zero
    // before the casts below; a negative duration takes the same way.
    if (!std::isfinite(secondi) || secondi < 0) secondi = 0;
    if (secondi < 60) return conteggio(static_cast<std::int64_t>(std::round(secondi)), "secondo", "secondi");
    const auto interi = static_cast<long long>(secondi);
    return std::to_string(interi / 60) + " min " + std::to_string(interi % 60) + " s";
}

// One rule decides the title: the gravest. The cases with a wording of their own are tried first,
// and titoloMalware takes whatever is left.
std::string titoloDelTrovato(const std::string& percorso, const std::vector<RegolaTrovata>& regole) {
    // A real malware beside the test file names the finding: the test file only when it is all there is.
    if (soloFileDiProva(regole)) return "File di prova EICAR (innocuo)";
    // This must come before the next line, which takes the front of the list: front() on an empty
    // vector is undefined.
    if (regole.empty()) return "Malware: regola di Velto";
    // Kept as a copy and not as a reference, so it stays valid even when the sorted list is a
    // temporary that ends with this statement.
    const RegolaTrovata prima = dallaPiuGrave(regole).front();
    const std::string nome = nomeSenzaEquivoci(ultimoComponente(percorso));
    // A startup service is named without its extension: "agente.service" reads "agente".
    // titoloConIlFile has to know this form too, or it would add the name a second time.
    if (prima.nome == "Servizio sospetto")
        return "Servizio all'avvio sospetto: " + nomeSenzaEquivoci(senzaEstensione(ultimoComponente(percorso)));
    if (prima.nome == "Team Cymru") return "Malware conosciuto: " + nome;
    if (prima.nome == regolaTracciaMalwareNoto) return std::string(regolaTracciaMalwareNoto) + ": " + nome;
    return titoloMalware(prima);
}

// Adds the file name to the title unless the title already ends with it. Both forms are compared,
// with and without extension, because the title of a suspicious service drops the extension. An
// empty name, from a path that ends in a slash, leaves the title alone.
std::string titoloConIlFile(const std::string& percorso, const std::vector<RegolaTrovata>& regole) {
    const std::string titolo = titoloDelTrovato(percorso, regole);
    const std::string nome = nomeSenzaEquivoci(ultimoComponente(percorso));
    if (nome.empty() || titolo.ends_with(": " + nome) ||
        titolo.ends_with(": " + nomeSenzaEquivoci(senzaEstensione(ultimoComponente(percorso)))))
        return titolo;
    return titolo + " · " + nome;
}

// The callback receives a position and not a title, so titoli must keep one entry for each
// finding, in the same order. It offers a longer title with the path in place of the bare name,
// and reads trovati because titoli is moved away in the same call.
std::vector<std::string> titoliDeiTrovati(const std::vector<TrovatoAntivirus>& trovati) {
    std::vector<std::string> titoli;
    for (const TrovatoAntivirus& t : trovati) titoli.push_back(titoloConIlFile(t.percorso, t.regole));
    return distintiDaiNomonimi(std::move(titoli), [&](std::size_t i) {
        return titoloDelTrovato(trovati[i].percorso, trovati[i].regole) + " · " +
               nomeSenzaEquivoci(percorsoConCasa(trovati[i].percorso));
    });
}

// percorsi decides how many names come out. nomi may be shorter: with three paths and one name,
// the second and third entries fall back to the last component of their path. Names in excess are
// ignored.
std::vector<std::string> nomiDeiFile(const std::vector<std::string>& percorsi, const std::vector<std::string>& nomi) {
    std::vector<std::string> mostrati;
    for (std::size_t i = 0; i < percorsi.size(); ++i)
        mostrati.push_back(nomeSenzaEquivoci(i < nomi.size() ? nomi[i] : ultimoComponente(percorsi[i])));
    return distintiDaiNomonimi(std::move(mostrati),
                               [&](std::size_t i) { return nomeSenzaEquivoci(percorsoConCasa(percorsi[i])); });
}

std::string rigaRegola(const RegolaTrovata& regola) {
    // An empty author marks a rule that is not Velto's and that names nobody: the row then says it
    // was downloaded instead of leaving a gap after "Regola di".
    const std::string autore = autoreRegola(regola);
    std::string r = (autore.empty() ? std::string("Regola scaricata (non di Velto)") : "Regola di " + autore) + " «" +
                    nomeSenzaEquivoci(nomeRegolaDiOggi(regola.nome)) + "»";
    if (!regola.descrizione.empty()) r += ": " + nomeSenzaEquivoci(regola.descrizione);
    return r;
}

// The home becomes a tilde only on a whole component. With the home "/home/ada", "/home/ada/x"
// gives "~/x" and "/home/ada" gives "~". Slashes at the end of the home are cut first, so that
// what remains of the path starts with its own slash.
std::string percorsoConCasa(std::string_view percorso, std::string_view casa) {
    while (casa.size() > 1 && casa.back() == '/') casa.remove_suffix(1);
    // A home that is empty or "/" would be a prefix of every absolute path, and the tilde would
    // then say nothing: the path is returned as it is.
    if (casa.empty() || casa == "/" || !percorso.starts_with(casa)) return std::string(percorso);
    const std::string_view resto = percorso.substr(casa.size());
    // Without this test "/home/adamo" would become "~mo" for the home "/home/ada".
    if (!resto.empty() && resto.front() != '/') return std::string(percorso);
    return "~" + std::string(resto);
}

// The temporary string of the home lives until the end of this statement, long enough for the view
// passed here; the result is a string of its own.
std::string percorsoConCasa(std::string_view percorso) {
    return percorsoConCasa(percorso, luoghi().casa.string());
}

// The count passes through a double, which holds whole numbers exactly up to 2^53.
std::string numeroRaggruppato(std::int64_t n) { return testoNumero(static_cast<double>(n), 0, false); }

// An empty trovati and a zero are different things: zero is a result and reads "0 file sospetti",
// while empty means there is no result to count, and the number of rules takes its place.
std::pair<std::string, std::string> cifraAntivirus(std::optional<std::size_t> trovati, const ContoRegole& regole) {
    if (trovati) return {std::to_string(*trovati), *trovati == 1 ? "file sospetto" : "file sospetti"};
    const RegoleMostrate r = regoleMostrate(regole);
    return {std::to_string(r.numero), r.nome + r.scaricate};
}

// The findings count is shown only with the results or during the move. On the choice page new
// arrivals take the place of the rules, but only when there are some; elsewhere a count of
// findings is ignored even if present, because nullopt is passed on.
std::pair<std::string, std::string> cifraDellaPagina(const std::string& contenuto, std::optional<std::size_t> trovati,
                                                     std::size_t arriviDaGuardare, const ContoRegole& regole) {
    if (contenuto == "risultati" || contenuto == "sposto") return cifraAntivirus(trovati, regole);
    if (contenuto == "scelta" && arriviDaGuardare > 0) return {std::to_string(arriviDaGuardare), "file da guardare"};
    return cifraAntivirus(std::nullopt, regole);
}

RigaScaricate rigaScaricate(StatoDelloScaricato stato, std::int64_t regole, std::optional<Orologio::Istante> data,
                            const std::vector<std::string>& lente) {
    // The comma is part of the piece, so a missing date leaves no trace in the sentences below.
    // The date is added in the states where the rules are left out too.
    const std::string del = data ? ", del " + dataEstesa(*data) : "";
    switch (stato) {
        case StatoDelloScaricato::inUso: {
            const std::string inUso = conteggio(regole, "regola", "regole", "nessuna regola") + del;
            // Slow rules change the level as well as the words: the others are in use, but the row
            // goes from bene to attenzione because part of the set stays out.
            if (lente.empty()) return {inUso, LivelloRiga::bene};
            std::vector<std::string> nomi;
            for (const std::string& n : lente) nomi.push_back("«" + nomeSenzaEquivoci(n) + "»");
            return {inUso + "; " + elencaConE(nomi) +
                        (lente.size() == 1 ? " è troppo lenta e resta fuori" : " sono troppo lente e restano fuori"),
                    LivelloRiga::attenzione};
        }
        case StatoDelloScaricato::daCaricare: return {"non ancora caricate" + del, LivelloRiga::info};
        case StatoDelloScaricato::nonSiCompila: return {"lasciate fuori, non si compilano" + del, LivelloRiga::attenzione};
        case StatoDelloScaricato::abbandonate:
            return {"lasciate fuori, la loro compilazione non arriva in fondo" + del +
                        "; Velto riprova con il prossimo aggiornamento",
                    LivelloRiga::attenzione};
        case StatoDelloScaricato::nonERegistrato:
            return {"lasciate fuori, non sono quelle dell'ultimo aggiornamento" + del, LivelloRiga::attenzione};
        // Leaves the switch to reach the final return, which also serves a value outside the enum.
        // There is no default case, so a compiler that checks switches can point out a state added
        // later.
        case StatoDelloScaricato::nessuno: break;
    }
    return {"nessuna", LivelloRiga::info};
}

// The rows appear in the order they are added. Version and downloaded rules are there every time,
// the other three only when they have something to say, so the list has two to five rows. The
// automatic checks have three states: no value gives no row, while a value of false gives a row
// that says "spenti".
std::vector<RigaRisultato> righeRegole(const FattiRegole& f) {
    using L = LivelloRiga;
    std::vector<RigaRisultato> r;
    r.push_back(RigaRisultato::nuova("Versione", f.versione, L::bene));
    r.push_back(RigaRisultato::nuova("Scaricate", f.scaricate.valore, f.scaricate.livello));
    // A failed run is said beside the date it left unchanged.
    if (f.erroreAggiornamento)
        r.push_back(RigaRisultato::nuova("Ultimo aggiornamento", "non riuscito (" + *f.erroreAggiornamento + ")",
                                         L::attenzione));
    if (!f.rotte.empty()) r.push_back(RigaRisultato::nuova(etichettaRegoleRotte, testoRegoleRotte(f.rotte), L::attenzione));
    // The system's own checker is a row only where the system has one that answers: a dash
    // would stand for a protection this desktop does not have.
    if (f.automatici)
        r.push_back(RigaRisultato::nuova("Controlli automatici del sistema", *f.automatici ? "accesi" : "spenti",
                                         *f.automatici ? L::bene : L::attenzione));
    return r;
}

// Findings are tested first, so a scan that found something asks for attention however whole it
// was. The completeness is read only after the test that it is there.
RigaRisultato rigaUltimo(const UltimoAntivirus& u, const std::string& dataTesto) {
    const auto grado = gradoDelModoScansione(u.modo);
    // A summary that does not know how whole its scan was is neither good nor bad.
    const LivelloRiga livello = u.trovati != 0                        ? LivelloRiga::attenzione
                                : !u.completezza                      ? LivelloRiga::info
                                : u.completezza->piena()              ? LivelloRiga::bene
                                                                      : LivelloRiga::attenzione;
    // A mode that matches no grade is called "veloce" instead of leaving the row empty.
    return RigaRisultato::nuova(dataTesto, grado ? nomeGradoMinuscolo(*grado) : std::string("veloce"), livello);
}

std::string introControllaSicurezza(GradoControllo grado) {
    std::string dove;
    switch (grado) {
        case GradoControllo::leggero:
            // Each place brings its own preposition ("fra", "nelle", "in") because it is joined
            // straight after "pericolosi"; a new grade needs one too.
            dove = "fra i file arrivati negli ultimi 30 giorni, i servizi all'avvio e i programmi aperti";
            break;
        case GradoControllo::intermedio:
            dove = "nelle app, nei programmi installati a mano, nelle cartelle della tua home, fra i servizi all'avvio "
                   "e i programmi aperti";
            break;
        case GradoControllo::profondo: dove = "in tutto il computer"; break;
    }
    return "«Controlla» guarda le protezioni del computer e cerca i file pericolosi " + dove +
           ", con le " + std::string(regoleDelleScansioni) + ": è il controllo " + nomeGradoMinuscolo(grado) +
           ". Il risultato lo trovi nella pagina Sicurezza.";
}

// With findings, the line counts them and adds what the scan missed, if anything. Without
// findings, "nessuna minaccia" is said only of a scan known to be whole; an unknown completeness
// gets the more careful nienteTrovato.
std::string didascaliaUltimo(const UltimoAntivirus& u) {
    std::string t = numeroRaggruppato(u.file) + " file in " + testoDurata(u.durata) + " · ";
    // An empty text here can mean that nothing was missing or that nobody knows. That is why the
    // lines below test the completeness itself before they trust it.
    const std::string manca = u.completezza ? cosaMancava(*u.completezza) : std::string();
    if (u.trovati != 0) return t + conteggio(u.trovati, "sospetto", "sospetti") + (manca.empty() ? "" : " · " + manca);
    if (!u.completezza) return t + nienteTrovato;
    return t + (manca.empty() ? std::string("nessuna minaccia") : nienteTrovatoMa + manca);
}

RigaRisultato rigaQuarantena(std::size_t elementi) {
    // Both rows have the level info: items held in quarantine are a fact to show and raise no
    // alarm by themselves.
    if (elementi == 0) return RigaRisultato::nuova("Vuota", "niente", LivelloRiga::info);
    return RigaRisultato::nuova("In quarantena", std::to_string(elementi) + " file", LivelloRiga::info);
}

// statoDelPasso compares a position with the number of the running step, so these texts must stay
// in the order of PassoScansione. A new step needs its text at the right place and a larger
// passiScansione; with too few texts the last entries would be empty strings and the compiler
// would accept it. While the total is below 1 the file step shows no "x di y".
std::array<std::string, passiScansione> testiPassi(const ContoRegole& regole, std::int64_t fatti, std::int64_t totale,
                                                   bool rete) {
    const RegoleMostrate r = regoleMostrate(regole);
    // Three wordings: a general one while no rules are loaded, one without the article for a
    // single rule with nothing downloaded, and "Leggo le" for the rest.
    return {!r.caricate || r.numero < 1     ? std::string(passoLeggoLeRegole)
            : r.numero == 1 && r.scaricate.empty() ? "Leggo " + r.frase()
                                                   : "Leggo le " + r.frase(),
            "Cerco i file da controllare",
            totale < 1 ? std::string("Controllo i file")
                       : "Controllo i file · " + numeroRaggruppato(fatti) + " di " + numeroRaggruppato(totale),
            rete ? "Chiedo le impronte dei programmi a rischio a Team Cymru" : "Impronte in rete: spente",
            "Controllo le firme delle app",
            "Guardo i servizi all'avvio, i nascondigli e le configurazioni",
            "Fatto"};
}

// Relies on the enum's numbers growing in the order the steps run. With step 2 running, rows 0 and
// 1 are done, row 2 is current and the later ones wait.
StatoPasso statoDelPasso(int indice, PassoScansione passo) {
    const int adesso = static_cast<int>(passo);
    return indice < adesso ? StatoPasso::fatto : indice == adesso ? StatoPasso::adesso : StatoPasso::dopo;
}

// The bar needs a total to measure against, so it stays hidden until the count of files is known,
// even when the file step has already begun.
bool barraDeiFile(PassoScansione passo, std::int64_t totale) { return passo == PassoScansione::file && totale >= 1; }

// With no current file the result is a single space and not an empty string, so a test with
// empty() on it gives false.
std::string rigaAdesso(const std::string& attuale) { return attuale.empty() ? " " : "Adesso: " + attuale; }

// The order of the tests is the order of importance. Findings win over everything; then come
// missing rules, files not read, and things to look at. "Nessuna minaccia" is reached only after a
// whole scan with nothing found and nothing to look at.
std::string titoloEsito(std::size_t trovati, const CompletezzaScansione& completezza, std::size_t daGuardare) {
    if (trovati == 0 && completezza.senzaTutteLeRegole) return "Mancavano alcune regole di Velto";
    if (trovati == 0 && !completezza.piena()) return "Niente trovato nei file letti";
    if (trovati == 0 && daGuardare > 0)
        return "Nessun file sospetto, " +
               conteggio(static_cast<std::int64_t>(daGuardare), "cosa da guardare", "cose da guardare");
    if (trovati == 0) return "Nessuna minaccia";
    if (trovati == 1) return "Un file sospetto";
    return std::to_string(trovati) + " file sospetti";
}

std::string regoleDellEsito(const EsitoAntivirus& e) {
    if (e.numeroRegole < 1) return "nessuna regola";
    // numeroRegole includes the downloaded rules, so they are subtracted to get Velto's own: 500
    // in all with 120 downloaded become 380 and 120. The downloaded count must not exceed the
    // total.
    return regoleMostrate({RegoleCaricate{e.numeroRegole - e.regoleScaricate, e.regoleScaricate}, {}, {}}).frase();
}

// A stopped scan changes only the opening words; files, bytes and time are then those reached up
// to the stop.
std::string contoEsito(const EsitoAntivirus& e) {
    return std::string(e.fermata ? "Fermato dopo " : "Ho controllato ") + numeroRaggruppato(e.file) + " file (" +
           testoByte(e.byte) + ") in " + testoDurata(e.durata) + " con " + regoleDellEsito(e) + ", versione " +
           e.versioneRegole + ".";
}

std::string testoSaltati(std::int64_t saltati) {
    if (saltati < 1) return {};
    // The verb changes with the number ("l'ho saltato", "li ho saltati"), so it is chosen here,
    // outside conteggio. The 200 MB are plain words, read from no constant: if the limit of the
    // scan changes, this text must change with it.
    return conteggio(saltati, "programma", "programmi") + (saltati == 1 ? " sopra i 200 MB l'ho saltato" : " sopra i 200 MB li ho saltati") +
           ": nessuna regola di Velto riguarda file così grandi.";
}

// Copies the matching checks in the order they have in the full list; a group without checks gives
// an empty list.
std::vector<ControlloMac> controlliDelGruppo(const std::vector<ControlloMac>& controlli, GruppoControllo gruppo) {
    std::vector<ControlloMac> r;
    for (const auto& c : controlli)
        if (c.gruppo == gruppo) r.push_back(c);
    return r;
}

std::size_t controlliDaGuardare(const std::vector<ControlloMac>& controlli) {
    using L = ControlloMac::Livello;
    return static_cast<std::size_t>(std::count_if(controlli.begin(), controlli.end(), [](const ControlloMac& c) {
        // The levels are compared by their order in the enum. Checks on network fingerprints are
        // left out at any level. Among startup services and hiding places a problema is left out
        // but an attenzione counts: one of each in nascondigli makes 1.
        if (c.livello < L::attenzione || c.gruppo == GruppoControllo::impronteInRete) return false;
        return !(c.livello == L::problema &&
                 (c.gruppo == GruppoControllo::serviziAllAvvio || c.gruppo == GruppoControllo::nascondigli));
    }));
}

// Unlike controlliDaGuardare this makes no exception for the group, so a group can be "da
// guardare" while that count is zero.
bool gruppoDaGuardare(const std::vector<ControlloMac>& controlli) {
    return std::any_of(controlli.begin(), controlli.end(),
                       [](const ControlloMac& c) { return c.livello >= ControlloMac::Livello::attenzione; });
}

std::string statoDelGruppo(GruppoControllo gruppo, const std::vector<ControlloMac>& controlli) {
    if (gruppoDaGuardare(controlli)) return "da guardare";
    // "a posto" needs a row that read well; grey rows alone ("non verificabile") say nothing good.
    const bool buona = std::any_of(controlli.begin(), controlli.end(),
                                   [](const ControlloMac& c) { return c.livello == ControlloMac::Livello::ok; });
    // The nonControllato group gets no "a posto" even when one of its rows is ok, and an empty
    // list gets none either: both return an empty string.
    return gruppo == GruppoControllo::nonControllato || !buona ? std::string() : "a posto";
}

std::pair<std::vector<std::string>, std::string> dettagliDelControllo(const std::vector<std::string>& dettagli) {
    const std::size_t n = std::min(dettagli.size(), dettagliMostrati);
    // n is already limited to the size, so the end of the range cannot pass the end of the vector.
    // Iterators move by a signed distance, hence the cast.
    std::vector<std::string> mostrati(dettagli.begin(), dettagli.begin() + static_cast<std::ptrdiff_t>(n));
    std::string altri;
    // The comparison comes before the subtraction because sizes are unsigned: with fewer details
    // than the limit the difference would wrap to a huge number. With a limit of 3 and five
    // details, the first three are shown and eAltri gets 2.
    if (dettagli.size() > dettagliMostrati) altri = eAltri(static_cast<std::int64_t>(dettagli.size() - dettagliMostrati));
    return {std::move(mostrati), std::move(altri)};
}

std::string quarantenaMostrata() { return nomeSenzaEquivoci(luoghi().mostrato(luoghi().quarantenaUtente())); }

std::string rigaCosaSuccede(const std::string& percorso) {
    return nomeSenzaEquivoci(percorsoConCasa(percorso)) + " → " + quarantenaMostrata();
}

namespace {

// What the move cannot do to another user's runnable item.
constexpr const char* nonTuoTienePermesso = " Non è tuo, e Velto da sola non può togliergli il permesso di partire.";

}  // namespace

// When the item keeps its permission, the promise that it will not start has to go and the warning
// takes its place. The warning begins with a space, so the sentence before it must end with its
// full stop.
std::string testoSpostoInQuarantena(bool tienePermesso) {
    if (tienePermesso) return "Lo sposto in " + quarantenaMostrata() + " e potrai rimetterlo a posto." + nonTuoTienePermesso;
    return "Lo sposto in " + quarantenaMostrata() + ": non potrà partire, e potrai rimetterlo a posto.";
}

namespace {

// Where root keeps what it moved: its own folder, which only root opens, the
// items with the permissions they had.
std::string nellaQuarantenaDellAmministratore(std::size_t quanti, bool tutti) {
    const std::string dove = "nella quarantena dell'amministratore, in " +
                             nomeSenzaEquivoci(std::string(luoghi().mostrato(luoghi().quarantenaAiutante()))) +
                             ", dove solo l'amministratore arriva";
    // With tutti the words open a sentence, so they start with a capital. Otherwise they continue
    // one after a semicolon and must say how many items they speak of: "uno è", "3 sono".
    if (tutti) return (quanti == 1 ? "È " : "Sono ") + dove + (quanti == 1 ? ", con i permessi che aveva" : ", con i permessi che avevano");
    return (quanti == 1 ? "uno è " : std::to_string(quanti) + " sono ") + dove + ", con i permessi di prima";
}

}  // namespace

// Composes one paragraph from pieces that do not end with a full stop, since the last return adds
// it. With three items, one of them the administrator's and none runnable, it says where the two
// are, then where the one is, then that those in Velto cannot start.
std::string testoSonoInQuarantena(std::size_t elementi, std::size_t ancoraEseguibili, std::size_t dellAmministratore) {
    if (elementi == 0) return "La quarantena è in " + quarantenaMostrata() + ".";
    // Keeps the subtraction below from wrapping: with more administrator items than items in all,
    // the unsigned difference would be enormous.
    dellAmministratore = std::min(dellAmministratore, elementi);
    // When root holds everything, the user's folder is not mentioned and ancoraEseguibili is not
    // used, because the sentence already says that the permissions are the ones they had.
    if (dellAmministratore == elementi)
        return nellaQuarantenaDellAmministratore(elementi, true) + ". Rimetti a posto un file solo se sei sicuro che serve.";
    const std::size_t tuoi = elementi - dellAmministratore;
    std::string r = secondoNumero(static_cast<std::int64_t>(tuoi), "È in ", "Sono in ") + quarantenaMostrata();
    if (dellAmministratore > 0) r += "; " + nellaQuarantenaDellAmministratore(dellAmministratore, false);
    if (ancoraEseguibili == 0) r += dellAmministratore > 0 ? ". Quelli in Velto non hanno il permesso di partire" : ", senza permesso di partire";
    else if (elementi == 1) r += ". Ha ancora il permesso di partire: è segnato qui sotto";
    else if (ancoraEseguibili == 1) r += ". Uno ha ancora il permesso di partire: è segnato qui sotto";
    else r += ". " + std::to_string(ancoraEseguibili) + " hanno ancora il permesso di partire: sono segnati qui sotto";
    return r + ". Rimetti a posto un file solo se sei sicuro che serve.";
}

std::string testoSeLoMettiInQuarantena(bool tienePermesso) {
    // As in testoSpostoInQuarantena, the clause about taking the permission away would be false
    // here, so it drops out and the warning follows.
    if (tienePermesso)
        return "Se lo metti in quarantena lo sposto in " + quarantenaMostrata() +
               " e lo puoi rimettere dov'era quando vuoi." + nonTuoTienePermesso;
    return "Se lo metti in quarantena lo sposto in " + quarantenaMostrata() +
           ", gli tolgo il permesso di partire e lo puoi rimettere dov'era quando vuoi.";
}

std::string notaConfermaQuarantena(std::size_t scelti, std::size_t nonTuoiEseguibili) {
    const auto n = static_cast<std::int64_t>(scelti);
    // Starts in lower case because both openings below join it with "e". The pronouns follow the
    // number of chosen items.
    const std::string resto = "scrivo tutto nel Registro. " + secondoNumero(n, "Lo", "Li") +
                              " rimetti a posto da «Quarantena». " + secondoNumero(n, "Se è", "Se un file è") +
                              " di sistema, Velto chiede la password di amministratore.";
    // The permission is promised away only when this holds for the whole choice. One item of
    // another user is enough to drop the promise, and the last sentence then counts the
    // exceptions: 5 chosen with 2 of others ends with "2 non sono tuoi".
    if (nonTuoiEseguibili == 0) return "Non cancello niente: tolgo il permesso di partire e " + resto;
    if (scelti == 1) return "Non cancello niente e " + resto + nonTuoTienePermesso;
    return std::string("Non cancello niente e ") + resto +
           (nonTuoiEseguibili == 1 ? " Uno non è tuo: Velto da sola non può togliergli il permesso di partire."
                                   : " " + std::to_string(nonTuoiEseguibili) +
                                         " non sono tuoi: Velto da sola non può togliere loro il permesso di partire.");
}

std::string notaMessiInQuarantena(std::size_t spostati) {
    const std::string dove = quarantenaMostrata();
    return spostati == 1 ? "Messo da parte in " + dove + ", non cancellato: si rimette a posto da Sicurezza › Quarantena."
                         : "Messi da parte in " + dove + ", non cancellati: si rimettono a posto da Sicurezza › Quarantena.";
}

// The way back from the quarantine is mentioned only if something went there.
std::string notaFineSpostamento(std::size_t spostati) {
    const std::string registro = "Tutto scritto nel Registro di Velto.";
    return spostati == 0 ? registro : registro + " Se un file serviva, lo rimetti a posto da «Vedi la quarantena».";
}

// Each phase has its own buttons, and the actions they carry are what leads from one phase to the
// next: choice, scan, results, confirmation, move, end.
std::vector<TastoBarra> tastiAntivirus(FaseAntivirus fase, bool conTrovati, std::size_t scelti, Verdetto spostamento) {
    using A = AzioneBarra;
    const TastoBarra indietro{"Indietro", false, 120, A::chiudi};
    switch (fase) {
        case FaseAntivirus::scelta: return {indietro, {"Controlla", true, 160, A::controlla}};
        case FaseAntivirus::scansione: return {{"Ferma", false, 120, A::ferma}};
        case FaseAntivirus::risultati:
            if (!conTrovati) return {indietro, {"Controlla di nuovo", true, 200, A::controlla}};
            // With findings but nothing chosen the button is still in the bar, with its last field
            // false, and its title loses the number.
            return {indietro, {titoloQuarantena(scelti), true, 240, A::chiediConferma, scelti > 0}};
        case FaseAntivirus::conferma:
            return {{"Annulla", false, 120, A::tornaAiRisultati}, {"Sì, sposta", true, 160, A::confermaESposta}};
        // No buttons while the files are being moved: the bar offers no way to stop or leave
        // halfway.
        case FaseAntivirus::sposto: return {};
        case FaseAntivirus::fatta:
            // The quarantine is offered if at least part of the move went through; otherwise there
            // is nothing new to see there, and a single closing button remains.
            if (spostamento == Verdetto::fatto || spostamento == Verdetto::inParte)
                return {indietro, {"Vedi la quarantena", true, 200, A::mostraQuarantena}};
            return {{titoloChiudiFine(spostamento), true, 120, A::chiudi}};
        // Same word as the shared button but another action: it leaves the quarantine view instead
        // of closing, so indietro cannot be reused here.
        case FaseAntivirus::quarantena: return {{"Indietro", false, 120, A::esciDallaQuarantena}};
    }
    return {};
}

// One dot for each thousand files, rounded up: 2500 files make 3 dots and 1000 make 1. The minimum
// of one keeps a dot even for zero files.
int PuntiNelGiro::totale() const { return static_cast<int>(std::max<std::int64_t>(1, (n + 999) / 1000)); }

// The fraction is kept so that a dot can be partly full: 1500 files done are 1.5 dots.
double PuntiNelGiro::pieni() const { return static_cast<double>(d) / 1000.0; }

// The position, from zero, of the dot being filled: 1500 files done give 1. Stopping when d
// reaches n keeps the position below totale(), since a finished count of 2000 would otherwise
// point to a third dot out of two.
std::optional<int> PuntiNelGiro::cursore() const {
    if (!scansione || d >= n) return std::nullopt;
    return static_cast<int>(d / 1000);
}

// A running scan comes before an earlier result. The structure takes the total first and the done
// count second, the reverse of the parameters here. For a finished scan both are the same number,
// so the dots are full and there is no cursor.
std::optional<PuntiNelGiro> puntiNelGiro(bool sicurezzaAttiva, FaseAntivirus fase, std::int64_t fatti,
                                         std::int64_t totale, std::optional<std::int64_t> fileEsito,
                                         bool sicurezzaFatta) {
    if (sicurezzaAttiva && fase == FaseAntivirus::scansione) return PuntiNelGiro{totale, fatti, true};
    if (fileEsito && sicurezzaFatta) return PuntiNelGiro{*fileEsito, *fileEsito, false};
    return std::nullopt;
}

// The numbers appear only for a finished scan with files; during the scan, or with none, the title
// explains what a dot stands for.
std::string titoloNelGiro(bool scansione, std::int64_t n, std::int64_t numeroRegole) {
    if (scansione || n == 0) return "Antivirus · un puntino, mille file";
    return "Antivirus · " + numeroRaggruppato(n) + " file con " +
           conteggio(numeroRegole, "regola", "regole", "nessuna regola");
}

std::string lineaDaTogliere(const std::vector<TrovatoAntivirus>& trovati) {
    if (trovati.empty()) return {};
    std::string r = trovati.size() == 1 ? "Da togliere: " : std::to_string(trovati.size()) + " da togliere: ";
    // Three names at most, and the ellipsis below tells that there are more: five findings read "5
    // da togliere: a, b, c…". The number in front counts them all.
    for (std::size_t i = 0; i < trovati.size() && i < 3; ++i) r += (i ? ", " : "") + nomeSenzaEquivoci(nomeVisibile(trovati[i].percorso));
    if (trovati.size() >= 4) r += "…";
    return r;
}

// The number of findings matters only when nothing is chosen; it then tells a choice left empty
// from a scan that found nothing.
std::string etichettaInPagina(std::size_t scelti, std::size_t trovati) {
    if (scelti == 0 && trovati == 1) return "Niente scelto: il file trovato resta dov'è";
    if (scelti == 0 && trovati > 1) return "Niente scelto: i " + std::to_string(trovati) + " file trovati restano dove sono";
    // With nothing found there is nothing to choose: said as that, not as a choice left empty.
    if (scelti == 0) return "Niente trovato: nessun file da mettere in quarantena";
    return scelti == 1 ? "Un file da mettere in quarantena" : std::to_string(scelti) + " file da mettere in quarantena";
}

std::string titoloQuarantena(std::size_t scelti) {
    return scelti > 0 ? "Metti in quarantena (" + std::to_string(scelti) + ")" : "Metti in quarantena";
}

// The flag beside the text is true only when something was moved and nothing stayed behind. Two
// moved and one left give "Spostati in parte: 2 file in quarantena, non cancellati; uno è rimasto
// dov'era." and false.
FineSpostamento fineSpostamento(std::size_t spostati, std::size_t nonSpostati) {
    const std::string rimasti = nonSpostati == 1 ? "uno è rimasto dov'era."
                                                 : std::to_string(nonSpostati) + " sono rimasti dov'erano.";
    if (spostati == 0)
        return {nonSpostati == 1 ? "Non spostato: il file è rimasto dov'era."
                                 : "Nessuno spostato: i " + std::to_string(nonSpostati) + " file sono rimasti dov'erano.",
                false};
    const std::string dentro = spostati == 1 ? "un file in quarantena, non cancellato"
                                             : std::to_string(spostati) + " file in quarantena, non cancellati";
    if (nonSpostati == 0) return {"Fatto: " + dentro + ".", true};
    return {"Spostati in parte: " + dentro + "; " + rimasti, false};
}

// Speaks only of the items the system helper moved, and is empty when there are none. The pointers
// lead into spostati, which outlives them.
std::string confermaDellaRadice(const std::vector<ElementoQuarantena>& spostati) {
    std::vector<const ElementoQuarantena*> dallaRadice;
    for (const auto& e : spostati)
        if (e.aiutante) dallaRadice.push_back(&e);
    if (dallaRadice.empty()) return {};
    std::int64_t letti = 0;
    // Both flags must hold for every item. A single one without a size withdraws the total, which
    // would otherwise be too low, and a single one without a digest withdraws the claim that the
    // files are the same.
    bool pesati = true, stessaImpronta = true;
    for (const auto* e : dallaRadice) {
        pesati = pesati && e->byteDallaRadice.has_value();
        // The zero for a missing size does no harm to the text: pesati is already false by then,
        // and the sum is not shown.
        letti += e->byteDallaRadice.value_or(0);
        stessaImpronta = stessaImpronta && !e->sha256.empty();
    }
    const bool uno = dallaRadice.size() == 1;
    std::string r = "L'aiutante di sistema conferma che " +
                    (uno ? nomeSenzaEquivoci(nomeVisibile(dallaRadice.front()->originale)) + " è "
                         : std::to_string(dallaRadice.size()) + " file sono ") +
                    "nella quarantena dell'amministratore, in " +
                    nomeSenzaEquivoci(std::string(luoghi().mostrato(luoghi().quarantenaAiutante())));
    // Root counts what an item takes on the disk, as it counts every removal.
    if (pesati) r += uno ? ": occupa " + testoByte(letti) + " sul disco, come l'ha letto"
                         : ": occupano " + testoByte(letti) + " sul disco, come li ha letti";
    // Root compared its read-back with the digest of what was judged before it answered.
    if (stessaImpronta) r += uno ? ", ed è lo stesso file che Velto ha analizzato" : ", e sono gli stessi file che Velto ha analizzato";
    return r + (pesati ? "." : ", senza dirne il peso.");
}

FineSpostamento fineSpostamento(const std::vector<ElementoQuarantena>& spostati, std::size_t nonSpostati) {
    FineSpostamento fine = fineSpostamento(spostati.size(), nonSpostati);
    // The confirmation is appended with its space only if there is one, and it leaves the flag as
    // it was: success is judged from the two counts alone.
    if (const std::string radice = confermaDellaRadice(spostati); !radice.empty()) fine.testo += " " + radice;
    return fine;
}

std::string altriNeiDettagli(std::size_t altri) {
    return altri == 1 ? "Un altro nei dettagli ›" : "Altri " + std::to_string(altri) + " nei dettagli ›";
}

}  // namespace velto
