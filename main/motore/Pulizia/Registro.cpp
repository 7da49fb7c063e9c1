#include "motore/Pulizia/Registro.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <limits>

#include "motore/Formato/FormatoByte.h"
#include "motore/Formato/FormatoDisco.h"
#include "motore/Formato/FormatoData.h"
#include "motore/Formato/TestoMarkdown.h"
#include "motore/Pulizia/TestiPulizia.h"
#include "motore/Puntini/TestiKit.h"
#include "motore/Sistema/Utilita.h"
#include "motore/Sistema/Uscita.h"
#include "piattaforma/LetturaFile.h"
#include "piattaforma/Luoghi.h"
#include "piattaforma/Orologio.h"
#include "piattaforma/QuestoProcesso.h"
#include "piattaforma/Testo.h"

namespace velto {

namespace {

constexpr int flagApertura = O_WRONLY | O_APPEND | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;
constexpr mode_t modoNuovoRegistro = 0644;

// A new log appears with its header already inside: it is written to a
// private file beside it and linked into place, which fails when the log
// exists, so another writer never appends before the header. When the
// private file cannot be made the log is opened as it is.
void creaConIntestazione(const std::filesystem::path& file) {
    std::string modello = file.string() + ".XXXXXX";
    const int fd = ::mkstemp(modello.data());
    if (fd < 0) return;
    const bool scritta = ::fchmod(fd, modoNuovoRegistro) == 0 && scriviTutto(fd, intestazioneRegistro);
    if (::close(fd) == 0 && scritta) (void)::link(modello.c_str(), file.c_str());
    ::unlink(modello.c_str());
}

// Opens the log for appending, creating it (with its header when asked).
int apriRegistro(const std::filesystem::path& file, ConIntestazione intestazione) {
    if (intestazione == ConIntestazione::seNuovo) creaConIntestazione(file);
    return ::open(file.c_str(), flagApertura | O_CREAT, modoNuovoRegistro);
}

// Every text of the log passes here, names and all: one escaping of what
// could break or turn a line, then Markdown's own, so a name reads as its
// characters in a Markdown viewer as in a text editor.
std::string perIlRegistro(const std::string& testo) { return perMarkdown(senzaACapo(testo)); }

std::string intestazioneSezione(const std::string& dataOra, const std::string& titolo) {
    return "\n## " + dataOra + " · " + perIlRegistro(titolo) + "\n\n";
}

std::string riga(const std::string& testo) { return "- " + perIlRegistro(testo) + "\n"; }

// How the free space moved, signed: other programs write while a run goes,
// so this may be less than what the run took away, or even negative.
std::string variazioneDisco(std::int64_t prima, std::int64_t dopo) {
    std::int64_t differenza = 0;
    if (__builtin_sub_overflow(dopo, prima, &differenza)) {
        differenza = dopo > prima ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
    }
    if (differenza > 0) return "+" + testoByte(differenza);
    if (differenza < 0) return "−" + testoByte(differenza == std::numeric_limits<std::int64_t>::min()
                                                     ? std::numeric_limits<std::int64_t>::max()
                                                     : -differenza);
    return testoByte(0);
}

// The log a writer was given, else the user's.
std::filesystem::path fileDelRegistro(const std::filesystem::path& registro = {}) {
    return registro.empty() ? luoghi().registroPulizie() : registro;
}

}  // namespace

bool aggiungiAlRegistro(const std::string& sezione, ConIntestazione intestazione, const std::filesystem::path& registro) {
    const std::filesystem::path file = fileDelRegistro(registro);
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);

    const int fd = apriRegistro(file, intestazione);
    if (fd < 0) return false;
    bool scritta = false;
    struct stat st{};
    // One write per section: with O_APPEND two writers never overwrite each other.
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) scritta = scriviTutto(fd, sezione);
    return ::close(fd) == 0 && scritta;
}

std::string rigaLiberatiEDisco(std::int64_t rimossi, std::int64_t prima, std::int64_t dopo) {
    return conMaiuscola(fraseLiberati(rimossi)) + ". " + testoLiberiDaA(prima, dopo) +
           registroVariazioneDelDisco + variazioneDisco(prima, dopo) + ")";
}

bool scriviNelRegistro(const std::string& titolo, const std::vector<std::string>& righe) {
    if (righe.empty()) return true;
    std::string sezione = intestazioneSezione(dataNumerica(orologio().adesso()), titolo);
    for (const auto& r : righe) sezione += riga(r);
    return aggiungiAlRegistro(sezione, ConIntestazione::no);
}

bool scriviNelRegistroAntivirus(const std::string& testo) {
    return aggiungiAlRegistro(intestazioneSezione(dataNumerica(orologio().adesso()), "antivirus") + riga(testo),
                       ConIntestazione::no);
}

bool scriviRegistroPulizia(const EsitoSpazio& esito, const std::string& origine, const std::filesystem::path& registro) {
    std::string sezione = intestazioneSezione(dataACampi(orologio().adesso()), origine);
    sezione += rigaLiberatiEDisco(esito.rimossi, esito.prima, esito.dopo) + ".";
    if (esito.nelCestino > 0) {
        sezione += registroPuliziaNelCestino + testoByte(esito.nelCestino) + tornanoLiberiQuandoLoSvuoti;
    }
    sezione += "\n\n";
    for (const auto& f : esito.fatte) sezione += riga(f);
    for (const auto& f : esito.inParte) sezione += riga(f);
    for (const auto& s : esito.saltate) sezione += riga("SALTATA: " + s);
    return aggiungiAlRegistro(sezione, ConIntestazione::seNuovo, registro);
}

namespace {

constexpr std::string_view prefissoDiario = "pulizia-in-corso-";
constexpr std::string_view codaInterrotta = " (interrotta a metà)";
// How a diary line begins: a planned step, a step begun, done or skipped.
constexpr std::string_view segnoInProgramma = "in programma: ";
constexpr std::string_view segnoCominciata = "cominciata: ";
constexpr std::string_view segnoFatta = "fatta: ";
constexpr std::string_view segnoSaltata = "SALTATA: ";
// A diary holds a line per step; past this it is not ours.
constexpr std::size_t massimoDiarioByte = 4 * 1024 * 1024;

// Appends with O_APPEND and no buffer of our own: the line is on the disk
// before the step it tells of goes on.
void aggiungiAlFile(const std::filesystem::path& file, const std::string& testo) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return;
    scriviTutto(fd, testo);
    ::close(fd);
}

}  // namespace

DiarioPulizia::DiarioPulizia(const std::filesystem::path& registro, const std::string& origine,
                             const std::vector<std::string>& passi)
    : file_(fileDelRegistro(registro).parent_path() /
            (std::string(prefissoDiario) + std::to_string(pidDiQuestoProcesso()) + ".md")) {
    std::error_code ec;
    std::filesystem::create_directories(file_.parent_path(), ec);
    std::filesystem::remove(file_, ec);
    std::string inizio = intestazioneSezione(dataNumerica(orologio().adesso()), origine + std::string(codaInterrotta));
    for (const auto& p : passi) inizio += riga(std::string(segnoInProgramma) + p);
    aggiungiAlFile(file_, inizio);
}

DiarioPulizia::~DiarioPulizia() {
    std::error_code ec;
    std::filesystem::remove(file_, ec);
}

void DiarioPulizia::annota(const std::string& testo) const { aggiungiAlFile(file_, riga(testo)); }

namespace {

std::vector<std::string> righeDi(const std::string& testo) {
    std::vector<std::string> r;
    for (std::size_t inizio = 0; inizio < testo.size();) {
        const auto fine = std::min(testo.find('\n', inizio), testo.size());
        r.push_back(testo.substr(inizio, fine - inizio));
        inizio = fine + 1;
    }
    return r;
}

std::string unite(const std::vector<std::string>& parti) {
    std::string t;
    for (const auto& p : parti) t += (t.empty() ? "" : ", ") + p;
    return t;
}

// The line "- <segno><titolo>" or, for a skipped step, "- SALTATA: <titolo>: <why>".
bool rigaDelPasso(const std::string& r, std::string_view segno, const std::string& titolo) {
    const std::string testa = "- " + perIlRegistro(std::string(segno) + titolo);
    return r == testa || (segno == segnoSaltata && r.starts_with(testa + ": "));
}

// The diary as the log's section, ending with the steps under way and those
// never reached; the planned steps are the diary's own and stay out of the log.
std::pair<std::string, PuliziaInterrotta> sezioneDalDiario(const std::string& testo) {
    PuliziaInterrotta interrotta;
    std::vector<std::string> inProgramma, cominciate, righe;
    const std::string inProgrammaRiga = "- " + std::string(segnoInProgramma);
    const std::string cominciataRiga = "- " + std::string(segnoCominciata);
    for (const std::string& r : righeDi(testo)) {
        if (r.starts_with("## ") && interrotta.origine.empty()) {
            constexpr std::string_view dopoLaData = " · ";
            const auto punto = r.find(dopoLaData);
            const auto inizio = punto + dopoLaData.size();
            if (punto != std::string::npos && r.ends_with(codaInterrotta) && r.size() >= inizio + codaInterrotta.size())
                interrotta.origine = daMarkdown(r.substr(inizio, r.size() - inizio - codaInterrotta.size()));
        }
        if (r.starts_with(inProgrammaRiga)) {
            inProgramma.push_back(daMarkdown(r.substr(inProgrammaRiga.size())));
            continue;
        }
        if (r.starts_with(cominciataRiga)) cominciate.push_back(daMarkdown(r.substr(cominciataRiga.size())));
        righe.push_back(r);
    }
    auto haRiga = [&righe](std::string_view segno, const std::string& titolo) {
        return std::any_of(righe.begin(), righe.end(), [&](const std::string& r) { return rigaDelPasso(r, segno, titolo); });
    };
    for (const auto& t : cominciate)
        if (!haRiga(segnoFatta, t) && !haRiga(segnoSaltata, t)) interrotta.inCorso.push_back(t);
    for (const auto& t : inProgramma)
        if (!haRiga(segnoCominciata, t) && !haRiga(segnoFatta, t) && !haRiga(segnoSaltata, t))
            interrotta.nonCominciate.push_back(t);
    while (!righe.empty() && righe.back().empty()) righe.pop_back();
    std::string sezione;
    for (const auto& r : righe) sezione += r + "\n";
    if (!interrotta.inCorso.empty()) sezione += riga(siEFermataDurante + unite(interrotta.inCorso));
    if (!interrotta.nonCominciate.empty()) sezione += riga(righeNonCominciate + unite(interrotta.nonCominciate));
    if (interrotta.inCorso.empty() && interrotta.nonCominciate.empty() && !inProgramma.empty())
        sezione += riga(siEFermataDopoLUltimo);
    return {sezione, interrotta};
}

}  // namespace

std::vector<PuliziaInterrotta> riprendiDiariPulizia() {
    const std::filesystem::path cartella = fileDelRegistro().parent_path();
    std::vector<PuliziaInterrotta> interrotte;
    std::error_code ec;
    for (const auto& voce : std::filesystem::directory_iterator(cartella, ec)) {
        const std::string nome = voce.path().filename().string();
        if (!nome.starts_with(prefissoDiario) || !nome.ends_with(".md")) continue;
        const auto testo = leggiFileRegolare(voce.path().string(), massimoDiarioByte);
        if (testo && !testo->empty()) {
            auto [sezione, interrotta] = sezioneDalDiario(*testo);
            if (!aggiungiAlRegistro(sezione, ConIntestazione::seNuovo)) continue;   // kept: the next start tries again
            interrotte.push_back(std::move(interrotta));
        }
        std::filesystem::remove(voce.path(), ec);
    }
    return interrotte;
}

}  // namespace velto
