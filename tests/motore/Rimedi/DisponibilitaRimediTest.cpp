// Whether a remedy is offered here: it needs what it works on on this
// computer, looked for before anything runs.
#include "motore/Rimedi/DisponibilitaRimedi.h"

#include <gtest/gtest.h>

#include "motore/Rimedi/TestiRimedi.h"
#include "supporto/Fixture.h"

namespace velto::prova {
namespace {

TEST(DisponibilitaRimedi, LaCacheDNSSoloDoveLaTieneSystemdResolved) {
    LuoghiDiProva luoghi;
    EXPECT_EQ(motivoNonDisponibile("dns"), std::optional<std::string>(dnsNonQui));
    // A file of that name is no running resolver.
    scriviFile(luoghi.luoghi().diSistema(cartellaResolved), "x");
    EXPECT_EQ(motivoNonDisponibile("dns"), std::optional<std::string>(dnsNonQui));
    std::filesystem::remove(luoghi.luoghi().diSistema(cartellaResolved));
    std::filesystem::create_directories(luoghi.luoghi().diSistema(cartellaResolved));
    EXPECT_EQ(motivoNonDisponibile("dns"), std::nullopt);
}

}  // namespace
}  // namespace velto::prova
