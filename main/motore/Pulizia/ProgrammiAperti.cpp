#include "motore/Pulizia/ProgrammiAperti.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>

namespace velto {
namespace {

bool soloCifre(const char* nome) {
    if (!*nome) return false;
    for (; *nome; ++nome) {
        if (!std::isdigit(static_cast<unsigned char>(*nome))) return false;
    }
    return true;
}

// The file name of the process's executable; empty for kernel threads and for
// processes that cannot be read.
std::string nomeEseguibile(const std::string& cartellaProcesso) {
    std::error_code ec;
    std::string exe = std::filesystem::read_symlink(cartellaProcesso + "/exe", ec).string();
    if (ec || exe.empty()) return {};
    constexpr std::string_view cancellato = " (deleted)";
    if (exe.ends_with(cancellato)) exe.erase(exe.size() - cancellato.size());
    return std::filesystem::path(exe).filename().string();
}

}  // namespace

std::string minuscolo(std::string testo) {
    for (char& c : testo) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return testo;
}

std::set<std::string> nomiProgrammiInCorso(bool soloMiei) {
    std::set<std::string> nomi;
    DIR* proc = ::opendir("/proc");
    if (!proc) return nomi;
    const uid_t io = ::getuid();
    while (const dirent* voce = ::readdir(proc)) {
        if (!soloCifre(voce->d_name)) continue;
        const std::string cartella = std::string("/proc/") + voce->d_name;
        if (soloMiei) {
            struct stat st{};
            if (::stat(cartella.c_str(), &st) != 0 || st.st_uid != io) continue;
        }
        const std::string nome = nomeEseguibile(cartella);
        if (!nome.empty()) nomi.insert(minuscolo(nome));
    }
    ::closedir(proc);
    return nomi;
}

std::set<std::string> nomiAppAperte() { return nomiProgrammiInCorso(true); }

std::optional<std::string> primoProgrammaInUso(const std::vector<std::string>& nomi) {
    if (nomi.empty()) return std::nullopt;
    const std::set<std::string> inCorso = nomiProgrammiInCorso(false);
    for (const auto& n : nomi) {
        if (inCorso.contains(minuscolo(n))) return n;
    }
    return std::nullopt;
}

}  // namespace velto
