/*
 * Reads command lines the way an interpreter would, to tell which script or inline code a start-up
 * entry runs. copioneDiInterprete does the parsing, with a table of options per interpreter from
 * opzioniDi; leggiServizi applies it to the entries from leggiVociAvvio, and fileDelCopione turns
 * its result into a path. programmiDeiServizi goes its own way: it reads the same entries but
 * gathers paths without interpreting options. No results are kept between calls.
 */
#include "motore/Antivirus/ControlliMac.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string_view>

#include "motore/Antivirus/TestiControlli.h"
#include "piattaforma/Luoghi.h"
#include "piattaforma/ServiziAllAvvio.h"

namespace velto::ControlliMac {
namespace {

// The system's own tools: not worth scanning as a service's program.
constexpr std::array<std::string_view, 3> cartelleDiSistema = {"/System/", "/usr/bin/", "/bin/"};

// What each kind of interpreter is told with its options: the options that
// hand it code to run, those followed by a value of their own, and those
// followed by the script (php -f).
struct OpzioniInterprete {
    std::vector<std::string_view> inLinea;
    // The word after one of these is skipped, or it would pass for the script: in "python3 -W
    // ignore run.py" that would be "ignore".
    std::vector<std::string_view> conValore;
    std::vector<std::string_view> copione;
    bool shell = false;   // takes grouped options ("-ec") and "+o"
};

// An interpreter by its program's name, a version in the name allowed ("python3.11", "perl5.36").
std::optional<OpzioniInterprete> opzioniDi(const std::string& programma) {
    // Group 1 is the family without its version: "python3.11" gives "python". The whole name must
    // match, so "python3-config" is no interpreter.
    static const std::regex conVersione(R"(^(python|pypy|perl|ruby|php|lua|luajit|tclsh|wish|node|nodejs)[0-9.]*$)");
    const std::string nome = std::filesystem::path(programma).filename().string();
    static const std::array<std::string_view, 9> shell = {"sh", "bash", "dash", "zsh", "ksh", "mksh", "fish", "csh", "tcsh"};
    if (std::find(shell.begin(), shell.end(), nome) != shell.end())
        return OpzioniInterprete{{"-c"}, {"-o", "+o", "-O", "+O", "--rcfile", "--init-file"}, {}, true};
    if (nome == "osascript") return OpzioniInterprete{{"-e"}, {"-l"}, {}};
    if (nome == "pwsh" || nome == "Rscript") return OpzioniInterprete{{"-c", "-e", "-Command"}, {}, {"-File", "-f"}};
    std::smatch m;
    if (!std::regex_match(nome, m, conVersione)) return std::nullopt;
    const std::string famiglia = m[1].str();
    // "-m" counts as inline code although a module name follows: "python3 -m http.server" gives
    // "http.server" marked in line, so it does not pass for a script file.
    if (famiglia == "python" || famiglia == "pypy") return OpzioniInterprete{{"-c", "-m"}, {"-W", "-X"}, {}};
    if (famiglia == "perl") return OpzioniInterprete{{"-e", "-E"}, {"-I", "-M", "-m", "-x"}, {}};
    if (famiglia == "ruby") return OpzioniInterprete{{"-e"}, {"-I", "-r", "-C", "-E", "-F", "-x"}, {}};
    // For PHP "-c" takes a value, where for a shell it hands over code, which is why the lists are
    // kept per interpreter: "php -c my.ini run.php" gives "run.php".
    if (famiglia == "php") return OpzioniInterprete{{"-r"}, {"-c", "-d", "-z"}, {"-f"}};
    if (famiglia == "node" || famiglia == "nodejs")
        return OpzioniInterprete{{"-e", "--eval", "-p", "--print"},
                                 {"-r", "--require", "--import", "-C", "--conditions", "--loader"}, {}};
    if (famiglia == "lua" || famiglia == "luajit") return OpzioniInterprete{{"-e"}, {"-l"}, {}};
    return OpzioniInterprete{};
}

bool tra(const std::vector<std::string_view>& elenco, const std::string& a) {
    return std::find(elenco.begin(), elenco.end(), a) != elenco.end();
}

// A shell's grouped options ("-ec") hand it code when one of them is "c".
bool gruppoConC(const std::string& a) {
    // A long option is left out by its second dash: "--rcfile" has a "c" too, and would make the
    // file after it pass for code.
    return a.size() > 2 && a[0] == '-' && a[1] != '-' && a.find('c') != std::string::npos;
}

// "env [-i] [-u NAME] [NAME=value…] program args": the program env starts.
std::optional<std::size_t> programmaDopoEnv(const std::vector<std::string>& argomenti) {
    for (std::size_t i = 1; i < argomenti.size(); ++i) {
        const std::string& a = argomenti[i];
        // Steps over the option's value as well: in "env -u HOME A=1 python3 x.py" HOME and then
        // A=1 are passed, and index 4 comes back.
        if (a == "-u" || a == "--unset" || a == "-C" || a == "--chdir") ++i;
        else if (!a.starts_with('-') && a.find('=') == std::string::npos) return i;
    }
    return std::nullopt;
}

std::string doveDi(CerchiaAvvio cerchia) {
    switch (cerchia) {
        case CerchiaAvvio::utente: return perIlTuoUtente;
        case CerchiaAvvio::tuttiGliUtenti: return perTuttiGliUtenti;
        case CerchiaAvvio::sistema: break;
    }
    return perIlSistema;
}

}  // namespace

std::optional<CopioneDiInterprete> copioneDiInterprete(const std::string& programma,
                                                       const std::vector<std::string>& argomenti) {
    if (std::filesystem::path(programma).filename() == "env") {
        const auto i = programmaDopoEnv(argomenti);
        if (!i) return std::nullopt;
        // The list is cut so that the program env starts becomes element 0, as the loop below
        // expects. It is shorter each time, so a chain of env ends.
        return copioneDiInterprete(argomenti[*i], {argomenti.begin() + static_cast<std::ptrdiff_t>(*i), argomenti.end()});
    }
    const auto opzioni = opzioniDi(programma);
    if (!opzioni) return std::nullopt;
    const bool shell = opzioni->shell;
    // The first argument that settles the matter ends the loop. In "bash -o pipefail -ec 'x'",
    // "-o" skips "pipefail", then "-ec" is a group with "c", so "x" is returned as inline code.
    for (std::size_t i = 1; i < argomenti.size(); ++i) {
        const std::string& a = argomenti[i];
        const bool segue = i + 1 < argomenti.size();
        if (a == "--") return segue ? std::optional(CopioneDiInterprete{argomenti[i + 1]}) : std::nullopt;
        if (tra(opzioni->inLinea, a) || (shell && gruppoConC(a)))
            return segue ? std::optional(CopioneDiInterprete{argomenti[i + 1], true}) : std::nullopt;
        if (tra(opzioni->copione, a)) return segue ? std::optional(CopioneDiInterprete{argomenti[i + 1]}) : std::nullopt;
        if (tra(opzioni->conValore, a)) {
            ++i;
            continue;
        }
        // "-" reads the code from the standard input: none that the entry names.
        if (a == "-") return std::nullopt;
        // Only for a shell is a leading plus an option ("+x"); elsewhere it begins a file name.
        if (!a.starts_with('-') && !(shell && a.starts_with('+'))) return CopioneDiInterprete{a};
    }
    return std::nullopt;
}

bool interprete(const std::string& programma) {
    return std::filesystem::path(programma).filename() == "env" || opzioniDi(programma).has_value();
}

std::optional<std::string> copioneDi(const std::string& programma, const std::vector<std::string>& argomenti) {
    const auto c = copioneDiInterprete(programma, argomenti);
    return c ? std::optional(c->testo) : std::nullopt;
}

std::optional<std::string> fileDelCopione(const Servizio& s) {
    if (!s.copione) return std::nullopt;
    if (!s.copioneInLinea) return s.copione;
    // The code's first word, past an "exec": a program it starts by its path.
    std::istringstream parole(*s.copione);
    std::string primo;
    parole >> primo;
    if (primo == "exec") parole >> primo;
    // Only an absolute path counts: "exec /opt/a -v" gives "/opt/a", while "cd /tmp && ./x" gives
    // nothing.
    if (!primo.starts_with('/')) return std::nullopt;
    return primo;
}

std::vector<Servizio> leggiServizi() {
    std::vector<Servizio> servizi;
    for (const auto& voce : leggiVociAvvio()) {
        // Parsed once for both fields, so copioneInLinea can be true only when copione holds a
        // value.
        const auto copione = copioneDiInterprete(voce.programma, voce.argomenti);
        servizi.push_back({.plist = voce.file,
                           .label = voce.label,
                           .programma = voce.programma,
                           .copione = copione ? std::optional(copione->testo) : std::nullopt,
                           .dove = doveDi(voce.cerchia),
                           .root = voce.cerchia == CerchiaAvvio::sistema,
                           .copioneInLinea = copione && copione->inLinea});
    }
    return servizi;
}

std::vector<std::string> programmiDeiServizi() {
    std::vector<std::string> candidati;
    for (const auto& voce : leggiVociAvvio()) {
        if (!voce.programma.empty()) candidati.push_back(voce.programma);
        for (std::size_t i = 1; i < voce.argomenti.size(); ++i)
            if (voce.argomenti[i].starts_with("/")) candidati.push_back(voce.argomenti[i]);
    }
    std::vector<std::string> programmi;
    for (auto& p : candidati) {
        const bool diSistema = std::any_of(cartelleDiSistema.begin(), cartelleDiSistema.end(),
                                           [&](std::string_view c) { return p.starts_with(c); });
        // With an error code, a path that cannot be examined counts as absent instead of throwing.
        // The check looks under the system root, yet the path is handed on as the entry wrote it.
        std::error_code e;
        if (!diSistema && p.starts_with("/") && std::filesystem::exists(luoghi().diSistema(p), e))
            programmi.push_back(std::move(p));
    }
    return programmi;
}

}  // namespace velto::ControlliMac
