// The desktop's notification service on a private D-Bus session: what is
// sent, which presses count as ours, and a missing or refusing service.
#include "interfaccia/App/NotificheDesktop.h"

#include <gtest/gtest.h>

#include "../AppDiProva.h"
#include "BusDiProva.h"

namespace velto {
namespace {

const AvvisoVisibile arrivo{"prova", "Nuovo file arrivato", "Controllato: nessun pericolo.", "Mostra", false};

TEST(NotificheDesktop, MandaEAscoltaSoloLeProprie) {
    prova::appDiProva();
    auto bus = prova::BusDiProva::avvia();
    if (!bus) GTEST_SKIP() << "dbus-daemon non disponibile";
    prova::ServizioNotificheFinto servizio(bus->connetti("servizio"));
    NotificheDesktop notifiche(bus->connetti("cliente"));
    std::optional<TipoAvviso> premuto;
    QObject::connect(&notifiche, &NotificheDesktop::premuta, [&](std::optional<TipoAvviso> t) { premuto = t; });

    notifiche.manda(TipoAvviso::minaccia, arrivo);
    ASSERT_TRUE(prova::aspettaFinche([&] { return servizio.ricevute.size() == 1; }));
    const auto& n = servizio.ricevute.front();
    EXPECT_EQ(n.titolo, "Nuovo file arrivato");
    EXPECT_EQ(n.testo, "Controllato: nessun pericolo.");
    EXPECT_EQ(n.azioni, (QStringList{"default", "Mostra"}));

    servizio.premi(99, "default");   // another application's: nothing
    prova::lasciaGirare(50);
    EXPECT_FALSE(premuto.has_value());
    servizio.premi(1, "default");
    ASSERT_TRUE(prova::aspettaFinche([&] { return premuto.has_value(); }));
    EXPECT_EQ(premuto, TipoAvviso::minaccia);
}

// A name from outside in a notification shows what it is made of, on one
// line, as the window and the log show it.
TEST(NotificheDesktop, UnNomeNonSiTraveste) {
    prova::appDiProva();
    auto bus = prova::BusDiProva::avvia();
    if (!bus) GTEST_SKIP() << "dbus-daemon non disponibile";
    prova::ServizioNotificheFinto servizio(bus->connetti("servizio"));
    NotificheDesktop notifiche(bus->connetti("cliente"));
    notifiche.manda(TipoAvviso::minaccia, {"servizio", "Nuovo servizio: \xE2\x80\xAEtxt.exe\x07",
                                           "Parte da solo: \xE2\x80\xAEtxt.exe\x07.\nSe non è tuo, spegnilo.",
                                           "Mostra", true});
    ASSERT_TRUE(prova::aspettaFinche([&] { return servizio.ricevute.size() == 1; }));
    const auto& n = servizio.ricevute.front();
    EXPECT_EQ(n.titolo, "Nuovo servizio: \\u{202E}txt.exe\\x07");
    EXPECT_EQ(n.testo, "Parte da solo: \\u{202E}txt.exe\\x07.⏎Se non è tuo, spegnilo.");
}

TEST(NotificheDesktop, ServizioAssenteORifiutoNonFannoDanni) {
    prova::appDiProva();
    auto bus = prova::BusDiProva::avvia();
    if (!bus) GTEST_SKIP() << "dbus-daemon non disponibile";
    {
        NotificheDesktop senzaServizio(bus->connetti("cliente1"));
        senzaServizio.manda(TipoAvviso::minaccia, arrivo);
        prova::lasciaGirare(50);
    }
    prova::ServizioNotificheFinto rifiuta(bus->connetti("servizio"), true);
    NotificheDesktop notifiche(bus->connetti("cliente2"));
    bool premuta = false;
    QObject::connect(&notifiche, &NotificheDesktop::premuta, [&](std::optional<TipoAvviso>) { premuta = true; });
    notifiche.manda(TipoAvviso::minaccia, arrivo);
    prova::lasciaGirare(100);
    rifiuta.premi(0, "default");   // the refused request got no id of ours
    prova::lasciaGirare(50);
    EXPECT_FALSE(premuta);
}

}  // namespace
}  // namespace velto
