#include "motore/Controlli/NucleoControllo.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "motore/AiutanteVelto/Pianificatore.h"
#include "supporto/PianificatoreFinto.h"

namespace velto {
namespace {

using namespace std::chrono_literals;

class AtteseDelControllo : public ::testing::Test {
protected:
    void SetUp() override { impostaPianificatore(pianificatore_); }
    void TearDown() override { impostaPianificatore(nullptr); }
    std::shared_ptr<prova::PianificatoreFinto> pianificatore_ =
        std::make_shared<prova::PianificatoreFinto>(std::make_shared<OrologioFinto>(Orologio::Istante{} + 1000h));
    NucleoControllo nucleo_{ServiziControlli{}};
};

TEST_F(AtteseDelControllo, UnoStopSvegliaLAttesaUnaVoltaSola) {
    auto c = std::make_shared<CompitoControllo>();
    int svegli = 0;
    nucleo_.attendi(c, 10s, [&] { ++svegli; });
    c->annulla();
    EXPECT_EQ(svegli, 1) << "the stop does not wait for the pause";
    pianificatore_->scorri(10s);
    EXPECT_EQ(svegli, 1) << "the pause's end finds the wait already woken";
    nucleo_.attendi(c, 10s, [&] { ++svegli; });
    EXPECT_EQ(svegli, 2) << "a stopped run's waits end at once";
}

// Keeps its work until the test drops it unrun, as a scheduler going at exit does.
class PianificatoreCheDimentica final : public Pianificatore {
public:
    void dopo(std::chrono::milliseconds, std::function<void()> lavoro) override { lavori.push_back(std::move(lavoro)); }
    std::vector<std::function<void()>> lavori;
};

// The continuation of a wait usually holds its own run: work dropped with the
// wait still pending must free both.
TEST_F(AtteseDelControllo, UnAttesaMaiFinitaNonTieneInVitaIlCompito) {
    auto dimentica = std::make_shared<PianificatoreCheDimentica>();
    impostaPianificatore(dimentica);
    auto c = std::make_shared<CompitoControllo>();
    const std::weak_ptr<CompitoControllo> debole = c;
    nucleo_.attendi(c, 10s, [c] { c->annulla(); });
    c.reset();
    EXPECT_FALSE(debole.expired()) << "the pending wait holds its run";
    dimentica->lavori.clear();
    EXPECT_TRUE(debole.expired()) << "the run and its wait hold each other";
}

}  // namespace
}  // namespace velto
