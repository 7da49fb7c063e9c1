#pragma once
// Temporary folders for fixture homes and system roots, fake tools, and running
// the test executable as a process.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "piattaforma/Impostazioni.h"
#include "piattaforma/Luoghi.h"
#include "piattaforma/Processo.h"

namespace velto::prova {

// A fresh temporary folder, removed with everything inside when it goes out of scope.
class CartellaTemporanea {
public:
    CartellaTemporanea();
    ~CartellaTemporanea();
    CartellaTemporanea(const CartellaTemporanea&) = delete;
    CartellaTemporanea& operator=(const CartellaTemporanea&) = delete;
    const std::filesystem::path& percorso() const { return percorso_; }
    std::filesystem::path operator/(const std::filesystem::path& p) const { return percorso_ / p; }

private:
    std::filesystem::path percorso_;
};

// Writes a file (creating its folders) with the given bytes.
void scriviFile(const std::filesystem::path& p, const std::string& contenuto);
std::string leggiFile(const std::filesystem::path& p);
// A file that holds `byte` allocated bytes without writing them (creating its folders).
void fileAllocato(const std::filesystem::path& p, long long byte);
// A shell script made executable at `p` (a fake tool under a fixture root).
void scriviStrumentoFinto(const std::filesystem::path& p, const std::string& corpoSh);

// A fixture with a home and a system root, installed as the process's places
// while it lives, with the user's settings store bound to its home; the
// previous places and store come back when it ends.
class LuoghiDiProva {
public:
    LuoghiDiProva();
    ~LuoghiDiProva();
    const std::filesystem::path& casa() const { return luoghi_.casa; }
    const std::filesystem::path& radice() const { return luoghi_.radice; }
    const Luoghi& luoghi() const { return luoghi_; }

private:
    CartellaTemporanea cartella_;
    Luoghi precedenti_;
    Luoghi luoghi_;
    std::shared_ptr<Impostazioni> impostazioniPrecedenti_;
};

struct EsitoEseguibile {
    int stato = -1;
    std::string uscita;
    std::string errore;
};
// Runs the test executable (the product's entry) with the given arguments,
// HOME and system root, the XDG folders under that home and without a display
// unless `ambiente` gives them;
// a variable in `ambiente` replaces the one of the same name.
// The same run as a request, for a test that starts it and reads it while it runs.
RichiestaProcesso richiestaVeltoDiProva(const std::vector<std::string>& argomenti, const std::filesystem::path& casa,
                                        const std::filesystem::path& radice, std::vector<std::string> ambiente = {});
EsitoEseguibile eseguiVeltoDiProva(const std::vector<std::string>& argomenti,
                                   const std::filesystem::path& casa, const std::filesystem::path& radice,
                                   std::vector<std::string> ambiente = {});

}  // namespace velto::prova
