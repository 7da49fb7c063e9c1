/*
 * Builds one list of what cron would run by passing a single LetturaDiFonti through every source,
 * each adding its finds to trovati and the places it could not read to nonLetti. The user's table
 * goes in first, then the system tables, then the scripts of the run folders. The packages'
 * conffile record is read once and handed to each system source, which drops a file whose digest
 * still matches. The list is cut only when all sources are in, and rigaCron turns it into the row
 * shown.
 */
#include "motore/Antivirus/ComandiProgrammati.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "motore/Analisi/StrumentiFile.h"
#include "motore/Antivirus/Impronte.h"
#include "motore/Antivirus/LimitiAntivirus.h"
#include "motore/Antivirus/TestiControlli.h"
#include "motore/Formato/Conteggio.h"
#include "motore/Sistema/Comandi.h"
#include "piattaforma/Luoghi.h"
#include "piattaforma/Minuscolo.h"
#include "piattaforma/PacchettiDebian.h"
#include "piattaforma/StrumentiDiSistema.h"
#include "piattaforma/Testo.h"

namespace velto {
namespace {

namespace fs = std::filesystem;
using namespace limitiAntivirus;

// These paths stay as written for the conffile lookup and for what is shown; only access to the
// disk goes through luoghi().diSistema.
constexpr const char* tabellaDiSistema = "/etc/crontab";
constexpr const char* cartellaTabelle = "/etc/cron.d";
constexpr const char* cartelleDaEseguire[] = {"/etc/cron.hourly", "/etc/cron.daily", "/etc/cron.weekly",
                                              "/etc/cron.monthly"};

bool esiste(const fs::path& p) {
    std::error_code e;
    // The link itself is looked at, so a dangling one counts as there. So does a place whose
    // status fails for another reason, such as a denied permission: it can then be reported as
    // unread instead of passing for absent.
    return fs::symlink_status(p, e).type() != fs::file_type::not_found;
}

// cron, and run-parts for the run folders, take only names of letters,
// digits, "_" and "-": a ".dpkg-old" copy or a ".placeholder" is never run.
bool nomeCheCronLegge(const std::string& nome) {
    return !nome.empty() && std::all_of(nome.begin(), nome.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-';
    });
}

// A line that runs something: not a comment, not a variable ("MAILTO=…").
bool rigaDiComando(const std::string& riga) {
    if (riga.empty() || riga.starts_with('#')) return false;
    const auto uguale = riga.find('=');
    const auto spazio = riga.find_first_of(" \t");
    // An equals sign makes a variable only when no blank comes before it: "MAILTO=root" is left
    // out, while "0 5 * * * A=1 prog" has its first blank at 1 and is kept as a command.
    return uguale == std::string::npos || (spazio != std::string::npos && spazio < uguale);
}

// One line as it reads: its blanks and tabs as single blanks, cut at its length.
std::string rigaMostrata(const std::string& riga) {
    std::string unita;
    for (char c : riga)
        if (!((c == ' ' || c == '\t') && (unita.empty() || unita.back() == ' '))) unita += c == '\t' ? ' ' : c;
    // The cut counts bytes and may split a multi-byte character, so riparaUtf8 has to run after
    // it.
    std::string r = unita.substr(0, caratteriRigaCron);
    if (r.size() < unita.size()) r += "…";
    return nomeSenzaEquivoci(riparaUtf8(r));
}

// Installed by a package and unchanged since: the system's own, as it shipped.
bool comeDalPacchetto(const std::string& assoluto, const std::optional<ConffileDeiPacchetti>& conffile) {
    // Every doubt answers false, so the file gets listed: no package record, a path no package
    // declares, or no digest. Several digests may be recorded for one path, and matching one is
    // enough.
    if (!conffile) return false;
    const auto it = conffile->find(assoluto);
    if (it == conffile->end()) return false;
    const auto md5 = improntaDelFile(luoghi().diSistema(assoluto).string(), TipoImpronta::md5,
                                     static_cast<std::int64_t>(massimoByteFileConfigurazione));
    return md5 && std::any_of(it->second.begin(), it->second.end(),
                              [&](const std::string& m) { return minuscolo(m) == *md5; });
}

void tabella(const std::string& assoluto, const std::optional<ConffileDeiPacchetti>& conffile, LetturaDiFonti& l) {
    const FileConfigurazione f = leggiConfigurazione(luoghi().diSistema(assoluto));
    // Noted before the package check, so an unreadable table is reported even when a package
    // declares it.
    if (f.illeggibile()) l.nonLetti.push_back(nomeSenzaEquivoci(assoluto));
    if (!f.letto() || comeDalPacchetto(assoluto, conffile)) return;
    for (const std::string& riga : righeNonVuote(f.testo))
        if (const std::string r = senzaSpaziEACapo(riga); rigaDiComando(r))
            l.trovati.push_back(rigaMostrata(r) + " · " + nomeSenzaEquivoci(assoluto));
}

std::vector<std::string> nomiNellaCartella(const std::string& assoluta, LetturaDiFonti& l) {
    const fs::path vera = luoghi().diSistema(assoluta);
    if (!esiste(vera)) return {};
    std::error_code e;
    // Opened only to learn whether the folder can be read; the names themselves come from
    // elencaCartella.
    fs::directory_iterator it(vera, e);
    if (e) {
        l.nonLetti.push_back(assoluta);
        return {};
    }
    std::vector<std::string> nomi = elencaCartella(vera.string());
    std::erase_if(nomi, [](const std::string& n) { return !nomeCheCronLegge(n); });
    // Directory order is arbitrary. Sorting keeps the result the same from one run to the next,
    // including which entries fall past the final cut.
    std::sort(nomi.begin(), nomi.end());
    return nomi;
}

// The user's own table, which only its tool reads.
void tabellaDellUtente(LetturaDiFonti& l) {
    // LC_ALL=C keeps the tool's messages in English, which the search for "no crontab for" depends
    // on.
    const EsitoComando e =
        eseguiComandoEntro(strumentiDiSistema::crontab, {"-l"}, attesaStrumentoConfigurazione, {"LC_ALL=C"});
    // A user without a table also ends in a non-zero status, so that message alone separates
    // "nothing scheduled" from a table that could not be read.
    if (e.stato != 0) {
        if (e.uscita.find("no crontab for") == std::string::npos) l.nonLetti.push_back(luogoTabellaDellUtente);
        return;
    }
    for (const std::string& riga : righeNonVuote(e.uscita))
        if (const std::string r = senzaSpaziEACapo(riga); rigaDiComando(r))
            l.trovati.push_back(rigaMostrata(r) + " · " + luogoTabellaDellUtente);
}

}  // namespace

std::optional<LetturaDiFonti> comandiProgrammati() {
    const Luoghi& qui = luoghi();
    const bool strumento = esiste(qui.diSistema(strumentiDiSistema::crontab));
    // Nothing is returned only when all three are absent; an empty reading means cron is there and
    // nothing was found.
    if (!strumento && !esiste(qui.diSistema(tabellaDiSistema)) && !esiste(qui.diSistema(cartellaTabelle)))
        return std::nullopt;
    LetturaDiFonti l;
    if (strumento) tabellaDellUtente(l);
    const auto conffile = conffileDeiPacchetti();
    tabella(tabellaDiSistema, conffile, l);
    for (const std::string& nome : nomiNellaCartella(cartellaTabelle, l))
        tabella(std::string(cartellaTabelle) + "/" + nome, conffile, l);
    for (const char* cartella : cartelleDaEseguire)
        for (const std::string& nome : nomiNellaCartella(cartella, l)) {
            // These scripts are reported by path alone, since the folder sets when they run and
            // there is no schedule line to show.
            const std::string copione = std::string(cartella) + "/" + nome;
            if (!comeDalPacchetto(copione, conffile)) l.trovati.push_back(nomeSenzaEquivoci(copione));
        }
    if (l.trovati.size() > massimeRigheCron) {
        // Counted before the resize, which would lose the number. With three entries over the
        // limit, the first massimeRigheCron stay and one closing entry made from 3 is added after
        // them.
        const auto altri = static_cast<std::int64_t>(l.trovati.size() - massimeRigheCron);
        l.trovati.resize(massimeRigheCron);
        l.trovati.push_back(eAltri(altri));
    }
    return l;
}

std::optional<ControlloMac> rigaCron() {
    const auto l = comandiProgrammati();
    // No cron gives no row, while an empty reading still gives one.
    if (!l) return std::nullopt;
    return rigaDaFonti(*l, GruppoControllo::configurazioni, titoloCron, notaCron,
                       {ControlloMac::Livello::attenzione, "presenti"}, "nessuno");
}

}  // namespace velto
