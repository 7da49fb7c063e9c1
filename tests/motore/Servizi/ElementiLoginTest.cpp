// Login items: the autostart entries read, sorted and taken off, with the
// cleaning log's section.
#include "motore/Servizi/ElementiLogin.h"

#include <gtest/gtest.h>

#include "motore/Avvio/AvvioAllAccesso.h"
#include "motore/Sentinella/Sentinella.h"
#include "piattaforma/AvvioVelto.h"
#include "piattaforma/ElementiAccesso.h"
#include "piattaforma/Impostazioni.h"
#include "supporto/Fixture.h"

namespace fs = std::filesystem;

namespace velto {
namespace {

std::string voce(const std::string& nome, const std::string& exec) {
    return "[Desktop Entry]\nType=Application\nName=" + nome + "\nExec=" + exec + "\n";
}

TEST(ElementiLogin, LetturaOrdinataEPercorsi) {
    prova::LuoghiDiProva l;
    ::unsetenv("XDG_CONFIG_HOME");
    const fs::path tutti = l.radice() / "etc/xdg/autostart";
    prova::scriviFile(tutti / "b.desktop", voce("beta", "/usr/bin/beta"));
    prova::scriviFile(tutti / "a.desktop", voce("gamma", "/usr/bin/gamma -x"));
    prova::scriviFile(tutti / "c.desktop", voce("Alpha \"q\"", "env A=1 /opt/alpha"));
    const auto letti = ElementiLogin::leggi();
    ASSERT_TRUE(std::holds_alternative<std::vector<ElementoLogin>>(letti));
    const auto& e = std::get<std::vector<ElementoLogin>>(letti);
    ASSERT_EQ(e.size(), 3u);
    EXPECT_EQ(e[0], (ElementoLogin{"Alpha \"q\"", "/opt/alpha", false, "c.desktop", false, "env A=1 /opt/alpha"}));
    EXPECT_EQ(e[1].nome, "beta");
    EXPECT_EQ(e[2].nome, "gamma");
    EXPECT_EQ(e[2].id(), "gamma|/usr/bin/gamma");
}

TEST(ElementiLogin, NessunaVoceENessunErrore) {
    prova::LuoghiDiProva l;
    ::unsetenv("XDG_CONFIG_HOME");
    const auto letti = ElementiLogin::leggi();
    ASSERT_TRUE(std::holds_alternative<std::vector<ElementoLogin>>(letti));
    EXPECT_TRUE(std::get<std::vector<ElementoLogin>>(letti).empty());
}

TEST(ElementiLogin, TogliereDueDoveIlSecondoNonSiToglieERimettere) {
    prova::LuoghiDiProva l;
    ::unsetenv("XDG_CONFIG_HOME");
    const fs::path tutti = l.radice() / "etc/xdg/autostart";
    const fs::path mia = l.casa() / ".config/autostart";
    prova::scriviFile(tutti / "a.desktop", voce("A", "/usr/bin/a"));
    prova::scriviFile(tutti / "b.desktop", voce("B\\n2", "/usr/bin/b"));
    // A link planted in the user's folder is never written through.
    fs::create_directories(mia);
    fs::create_symlink(tutti / "b.desktop", mia / "b.desktop");
    const auto e = std::get<std::vector<ElementoLogin>>(ElementiLogin::leggi());
    ASSERT_EQ(e.size(), 2u);
    const auto [tolti, saltati] = ElementiLogin::togli(e);
    EXPECT_EQ(tolti, (std::vector<std::string>{"A"}));
    // The entry's "\n" is a line break, shown on the page and in the log as every name's.
    EXPECT_EQ(saltati, (std::vector<std::string>{"B⏎2: la voce è un collegamento: Velto la lascia com'è"}));
    const std::string r = prova::leggiFile(l.luoghi().registroPulizie());
    EXPECT_NE(r.find(" · App tolte dall'accesso\n\n- Non si apre più da sola: A\n- SALTATA: B⏎2: la voce"),
              std::string::npos)
        << r;
    const auto dopo = std::get<std::vector<ElementoLogin>>(ElementiLogin::leggi());
    ASSERT_EQ(dopo.size(), 2u) << "the item taken off stays listed";
    EXPECT_TRUE(dopo[0].spento);
    EXPECT_EQ(dopo[0].voce, "a.desktop");
    EXPECT_FALSE(dopo[1].spento);
    EXPECT_EQ(ElementiLogin::rimetti("a.desktop"), std::nullopt);
    const auto rimessi = std::get<std::vector<ElementoLogin>>(ElementiLogin::leggi());
    ASSERT_EQ(rimessi.size(), 2u);
    EXPECT_FALSE(rimessi[0].spento);
    // Switching back on is logged like switching off, and so is a refusal.
    EXPECT_EQ(ElementiLogin::rimetti("../b.desktop"), "nome di voce non valido");
    const std::string dopoRimessi = prova::leggiFile(l.luoghi().registroPulizie());
    EXPECT_NE(dopoRimessi.find(" · App rimesse all'accesso\n\n- Si apre di nuovo da sola: A\n"), std::string::npos)
        << dopoRimessi;
    EXPECT_NE(dopoRimessi.find(" · App rimesse all'accesso\n\n- SALTATA: ../b.desktop: nome di voce non valido\n"),
              std::string::npos)
        << dopoRimessi;
}

// A start of the installed app as far as its own entry goes: the watchdog's
// start-up with the real entry under the fixture home, its folder watch off.
Sentinella::Accesso unAvvio() {
    Sentinella::Ospite o;
    o.installata = [] { return true; };
    o.accesso.stato = [] { return avvioVeltoAcceso() ? Sentinella::Accesso::si : Sentinella::Accesso::no; };
    o.accesso.spento = [] { return avvioVeltoSpento(); };
    o.accesso.registra = [] { return registraAvvioVelto(); };
    o.accesso.togli = [] { return togliAvvioVelto(); };
    Sentinella s(std::move(o));
    s.accendi(std::nullopt);
    return s.accesso();
}

ElementoLogin velto() {
    const auto letti = ElementiLogin::leggi();
    for (const auto& e : std::get<std::vector<ElementoLogin>>(letti))
        if (e.voce == voceAvvioVelto().filename()) return e;
    ADD_FAILURE() << "Velto is not among the login items";
    return {};
}

// Velto switched off on the login-items page is the person's wish, as it is
// from Impostazioni' own switch: the next start leaves the entry off and the
// setting says so; switched on again there, it opens at login again.
TEST(ElementiLogin, VeltoSpentoQuiRestaSpentoAlProssimoAvvio) {
    prova::LuoghiDiProva l;
    ::unsetenv("XDG_CONFIG_HOME");
    Impostazioni::condivise().scrivi("sentinella.accesa", {false});
    ASSERT_EQ(unAvvio(), Sentinella::Accesso::si) << "the first start writes the entry";

    EXPECT_EQ(ElementiLogin::togli({velto()}).first, std::vector<std::string>{"Velto"});
    EXPECT_EQ(avvioAllAccessoVoluto(), false);
    EXPECT_EQ(unAvvio(), Sentinella::Accesso::no);
    EXPECT_TRUE(avvioVeltoSpento()) << prova::leggiFile(voceAvvioVelto());
    EXPECT_TRUE(velto().spento);

    EXPECT_EQ(ElementiLogin::rimetti(velto().voce), std::nullopt);
    EXPECT_EQ(avvioAllAccessoVoluto(), true);
    EXPECT_EQ(unAvvio(), Sentinella::Accesso::si);

    // Switched off by the desktop's own settings while the wish said yes, in
    // either way a desktop writes it: the start takes that as the wish, it does
    // not write the entry back, and the page lists Velto off with its way back.
    const std::string scritta = prova::leggiFile(voceAvvioVelto());
    std::string senzaGnome = scritta;
    const std::string acceso = "X-GNOME-Autostart-enabled=true";
    ASSERT_NE(senzaGnome.find(acceso), std::string::npos) << scritta;
    senzaGnome.replace(senzaGnome.find(acceso), acceso.size(), "X-GNOME-Autostart-enabled=false");
    for (const std::string& spenta : {conNascosta(scritta, true), senzaGnome}) {
        SCOPED_TRACE(spenta);
        prova::scriviFile(voceAvvioVelto(), spenta);
        EXPECT_EQ(unAvvio(), Sentinella::Accesso::no);
        EXPECT_TRUE(avvioVeltoSpento());
        EXPECT_EQ(avvioAllAccessoVoluto(), false);
        EXPECT_EQ(prova::leggiFile(voceAvvioVelto()), spenta);
        EXPECT_TRUE(velto().spento);
        EXPECT_EQ(ElementiLogin::rimetti(velto().voce), std::nullopt);
        EXPECT_EQ(avvioAllAccessoVoluto(), true);
        EXPECT_EQ(unAvvio(), Sentinella::Accesso::si);
    }
}

}  // namespace
}  // namespace velto
