/*
 * Checks which reason, if any, motivoDaNonToccare gives for leaving a running app alone. A table
 * of apps built by one helper goes through it with the same two application folders, and the
 * returned text is compared; no value means the app may be touched. A second test takes the owner
 * check and the fragment search by themselves.
 */
#include "motore/Monitor/DaNonToccare.h"

#include <gtest/gtest.h>

namespace velto {
namespace {

// One folder ends with a slash and the other does not. Rows from both must be accepted, yet
// /usr/share/applicationsX must not pass as a child of the first.
const std::vector<std::string> cartelle{"/usr/share/applications", "/home/io/.local/share/applications/"};

AppInEsecuzione app(std::optional<std::string> id, std::string percorso, std::string nome = "App",
                    std::optional<std::string> genitore = "systemd", int pidGenitore = 900) {
    return {std::move(id), std::move(percorso), std::move(nome), 4242, 7, std::move(genitore), pidGenitore};
}

TEST(DaNonToccare, MotivoNellOrdineGiusto) {
    const std::string usr = "/usr/share/applications/";
    const std::string mie = "/home/io/.local/share/applications/";
    struct Caso {
        AppInEsecuzione app;
        std::optional<std::string> motivo;
    };
    // Order matters where several reasons fit: the second row also lies outside the folders and
    // has bash as its parent, yet the system reason wins. As for the parent, bash or a missing
    // name at 3100 is refused, while gnome-shell, or an unknown name with number 1, is accepted.
    const std::vector<Caso> casi = {
        {app("org.gnome.Nautilus", usr + "org.gnome.Nautilus.desktop", "File"), "di sistema"},
        {app("com.apple.Safari", "/opt/x.desktop", "Terminal", "bash", 5), "di sistema"},
        {app("x", "/System/Applications/x.desktop"), "di sistema"},
        {app("com.spotify.Client", usr + "com.spotify.Client.desktop"), "protetta"},
        {app("org.videolan.VLC", usr + "vlc.desktop"), "protetta"},
        {app("com.jetbrains.CLion", usr + "clion.desktop"), "per sviluppare"},
        {app("xterm", usr + "xterm.desktop", "Terminal"), "per sviluppare"},
        {app("org.mozilla.firefox", "/opt/firefox/firefox.desktop"), "fuori dalle cartelle delle app"},
        {app("org.mozilla.firefox", "/usr/share/applicationsX/firefox.desktop"), "fuori dalle cartelle delle app"},
        {app("org.mozilla.firefox", usr + "firefox.desktop", "Firefox", "bash", 3100), "aperta da un altro programma"},
        {app("org.mozilla.firefox", usr + "firefox.desktop", "Firefox", std::nullopt, 3100),
         "aperta da un altro programma"},
        {app("org.mozilla.firefox", usr + "firefox.desktop", "Firefox", "gnome-shell", 1800), std::nullopt},
        {app("org.mozilla.firefox", mie + "firefox.desktop", "Firefox", "qualcosa", 1), std::nullopt},
        {app(std::nullopt, mie + "senza-id.desktop", "Senza id"), std::nullopt},
    };
    for (const auto& c : casi) {
        EXPECT_EQ(motivoDaNonToccare(c.app, cartelle, false), c.motivo) << c.app.id.value_or("-") << " "
                                                                        << *c.app.percorso;
    }
}

TEST(DaNonToccare, LeAppDelProprietarioSoloSullaSuaMacchina) {
    const auto nostra = app("com.zelk.qualcosa", "/usr/share/applications/q.desktop");
    EXPECT_FALSE(eAppTua(nostra, false));
    // Rules out the owner's reason alone; another reason, or none, would pass.
    EXPECT_NE(motivoDaNonToccare(nostra, cartelle, false), std::optional<std::string>("di zelk"));
    // An app without an id matches no fragment.
    EXPECT_FALSE(contieneUnFrammento(std::nullopt, DaNonToccare::frammentiProtetti()));
    EXPECT_TRUE(contieneUnFrammento("Com.Anthropic.ClaudeForDesktop", DaNonToccare::maiDaChiudere()));
}

}  // namespace
}  // namespace velto
