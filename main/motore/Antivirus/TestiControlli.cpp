/*
 * Puts together the Italian labels and sentences the security checks show, and cuts, trims and
 * sorts the text they work on. One table ties each group to its text and is searched in both
 * directions, so the wording shown and the wording recognised cannot drift apart. The functions
 * keep no state between calls and return new text or lists. Their results depend on their
 * arguments alone, except where the home folder is looked up to be written as "~".
 */
#include "motore/Antivirus/TestiControlli.h"

#include <algorithm>
#include <array>
#include <utility>

#include "motore/Formato/Conteggio.h"
#include "piattaforma/Luoghi.h"

namespace velto {
namespace {

std::string taglia(std::string_view testo, std::string_view spazi) {
    const auto inizio = testo.find_first_not_of(spazi);
    // Text made only of blanks has no first character to keep and gives an empty string. Otherwise
    // "  a b " starts at 2 and ends at 4, so 3 characters are kept: "a b", with the inner blank
    // untouched.
    if (inizio == std::string_view::npos) return {};
    return std::string(testo.substr(inizio, testo.find_last_not_of(spazi) - inizio + 1));
}

// Every group with its text, written once.
constexpr std::array<std::pair<GruppoControllo, const char*>, 16> testiGruppi{{
    {GruppoControllo::app, "Le app"},
    {GruppoControllo::serviziAllAvvio, "Servizi all'avvio"},
    {GruppoControllo::nascondigli, "Nascondigli"},
    {GruppoControllo::configurazioni, "Configurazioni"},
    {GruppoControllo::fileScaricati, "File scaricati"},
    {GruppoControllo::impronteInRete, "Impronte in rete"},
    {GruppoControllo::nonControllato, "Non controllato"},
    {GruppoControllo::file, "File"},
    {GruppoControllo::archivi, "Archivi"},
    {GruppoControllo::permessiPrivacy, "Permessi privacy"},
    {GruppoControllo::firmeProfonde, "Firme profonde"},
    {GruppoControllo::tuttoIlDisco, "Tutto il disco"},
    {GruppoControllo::rete, "Rete"},
    {GruppoControllo::elementiDiLogin, "App all'accesso"},
    {GruppoControllo::chiSiInstalla, "Chi si installa"},
    {GruppoControllo::estensioni, "Estensioni"},
}};

}  // namespace

const char* testoGruppo(GruppoControllo gruppo) {
    for (const auto& [g, testo] : testiGruppi)
        if (g == gruppo) return testo;
    return "";   // not reached: the table names every group
}

// The comparison is exact and the first match wins, so the texts in the table must stay different
// from each other: two groups with the same text would both be read back as the first.
std::optional<GruppoControllo> gruppoDaTesto(std::string_view testo) {
    for (const auto& [g, t] : testiGruppi)
        if (testo == t) return g;
    return std::nullopt;
}

std::string notaServizioSospetto(const std::string& motivo) { return "Questo servizio " + motivo + "."; }

std::string descrizioneServizio(const std::string& label, const std::string& dove, const std::string& programma) {
    return label + " · parte per " + dove + " · avvia " + programma;
}

std::string valoreShell(int letti, std::size_t daGuardare) {
    // The number changes meaning with the case: 4 files and 0 lines give "4, niente di strano",
    // while 4 files and 2 lines give the count of the 2 lines and leave the files out.
    return daGuardare == 0 ? std::to_string(letti) + ", niente di strano" : conteggio(static_cast<std::int64_t>(daGuardare), "riga da guardare", "righe da guardare");
}

std::string notaCopioniDaInternet(std::size_t copioni) {
    // Expects at least one script, since 0 would be written out as a number. The text begins with
    // a blank so that it can follow another sentence.
    if (copioni == 1) return " C'è un copione scaricato da internet: guardalo bene.";
    return " Ci sono " + std::to_string(copioni) + " copioni scaricati da internet: guardali bene.";
}

std::string notaTemporaneeInParte(std::int64_t voci, int profondita) {
    return "Nelle cartelle temporanee Velto guarda solo i tuoi programmi, copioni, lanciatori e archivi, fino a " +
           std::to_string(voci) + " tue voci e " + std::to_string(profondita) +
           " livelli di cartelle per cartella: qui si è fermata prima della fine.";
}

std::string conTilde(std::string testo) {
    const std::string casa = luoghi().casa.string();
    // An empty home would match at every position, and a home of "/" would turn each separator
    // into "~".
    if (casa.empty() || casa == "/") return testo;
    // The search goes on just after the "~" written at `i`, so replaced text is not looked at
    // again.
    for (auto i = testo.find(casa); i != std::string::npos; i = testo.find(casa, i + 1)) testo.replace(i, casa.size(), "~");
    return testo;
}

std::vector<std::string> righeNonVuote(std::string_view testo) {
    std::vector<std::string> righe;
    while (!testo.empty()) {
        const auto fine = testo.find('\n');
        // A line feed at position 0 means an empty line, which is skipped: "a\n\nb" gives "a" and
        // "b".
        if (fine != 0) righe.emplace_back(testo.substr(0, fine));
        // The last piece may have no line feed. The loop must end here, because `npos + 1` wraps
        // to 0 and would remove nothing, so the same piece would be read for ever.
        if (fine == std::string_view::npos) break;
        testo.remove_prefix(fine + 1);
    }
    return righe;
}

std::string senzaSpaziAiLati(std::string_view testo) { return taglia(testo, " \t"); }
std::string senzaSpaziEACapo(std::string_view testo) { return taglia(testo, " \t\r\n"); }

// Taken by value, so the caller's list keeps its order unless it is moved in.
std::vector<std::string> ordinate(std::vector<std::string> testi) {
    std::sort(testi.begin(), testi.end());
    return testi;
}

// Counts the places where a part begins, not the slashes, so doubled and trailing ones add
// nothing: "/usr//lib/" gives 2, and "/" gives 0.
int componentiDelPercorso(std::string_view percorso) {
    int n = 0;
    bool dentro = false;
    for (char c : percorso) {
        if (c == '/') dentro = false;
        else if (!dentro) dentro = true, ++n;
    }
    return n;
}

std::vector<std::string> prime(const std::vector<std::string>& testi, std::size_t quante) {
    // Asking for more entries than there are gives the whole list; the smaller number keeps the
    // end iterator inside it.
    return {testi.begin(), testi.begin() + static_cast<std::ptrdiff_t>(std::min(quante, testi.size()))};
}

std::string luogoVariabileDellaSessione(const std::string& variabile) {
    return "variabile " + variabile + " della sessione";
}
std::string luogoVariabileNelFile(const std::string& variabile, const std::string& file) {
    return "variabile " + variabile + " in " + file;
}
std::string luogoGnome(const std::string& schema) {
    return "impostazioni di rete di GNOME" + (schema.empty() ? std::string() : " (" + schema + ")");
}
std::string luogoKde(const std::string& file) { return "impostazioni di rete di KDE, " + file; }
std::string luogoApt(const std::string& chiave, const std::string& file) { return chiave + " di apt, in " + file; }
std::string proxyDaConfigurazioneAutomatica(const std::string& indirizzo) {
    return "configurazione automatica da " + indirizzo;
}
std::string proxyDaProgramma(const std::string& programma) { return "scelto da " + programma; }
std::string luogoFirefox(const std::string& profilo) { return "Firefox (" + profilo + ")"; }
std::string dettaglioNonLetto(const std::string& luogo) { return luogo + " · non letto"; }

std::string valoreProgrammiCondivisi(std::size_t trovati, std::size_t fuoriDaiPacchetti) {
    const std::string n = std::to_string(trovati);
    // Comes before the comparison below, so that 0 found and 0 outside gives a plain "0".
    if (fuoriDaiPacchetti == 0) return n;
    if (fuoriDaiPacchetti >= trovati) return n + " fuori dai pacchetti";
    return n + ", di cui " + std::to_string(fuoriDaiPacchetti) + " fuori dai pacchetti";
}

}  // namespace velto
