// Velto's own start at login: the entry it writes is one the desktop takes
// as it is, and it shows the launcher's icon.
#include <gtest/gtest.h>

#include <chrono>

#include "piattaforma/AppDesktop.h"
#include "piattaforma/AvvioVelto.h"
#include "piattaforma/Processo.h"
#include "supporto/Fixture.h"

// The launcher's source, from the generated paths of the build.
namespace velto::prova::percorsi {
extern const char* const lanciatoreVelto;
}  // namespace velto::prova::percorsi

namespace velto::prova {
namespace {

namespace fs = std::filesystem;

TEST(AvvioVelto, LaVoceScrittaPassaIlControlloConLIconaDelLanciatore) {
    LuoghiDiProva l;
    ::unsetenv("XDG_CONFIG_HOME");
    ASSERT_TRUE(registraAvvioVelto());
    const auto scritta = chiaviDelGruppo(leggiFile(voceAvvioVelto()), "Desktop Entry");
    const auto lanciatore = chiaviDelGruppo(leggiFile(percorsi::lanciatoreVelto), "Desktop Entry");
    ASSERT_TRUE(lanciatore.contains("Icon"));
    EXPECT_EQ(scritta.at("Icon"), lanciatore.at("Icon"));
    EXPECT_EQ(lanciatore.at("Icon"), idDesktopVelto) << "the theme's files carry this name";

    const fs::path controllo = "/usr/bin/desktop-file-validate";
    if (!fs::exists(controllo)) GTEST_SKIP() << "desktop-file-validate is not installed";
    RichiestaProcesso r;
    r.eseguibile = controllo;
    r.argomenti = {voceAvvioVelto().string()};
    r.limite = std::chrono::seconds(30);
    const EsitoProcesso e = eseguiProcesso(r);
    EXPECT_EQ(e.stato, 0) << e.uscita;
    EXPECT_EQ(e.uscita, "") << "no warning nor hint either";
}

}  // namespace
}  // namespace velto::prova
