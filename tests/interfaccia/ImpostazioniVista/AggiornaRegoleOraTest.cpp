/*
 * Runs the shared rules updater twice with no host permitted and checks its outcome and its
 * signals. Each avvia() starts work that ends later, so the test waits for lavora() to turn false
 * before reading ultime(). The updater and the network setting are shared by the whole process, so
 * both are put back at the end.
 */
#include "interfaccia/ImpostazioniVista/AggiornaRegoleOra.h"

#include <gtest/gtest.h>

#include "interfaccia/AppDiProva.h"
#include "motore/Antivirus/ScaricaGitHub.h"
#include "supporto/Fixture.h"

namespace velto {
namespace {

// No host is allowed here, so the run fails at once without any network.
TEST(AggiornaRegoleOra, UnaVoltaSolaEPoiLeRighe) {
    prova::appDiProva();
    prova::LuoghiDiProva l;
    auto senzaRete = std::make_shared<RegoleAggiornate::Rete>();
    senzaRete->hostPermessi.clear();
    RegoleAggiornate::impostaRete(senzaRete);

    auto& a = AggiornaRegoleOra::condiviso();
    int cambiLavora = 0, cambiRighe = 0;
    const auto c1 = QObject::connect(&a, &AggiornaRegoleOra::lavoraCambiato, [&] { ++cambiLavora; });
    const auto c2 = QObject::connect(&a, &AggiornaRegoleOra::ultimeCambiate, [&] { ++cambiRighe; });
    a.avvia();
    EXPECT_TRUE(a.lavora());
    a.avvia();   // already running: nothing
    EXPECT_TRUE(prova::aspettaFinche([&] { return !a.lavora(); }, 30000));
    EXPECT_EQ(a.ultime(), (QStringList{"Regole di Elastic: non aggiornate (indirizzo non permesso)",
                                       "Lista nera delle estensioni: non aggiornata (indirizzo non permesso)"}));
    // One signal as the work starts and one as it ends; the avvia() made in between adds none.
    EXPECT_EQ(cambiLavora, 2);
    EXPECT_EQ(cambiRighe, 1);

    // The same lines again: observers are not told.
    a.avvia();
    EXPECT_TRUE(prova::aspettaFinche([&] { return !a.lavora(); }, 30000));
    EXPECT_EQ(cambiRighe, 1);
    // The slots hold references to this function's counters while the updater outlives them, so
    // both connections must go before returning.
    QObject::disconnect(c1);
    QObject::disconnect(c2);
    RegoleAggiornate::impostaRete(nullptr);
}

}  // namespace
}  // namespace velto
