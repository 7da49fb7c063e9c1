/*
 * Checks a rule file by compiling it, and finds rule headers with a light text scan of its own.
 * The two are separate: the compiler decides whether the file is accepted, while the scan supplies
 * the counts and names. Every count and list goes through perOgniIntestazione, which tries one
 * header at each line start and filters out private rules on request. In the child process
 * verificaRegole prints the result and exits with the status of verificaFileRegole.
 */
#include "motore/Antivirus/VerificaRegole.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "motore/Sistema/Uscita.h"
#include "piattaforma/RegoleYara.h"
#include "piattaforma/Testo.h"

namespace velto {
namespace {

constexpr std::size_t massimoByteFileRegole = 64u << 20;

bool eSpazio(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }
bool eParola(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// Matches `parola` followed by at least one blank at i; returns the index after the blanks.
std::size_t parolaESpazi(std::string_view t, std::size_t i, std::string_view parola) {
    // Needs i no greater than the text's size, since substr throws beyond it. Zero can mean "no
    // match" because a match always ends past the word itself.
    if (t.substr(i, parola.size()) != parola) return 0;
    std::size_t j = i + parola.size();
    const std::size_t inizio = j;
    while (j < t.size() && eSpazio(t[j])) ++j;
    return j > inizio ? j : 0;
}

// A header starting at a line start i; the index after it, or 0. `privata`
// (when given) tells whether a "private" modifier came before "rule".
std::size_t intestazioneDa(std::string_view t, std::size_t i, bool* privata = nullptr, std::size_t* nome = nullptr) {
    while (i < t.size() && eSpazio(t[i])) ++i;
    if (privata) *privata = false;
    // Takes modifiers in any order and number. For "private global rule x" i moves from 0 to 8 to
    // 15, the name starts at 20 and the result is 21.
    for (;;) {
        std::size_t j = parolaESpazi(t, i, "private");
        if (j && privata) *privata = true;
        if (!j) j = parolaESpazi(t, i, "global");
        if (!j) break;
        i = j;
    }
    std::size_t j = parolaESpazi(t, i, "rule");
    if (!j || j >= t.size() || !eParola(t[j])) return 0;
    if (nome) *nome = j;
    while (j < t.size() && eParola(t[j])) ++j;
    return j;
}

bool leggiTesto(const std::string& percorso, std::string& testo) {
    // O_NONBLOCK keeps the open from hanging on a named pipe, which the regular-file test then
    // turns away. That test uses the open descriptor, so it judges the very file that is read.
    const int fd = open(percorso.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return false;
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || static_cast<std::size_t>(st.st_size) > massimoByteFileRegole) {
        close(fd);
        return false;
    }
    char buffer[65536];
    ssize_t n;
    while ((n = read(fd, buffer, sizeof buffer)) > 0) testo.append(buffer, static_cast<std::size_t>(n));
    close(fd);
    // A read error leaves n at -1, so text gathered up to then is not taken for the whole file.
    return n == 0 && eUtf8Valido(testo);
}

// Calls `trovata` with the name of every rule header (the public ones alone unless `anchePrivate`).
template <typename Funzione>
void perOgniIntestazione(std::string_view t, bool anchePrivate, Funzione trovata) {
    std::size_t i = 0;
    while (i <= t.size()) {
        bool privata = false;
        std::size_t nome = 0;
        // The header search skips blank lines by itself, so i may jump several lines ahead;
        // without a match i stays put and the loop below moves to the next line.
        if (const std::size_t fine = intestazioneDa(t, i, &privata, &nome)) {
            if (anchePrivate || !privata) trovata(t.substr(nome, fine - nome));
            i = fine;
        }
        // The next line start at or after i (a match may end mid-line).
        while (i < t.size() && t[i] != '\n' && t[i] != '\r') ++i;
        if (i >= t.size()) break;
        ++i;
    }
}

std::size_t contaIntestazioni(std::string_view t, bool anchePrivate) {
    std::size_t conta = 0;
    perOgniIntestazione(t, anchePrivate, [&](std::string_view) { ++conta; });
    return conta;
}

}  // namespace

std::size_t contaIntestazioniRegole(std::string_view t) { return contaIntestazioni(t, true); }

std::size_t contaRegolePubbliche(std::string_view t) { return contaIntestazioni(t, false); }

std::vector<std::string> nomiRegolePubbliche(std::string_view t) {
    std::vector<std::string> nomi;
    perOgniIntestazione(t, false, [&](std::string_view nome) { nomi.emplace_back(nome); });
    return nomi;
}

// Status 1 means the file could not be read or no compiler was available, 2 that the text was
// refused, 3 that no rules came out of it. The count printed on success includes private rules.
EsitoVerificaRegole verificaFileRegole(const std::string& percorso) {
    std::string testo;
    if (!leggiTesto(percorso, testo)) return {1, {}};
    // As the engine compiles: an "include" never reaches another file.
    const auto compilatore = nuovoCompilatoreYara();
    if (!compilatore) return {1, {}};
    if (!compilatore->aggiungi(testo, "elastic")) return {2, {}};
    if (!compilatore->regole()) return {3, {}};
    return {0, "ok " + std::to_string(contaIntestazioniRegole(testo)) + "\n"};
}

// The name is pasted between quotes in an import statement, so only word characters may pass. An
// empty name gets through the loop and needs its own test.
bool moduloDiYara(const std::string& nome) {
    for (char c : nome)
        if (!eParola(c)) return false;
    if (nome.empty()) return false;
    const auto compilatore = nuovoCompilatoreYara();
    return compilatore && compilatore->aggiungi("import \"" + nome + "\"\n", "");
}

void verificaRegole(const std::vector<std::string>& argomenti) {
    if (argomenti.size() != 3 || argomenti[1] != "--verifica-regole") return;
    const EsitoVerificaRegole e = verificaFileRegole(argomenti[2]);
    if (e.stato == 0) scriviTutto(1, e.uscita);
    // _Exit runs no exit handlers or static destructors and may not flush stdio, so the line is
    // written to descriptor 1 beforehand.
    std::_Exit(e.stato);
}

}  // namespace velto
