/*
 * Checks that work scheduled with a pause runs later and on the interface's thread, whether it was
 * asked for there or from a worker thread.
 */
#include "interfaccia/Puntini/PianificatoreQt.h"

#include <gtest/gtest.h>

#include <QThread>

#include <thread>
#include <vector>

#include "interfaccia/AppDiProva.h"

namespace velto::prova {
namespace {

using namespace std::chrono_literals;

TEST(PianificatoreQt, IlLavoroGiraSulFiloDellInterfacciaDopoLaPausa) {
    QApplication& app = appDiProva();
    PianificatoreQt p;
    std::vector<bool> sulPrincipale;
    auto lavoro = [&] { sulPrincipale.push_back(QThread::currentThread() == app.thread()); };
    p.dopo(20ms, lavoro);
    std::thread altro([&] { p.dopo(20ms, lavoro); });   // asked from a worker thread too
    altro.join();
    // The join did not turn this thread's event loop, so nothing can have been delivered here yet.
    EXPECT_TRUE(sulPrincipale.empty()) << "a pause never runs the work at once";
    ASSERT_TRUE(aspettaFinche([&] { return sulPrincipale.size() == 2; }));
    EXPECT_EQ(sulPrincipale, (std::vector<bool>{true, true}));
}

}  // namespace
}  // namespace velto::prova
