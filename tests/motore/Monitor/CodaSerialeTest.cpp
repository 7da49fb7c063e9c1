#include "motore/Monitor/CodaSeriale.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <future>
#include <string>

#include "supporto/InFiglio.h"

namespace velto {
namespace {

// A forked child has none of the parent's threads: it must still get its work
// done on the queue, and only its own: what the parent had queued is the
// parent's to run, and running it in the child too would do it twice.
// The parent's queue goes on as before.
TEST(CodaSeriale, UnFiglioForkatoHaLaSuaCoda) {
    CodaSeriale coda;
    std::string fatto;
    std::promise<void> libera;
    std::promise<void> partito;
    coda.asincrona([&] {
        partito.set_value();
        libera.get_future().wait();
        fatto += "a";
    });
    coda.asincrona([&] { fatto += "b"; });
    partito.get_future().wait();   // the queue's thread is busy with "a" and "b" waits

    const int esito = prova::inFiglio([&] {
        alarm(60);   // a child stuck on a missing thread ends by a signal, not by hanging the run
        coda.sincrona([&] { fatto += "c"; });
        return fatto == "c" ? 0 : 1;
    });
    EXPECT_EQ(esito, 0);

    libera.set_value();
    coda.sincrona([&] { fatto += "d"; });
    EXPECT_EQ(fatto, "abd");
}

}  // namespace
}  // namespace velto
