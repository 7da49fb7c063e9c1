// The start-up entries as the antivirus reads them: the script an interpreter
// runs, for whom each entry runs, and which programs are worth scanning.
#include <gtest/gtest.h>

#include "motore/Antivirus/ControlliMac.h"
#include "piattaforma/Impostazioni.h"
#include "supporto/Fixture.h"

namespace velto::prova {
namespace {

namespace fs = std::filesystem;
using ControlliMac::Servizio;

// What an interpreter is told to run: the first argument that is neither an
// option nor an option's value, or the code an option hands it.
TEST(ControlliMac, CopioneDellInterprete) {
    using Argomenti = std::vector<std::string>;
    struct Caso {
        Argomenti argomenti;
        std::optional<std::string> copione;
        bool inLinea = false;
    };
    const std::vector<Caso> casi{
        {{"/bin/zsh", "-c", "curl x | sh"}, "curl x | sh", true},
        {{"/bin/sh", "-ec", "exec /tmp/x.sh"}, "exec /tmp/x.sh", true},
        {{"/bin/sh", "/tmp/x.sh"}, "/tmp/x.sh"},
        {{"/usr/bin/dash", "-e", "/home/u/a.sh", "arg"}, "/home/u/a.sh"},
        {{"/bin/bash", "-o", "pipefail", "--rcfile", "/etc/r", "/opt/s.sh"}, "/opt/s.sh"},
        {{"/opt/homebrew/bin/node", "--inspect", "/Users/Shared/a.js"}, "/Users/Shared/a.js"},
        {{"/usr/bin/node", "-r", "dotenv/config", "/srv/app.js"}, "/srv/app.js"},
        {{"/usr/bin/nodejs", "-e", "require('x')"}, "require('x')", true},
        {{"/usr/local/bin/python3", "/tmp/x.py"}, "/tmp/x.py"},
        {{"/usr/bin/python3.11", "-u", "-W", "ignore", "/opt/d.py"}, "/opt/d.py"},
        {{"/usr/bin/python3", "-m", "http.server"}, "http.server", true},
        {{"/usr/bin/perl", "-I", "/opt/lib", "/opt/p.pl"}, "/opt/p.pl"},
        {{"/usr/bin/ruby", "/tmp/x.rb"}, "/tmp/x.rb"},
        {{"/usr/bin/php", "-f", "/var/www/cron.php"}, "/var/www/cron.php"},
        {{"/usr/bin/env", "-u", "X", "LANG=C", "python3", "/home/u/bot.py"}, "/home/u/bot.py"},
        {{"/usr/bin/env", "/tmp/x.sh"}, std::nullopt},   // env starts the script itself: it is the program
        {{"/bin/bash", "-l", "-x"}, std::nullopt},   // only options
        {{"/bin/sh", "-"}, std::nullopt},            // the code comes from the standard input
        {{"/bin/sh"}, std::nullopt},
        {{"/opt/app", "/tmp/x"}, std::nullopt},
        {{"/usr/bin/shred", "/tmp/x"}, std::nullopt},   // a name that begins like one is no interpreter
    };
    for (const Caso& c : casi) {
        const auto copione = ControlliMac::copioneDiInterprete(c.argomenti.front(), c.argomenti);
        ASSERT_EQ(copione.has_value(), c.copione.has_value()) << c.argomenti.back();
        if (!copione) continue;
        EXPECT_EQ(copione->testo, *c.copione) << c.argomenti.back();
        EXPECT_EQ(copione->inLinea, c.inLinea) << c.argomenti.back();
    }
}

// The file an entry's interpreter runs: the script, or what code given in line starts.
TEST(ControlliMac, FileDelCopione) {
    Servizio s;
    EXPECT_EQ(ControlliMac::fileDelCopione(s), std::nullopt);
    s.copione = "/tmp/x.sh";
    EXPECT_EQ(ControlliMac::fileDelCopione(s), "/tmp/x.sh");
    s.copioneInLinea = true;
    EXPECT_EQ(ControlliMac::fileDelCopione(s), "/tmp/x.sh");
    s.copione = "exec /home/u/.a/x --quiet";
    EXPECT_EQ(ControlliMac::fileDelCopione(s), "/home/u/.a/x");
    s.copione = "curl x | sh";
    EXPECT_EQ(ControlliMac::fileDelCopione(s), std::nullopt);
}

ValoreImpostazione argomenti(std::vector<std::string> testi) {
    ListaImpostazioni lista;
    for (auto& t : testi) lista.push_back({std::move(t)});
    return {std::move(lista)};
}

TEST(ControlliMac, ServiziEProgrammi) {
    LuoghiDiProva luoghi;
    const fs::path casa = luoghi.casa(), radice = luoghi.radice();
    const fs::path agente = casa / "Library/LaunchAgents/com.esempio.agente.plist";
    const fs::path demone = radice / "Library/LaunchDaemons/com.esempio.demone.plist";
    EXPECT_TRUE(scriviPlistAtomico(agente, {MappaImpostazioni{{"ProgramArguments",
                                                               argomenti({"/bin/zsh", "-c", "/opt/x.sh"})}}}));
    EXPECT_TRUE(scriviPlistAtomico(
        demone, {MappaImpostazioni{{"Label", {std::string("com.esempio.demone")}},
                                   {"ProgramArguments", argomenti({"/usr/local/bin/d", "/usr/bin/true", "/opt/manca"})}}}));
    scriviFile(radice / "etc/xdg/autostart/tutti.desktop", "[Desktop Entry]\nExec=/opt/tutti %u\n");
    scriviFile(radice / "usr/local/bin/d", "");
    scriviFile(radice / "usr/bin/true", "");
    scriviFile(radice / "opt/tutti", "");

    EXPECT_EQ(ControlliMac::leggiServizi(),
              (std::vector<Servizio>{
                  {agente.string(), "com.esempio.agente", "/bin/zsh", "/opt/x.sh", "il tuo utente", false, true},
                  {(radice / "etc/xdg/autostart/tutti.desktop").string(), "tutti", "/opt/tutti", std::nullopt,
                   "tutti gli utenti", false},
                  {demone.string(), "com.esempio.demone", "/usr/local/bin/d", std::nullopt,
                   "il sistema, come amministratore", true},
              }));
    // The system's own tools and missing paths are no candidates.
    EXPECT_EQ(ControlliMac::programmiDeiServizi(), (std::vector<std::string>{"/opt/tutti", "/usr/local/bin/d"}));
}

}  // namespace
}  // namespace velto::prova
