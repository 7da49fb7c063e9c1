// The antivirus model on the interface thread: a scan started there returns
// at once while the child works, and every change is told there.
#include "interfaccia/Antivirus/StatoAntivirusOsservato.h"

#include <gtest/gtest.h>

#include <QThread>

#include <future>
#include <thread>

#include "interfaccia/AppDiProva.h"

namespace velto {
namespace {

TEST(StatoAntivirusOsservato, LaScansioneNonFermaIlFiloDellApp) {
    prova::appDiProva();
    std::promise<void> via;
    // Shared because std::function needs a copyable callable, and a plain future captured by value
    // in esegui would make the lambda move-only.
    auto attesa = via.get_future().share();
    std::vector<std::thread> fili;
    ServiziAntivirus s;
    s.sulPrincipale = sulFiloDellApp;
    s.sfondo = [&fili](std::function<void()> f) { fili.emplace_back(std::move(f)); };
    s.esegui = [attesa](ModoAntivirus, bool, ScansioneFiglia::Figlio&,
                        std::function<void(const ScansioneFiglia::Avanzamento&)> avanzamento) {
        // Told before the wait, so the test can see the step become cerco while the child is still
        // held.
        avanzamento({0, 0, "Cerco i file"});
        attesa.wait();
        return std::optional<EsitoAntivirus>(EsitoAntivirus{});
    };
    {
        StatoAntivirus stato(s);
        StatoAntivirusOsservato osservato(stato);
        int cambi = 0;
        bool altroFilo = false;
        // With no context object the lambda runs on whichever thread emits, so currentThread()
        // here is the emitter's.
        QObject::connect(&osservato, &StatoAntivirusOsservato::cambiato, [&] {
            ++cambi;
            altroFilo = altroFilo || QThread::currentThread() != qApp->thread();
        });
        stato.corsa().scansiona(ModoAntivirus::veloce, true, {}, {});
        // The promise is still unset, so the child cannot have finished: a scansiona that waited
        // for it would hang here.
        EXPECT_EQ(stato.fase(), FaseAntivirus::scansione);
        EXPECT_TRUE(prova::aspettaFinche([&] { return stato.corsa().passo() == PassoScansione::cerco; }));
        via.set_value();
        EXPECT_TRUE(prova::aspettaFinche([&] { return stato.fase() == FaseAntivirus::risultati; }));
        EXPECT_GT(cambi, 0);
        EXPECT_FALSE(altroFilo);
    }
    for (auto& f : fili) f.join();
    // Only after the joins can no thread post more events, so this drains the last ones before the
    // next test.
    prova::smaltisciEventi();
}

}  // namespace
}  // namespace velto
