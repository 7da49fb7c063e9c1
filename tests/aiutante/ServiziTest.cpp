#include <gtest/gtest.h>

#include "SupportoAiutante.h"
#include "supporto/DpkgDiProva.h"

namespace velto {
namespace {

namespace fs = std::filesystem;

// A fake tool that writes its arguments, one call per line, and exits with `stato`.
void strumentoCheAnnota(const prova::AiutanteDiProva& f, const std::string& dove, int stato = 0) {
    prova::scriviStrumentoFinto(f / dove, "echo \"$@\" >> \"" + (f / "chiamate.txt").string() + "\"\nexit " +
                                              std::to_string(stato));
}

std::string chiamate(const prova::AiutanteDiProva& f) {
    return fs::exists(f / "chiamate.txt") ? prova::leggiFile(f / "chiamate.txt") : "";
}

TEST(ServiziAiutante, FormaDelleEtichette) {
    const std::string lettere121 = "a" + std::string(120, 'b');
    struct Caso {
        std::string etichetta;
        bool permessa;
    };
    const std::vector<Caso> casi{
        {"com.esempio.demone", true},
        {"ab", false},
        {"abc", true},
        {lettere121, true},
        {lettere121 + "c", false},
        {"com.apple.mdworker", false},
        {"COM.Apple.mdworker", false},
        {"Com.apple.x", false},
        {"com.applex.demone", true},
        {"con spazio", false},
        {"con/barra", false},
        {"-inizia.col.trattino", false},
        {".inizia.col.punto", false},
        {"accentat\xC3\xA0", false},
        {std::string("nul\0lo", 6), false},
        {"", false},
    };
    for (const auto& c : casi) EXPECT_EQ(Aiutante::etichettaPermessa(c.etichetta), c.permessa) << c.etichetta;
    EXPECT_TRUE(Aiutante::pacchettoPermesso("a" + std::string(150, 'b')));
    EXPECT_FALSE(Aiutante::pacchettoPermesso("a" + std::string(151, 'b')));
    EXPECT_FALSE(Aiutante::pacchettoPermesso("com.APPLE.pkg.Safari"));
}

// Units of the base system (the packages of priority required, important and
// standard) stand where Apple's own jobs stand: never switched.
void sistemaDiBase(const prova::AiutanteDiProva& f) {
    prova::scriviDpkgDiProva(f.radice(), {{"cron", "important", {"/lib/systemd/system/cron.service"}},
                                          {"systemd", "required", {"/usr/lib/systemd/system/systemd-logind.service"}},
                                          {"docker.io", "optional", {"/lib/systemd/system/docker.service"}}});
}

TEST(ServiziAiutante, NomiRifiutatiNonEseguonoNulla) {
    prova::AiutanteDiProva f;
    f.sistemaVero = true;
    sistemaDiBase(f);
    strumentoCheAnnota(f, "usr/bin/systemctl");
    strumentoCheAnnota(f, "bin/launchctl");
    strumentoCheAnnota(f, "usr/sbin/pkgutil");
    auto a = f.aiutante();
    for (const std::string e : {"com.apple.x.service", "COM.Apple.x.service", "cron.service", "systemd-logind.service",
                                "org.esempio.demone", "ab", "a b.service", "a/b.service", "-x.service", ".x.service",
                                "x\".service", "x'.service", "a@b@c.service", "x.service\n", "x.socket", ".service"}) {
        // A line break in the name never reaches the answer as a line of its own.
        const std::string atteso = "servizio non permesso: " + (e.ends_with("\n") ? e.substr(0, e.size() - 1) + "⏎" : e);
        EXPECT_EQ(a.spegniServizio(e).errore, atteso) << e;
        EXPECT_EQ(a.accendiServizio(e).errore, atteso) << e;
    }
    for (const std::string e : {"com.apple.x", "ab", "a b", "a/b", "COM.APPLE.X"}) {
        EXPECT_EQ(a.fermaServizio(e).errore, "servizio non permesso: " + e);
        EXPECT_EQ(a.dimenticaPacchetto(e).errore, "ricevuta non permessa: " + e);
    }
    EXPECT_EQ(chiamate(f), "");
    EXPECT_TRUE(f.registro().empty());
}

TEST(ServiziAiutante, SpegnereEAccendereUnaUnitaDiSistema) {
    prova::AiutanteDiProva f;
    sistemaDiBase(f);
    strumentoCheAnnota(f, "usr/bin/systemctl");
    auto a = f.aiutante();
    for (const std::string u : {"docker.service", "getty@tty9.service", "foo\\x2dbar.service", "a:b_c.service"}) {
        EXPECT_EQ(a.spegniServizio(u).errore, std::nullopt) << u;
        EXPECT_EQ(a.accendiServizio(u).errore, std::nullopt) << u;
    }
    EXPECT_EQ(chiamate(f),
              "disable --now -- docker.service\nenable --now -- docker.service\n"
              "disable --now -- getty@tty9.service\nenable --now -- getty@tty9.service\n"
              "disable --now -- foo\\x2dbar.service\nenable --now -- foo\\x2dbar.service\n"
              "disable --now -- a:b_c.service\nenable --now -- a:b_c.service\n");
    EXPECT_EQ(f.registro().front(), "spento system/docker.service");
    EXPECT_EQ(f.registro().back(), "acceso system/a:b_c.service");
}

// An instance is its template, an alias is the unit it names (by a link in
// the unit folders or by the unit's own Alias=), and the helper's own units
// are never switched off, under whatever name they come.
TEST(ServiziAiutante, IstanzeAliasEUnitaProprieGiudicateDaCioCheSono) {
    prova::AiutanteDiProva f;
    prova::scriviDpkgDiProva(f.radice(), {{"systemd", "required",
                                           {"/lib/systemd/system/getty@.service", "/lib/systemd/system/serial-getty@.service",
                                            "/lib/systemd/system/autovt@.service",
                                            "/lib/systemd/system/systemd-timesyncd.service",
                                            "/lib/systemd/system/systemd-logind.service"}},
                                          {"docker.io", "optional", {"/lib/systemd/system/docker.service"}}});
    prova::scriviFile(f.radice() / "lib/systemd/system/systemd-timesyncd.service",
                      "[Service]\nExecStart=/lib/systemd/systemd-timesyncd\n[Install]\nWantedBy=sysinit.target\n"
                      "Alias=dbus-org.freedesktop.timesync1.service\n");
    const fs::path etc = f.radice() / "etc/systemd/system";
    fs::create_directories(etc);
    fs::create_symlink("/lib/systemd/system/systemd-logind.service", etc / "accesso.service");
    fs::create_symlink("/etc/systemd/system/accesso.service", etc / "accesso-bis.service");   // a link to a link
    fs::create_symlink("/opt/velto/lib/systemd/system/com.zelk.velto.aiutante.service", etc / "innocuo.service");
    fs::create_symlink("/lib/systemd/system/docker.service", etc / "contenitori.service");
    strumentoCheAnnota(f, "usr/bin/systemctl");
    auto a = f.aiutante();
    for (const std::string u : {"getty@tty1.service", "serial-getty@ttyS0.service", "autovt@tty2.service",
                                "dbus-org.freedesktop.timesync1.service", "accesso.service", "accesso-bis.service",
                                "com.zelk.velto.aiutante.service", "innocuo.service"})
        EXPECT_EQ(a.spegniServizio(u).errore, "servizio non permesso: " + u) << u;
    EXPECT_EQ(chiamate(f), "");
    for (const std::string u : {"docker.service", "contenitori.service", "getty2@tty1.service"})
        EXPECT_EQ(a.spegniServizio(u).errore, std::nullopt) << u;
    EXPECT_EQ(chiamate(f), "disable --now -- docker.service\ndisable --now -- contenitori.service\n"
                           "disable --now -- getty2@tty1.service\n");
}

TEST(ServiziAiutante, SystemctlMancanteOFallitoDaIlTestoDelloStrumento) {
    prova::AiutanteDiProva f;
    auto a = f.aiutante();
    const std::string systemctl = (f / "usr/bin/systemctl").string();
    EXPECT_EQ(a.spegniServizio("org.esempio.service").errore, systemctl + ": No such file or directory");
    EXPECT_EQ(f.registro().back(), "spento system/org.esempio.service: " + systemctl + ": No such file or directory");
    strumentoCheAnnota(f, "usr/bin/systemctl", 5);
    EXPECT_EQ(a.accendiServizio("org.esempio.service").errore, systemctl + " è uscito con 5");
}

TEST(ServiziAiutante, FermareRispondeBeneAncheQuandoLaunchctlFallisce) {
    prova::AiutanteDiProva f;
    strumentoCheAnnota(f, "bin/launchctl", 113);
    EXPECT_EQ(f.aiutante().fermaServizio("org.esempio").errore, "solo sul sistema vero");
    EXPECT_EQ(chiamate(f), "");
    f.sistemaVero = true;
    EXPECT_EQ(f.aiutante().fermaServizio("org.esempio").errore, std::nullopt);
    EXPECT_EQ(chiamate(f), "bootout system/org.esempio\n");
    EXPECT_EQ(f.registro().back(), "fermato system/org.esempio (Disinstalla app)");
}

TEST(ServiziAiutante, DimenticareUnaRicevuta) {
    prova::AiutanteDiProva f;
    EXPECT_EQ(f.aiutante().dimenticaPacchetto("org.esempio.pkg").errore, "solo sul sistema vero");
    f.sistemaVero = true;
    const std::string pkgutil = (f / "usr/sbin/pkgutil").string();
    EXPECT_EQ(f.aiutante().dimenticaPacchetto("org.esempio.pkg").errore, pkgutil + ": No such file or directory");
    strumentoCheAnnota(f, "usr/sbin/pkgutil");
    EXPECT_EQ(f.aiutante().dimenticaPacchetto("org.esempio.pkg").errore, std::nullopt);
    EXPECT_EQ(chiamate(f), "--forget org.esempio.pkg\n");
    EXPECT_EQ(f.registro().back(), "dimenticata la ricevuta org.esempio.pkg");
}

}  // namespace
}  // namespace velto
