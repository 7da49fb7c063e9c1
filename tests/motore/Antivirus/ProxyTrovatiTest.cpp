// The proxies of a desktop: each place a proxy is set in, planted in a fixture
// root and home (the desktop's tools as fake scripts), is named with its
// place; a source whose tool is missing or fails, where settings may be
// stored, is said not read, never "nessuno". apt's configuration is read as
// apt reads it: nested keys, comments, the names its folder takes.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "motore/Antivirus/ConfigurazioneApt.h"
#include "motore/Antivirus/ProxyTrovati.h"
#include "supporto/Fixture.h"

namespace velto::prova {
namespace {

namespace fs = std::filesystem;
using Livello = ControlloMac::Livello;

// gsettings as GNOME's own tool answers for the proxy schema, in mode `modo`
// with an HTTPS proxy, and a password the row must never show.
std::string gsettingsCon(const std::string& modo, const std::string& pac = "") {
    return "[ \"$1 $2\" = 'list-recursively org.gnome.system.proxy' ] || exit 3\n"
           "cat <<'FINE'\n"
           "org.gnome.system.proxy autoconfig-url '" + pac + "'\n"
           "org.gnome.system.proxy mode '" + modo + "'\n"
           "org.gnome.system.proxy.http authentication-password 'segreta'\n"
           "org.gnome.system.proxy.http host ''\n"
           "org.gnome.system.proxy.http port 8080\n"
           "org.gnome.system.proxy.https host 'gnome.lan'\n"
           "org.gnome.system.proxy.https port 3128\n"
           "org.gnome.system.proxy.socks host ''\n"
           "org.gnome.system.proxy.socks port 0\n"
           "FINE\n";
}

struct Caso {
    const char* cosa;
    std::function<void(const LuoghiDiProva&)> pianta;
    std::vector<std::string> ambiente;
    GruppoControllo gruppo;
    Livello livello;
    std::string valore;
    std::vector<std::string> dettagli;
};

TEST(ProxyTrovati, OgniLuogoDiUnProxyColSuoNome) {
    using G = GruppoControllo;
    const auto r = [](const LuoghiDiProva& l) { return l.radice(); };
    const std::vector<Caso> casi{
        {"nothing set anywhere", [](const LuoghiDiProva&) {}, {"PATH=/usr/bin", "no_proxy=localhost"}, G::configurazioni,
         Livello::ok, "nessuno", {}},
        {"the session's environment, a password in it",
         [](const LuoghiDiProva&) {}, {"https_proxy=http://anna:segreta@10.0.0.1:3128", "http_proxy="},
         G::configurazioni, Livello::attenzione, "acceso",
         {"http://anna:***@10.0.0.1:3128 · variabile https_proxy della sessione"}},
        {"the user's environment.d and the system's /etc/environment",
         [r](const LuoghiDiProva& l) {
             scriviFile(l.casa() / ".config/environment.d/50-proxy.conf", "# mio\nhttp_proxy=\"http://casa.lan:8080\"\n");
             scriviFile(l.casa() / ".config/environment.d/note.txt", "http_proxy=http://non-letto\n");
             scriviFile(r(l) / "etc/environment", "PATH=\"/usr/bin\"\nexport ALL_PROXY=socks5://sistema.lan:1080\n");
         },
         {}, G::configurazioni, Livello::attenzione, "acceso",
         {"http://casa.lan:8080 · variabile http_proxy in ~/.config/environment.d/50-proxy.conf",
          "socks5://sistema.lan:1080 · variabile ALL_PROXY in /etc/environment"}},
        {"GNOME's settings in manual mode",
         [r](const LuoghiDiProva& l) { scriviStrumentoFinto(r(l) / "usr/bin/gsettings", gsettingsCon("manual")); }, {},
         G::configurazioni, Livello::attenzione, "acceso", {"gnome.lan:3128 · impostazioni di rete di GNOME (https)"}},
        {"GNOME's settings with a configuration script",
         [r](const LuoghiDiProva& l) {
             scriviStrumentoFinto(r(l) / "usr/bin/gsettings", gsettingsCon("auto", "http://wpad.lan/proxy.pac"));
         },
         {}, G::configurazioni, Livello::attenzione, "acceso",
         {"configurazione automatica da http://wpad.lan/proxy.pac · impostazioni di rete di GNOME"}},
        {"GNOME's settings off", [r](const LuoghiDiProva& l) { scriviStrumentoFinto(r(l) / "usr/bin/gsettings", gsettingsCon("none")); },
         {}, G::configurazioni, Livello::ok, "nessuno", {}},
        {"gsettings without GNOME's schema: no such settings here",
         [r](const LuoghiDiProva& l) {
             scriviStrumentoFinto(r(l) / "usr/bin/gsettings", "echo 'No such schema \"org.gnome.system.proxy\"' >&2; exit 1");
         },
         {}, G::configurazioni, Livello::ok, "nessuno", {}},
        {"gsettings that fails", [r](const LuoghiDiProva& l) { scriviStrumentoFinto(r(l) / "usr/bin/gsettings", "exit 4"); }, {},
         G::nonControllato, Livello::info, "lettura incompleta", {"impostazioni di rete di GNOME"}},
        {"gsettings with no store, answering its defaults from memory",
         [r](const LuoghiDiProva& l) {
             scriviStrumentoFinto(r(l) / "usr/bin/gsettings",
                                  "echo \"GLib-GIO-Message: Using the 'memory' GSettings backend.\" >&2\n" + gsettingsCon("none"));
         },
         {}, G::nonControllato, Livello::info, "lettura incompleta", {"impostazioni di rete di GNOME"}},
        {"no gsettings, dconf there", [r](const LuoghiDiProva& l) {
             scriviStrumentoFinto(r(l) / "usr/bin/dconf",
                                  "[ \"$1 $2\" = 'dump /system/proxy/' ] || exit 3\n"
                                  "printf \"[/]\\nmode='manual'\\n\\n[http]\\nhost='dconf.lan'\\nport=3128\\n\"");
         },
         {}, G::configurazioni, Livello::attenzione, "acceso", {"dconf.lan:3128 · impostazioni di rete di GNOME (http)"}},
        {"neither tool, and a settings store in the home",
         [](const LuoghiDiProva& l) { scriviFile(l.casa() / ".config/dconf/user", "GVariant"); }, {}, G::nonControllato,
         Livello::info, "lettura incompleta", {"impostazioni di rete di GNOME (qui non c'è gsettings)"}},
        {"KDE's settings",
         [](const LuoghiDiProva& l) {
             scriviFile(l.casa() / ".config/kioslaverc",
                        "[Proxy Settings]\nProxyType=1\nhttpProxy=http://kde.lan 3128\nhttpsProxy=\n");
         },
         {}, G::configurazioni, Livello::attenzione, "acceso",
         {"http://kde.lan:3128 · impostazioni di rete di KDE, ~/.config/kioslaverc"}},
        {"KDE's settings with no proxy",
         [](const LuoghiDiProva& l) {
             scriviFile(l.casa() / ".config/kioslaverc", "[Proxy Settings]\nProxyType=0\nhttpProxy=http://vecchio 3128\n");
         },
         {}, G::configurazioni, Livello::ok, "nessuno", {}},
        {"apt's proxy, nested, beside a host it reaches directly and a disabled file",
         [r](const LuoghiDiProva& l) {
             scriviFile(r(l) / "etc/apt/apt.conf.d/99proxy",
                        "// proxy della scuola\nAcquire {\n  http { Proxy \"http://apt.lan:3142\"; };\n"
                        "  http::Proxy::deb.debian.org \"DIRECT\";\n};\n");
             scriviFile(r(l) / "etc/apt/apt.conf.d/98vecchio.disabled", "Acquire::http::Proxy \"http://spento\";\n");
         },
         {}, G::configurazioni, Livello::attenzione, "acceso",
         {"http://apt.lan:3142 · Acquire::http::Proxy di apt, in /etc/apt/apt.conf.d/99proxy"}},
        {"an environment file that is there and cannot be read",
         [r](const LuoghiDiProva& l) { fs::create_directories(r(l) / "etc/environment"); }, {}, G::nonControllato,
         Livello::info, "lettura incompleta", {"/etc/environment"}},
    };
    for (const Caso& c : casi) {
        LuoghiDiProva luoghi;
        c.pianta(luoghi);
        const ControlloMac riga = rigaProxy(c.ambiente);
        EXPECT_EQ(riga.titolo, "Proxy") << c.cosa;
        EXPECT_EQ(riga.gruppo, c.gruppo) << c.cosa;
        EXPECT_EQ(riga.livello, c.livello) << c.cosa;
        EXPECT_EQ(riga.valore, c.valore) << c.cosa;
        EXPECT_EQ(riga.dettagli, c.dettagli) << c.cosa;
    }
}

TEST(ProxyTrovati, LaPasswordNonSiVedeMai) {
    EXPECT_EQ(senzaPassword("http://anna:segreta@p.lan:3128/x@y"), "http://anna:***@p.lan:3128/x@y");
    EXPECT_EQ(senzaPassword("anna:segreta@p.lan:3128"), "anna:***@p.lan:3128");
    EXPECT_EQ(senzaPassword("http://anna@p.lan:3128"), "http://anna@p.lan:3128");
    EXPECT_EQ(senzaPassword("http://p.lan:3128"), "http://p.lan:3128");
    EXPECT_EQ(senzaPassword("socks5://:x@y@p.lan"), "socks5://:***@p.lan");
}

TEST(ConfigurazioneApt, ChiaviPieneAnnidateECommenti) {
    const auto voci = vociApt(
        "# commento\nAcquire::http::Proxy \"http://a:3142\";\n/* blocco\n Acquire::ftp::Proxy \"no\"; */\n"
        "Acquire { https { Proxy \"http://b\"; }; Retries \"3\"; };\nAPT::Periodic::Enable 1;\n"
        "DPkg::Pre-Invoke { \"echo uno\"; \"echo due\"; };\nAcquire::Languages \"none\"; // coda\n");
    EXPECT_EQ(voci, (std::vector<VoceApt>{{"Acquire::http::Proxy", "http://a:3142"},
                                          {"Acquire::https::Proxy", "http://b"},
                                          {"Acquire::Retries", "3"},
                                          {"APT::Periodic::Enable", "1"},
                                          {"Acquire::Languages", "none"}}));
    // What follows an unclosed quote or comment is left out; what came before stays.
    EXPECT_EQ(vociApt("A::b \"1\";\nA::c \"senza fine;\n"), (std::vector<VoceApt>{{"A::b", "1"}}));
    EXPECT_EQ(vociApt("A::b \"1\"; /* aperto"), (std::vector<VoceApt>{{"A::b", "1"}}));
    EXPECT_TRUE(vociApt("}}};;{").empty());
    for (const char* letto : {"99proxy", "01autoremove", "70debconf", "proxy.conf", "a_b-c.d.conf"})
        EXPECT_TRUE(fileAptLetto(letto)) << letto;
    for (const char* saltato : {"99proxy.disabled", "x.dpkg-old", "proxy.conf~", ".nascosto", "con spazio", ""})
        EXPECT_FALSE(fileAptLetto(saltato)) << saltato;
}

}  // namespace
}  // namespace velto::prova
