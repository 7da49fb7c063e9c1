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
    auto a = f.aiutante();
    for (const std::string e : {"com.apple.x.service", "COM.Apple.x.service", "cron.service", "systemd-logind.service",
                                "org.esempio.demone", "ab", "a b.service", "a/b.service", "-x.service", ".x.service",
                                "x\".service", "x'.service", "a@b@c.service", "x.service\n", "x.socket", ".service"}) {
        // A line break in the name never reaches the answer as a line of its own.
        const std::string atteso = "servizio non permesso: " + (e.ends_with("\n") ? e.substr(0, e.size() - 1) + "⏎" : e);
        EXPECT_EQ(a.spegniServizio(e).errore, atteso) << e;
        EXPECT_EQ(a.accendiServizio(e).errore, atteso) << e;
    }
    for (const std::string e : {"com.apple.x", "a b", "a/b", "COM.APPLE.X", "cron"})
        EXPECT_EQ(a.fermaServizio(e).errore, "servizio non permesso: " + e + ".service");
    EXPECT_EQ(chiamate(f), "");
    // Every refusal is on record, one line each.
    EXPECT_EQ(f.registro().size(), 16u + 16u + 5u);
    EXPECT_EQ(f.registro().front(), "NON cambiato system/com.apple.x.service: servizio non permesso: com.apple.x.service");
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
    EXPECT_EQ(a.spegniServizio("org.esempio.service").errore, systemctl + ": non c'è");
    EXPECT_EQ(f.registro().back(), "spento system/org.esempio.service: " + systemctl + ": non c'è");
    strumentoCheAnnota(f, "usr/bin/systemctl", 5);
    EXPECT_EQ(a.accendiServizio("org.esempio.service").errore, systemctl + " è uscito con 5");
}

// An uninstalled app's system service is switched off as the services page
// does, and the answer is the manager's own word on whether it still runs.
TEST(ServiziAiutante, FermareUnServizioLoSpegneEPoiLoRichiede) {
    struct Caso {
        const char* nome;
        int attivo;   // is-active's status: 0 while the unit runs
        std::optional<std::string> errore;
    } casi[] = {
        {"spento", 3, std::nullopt},
        {"ancora acceso", 0, "il gestore dei servizi lo dice ancora acceso"},
    };
    for (const auto& c : casi) {
        prova::AiutanteDiProva f;
        const fs::path log = f / "chiamate.txt";
        prova::scriviStrumentoFinto(f / "usr/bin/systemctl", "echo \"$@\" >> \"" + log.string() +
                                                              "\"; [ \"$1\" = is-active ] && exit " +
                                                              std::to_string(c.attivo) + "; exit 0");
        EXPECT_EQ(f.aiutante().fermaServizio("org.esempio").errore, "solo sul sistema vero");
        EXPECT_EQ(chiamate(f), "");
        f.sistemaVero = true;
        EXPECT_EQ(f.aiutante().fermaServizio("org.esempio").errore, c.errore) << c.nome;
        EXPECT_EQ(chiamate(f), "disable --now -- org.esempio.service\nis-active --quiet -- org.esempio.service\n") << c.nome;
        EXPECT_EQ(f.registro().back(), c.errore ? "fermato system/org.esempio.service (Disinstalla app): " + *c.errore
                                                : "fermato system/org.esempio.service (Disinstalla app)")
            << c.nome;
    }
}

// Installer receipts are the other system's: nothing is run, and the answer says so.
TEST(ServiziAiutante, LeRicevuteNonCiSonoENienteGira) {
    prova::AiutanteDiProva f;
    f.sistemaVero = true;
    strumentoCheAnnota(f, "usr/sbin/pkgutil");
    EXPECT_EQ(f.aiutante().dimenticaPacchetto("org.esempio.pkg").errore,
              "su questo sistema non ci sono ricevute d'installazione da dimenticare");
    EXPECT_EQ(chiamate(f), "");
}

}  // namespace
}  // namespace velto
