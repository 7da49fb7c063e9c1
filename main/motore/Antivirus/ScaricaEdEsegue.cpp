#include "motore/Antivirus/ScaricaEdEsegue.h"

#include <array>

namespace velto {
namespace {

// A command line longer than this is read only up to here: no launcher or unit needs more.
constexpr std::size_t massimoCaratteri = 65'536;

bool carattereDiParola(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

bool parolaA(std::string_view t, std::size_t i, std::string_view parola) {
    if (t.substr(i, parola.size()) != parola) return false;
    const std::size_t fine = i + parola.size();
    return (i == 0 || !carattereDiParola(t[i - 1])) && (fine >= t.size() || !carattereDiParola(t[fine]));
}

std::size_t dopoSpazi(std::string_view t, std::size_t i) {
    while (i < t.size() && (t[i] == ' ' || t[i] == '\t')) ++i;
    return i;
}

// After the pipe: an optional "sudo", an optional folder of the system, then a shell.
bool shellA(std::string_view t, std::size_t i) {
    i = dopoSpazi(t, i);
    if (parolaA(t, i, "sudo")) i = dopoSpazi(t, i + 4);
    for (std::string_view cartella : {"/usr/bin/", "/bin/"})
        if (t.substr(i, cartella.size()) == cartella) {
            i += cartella.size();
            break;
        }
    static constexpr std::array<std::string_view, 4> shell{"bash", "dash", "zsh", "sh"};
    for (std::string_view s : shell)
        if (parolaA(t, i, s) || (t.substr(i, s.size()) == s && i > 0 && t[i - 1] == '/' &&
                                 (i + s.size() >= t.size() || !carattereDiParola(t[i + s.size()]))))
            return true;
    return false;
}

}  // namespace

bool scaricaEdEsegue(std::string_view comando) {
    const std::string_view t = comando.substr(0, massimoCaratteri);
    for (std::size_t i = 0; i < t.size(); ++i) {
        if (!parolaA(t, i, "curl") && !parolaA(t, i, "wget")) continue;
        // The pipe of the same command: before a line break or a ";".
        for (std::size_t j = i + 4; j < t.size() && t[j] != '\n' && t[j] != ';'; ++j)
            if (t[j] == '|') {
                if (j + 1 < t.size() && t[j + 1] == '|') {   // "||" runs the next command on failure: no pipe
                    ++j;
                    continue;
                }
                if (shellA(t, j + 1)) return true;
                break;
            }
    }
    return false;
}

}  // namespace velto
