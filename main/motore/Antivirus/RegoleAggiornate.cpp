/*
 * Brings the Elastic YARA rules up to the newest commit and has the extension list updated in the
 * same run. For the rules, control goes from the commit to its git tree, from the tree to a
 * filtered list of files, and from there to one joined text that must pass size, include and count
 * checks. Only then is the text written beside the installed file, compiled in a child process and
 * moved into place, and only after that does the state change. The steps report failure by
 * throwing, and aggiornaTutto turns the throws into report lines and recorded errors. One
 * process-wide mutex keeps two runs from working on the same state and files.
 */
#include "motore/Antivirus/RegoleAggiornate.h"
#include "motore/Analisi/Parallelo.h"

#include <algorithm>
#include <mutex>
#include <set>
#include <system_error>
#include <thread>

#include "motore/Antivirus/Impronte.h"
#include "motore/Antivirus/LimitiAntivirus.h"
#include "motore/Antivirus/ListaEstensioni.h"
#include "motore/Antivirus/MotoreAntivirus.h"
#include "motore/Antivirus/ScaricaGitHub.h"
#include "motore/Antivirus/TestiRegole.h"
#include "motore/Antivirus/VerificaRegole.h"
#include "motore/Formato/FormatoData.h"
#include "motore/Pulizia/Registro.h"
#include "piattaforma/FileAtomico.h"
#include "piattaforma/Luoghi.h"
#include "piattaforma/Processo.h"
#include "piattaforma/TestoErrore.h"
#include "piattaforma/Testo.h"

namespace velto::RegoleAggiornate {
namespace fs = std::filesystem;
using Json = nlohmann::json;
using namespace limitiAntivirus;

namespace {

const std::string repository = "elastic/protections-artifacts";
std::string baseApi() { return "https://api.github.com/repos/" + repository; }

// Compares with fixed characters, so neither the locale nor a byte above 127, negative where char
// is signed, affects the answer as it could with std::isspace.
bool eSpazio(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// Accepts exactly 40 lower-case hex digits. The value is later put into URLs as it stands and cut
// to 7 and 12 characters, so anything else is refused here.
bool eCommit(const Json& sha) {
    if (!sha.is_string()) return false;
    const auto& t = sha.get_ref<const std::string&>();
    return t.size() == 40 && std::all_of(t.begin(), t.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

// Gives nothing when `j` is no object, the key is missing or its value is not text, so callers can
// compare or test the result without checking the JSON's shape first.
std::optional<std::string> testoDi(const Json& j, const char* chiave) {
    const auto it = j.is_object() ? j.find(chiave) : j.end();
    if (it == j.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

// The query is limited to the rules folder, so a commit that touches only other parts of the
// repository does not count as a new version.
std::string ultimoCommit() {
    const Json j = jsonDaRisposta(
        scarica(baseApi() + "/commits?path=yara/rules&per_page=1", massimoByteRisposteApi));
    // The order matters: each test guards the next access, since `j` is const and indexing a
    // missing element or key of a const JSON value is undefined.
    if (!j.is_array() || j.empty() || !j[0].is_object() || !j[0].contains("sha") || !eCommit(j[0]["sha"]))
        throw Errore(erroreRispostaStrana);
    return j[0]["sha"].get<std::string>();
}

// Looks up one entry of a listed tree by its path. A missing entry and one without a text digest
// end in the same error.
std::string shaDellaVoce(const std::vector<Json>& albero, const char* nome) {
    for (const Json& v : albero)
        if (testoDi(v, "path") == nome) {
            if (auto sha = testoDi(v, "sha")) return *sha;
            break;
        }
    throw Errore(erroreCartellaRegoleNonTrovata);
}

struct FileRegola {
    std::string nome;
    std::string sha;
};

bool diMacOS(const std::string& n) { return n.starts_with("MacOS_") || n.starts_with("Macos_"); }

// The macOS files (both spellings the repository uses), and the Linux and
// multi-platform ones: this machine runs Linux.
bool nomeRegolaPresa(const std::string& n) {
    if (!(diMacOS(n) || n.starts_with("Linux_") || n.starts_with("Multi_")) || !n.ends_with(".yar")) return false;
    // The name goes unescaped into the download URL and into a one-line comment of the joined
    // text, so slashes, blanks, percent signs and line breaks are excluded.
    return std::all_of(n.begin(), n.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '.' ||
               c == '-';
    });
}

// Walks from the commit to its root tree, then to "yara" and "rules", using the digest found at
// each level to list the next. Each file's digest comes from this commit's tree, which is what
// lets testoUnito check the bytes it downloads.
std::vector<FileRegola> fileDelleRegole(const std::string& commit) {
    const Json dettagli = jsonDaRisposta(scarica(baseApi() + "/git/commits/" + commit, massimoByteRisposteApi));
    const auto albero = dettagli.is_object() ? dettagli.find("tree") : dettagli.end();
    const auto radice = albero != dettagli.end() ? testoDi(*albero, "sha") : std::nullopt;
    if (!radice) throw Errore(erroreCartellaRegoleNonTrovata);
    const std::string yara = shaDellaVoce(alberoGit(*radice, baseApi()), "yara");
    const std::string regole = shaDellaVoce(alberoGit(yara, baseApi()), "rules");
    std::vector<FileRegola> file;
    for (const Json& v : alberoGit(regole, baseApi())) {
        const auto nome = testoDi(v, "path");
        const auto sha = testoDi(v, "sha");
        if (nome && sha && testoDi(v, "type") == "blob" && nomeRegolaPresa(*nome)) file.push_back({*nome, *sha});
    }
    // Sorting by name makes the joined text's order independent of the order of the listing.
    std::sort(file.begin(), file.end(), [](const auto& a, const auto& b) { return a.nome < b.nome; });
    // Only the macOS files count towards the minimum, so a listing with plenty of Linux files but
    // few macOS ones still stops the update.
    const auto perMacOS = std::count_if(file.begin(), file.end(), [](const FileRegola& f) { return diMacOS(f.nome); });
    if (static_cast<std::size_t>(perMacOS) < minimoFileRegoleMacOS)
        throw Errore(erroreTroppoPochiFileMacOS(perMacOS));
    return file;
}

// Keeps what precedes the first ", ". Without that separator find gives npos and the whole string
// is returned.
std::string soloData(Orologio::Istante t) {
    const std::string conOra = dataNumerica(t);
    return conOra.substr(0, conOra.find(", "));
}

// The module names of the file's "import" lines.
std::set<std::string> moduliRichiesti(std::string_view t) {
    std::set<std::string> moduli;
    for (std::size_t i = 0; i < t.size();) {
        std::size_t j = i;
        while (j < t.size() && eSpazio(t[j]) && t[j] != '\n') ++j;
        // Only a line whose first non-blank text is "import" counts. For two blanks and then
        // import "pe", j goes from 2 to 8 and on to the quote at 9, the closing quote is at 12,
        // and the name is the two characters from 10.
        if (t.substr(j, 6) == "import") {
            j += 6;
            while (j < t.size() && (t[j] == ' ' || t[j] == '\t')) ++j;
            if (j < t.size() && t[j] == '"') {
                // The closing quote is sought beyond the line's end too. A name that took in a
                // line break fails nomeDiModulo, so such a file is left out.
                const auto fine = t.find('"', j + 1);
                if (fine != std::string_view::npos) moduli.emplace(t.substr(j + 1, fine - j - 1));
            }
        }
        const auto capo = t.find('\n', i);
        if (capo == std::string_view::npos) break;
        i = capo + 1;
    }
    return moduli;
}

bool nomeDiModulo(const std::string& n) {
    return !n.empty() && n.size() <= 32 && std::all_of(n.begin(), n.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
    });
}

// Every module the file imports is built into this libyara: a rule that
// needs a missing one would make the whole set fail to compile.
bool moduliPresenti(std::string_view testo) {
    for (const std::string& m : moduliRichiesti(testo))
        if (!nomeDiModulo(m) || !moduloDiYara(m)) return false;
    return true;
}

struct Unite {
    std::string testo;
    std::vector<std::string> senzaModulo;   // files left out: they need a module this libyara lacks
};

// Downloads the files one after the other and joins them. A wrong digest or invalid UTF-8 throws
// and ends the whole update, while a missing module only leaves that file out and records its
// name.
Unite testoUnito(const std::string& commit, const std::vector<FileRegola>& file) {
    std::string testo = "// Regole YARA di Elastic Security (" + rete().hostWeb + "/" + repository +
                        ", cartella yara/rules, file MacOS_*, Linux_* e Multi_*).\n";
    testo += "// Commit " + commit.substr(0, 12) + ", scaricate da Velto il " + soloData(orologio().adesso()) +
             ". Licenza: Elastic License 2.0.\n";
    testo += "// Ogni file ha l'impronta git dichiarata da GitHub per quel commit.\n";
    std::vector<std::string> senzaModulo;
    for (const FileRegola& f : file) {
        // The URL names the commit and not a branch, so a push during the run cannot mix files of
        // two versions.
        const std::string byte = scarica("https://raw.githubusercontent.com/" + repository + "/" + commit +
                                             "/yara/rules/" + f.nome,
                                         massimoByteFileRegola);
        if (improntaBlobGit(byte) != f.sha) throw Errore(erroreDelFile(f.nome, erroreImprontaNonTorna));
        if (!eUtf8Valido(byte)) throw Errore(erroreDelFile(f.nome, erroreNonETesto));
        if (!moduliPresenti(byte)) {
            senzaModulo.push_back(f.nome);
            continue;
        }
        // The leading line break keeps the separator on a line of its own even when the file
        // before it does not end with one.
        testo += "\n// ---- " + f.nome + "\n" + byte;
    }
    return {std::move(testo), std::move(senzaModulo)};
}

// The recorded count comes first, with a negative one taken as 0. Without a record the rules in
// use are counted, and 0 means that no earlier count is known.
std::size_t contoPrecedente(const Stato& stato) {
    if (stato.regoleElastic) return static_cast<std::size_t>(std::max<std::int64_t>(0, *stato.regoleElastic));
    const auto inUso = percorsoRegoleElastic();
    const auto testo = inUso ? leggiTestoUtf8(*inUso) : std::nullopt;
    return testo ? contaIntestazioniRegole(*testo) : 0;
}

// Writes the ".nuovo" file, proves it in a child and moves it in place.
void installa(const std::string& testo) {
    std::error_code ec;
    fs::create_directories(cartella(), ec);
    if (ec) throw Errore(erroreCartellaRegoleNonCreata(testoErroreSistema(ec)));
    const fs::path nuovo = fileElastic().string() + ".nuovo";
    if (!scriviFileAtomico(nuovo, testo)) throw Errore(erroreRegoleNonScritte);
    // The trial runs on the file under its temporary name, so a text that does not compile is
    // removed while the installed rules stay as they were.
    if (!verificaRegoleInFiglio(nuovo.string())) {
        fs::remove(nuovo, ec);
        throw Errore(erroreYaraNonCompila);
    }
    fs::remove(fileElastic(), ec);
    fs::rename(nuovo, fileElastic(), ec);
    if (ec) throw Errore(erroreRegoleNonMesseAPosto(testoErroreSistema(ec)));
}

// Never destroyed: a run in the background may outlive the exit's destructors.
std::mutex& unAggiornamentoAllaVolta() {
    static auto* m = new std::mutex;
    return *m;
}

}  // namespace

bool haInclude(std::string_view t) {
    for (std::size_t i = 0; i < t.size();) {
        std::size_t j = i;
        while (j < t.size() && eSpazio(t[j])) ++j;
        if (t.substr(j, 7) == "include" && j + 7 < t.size() && eSpazio(t[j + 7])) return true;
        const auto capo = t.find('\n', i);
        if (capo == std::string_view::npos) break;
        i = capo + 1;
    }
    return false;
}

bool contoPlausibile(std::size_t nuove, std::size_t prima) {
    // Above 39 the new set must have at least half the earlier count, rounded down: 101 before
    // needs 50 now. Up to 39 the floor is 20, the same figure that 40 gives, so the two cases meet
    // without a jump.
    return prima > 39 ? nuove >= prima / 2 : nuove >= 20;
}

std::string aggiornaElastic(Stato& stato) {
    const std::string commit = ultimoCommit();
    // The same commit is enough only while the downloaded file is still found; if it is gone, the
    // same commit is fetched and installed again.
    if (stato.commitElastic == commit && percorsoRegoleScaricate())
        return rigaElasticGiaAggiornate(commit.substr(0, 7));
    const Unite unite = testoUnito(commit, fileDelleRegole(commit));
    const std::string& testo = unite.testo;
    if (testo.size() > massimoByteRegoleUnite) throw Errore(erroreTroppoGrandi);
    if (haInclude(testo)) throw Errore(erroreConInclude);
    const std::size_t nuove = contaIntestazioniRegole(testo);
    const std::size_t prima = contoPrecedente(stato);
    if (!contoPlausibile(nuove, prima))
        throw Errore(erroreSoloRegole(nuove, prima));
    installa(testo);
    // From here on the rules are in place. Any earlier throw leaves `stato` untouched, so the next
    // run does not take a failed commit for an installed one.
    stato.commitElastic = commit;
    stato.dataElastic = orologio().adesso();
    stato.regoleElastic = static_cast<std::int64_t>(nuove);
    stato.sha256Elastic = sha256Esadecimale(testo);
    std::string riga = rigaElasticAggiornate(nuove, prima, commit.substr(0, 7));
    if (!unite.senzaModulo.empty()) {
        riga += rigaLasciatiFuori;
        for (const std::string& nome : unite.senzaModulo) riga += " " + nome;
    }
    return riga;
}

// The two updates have separate try blocks, so a failure of the rules does not stop the extension
// list, and the state is saved either way.
std::vector<std::string> aggiornaTutto() {
    std::lock_guard una(unAggiornamentoAllaVolta());
    Stato stato = leggiStato();
    std::vector<std::string> righe;
    std::optional<std::string> erroreOra;
    try {
        righe.push_back(aggiornaElastic(stato));
    } catch (const std::exception& e) {
        righe.push_back(rigaElasticNonAggiornate(e.what()));
        stato.ultimoErrore = erroreOra = e.what();
    }
    try {
        righe.push_back(aggiornaEstensioni(stato));
    } catch (const std::exception& e) {
        righe.push_back(rigaEstensioniNonAggiornate(e.what()));
        stato.ultimoErrore = e.what();
        if (!erroreOra) erroreOra = e.what();
    }
    // Holds this run's first error and is emptied when both updates succeed, while ultimoErrore
    // keeps the latest error across good runs. If both fail, this one has the Elastic error and
    // ultimoErrore the extensions' one.
    stato.erroreUltimoControllo = erroreOra;
    stato.ultimoControllo = orologio().adesso();
    salvaStato(stato);
    // The choice rests on the wording of the lines: a text changed in its source so that it no
    // longer contains one of these pieces would stop being logged.
    const bool daScrivere = std::any_of(righe.begin(), righe.end(), [](const std::string& r) {
        return r.find("aggiornate:") != std::string::npos || r.find("aggiornata:") != std::string::npos ||
               r.find("non aggiornat") != std::string::npos;
    });
    if (daScrivere) {
        std::string insieme;
        for (const auto& r : righe) insieme += (insieme.empty() ? "" : " · ") + r;
        scriviNelRegistroAntivirus(insieme);
    }
    return righe;
}

// `dopo` may be empty. It runs once aggiornaTutto has returned, when the mutex is free again.
void aggiornaTuttoInSfondo(std::function<void()> dopo) {
    suUnFiloOQui([dopo = std::move(dopo)] {
        aggiornaTutto();
        if (dopo) dopo();
    });
}

bool verificaRegoleInFiglio(const std::string& percorso) {
    const fs::path eseguibile = rete().eseguibileVerifica.empty() ? eseguibileCorrente() : rete().eseguibileVerifica;
    // Without a program to run nothing can be proved, so the answer is false and installa refuses
    // the new rules.
    if (eseguibile.empty()) return false;
    RichiestaProcesso r;
    r.eseguibile = eseguibile;
    r.argomenti = {"--verifica-regole", percorso};
    r.erroreInUscita = false;
    const EsitoProcesso e = eseguiProcesso(r);
    // All four conditions are needed. A compile that crashes ends the child by a signal and counts
    // as a refusal, while this process goes on.
    return e.avviato && !e.segnale && e.stato == 0 && riparaUtf8(e.uscita).starts_with("ok");
}

}  // namespace velto::RegoleAggiornate
