#pragma once
// A temporary home and system root set as the process's places while the
// object lives, removed with everything in them afterwards.
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "piattaforma/Luoghi.h"

namespace velto::bench {

class Casa {
public:
    explicit Casa(const std::string& prefisso = "velto-bench-") {
        std::string modello = (std::filesystem::temp_directory_path() / (prefisso + "XXXXXX")).string();
        if (!mkdtemp(modello.data())) std::abort();
        cartella_ = modello;
        std::filesystem::create_directories(cartella_ / "casa");
        std::filesystem::create_directories(cartella_ / "radice");
        Luoghi l = luoghi();
        l.casa = cartella_ / "casa";
        l.radice = cartella_ / "radice";
        l.datiUtente = l.casa / ".local/share";
        l.configUtente = l.casa / ".config";
        l.cacheUtente = l.casa / ".cache";
        impostaLuoghi(l);
    }
    ~Casa() {
        std::error_code ec;
        std::filesystem::remove_all(cartella_, ec);
    }
    Casa(const Casa&) = delete;
    Casa& operator=(const Casa&) = delete;
    std::filesystem::path casa() const { return cartella_ / "casa"; }

private:
    std::filesystem::path cartella_;
};

}  // namespace velto::bench
