// Velto's own files follow the XDG base folders: a relative or empty variable
// is ignored, an absolute one is taken as it is, even when it names a file
// (then making the folder fails later, on the area's own failure path). The
// user's own folders are those the desktop names, with the English ones.
#include "piattaforma/Luoghi.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "piattaforma/CartelleXdg.h"
#include "piattaforma/Impostazioni.h"
#include "supporto/Fixture.h"

namespace velto {
namespace {

namespace fs = std::filesystem;
using prova::CartellaTemporanea;
using prova::leggiFile;
using prova::scriviFile;

// The process's variables set for one case and put back afterwards.
class Ambiente {
public:
    void imposta(const char* nome, const std::optional<std::string>& valore) {
        if (!prima_.contains(nome)) {
            const char* v = std::getenv(nome);
            prima_[nome] = v ? std::optional<std::string>(v) : std::nullopt;
        }
        if (valore) ::setenv(nome, valore->c_str(), 1);
        else ::unsetenv(nome);
    }
    ~Ambiente() {
        for (const auto& [nome, valore] : prima_) {
            if (valore) ::setenv(nome.c_str(), valore->c_str(), 1);
            else ::unsetenv(nome.c_str());
        }
    }

private:
    std::map<std::string, std::optional<std::string>> prima_;
};

TEST(LuoghiXdg, VariabiliRelativeVuoteSuUnFileOImpostate) {
    CartellaTemporanea t;
    const fs::path casa = t / "casa";
    const fs::path altrove = t / "altrove";
    const fs::path file = t / "un-file";
    scriviFile(file, "dati di qualcun altro");
    struct Caso {
        const char* nome;
        std::optional<std::string> valore;
        fs::path config, dati, cache;   // the base folders expected
    };
    const Caso casi[] = {
        {"non impostate", std::nullopt, casa / ".config", casa / ".local/share", casa / ".cache"},
        {"vuote", std::string(), casa / ".config", casa / ".local/share", casa / ".cache"},
        {"relative", std::string("relativa/cartella"), casa / ".config", casa / ".local/share", casa / ".cache"},
        {"impostate", altrove.string(), altrove, altrove, altrove},
        {"su un file", file.string(), file, file, file},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        Ambiente a;
        a.imposta("HOME", casa.string());
        for (const char* v : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"}) a.imposta(v, c.valore);
        const Luoghi l = Luoghi::diQuestoProcesso();
        EXPECT_EQ(l.preferenze(), c.config / "velto/com.zelk.velto.plist");
        EXPECT_EQ(l.avvioAutomatico(), c.config / "autostart");
        EXPECT_EQ(l.supportoApp(), c.dati / "velto");
        EXPECT_EQ(l.registroPulizie(), c.dati / "velto/Registro.md");
        EXPECT_EQ(l.quarantenaUtente(), c.dati / "velto/Quarantena");
        EXPECT_EQ(l.cestino(), c.dati / "Trash");
        EXPECT_EQ(l.cacheApp(), c.cache / "velto");
        EXPECT_TRUE(l.preferenzeGlobali().empty()) << "no system-wide settings file here";
    }
}

TEST(LuoghiXdg, UnaCasaSpostataPortaConSeLeCartelleNonImpostate) {
    Luoghi l;
    l.casa = "/casa/io";
    EXPECT_EQ(l.cacheApp(), "/casa/io/.cache/velto");
    EXPECT_EQ(l.mostrato(l.quarantenaUtente()), "~/.local/share/velto/Quarantena");
    EXPECT_EQ(l.mostrato("/altrove/velto"), "/altrove/velto");
    EXPECT_EQ(l.mostrato("/casa/iomio/x"), "/casa/iomio/x") << "a name that only begins like the home";
    l.cacheUtente = "/veloce";
    EXPECT_EQ(l.cacheApp(), "/veloce/velto");
}

TEST(LuoghiXdg, ImpostazioniSuUnFileNonPerdonoNienteENonToccanoLaCasa) {
    CartellaTemporanea t;
    const fs::path file = t / "un-file";
    scriviFile(file, "dati di qualcun altro");
    Luoghi l;
    l.casa = t / "casa";
    l.configUtente = file;
    Impostazioni i(l.preferenze());
    i.scrivi("aspetto", ValoreImpostazione{std::string("scuro")});
    EXPECT_EQ(i.testo("aspetto"), "scuro") << "the value stays for this session";
    EXPECT_EQ(leggiFile(file), "dati di qualcun altro");
    EXPECT_FALSE(fs::exists(t / "casa/Library"));
    EXPECT_FALSE(fs::exists(t / "casa/.config"));
}

// The desktop's own folder comes first, the English one follows only when it
// exists, and with no desktop name the English default stands even when missing.
TEST(LuoghiCartelleUtente, DelDesktopPoiInglesiCheEsistono) {
    CartellaTemporanea t;
    Luoghi l;
    l.casa = t / "casa";
    l.configUtente = t / "conf";
    fs::create_directories(l.casa / "Scaricati");
    fs::create_directories(l.casa / "Movies");
    fs::create_directories(l.casa / "Pictures");
    scriviFile(t / "conf/user-dirs.dirs", "XDG_DOWNLOAD_DIR=\"$HOME/Scaricati\"\nXDG_DESKTOP_DIR=\"$HOME/Scrivania/\"\n"
                                         "XDG_PICTURES_DIR=\"$HOME/Pictures\"\nXDG_DOCUMENTS_DIR=\"/altrove/Documenti\"\n");
    fs::create_directories(l.casa / "Desktop");
    using V = std::vector<fs::path>;
    EXPECT_EQ(cartelleUtente(l, CartellaUtente::scaricati), V{l.casa / "Scaricati"}) << "no ~/Downloads here";
    EXPECT_EQ(cartelleUtente(l, CartellaUtente::scrivania), (V{l.casa / "Scrivania", l.casa / "Desktop"}));
    EXPECT_EQ(cartelleUtente(l, CartellaUtente::immagini), V{l.casa / "Pictures"}) << "named once";
    EXPECT_EQ(cartelleUtente(l, CartellaUtente::documenti), V{l.casa / "Documents"}) << "outside the home: the default";
    EXPECT_EQ(cartelleUtente(l, CartellaUtente::video), (V{l.casa / "Videos", l.casa / "Movies"}));
    // No user-dirs.dirs at all: the English names.
    l.configUtente = t / "vuota";
    EXPECT_EQ(cartelleUtente(l, CartellaUtente::scaricati), V{l.casa / "Downloads"});
}

}  // namespace
}  // namespace velto
