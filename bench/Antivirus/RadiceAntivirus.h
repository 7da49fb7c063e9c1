#pragma once
// A fixture system root for the antivirus benchmarks: the product's rules
// copied beside it and a home inside it, set as the process's places while
// the object lives and removed afterwards.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "piattaforma/Luoghi.h"

namespace velto::bench {

inline void scriviFile(const std::filesystem::path& p, const std::string& contenuto) {
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << contenuto;
}

struct RadiceAntivirus {
    std::filesystem::path cartella;
    // `conElastic`: the Elastic rules' stand-in too, as a full scan loads them.
    RadiceAntivirus(const char* nome, bool conElastic) {
        namespace fs = std::filesystem;
        cartella = fs::temp_directory_path() / (std::string("velto-bench-") + nome + "-" + std::to_string(getpid()));
        const Luoghi prodotto = Luoghi::diQuestoProcesso();
        Luoghi l = prodotto;
        l.radice = cartella / "radice";
        l.casa = l.radice / "home/u";
        l.risorse = cartella / "risorse";
        fs::create_directories(l.risorse);
        fs::create_directories(l.casa);
        fs::copy(prodotto.risorse / "XProtect.bundle", l.risorse / "XProtect.bundle", fs::copy_options::recursive);
        if (conElastic) fs::copy_file(prodotto.risorse / "elastic-macos.yar", l.risorse / "elastic-macos.yar");
        impostaLuoghi(l);
    }
    ~RadiceAntivirus() { std::filesystem::remove_all(cartella); }
    RadiceAntivirus(const RadiceAntivirus&) = delete;
    RadiceAntivirus& operator=(const RadiceAntivirus&) = delete;
};

}  // namespace velto::bench
