/*
 * Lets a test build helpers whose whole system is a temporary folder. Each context copies the
 * public settings as they are at that moment, so a test sets them before asking for a helper.
 * Helpers of one fixture write to the same list of lines, which the test reads back as a copy.
 */
#pragma once
// A helper working on a fixture system root, with its log lines kept in memory.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "aiutante/Aiutante.h"
#include "aiutante/NomiAiutante.h"
#include "supporto/Fixture.h"
#include "supporto/MontaggioDiProva.h"

namespace velto::prova {

class AiutanteDiProva {
public:
    AiutanteDiProva() { std::filesystem::create_directories(radice() / "var/lib"); }

    const std::filesystem::path& radice() const { return luoghi_.radice(); }
    const std::filesystem::path& casa() const { return luoghi_.casa(); }
    // The argument must have no leading slash: joining an absolute path discards the fixture root
    // and would name the real system's file.
    std::filesystem::path operator/(const std::string& relativo) const { return radice() / relativo; }
    // The helper's quarantine under the fixture root.
    std::filesystem::path quarantena() const { return *this / std::string(NomiAiutante::cartellaQuarantena).substr(1); }

    ContestoAiutante contesto(uid_t utente = 0) {
        ContestoAiutante c;
        c.file = FileSicuri(radice().string());
        c.utente = utente;
        // The callback shares ownership of the lines, so they outlive the fixture if a helper
        // does.
        c.registro = [righe = righe_](const std::string& m) {
            std::lock_guard g(righe->blocco);
            righe->testi.push_back(m);
        };
        c.sistemaVero = sistemaVero;
        c.cercaUtente = cercaUtente;
        return c;
    }
    Aiutante aiutante(uid_t utente = 0) { return Aiutante(contesto(utente)); }

    std::vector<std::string> registro() const {
        std::lock_guard g(righe_->blocco);
        return righe_->testi;
    }

    bool sistemaVero = false;
    CercaUtente cercaUtente;

private:
    struct Righe {
        std::mutex blocco;
        std::vector<std::string> testi;
    };
    LuoghiDiProva luoghi_;
    std::shared_ptr<Righe> righe_ = std::make_shared<Righe>();
};

// st_blocks counts units of 512 bytes, so 8 gives 4096. A link is measured itself, not its target,
// and -1 tells a failed lstat from an empty file.
inline std::int64_t allocatiDi(const std::filesystem::path& p) {
    struct stat st {};
    return lstat(p.c_str(), &st) == 0 ? static_cast<std::int64_t>(st.st_blocks) * 512 : -1;
}

}  // namespace velto::prova
