/*
 * Checks a process's argument list against a fixed table keyed by the word right after the
 * program, and either lets it through, cuts it to the program path or ends the process. Two levels
 * of strictness share one counting pass: filtraArgomenti() looks at options and word counts, while
 * formaDelFiglioRifiutata() also tests each word with the mode's own predicate. A misshapen child
 * list must therefore be refused before anyone acts on the filtered one, which would read as a
 * plain start of the app. ripulisciAvvio() then publishes the filtered list and clears the
 * environment.
 */
#include "app/FiltroArgomenti.h"

#include <cstdlib>
#include <cstring>

#include <unistd.h>

#include "piattaforma/Argomenti.h"

extern char** environ;

namespace velto {

namespace {
// The largest size_t, so the count in rispettaLaForma() cannot exceed it and the upper bound drops
// out.
constexpr std::size_t senzaLimite = static_cast<std::size_t>(-1);

bool assoluto(const std::string& p) { return p.starts_with("/"); }
bool modoDiScansione(const std::string& m) { return m == "arrivi" || m == "veloce" || m == "profonda" || m == "totale"; }
// Digits alone, at most ten, with no leading zero: "4321" passes, while "0", "007", "-5" and an
// empty word fail.
bool pid(const std::string& n) {
    return !n.empty() && n.size() <= 10 && n.find_first_not_of("0123456789") == std::string::npos && n.front() != '0';
}
}  // namespace

const std::map<std::string, FormaModo>& formeModi() {
    static const std::map<std::string, FormaModo> tabella{
        {"--controlla-arrivi", {1, senzaLimite, {}, {}, true, assoluto}},   // the files to check
        {"--scansione-antivirus", {1, 1, {"--svelta"}, {}, true, modoDiScansione}},   // the scan's kind
        // The space children check their depth and folder themselves, and say why.
        {"--analisi-figlio", {0, 0, {}, {"--grado"}, true, nullptr}},
        {"--dopo-riavvio", {2, 2, {}, {}, false, nullptr}},   // the old copy's pid, the tries so far
        {"--verifica-regole", {1, 1, {}, {}, true, nullptr}},    // the rule file
        {"--prepara-regole", {0, 1, {}, {}, true, pid}},         // the parent's pid
        {"--cerca-regola-lenta", {1, 1, {}, {}, true, assoluto}},   // the file the download ran out of time on
        {"--mappa-figlio", {1, 1, {}, {}, true, nullptr}},       // the folder
    };
    return tabella;
}

const std::map<std::string, std::set<std::string>>& argomentiPermessi() {
    // Built once from formeModi(), so a new row there shows up here by itself. The two kinds of
    // option are merged, and which of them take a value is lost; a mode without options still gets
    // an entry, with an empty set.
    static const std::map<std::string, std::set<std::string>> nomi = [] {
        std::map<std::string, std::set<std::string>> m;
        for (const auto& [modo, forma] : formeModi()) {
            auto& opzioni = m[modo];
            opzioni.insert(forma.interruttori.begin(), forma.interruttori.end());
            opzioni.insert(forma.conValore.begin(), forma.conValore.end());
        }
        return m;
    }();
    return nomi;
}

namespace {

bool rispettaLaForma(const FormaModo& forma, const std::vector<std::string>& argomenti) {
    std::set<std::string> viste;
    std::size_t proprie = 0;
    // Starts at 2 because 0 is the program and 1 the mode. The lower bound can be judged only
    // after the loop, the upper one as soon as it is passed.
    for (std::size_t i = 2; i < argomenti.size(); ++i) {
        const std::string& a = argomenti[i];
        if (!a.starts_with("-")) {
            if (++proprie > forma.massimo) return false;
            continue;
        }
        const bool conValore = forma.conValore.contains(a);
        // insert() reports false for a name already seen, so "--scansione-antivirus veloce
        // --svelta --svelta" fails on its last word.
        if ((!conValore && !forma.interruttori.contains(a)) || !viste.insert(a).second) return false;
        // Skips the value so that it is not counted as the mode's own word: "--analisi-figlio
        // --grado X" ends with proprie at 0, within that mode's maximum of 0. A following word
        // that begins with "-" is not taken as a value and goes through the option check itself.
        if (conValore && i + 1 < argomenti.size() && !argomenti[i + 1].starts_with("-")) ++i;
    }
    return proprie >= forma.minimo;
}

// The whole shape of a child mode: its words and options, and each word of
// its own as the mode takes it.
bool formaIntera(const FormaModo& forma, const std::vector<std::string>& argomenti) {
    if (!rispettaLaForma(forma, argomenti)) return false;
    if (!forma.parola) return true;
    // This pass does not step over option values. That holds because no row of the table has both
    // a parola and a conValore option; a row with both would have its values tested as words too.
    for (std::size_t i = 2; i < argomenti.size(); ++i)
        if (!argomenti[i].starts_with("-") && !forma.parola(argomenti[i])) return false;
    return true;
}

}  // namespace

std::optional<std::string> formaDelFiglioRifiutata(const std::vector<std::string>& argomenti) {
    if (argomenti.size() < 2) return std::nullopt;
    const auto voce = formeModi().find(argomenti[1]);
    // "--dopo-riavvio" has figlio false, so a wrong shape of it is not refused here;
    // filtraArgomenti() cuts it to the bare program instead.
    if (voce == formeModi().end() || !voce->second.figlio || formaIntera(voce->second, argomenti)) return std::nullopt;
    return argomenti[1] + ": argomenti che questo modo non prende, non parte.";
}

void rifiutaFormaDelFiglio(int argc, char** argv) {
    const auto rifiutata = formaDelFiglioRifiutata(std::vector<std::string>(argv, argv + argc));
    if (!rifiutata) return;
    const std::string riga = "Velto: " + *rifiutata + "\n";
    (void)!::write(STDERR_FILENO, riga.data(), riga.size());
    // _Exit runs no destructors or exit handlers and need not flush stdio, which is why the line
    // above goes out through write().
    std::_Exit(2);
}

std::vector<std::string> filtraArgomenti(const std::vector<std::string>& argomenti) {
    if (argomenti.size() < 2) return argomenti;
    const auto voce = formeModi().find(argomenti[1]);
    // The words' content is not tested here: "--scansione-antivirus lenta" has the right count and
    // passes, and it is formaIntera() that turns it down.
    if (voce == formeModi().end() || !rispettaLaForma(voce->second, argomenti)) return {argomenti[0]};
    return argomenti;
}

bool copiaInterattiva(const std::vector<std::string>& argomenti) {
    const auto filtrati = filtraArgomenti(argomenti);
    return filtrati.size() < 2 || filtrati[1] == "--dopo-riavvio";
}

void ripulisciAvvio(int argc, char** argv) {
    std::vector<std::string> lista(argv, argv + argc);
    impostaArgomentiProcesso(filtraArgomenti(lista));

    // Names are collected first and removed afterwards, because unsetenv() rearranges the array
    // that environ points to and a walk in progress could skip entries. "VELTO_X=1" is kept as
    // "VELTO_X", copied into a string of its own.
    std::vector<std::string> daTogliere;
    for (char** v = environ; v && *v; ++v) {
        const std::string_view voce(*v);
        if (!voce.starts_with("VELTO_")) continue;
        daTogliere.emplace_back(voce.substr(0, voce.find('=')));
    }
    for (const auto& nome : daTogliere) unsetenv(nome.c_str());
}

}  // namespace velto
