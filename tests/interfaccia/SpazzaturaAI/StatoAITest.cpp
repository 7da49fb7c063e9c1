// The Qt face of the AI-junk state: the slow work runs on real threads and its
// result reaches the state on the main thread, told through the signal.
#include "interfaccia/SpazzaturaAI/StatoAI.h"

#include <gtest/gtest.h>

#include <QThread>
#include <atomic>

#include "../AppDiProva.h"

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

}  // namespace
}  // namespace velto
