// The Qt face of the AI-junk state: the slow work runs on real threads and its
// result reaches the state on the main thread, told through the signal.
#include "interfaccia/SpazzaturaAI/StatoAI.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <QThread>
#include <atomic>
#include <memory>
#include <thread>

#include "../AppDiProva.h"
#include "piattaforma/Processi.h"

namespace velto {
namespace {

TEST(StatoAI, LaRicercaTornaSulFiloPrincipaleEAvvisa) {
    prova::appDiProva();
    std::atomic<bool> fuoriDalPrincipale = false;
    ServiziStatoAI servizi;
    servizi.costruisci = [&](const std::optional<AnalisiSpazio>&) {
        fuoriDalPrincipale = QThread::currentThread() != qApp->thread();
        AnalisiAI a;
        StrumentoAI s;
        s.id = "ollama";
        VoceSpazio v;
        v.id = "modello";
        v.consigliato = true;
        s.voci.push_back(v);
        a.strumenti.push_back(s);
        return a;
    };
    StatoAI stato(servizi);
    std::vector<MotoreStatoAI::Campo> avvisi;
    QObject::connect(&stato, &StatoAI::cambiato, [&](MotoreStatoAI::Campo c) {
        EXPECT_EQ(QThread::currentThread(), qApp->thread());
        avvisi.push_back(c);
    });
    stato.motore().avviaRicerca();
    ASSERT_TRUE(prova::aspettaFinche([&] { return !stato.motore().cerca(); }));
    EXPECT_TRUE(fuoriDalPrincipale);
    EXPECT_EQ(stato.motore().scelte(), (std::set<std::string>{"modello"}));
    using C = MotoreStatoAI::Campo;
    EXPECT_EQ(avvisi, (std::vector<C>{C::esito, C::cerca, C::analisi, C::scelte, C::cerca}));
}

// A state that goes while its search still runs (a page's own state, a
// test's) waits for it: the search reads the services the state holds.
TEST(StatoAI, UnaRicercaInCorsoFiniscePrimaCheLoStatoSeNeVada) {
    prova::appDiProva();
    auto via = std::make_shared<std::atomic<bool>>(false);
    auto finita = std::make_shared<std::atomic<bool>>(false);
    ServiziStatoAI servizi;
    servizi.costruisci = [via, finita](const std::optional<AnalisiSpazio>&) {
        while (!*via) std::this_thread::yield();
        *finita = true;
        return AnalisiAI{};
    };
    // The search is let go once this thread sleeps, as it does waiting in the
    // state's end; a state that did not wait is gone by then, and this thread
    // sleeps only later, joining the releaser.
    const auto principale = ::getpid();   // the test's own thread
    auto liberatore = std::thread([via, principale] {
        const TabellaProcessi fili("/proc/self/task");
        while (!(fili.stato(principale) && fili.stato(principale)->stato == 'S')) std::this_thread::yield();
        *via = true;
    });
    {
        StatoAI stato(servizi);
        stato.motore().avviaRicerca();
    }
    EXPECT_TRUE(*finita) << "the state went while its search was still reading its services";
    liberatore.join();
}

}  // namespace
}  // namespace velto
