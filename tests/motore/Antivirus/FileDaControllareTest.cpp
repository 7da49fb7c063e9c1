#include "motore/Antivirus/FileDaControllare.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "motore/Antivirus/ScansioneAntivirus.h"
#include "supporto/Fixture.h"

namespace velto {
namespace {
namespace fs = std::filesystem;
using prova::scriviFile;
constexpr long long MB = 1'000'000;

void eseguibile(const fs::path& p) { fs::permissions(p, fs::perms::owner_exec, fs::perm_options::add); }

void vecchioDiGiorni(const fs::path& p, int giorni) {
    fs::last_write_time(p, fs::file_time_type::clock::now() - std::chrono::hours(24 * giorni));
}

bool contiene(const std::vector<std::string>& lista, const fs::path& p) {
    return std::find(lista.begin(), lista.end(), p.string()) != lista.end();
}

class FileDaControllareProva : public ::testing::Test {
protected:
    void TearDown() override { fermataRichiesta = false; }
    fs::path casa(const char* p) const { return l_.casa() / p; }
    fs::path radice(const char* p) const { return l_.radice() / p; }
    prova::LuoghiDiProva l_;
};

TEST_F(FileDaControllareProva, ArriviPerTagliaEdEta) {
    prova::fileAllocato(casa("Downloads/immagine.dmg"), 20 * MB);
    prova::fileAllocato(casa("Downloads/programma"), 20 * MB);
    eseguibile(casa("Downloads/programma"));
    prova::fileAllocato(casa("Downloads/grosso.sh"), 20 * MB);
    prova::fileAllocato(casa("Downloads/documento.pdf"), 5 * MB);
    scriviFile(casa("Downloads/vecchio.txt"), "x");
    vecchioDiGiorni(casa("Downloads/vecchio.txt"), 31);
    for (ModoAntivirus modo : {ModoAntivirus::arrivi, ModoAntivirus::veloce, ModoAntivirus::profonda}) {
        SCOPED_TRACE(std::string(testoModo(modo)));
        const auto lista = fileDaControllare(modo);
        EXPECT_FALSE(contiene(lista, casa("Downloads/immagine.dmg")));
        EXPECT_TRUE(contiene(lista, casa("Downloads/programma")));
        EXPECT_TRUE(contiene(lista, casa("Downloads/grosso.sh")));
        EXPECT_TRUE(contiene(lista, casa("Downloads/documento.pdf")));
        EXPECT_EQ(contiene(lista, casa("Downloads/vecchio.txt")), modo != ModoAntivirus::arrivi);
    }
}

TEST_F(FileDaControllareProva, ProfondaSoloCioCheGiraFuoriDaiPostiEsclusi) {
    scriviFile(radice("Library/Apple/strumento"), "x");
    eseguibile(radice("Library/Apple/strumento"));
    scriviFile(casa("Library/Developer/CoreSimulator/sim"), "x");
    eseguibile(casa("Library/Developer/CoreSimulator/sim"));
    scriviFile(radice("Library/Altro/strumento"), "x");
    eseguibile(radice("Library/Altro/strumento"));
    scriviFile(radice("Library/Altro/dati.txt"), "x");
    scriviFile(casa("progetti/build/app"), "x");
    eseguibile(casa("progetti/build/app"));
    scriviFile(casa("progetti/note.py"), "x");
    scriviFile(casa(".local/share/velto/Quarantena/1/virus"), "x");
    eseguibile(casa(".local/share/velto/Quarantena/1/virus"));
    scriviFile(casa("Downloads/Quarantena/x"), "x");   // the quarantine's name elsewhere is no quarantine
    fs::create_symlink(radice("Library/Altro/strumento"), casa("progetti/collegamento"));
    const auto lista = fileDaControllare(ModoAntivirus::profonda);
    EXPECT_FALSE(contiene(lista, radice("Library/Apple/strumento")));
    EXPECT_FALSE(contiene(lista, casa("Library/Developer/CoreSimulator/sim")));
    EXPECT_TRUE(contiene(lista, radice("Library/Altro/strumento")));
    EXPECT_FALSE(contiene(lista, radice("Library/Altro/dati.txt")));
    EXPECT_TRUE(contiene(lista, casa("progetti/build/app")));
    EXPECT_TRUE(contiene(lista, casa("progetti/note.py")));
    EXPECT_FALSE(contiene(lista, casa(".local/share/velto/Quarantena/1/virus")));
    EXPECT_TRUE(contiene(lista, casa("Downloads/Quarantena/x")));
    EXPECT_FALSE(contiene(lista, casa("progetti/collegamento")));
    EXPECT_EQ(std::count(lista.begin(), lista.end(), radice("Library/Altro/strumento").string()), 1);
}

TEST_F(FileDaControllareProva, VeloceSoloAppCambiateDaPoco) {
    scriviFile(radice("Applications/Nuova.app/Contents/MacOS/Nuova"), "x");
    eseguibile(radice("Applications/Nuova.app/Contents/MacOS/Nuova"));
    scriviFile(radice("Applications/Vecchia.app/Contents/MacOS/Vecchia"), "x");
    eseguibile(radice("Applications/Vecchia.app/Contents/MacOS/Vecchia"));
    // A helper changed deep inside does not make the app recent.
    scriviFile(radice("Applications/Vecchia.app/Contents/Helpers/a/b/aiuto"), "x");
    eseguibile(radice("Applications/Vecchia.app/Contents/Helpers/a/b/aiuto"));
    for (const char* p : {"Applications/Vecchia.app/Contents/MacOS/Vecchia", "Applications/Vecchia.app/Contents/MacOS",
                          "Applications/Vecchia.app/Contents/Helpers", "Applications/Vecchia.app/Contents"})
        vecchioDiGiorni(radice(p), 40);
    const auto lista = fileDaControllare(ModoAntivirus::veloce);
    EXPECT_TRUE(contiene(lista, radice("Applications/Nuova.app/Contents/MacOS/Nuova")));
    EXPECT_FALSE(contiene(lista, radice("Applications/Vecchia.app/Contents/MacOS/Vecchia")));
    EXPECT_FALSE(contiene(lista, radice("Applications/Vecchia.app/Contents/Helpers/a/b/aiuto")));
}

TEST_F(FileDaControllareProva, ArriviLaScrivaniaSoloInCimaEUnaFermataNonCammina) {
    scriviFile(casa("Desktop/nuovo.txt"), "x");
    scriviFile(casa("Desktop/sotto/dentro.txt"), "x");
    scriviFile(casa("Library/LaunchAgents/agente.plist"), "x");
    scriviFile(casa("Downloads/nuovo.txt"), "x");
    auto lista = fileDaControllare(ModoAntivirus::arrivi);
    EXPECT_TRUE(contiene(lista, casa("Desktop/nuovo.txt")));
    EXPECT_FALSE(contiene(lista, casa("Desktop/sotto/dentro.txt")));
    EXPECT_TRUE(contiene(lista, casa("Library/LaunchAgents/agente.plist")));
    fermataRichiesta = true;
    lista = fileDaControllare(ModoAntivirus::arrivi);
    // The programs running on this machine come in too; of the home, only the first file.
    std::erase_if(lista, [&](const std::string& p) { return !p.starts_with(casa("").string()); });
    EXPECT_EQ(lista, std::vector<std::string>{casa("Desktop/nuovo.txt").string()});
}

}  // namespace
}  // namespace velto
