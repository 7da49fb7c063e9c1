#include "motore/Sistema/EsecutorePrincipale.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <thread>

namespace velto {
namespace {

std::atomic<bool> uscitaIniziata{false};
std::atomic<bool> consegnato{false};
std::thread* inSfondo = nullptr;

// Registered before the executor is first used, so it runs after the
// executor's own end-of-process clean-up would have run.
void allaFine() {
    uscitaIniziata = true;
    inSfondo->join();
}

// A background thread hands its result over while exit is already under way
// (the test program's end, a quit during a rules check): the executor is
// still there, and the process ends normally.
TEST(EsecutorePrincipaleDeath, UnLavoroConsegnatoDuranteLUscitaNonTrovaMemoriaLiberata) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            std::atexit(allaFine);
            impostaEsecutorePrincipale(std::make_shared<EsecutoreImmediato>());
            inSfondo = new std::thread([] {
                while (!uscitaIniziata) std::this_thread::yield();
                esecutorePrincipale().esegui([] { consegnato = true; });
                if (!consegnato) std::_Exit(3);
            });
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace velto
