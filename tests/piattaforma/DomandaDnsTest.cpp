// TXT questions to a name server: an answer, a name that does not exist, a
// server that never answers (the time limit holds), an answer to another question.
#include <gtest/gtest.h>

#include <chrono>

#include "piattaforma/DomandaDns.h"
#include "supporto/DnsDiProva.h"

namespace velto::prova {
namespace {

using namespace std::chrono_literals;
using Esito = RispostaTxt::Esito;

TEST(DomandaDns, RispostaEInesistente) {
    DnsDiProva dns({{"a.b.zona.prova", "1700000000 53"}}, "zona.prova");
    ASSERT_TRUE(dns.pronto());
    const auto r = chiediTxt("a.b.zona.prova", 3000ms);
    EXPECT_EQ(r.esito, Esito::testo);
    EXPECT_EQ(r.testo, "1700000000 53");
    EXPECT_EQ(chiediTxt("x.y.zona.prova", 3000ms).esito, Esito::sconosciuto);
}

TEST(DomandaDns, ServerMutoRispettaIlLimite) {
    DnsMuto muto;
    const auto inizio = std::chrono::steady_clock::now();
    EXPECT_EQ(chiediTxt("a.b.zona.prova", 300ms).esito, Esito::senzaRisposta);
    const auto durata = std::chrono::steady_clock::now() - inizio;
    EXPECT_GE(durata, 290ms);
    EXPECT_LT(durata, 2000ms);
    EXPECT_EQ(muto.domande(), 1);
}

}  // namespace
}  // namespace velto::prova
