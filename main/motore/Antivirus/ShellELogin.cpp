// Deep checks: the shell's start-up files, and the login and background items
// of every user from the system read.
#include <algorithm>
#include <filesystem>
#include <regex>

#include "motore/Formato/Conteggio.h"
#include "motore/Analisi/StrumentiFile.h"
#include "motore/Antivirus/DumpBTM.h"
#include "motore/Antivirus/FirmaMac.h"
#include "motore/Antivirus/LetturaDiFonti.h"
#include "motore/Antivirus/LimitiAntivirus.h"
#include "motore/Antivirus/MotoreAntivirus.h"
#include "motore/Antivirus/RigheProfonde.h"
#include "motore/Antivirus/TestoPercorsi.h"
#include "motore/Antivirus/TestiControlli.h"
#include "motore/Antivirus/TestiFirme.h"
#include "piattaforma/Luoghi.h"
#include "piattaforma/Testo.h"

namespace velto {
using namespace limitiAntivirus;

namespace {

using Livello = ControlloMac::Livello;

// The first `quanti` characters of UTF-8 text (a character is never cut in two).
std::string primiCaratteri(const std::string& t, std::size_t quanti) {
    std::size_t byte = 0;
    for (std::size_t n = 0; byte < t.size() && n < quanti; ++n) {
        // Takes the first byte of a character, then the continuation bytes (10xxxxxx) that belong
        // to it. With quanti 2, "è=1" gives "è=": two bytes for the first character and one for
        // the second, three in all.
        ++byte;
        while (byte < t.size() && (static_cast<unsigned char>(t[byte]) & 0xC0) == 0x80) ++byte;
    }
    return t.substr(0, byte);
}

// The shell files of the home, then the system-wide ones the login shells of this system read.
std::vector<std::pair<std::string, std::string>> fileDiAvvio(const std::string& casa) {
    std::vector<std::pair<std::string, std::string>> file;
    // Each pair holds the name to show and the path to read. The home's files are added without
    // checking that they exist; fileDellaShell passes over those it cannot load.
    for (const char* nome : {".zshrc", ".zprofile", ".zshenv", ".zlogin", ".bash_profile", ".bashrc", ".profile"})
        file.emplace_back(nome, casa + "/" + nome);
    const std::string profileD = luoghi().diSistema("/etc/profile.d").string();
    std::vector<std::string> nomi = elencaCartella(profileD);
    // Sorted so that the details keep the same order from one run to the next, whatever order the
    // folder is listed in.
    std::sort(nomi.begin(), nomi.end());
    for (const std::string& nome : nomi)
        if (nome.ends_with(".sh")) file.emplace_back("/etc/profile.d/" + nome, profileD + "/" + nome);
    return file;
}

// Built once and kept, since compiling a std::regex is slow and these are tried on every line. In
// the first, the text before the pipe may hold no other "|": "curl x | bash" matches, "curl x ||
// sh" does not.
const std::vector<std::regex>& espressioniRischiose() {
    static const std::vector<std::regex> espressioni{
        std::regex(R"((curl|wget)[^|\n]*\|\s*(ba|z)?sh)"), std::regex(R"(base64\s+(-d|-D|--decode))"),
        std::regex(R"(osascript\s+-e)"), std::regex(R"(eval\s+"?\$\((curl|wget))"),
        std::regex(R"(launchctl\s+(load|bootstrap))"), std::regex(R"(/Users/Shared/)")};
    return espressioni;
}

// elementiDiLogin asks this only after setting aside manca and nessuna, so false means a signature
// that is there but is of none of these kinds.
bool firmatoDaSviluppatore(FirmaMac::Tipo t) {
    using T = FirmaMac::Tipo;
    return t == T::apple || t == T::appstore || t == T::devid || t == T::tua;
}

// Covers both a program inside the bundle and the bundle itself. The slash before the name keeps
// longer names out: for "Foo", "/x/Foo.app/y" matches and "/x/MyFoo.app" does not.
bool programmaDelProduttore(const std::string& programma) {
    for (const std::string& nome : nomiAppDelProduttoreQui())
        if (programma.find("/" + nome + ".app/") != std::string::npos || programma.ends_with("/" + nome + ".app"))
            return true;
    return false;
}

// The same program can be registered more than once, and its line should then count once. The
// whole text is compared, so an item that is on and the same one marked "spento" stay two lines.
void aggiungiUnaVolta(std::vector<std::string>& lista, const std::string& riga) {
    if (std::find(lista.begin(), lista.end(), riga) == lista.end()) lista.push_back(riga);
}

}  // namespace

// Reads each start-up file line by line and gathers the risky lines into a single row. letti
// counts only the files that were read and hold valid UTF-8, so the value tells how many were
// really examined.
std::vector<ControlloMac> fileDellaShell(const std::string& casa) {
    int letti = 0;
    LetturaDiFonti lettura;
    std::vector<std::string>& dettagli = lettura.trovati;
    for (const auto& [nome, percorso] : fileDiAvvio(casa)) {
        // One that is there and cannot be read may hold anything; one that is not text is none of the shell's.
        const FileConfigurazione file = leggiConfigurazione(percorso);
        if (file.illeggibile()) lettura.nonLetti.push_back(nomeSenzaEquivoci(conTilde(percorso)));
        if (!file.letto() || !eUtf8Valido(file.testo)) continue;
        const std::string* testo = &file.testo;
        ++letti;
        std::size_t p = 0;
        while (p < testo->size()) {
            // find gives npos on a last line without a line break, and min turns that into the
            // text's size. For "a\nb" the first line ends at 1 and p becomes 2; the second ends at
            // 3 and p becomes 4, which ends the loop.
            const auto fine = std::min(testo->find('\n', p), testo->size());
            const std::string riga = testo->substr(p, fine - p);
            p = fine + 1;
            // Only lines that are comments from their start are skipped; a comment after a command
            // is searched together with it.
            if (riga.empty() || senzaBordi(riga).starts_with("#")) continue;
            for (const std::regex& e : espressioniRischiose())
                if (std::regex_search(riga, e)) {
                    dettagli.push_back(nomeSenzaEquivoci(nome) + ": " + nomeSenzaEquivoci(primiCaratteri(senzaBordi(riga), caratteriRigaShell)));
                    // One match is enough: a line that fits several expressions gives one detail,
                    // so the number of details is the number of lines.
                    break;
                }
        }
    }
    // dettagli refers to lettura.trovati, so the lines found travel inside lettura; the two values
    // are the wording with findings and the wording with none.
    return {rigaDaFonti(lettura, GruppoControllo::configurazioni, titoloShell, notaShell,
                        {Livello::attenzione, valoreShell(letti, dettagli.size())}, valoreShell(letti, 0))};
}

// Keeps the relevant items of the register, sorts their programs by signature into three lists,
// and adds one row for each list that is not empty. The first row counts the kept items whatever
// their signature, and its level is always ok.
std::vector<ControlloMac> elementiDiLogin(const LetturaProfonda& lettura) {
    // The login items' register is the other system's, read by its own tool:
    // where that tool is not, the helper reads none and no row tells of it.
    std::error_code errore;
    // Both conditions must hold. If the tool is there but the reading failed, the next test gives
    // a "not checked" row; if the tool is absent but the section has text, that text is still
    // examined.
    const bool senzaRegistro = !std::filesystem::exists(luoghi().diSistema("/usr/bin/sfltool"), errore) &&
                               (!lettura.riuscita() || senzaSpaziEACapo(lettura.sezione("login")).empty());
    if (senzaRegistro) return {};
    if (!lettura.riuscita()) return {lettura.rigaNonControllata(titoloLoginDiTutti)};
    std::vector<ElementoBTM> tenuti;
    // Quick Look, Spotlight and Dock tile entries are dropped before any counting, so neither the
    // total nor the rows below include them.
    for (auto& e : leggiDumpBTM(lettura.sezione("login")))
        if (e.tipo != "quicklook" && e.tipo != "spotlight" && e.tipo != "dock tile") tenuti.push_back(std::move(e));
    const auto accesi = std::count_if(tenuti.begin(), tenuti.end(), [](const ElementoBTM& e) { return e.attivo; });
    std::vector<std::string> senzaFirma, fuori;
    std::vector<std::string> mancanti;
    for (const ElementoBTM& e : tenuti) {
        // An item without a program path has no signature to read. It skips this sorting but stays
        // in the total and in the list.
        if (!e.programma || programmaDelProduttore(*e.programma)) continue;
        const FirmaMac firma = leggiFirma(*e.programma);
        const std::string riga = e.nome + " · " + *e.programma;
        if (firma.tipo == FirmaMac::Tipo::manca) aggiungiUnaVolta(mancanti, riga);
        else if (firma.tipo == FirmaMac::Tipo::nessuna) aggiungiUnaVolta(fuori, riga + (e.attivo ? "" : " · spento"));
        else if (!firmatoDaSviluppatore(firma.tipo)) aggiungiUnaVolta(senzaFirma, riga + (e.attivo ? "" : " · spento"));
    }
    std::vector<std::string> elenco;
    // The cap shortens only the list shown; the total in the row still counts every item in
    // tenuti.
    for (std::size_t i = 0; i < tenuti.size() && i < massimoElementiLogin; ++i)
        elenco.push_back(tenuti[i].nome + " · " + tenuti[i].tipo + (tenuti[i].attivo ? "" : " · spento"));
    std::vector<ControlloMac> righe;
    righe.push_back({GruppoControllo::elementiDiLogin, titoloLoginTutti, Livello::ok,
                     std::to_string(tenuti.size()) + ", " + conteggio(accesi, "acceso", "accesi", "nessuno acceso"),
                     notaLoginDiTutti,
                     std::move(elenco)});
    // The braces evaluate their values from left to right, so size() is read before the list is
    // moved away. Putting the move ahead of the count would show 0; the two rows below rely on the
    // same order.
    if (!senzaFirma.empty())
        righe.push_back({GruppoControllo::elementiDiLogin, titoloSenzaFirmaDiSviluppatore, Livello::attenzione,
                         std::to_string(senzaFirma.size()),
                         notaLoginSenzaFirma,
                         std::move(senzaFirma)});
    if (!fuori.empty())
        righe.push_back({GruppoControllo::elementiDiLogin, titoloFuoriDaiPacchetti, Livello::info,
                         std::to_string(fuori.size()), notaServiziFuoriDaiPacchetti, std::move(fuori)});
    if (!mancanti.empty())
        righe.push_back({GruppoControllo::elementiDiLogin, titoloLoginMancanti, Livello::info,
                         std::to_string(mancanti.size()), notaLoginMancanti, std::move(mancanti)});
    return righe;
}

}  // namespace velto
