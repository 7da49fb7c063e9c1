#pragma once
// The rule-verification child: proves in a process of its own that the rule
// library compiles a rule file before the updater puts it in place.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace velto {

// Acts only when the argument list is exactly {program, "--verifica-regole", file}:
// then it ends the process (0 after "ok <count>\n", or 1, 2, 3 by the failing
// stage). Otherwise it returns and start-up goes on.
void verificaRegole(const std::vector<std::string>& argomenti);

// The number of rule headers in a rule text: lines that begin, after blanks,
// with any run of "private"/"global" modifiers, "rule" and a name.
std::size_t contaIntestazioniRegole(std::string_view testo);
// The same, without the private rules: the rules a scan reports, as the
// compiled library counts them.
std::size_t contaRegolePubbliche(std::string_view testo);
// The names of those public rules, in the text's order.
std::vector<std::string> nomiRegolePubbliche(std::string_view testo);

// The verification itself, without ending the process: the exit status it
// would give, and the output line on success.
struct EsitoVerificaRegole {
    int stato = 1;
    std::string uscita;
};
EsitoVerificaRegole verificaFileRegole(const std::string& percorso);

// The module (a plain name such as "elf") is built into the rule library.
bool moduloDiYara(const std::string& nome);

}  // namespace velto
