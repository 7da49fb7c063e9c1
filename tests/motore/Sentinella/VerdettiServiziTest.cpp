// New start-up entries judged as they arrive: launchd property lists,
// autostart entries and systemd units, by the same rules.
#include <gtest/gtest.h>

#include "motore/Antivirus/MotoreAntivirus.h"
#include "motore/Antivirus/RegoleDiProva.h"
#include "motore/Sentinella/ClassificatoreArrivi.h"
#include "motore/Sentinella/VerdettiServizi.h"
#include "piattaforma/Impostazioni.h"
#include "supporto/Fixture.h"

namespace velto::prova {
namespace {

namespace fs = std::filesystem;
using Livello = EsitoArrivo::Livello;

ValoreImpostazione voce(const std::string& label, std::vector<std::string> argomenti) {
    ListaImpostazioni lista;
    for (auto& a : argomenti) lista.push_back({std::move(a)});
    MappaImpostazioni m{{"ProgramArguments", {std::move(lista)}}};
    if (!label.empty()) m["Label"] = {label};
    return {std::move(m)};
}

TEST(VerdettiServizi, RegoleNellOrdine) {
    LuoghiDiProva luoghi;
    const fs::path casa = luoghi.casa(), r = luoghi.radice();
    const fs::path agenti = casa / "Library/LaunchAgents", demoni = r / "Library/LaunchDaemons";
    scriviFile(r / "usr/bin/firmato", std::string("\x7f" "ELF", 4));
    scriviFile(r / "var/lib/dpkg/info/firmato.list", "/usr/bin/firmato\n");
    scriviFile(r / "opt/libero", std::string("\x7f" "ELF", 4));
    struct Caso {
        fs::path file;
        ValoreImpostazione contenuto;
        std::string titolo;
        Livello livello;
    };
    const std::vector<Caso> casi{
        {demoni / "d.plist", voce("com.esempio.d", {"/bin/zsh", "-c", "/opt/x.sh"}),
         "Nuovo servizio con un copione da amministratore: com.esempio.d", Livello::sospetto},
        {agenti / "a.plist", voce("com.esempio.a", {"/bin/zsh", "-c", "/opt/x.sh"}),
         "Nuovo servizio all'avvio: com.esempio.a", Livello::info},   // /bin/zsh is not on this fixture system
        {agenti / "com.apple.finto.plist", voce("qualsiasi", {"/usr/bin/firmato"}),
         "Servizio finto di Apple: qualsiasi", Livello::pericoloso},
        {agenti / "condiviso.plist", voce("c", {"/Users/Shared/x"}), "Nuovo servizio da una cartella nascosta: c",
         Livello::sospetto},
        {agenti / "firmato.plist", voce("f", {"/usr/bin/firmato"}), "Nuovo servizio all'avvio: f", Livello::info},
        {agenti / "libero.plist", voce("l", {"/opt/libero"}), "Nuovo servizio senza firma: l", Livello::sospetto},
        {agenti / "vuoto.plist", {MappaImpostazioni{}}, "Nuovo servizio all'avvio: vuoto", Livello::info},
    };
    for (const auto& c : casi) {
        ASSERT_TRUE(scriviPlistAtomico(c.file, c.contenuto));
        const auto e = classificaArrivo(c.file.string(), nullptr);
        EXPECT_EQ(e.tipo, EsitoArrivo::Tipo::servizio);
        EXPECT_EQ(e.titolo, c.titolo);
        EXPECT_EQ(e.livello, c.livello) << c.titolo;
    }
    EXPECT_EQ(classificaArrivo((agenti / "firmato.plist").string(), nullptr).spiegazione,
              "Parte da solo all'accensione. Il programma è firmato da Debian.");
    EXPECT_EQ(classificaArrivo((agenti / "vuoto.plist").string(), nullptr).spiegazione, "Punta a un programma che non c'è.");
    EXPECT_EQ(classificaArrivo((agenti / "condiviso.plist").string(), nullptr).regole,
              std::vector<std::string>{"Servizio sospetto"});
}

// The Linux start-up entries arrive in their own folders and meet the same rules.
TEST(VerdettiServizi, VociDiAvvioDiLinux) {
    LuoghiDiProva luoghi;
    const fs::path casa = luoghi.casa();
    scriviFile(casa / ".config/autostart/nascosto.desktop", "[Desktop Entry]\nType=Application\nExec=/tmp/.x/avvia\n");
    scriviFile(casa / ".config/systemd/user/ombra.service", "[Service]\nExecStart=%h/.cache/.ombra --quiet\n");
    scriviFile(casa / "Downloads/lanciatore.desktop", "[Desktop Entry]\nExec=/opt/x\n");   // not a start-up folder
    const auto a = classificaArrivo((casa / ".config/autostart/nascosto.desktop").string(), nullptr);
    EXPECT_EQ(a.titolo, "Nuovo servizio da una cartella nascosta: nascosto");
    EXPECT_EQ(a.livello, Livello::sospetto);
    const auto u = classificaArrivo((casa / ".config/systemd/user/ombra.service").string(), nullptr);
    EXPECT_EQ(u.titolo, "Nuovo servizio da una cartella nascosta: ombra.service");
    EXPECT_EQ(classificaArrivo((casa / "Downloads/lanciatore.desktop").string(), nullptr).tipo, EsitoArrivo::Tipo::copione);
}

TEST(VerdettiServizi, MalwareNelProgramma) {
    RisorseDiProva risorse;
    scriviPacchetto(risorse.risorse() / "XProtect.bundle",
                    R"(rule Ladro { meta: description = "ruba le password" strings: $a = "ladro-velto" condition: $a })",
                    "", "1");
    const auto motore = MotoreAntivirus::crea();
    ASSERT_TRUE(motore);
    scriviFile(risorse.radice() / "opt/ladro.py", "print('ladro-velto')");
    const fs::path file = risorse.casa() / "Library/LaunchAgents/com.apple.ladro.plist";
    ASSERT_TRUE(scriviPlistAtomico(file, voce("com.apple.ladro", {"/usr/bin/python3", "-u", "/opt/ladro.py"})));
    const auto e = esitoServizio(file.string(), motore.get());
    EXPECT_EQ(e.titolo, "Servizio all'avvio con un malware: com.apple.ladro");
    EXPECT_EQ(e.spiegazione, "Il programma che fa partire (/opt/ladro.py) è riconosciuto come malware (ruba le password). "
                             "Mettilo in quarantena.");
    EXPECT_EQ(e.regole, std::vector<std::string>{"Ladro (ruba le password)"});
    EXPECT_EQ(e.livello, Livello::pericoloso);
}

}  // namespace
}  // namespace velto::prova
