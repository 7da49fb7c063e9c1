#include <algorithm>
#include <cctype>
#include <sstream>

#include "motore/Disinstalla/Esecuzione.h"

namespace velto::Disinstalla {

// Each block names its operation and a number, then its fixed count of
// arguments. A path is acted on only from inside its folder: the script
// enters the folder, checks that the folder it stands in is still the one
// named (no link swapped in since the plan was checked), and then touches the
// single name in it, so a parent replaced afterwards changes nothing. Items
// moved to the Trash are given back to the person. The script ends with 0
// once it has run, so a refused password is told apart from a failed block;
// the caller judges each item by what is left afterwards.
const char* const copioneDisinstalla = R"SH(nomeSemplice() { case $1 in ''|.|..|*/*) return 1;; esac; return 0; }
dentro() { cd -P -- "$1" 2>/dev/null && [ "$(pwd -P)" = "$1" ]; }
while [ $# -ge 2 ]; do
  op=$1; shift
  case $op in
  togli)
    [ $# -ge 2 ] || exit 3
    d=$1; b=$2; shift 2
    ( dentro "$d" && nomeSemplice "$b" && /usr/bin/rm -rf --one-file-system -- "./$b" ) 2>/dev/null
    ;;
  cestina)
    [ $# -ge 6 ] || exit 3
    d=$1; b=$2; c=$3; n=$4; u=$5; g=$6; shift 6
    case $u:$g in *[!0-9:]*|:*|*:) exit 3;; esac
    ( dentro "$d" && nomeSemplice "$b" && nomeSemplice "$n" && [ ! -L "$c" ] &&
      [ "$(/usr/bin/stat -c %u -- "$c")" = "$u" ] && /usr/bin/mv -n -- "./$b" "$c/$n" &&
      dentro "$c" && /usr/bin/chown -hR -- "$u:$g" "./$n" ) 2>/dev/null
    ;;
  apt)
    [ $# -ge 1 ] || exit 3
    case $1 in -*) exit 3;; esac
    DEBIAN_FRONTEND=noninteractive /usr/bin/apt-get remove -y -q "$1" </dev/null >/dev/null 2>&1; shift
    ;;
  *) exit 3;;
  esac
done
exit 0)SH";

std::vector<std::string> rimozioniSimulate(const std::string& uscita) {
    std::vector<std::string> pacchetti;
    std::istringstream righe(uscita);
    std::string riga;
    while (std::getline(righe, riga)) {
        if (!riga.starts_with("Remv ")) continue;
        const auto fine = riga.find(' ', 5);
        const std::string nome = riga.substr(5, fine == std::string::npos ? std::string::npos : fine - 5);
        if (!nome.empty()) pacchetti.push_back(nome);
    }
    return pacchetti;
}

bool nomePacchettoDebian(const std::string& nome) {
    const auto dueP = nome.find(':');
    const std::string base = nome.substr(0, dueP);
    if (base.size() < 2 || !(std::islower(static_cast<unsigned char>(base[0])) || std::isdigit(static_cast<unsigned char>(base[0]))))
        return false;
    const auto buono = [](char c) {
        return std::islower(static_cast<unsigned char>(c)) || std::isdigit(static_cast<unsigned char>(c)) || c == '+' ||
               c == '-' || c == '.';
    };
    if (!std::all_of(base.begin(), base.end(), buono)) return false;
    if (dueP == std::string::npos) return true;
    const std::string arch = nome.substr(dueP + 1);
    return !arch.empty() && std::all_of(arch.begin(), arch.end(), [](char c) {
        return std::islower(static_cast<unsigned char>(c)) || std::isdigit(static_cast<unsigned char>(c));
    });
}

bool idFlatpak(const std::string& id) {
    int parti = 0;
    std::size_t inizio = 0;
    while (inizio <= id.size()) {
        const auto fine = std::min(id.find('.', inizio), id.size());
        const std::string parte = id.substr(inizio, fine - inizio);
        if (parte.empty() || parte.front() == '-') return false;
        const bool buona = std::all_of(parte.begin(), parte.end(), [](char c) {
            const auto u = static_cast<unsigned char>(c);
            return (u < 128 && std::isalnum(u)) || c == '_' || c == '-';
        });
        if (!buona) return false;
        ++parti;
        inizio = fine + 1;
    }
    return parti >= 3;
}

}  // namespace velto::Disinstalla
