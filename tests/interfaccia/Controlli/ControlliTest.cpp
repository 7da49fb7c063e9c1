// The shared check handed to the window: the sidebar's summary reads the live
// processor and memory, and its first entry follows the report's choice.
#include "interfaccia/Controlli/InstallaControlli.h"

#include <gtest/gtest.h>

#include <QObject>

#include "interfaccia/Antivirus/StatoAntivirusOsservato.h"
#include "interfaccia/Condivisi/Controlli.h"
#include "motore/Controlli/MotoreControlli.h"
#include "motore/Finestra/RiassuntoSezione.h"
#include "interfaccia/Monitor/Monitor.h"
#include "interfaccia/Condivisi/StatoCondiviso.h"
#include "interfaccia/AppDiProva.h"
#include "motore/Monitor/MotoreMonitor.h"
#include "supporto/Fixture.h"

namespace velto {
namespace {

TEST(InstallaControlli, LaBarraLeggeIlProcessoreEDiceRendiVeltoAllaScelta) {
    prova::appDiProva();
    prova::LuoghiDiProva luoghi;
    installaControlli();
    StatoCondiviso& g = StatoCondiviso::condiviso();
    const auto scrivi = [](std::int64_t b) { return std::to_string(b) + " B"; };
    MotoreMonitor& mm = MotoreMonitor::condiviso();
    EXPECT_EQ(riassumiSezione(Sezione::prestazioni, g.riassuntoDi(Sezione::prestazioni), scrivi).valore, "–")
        << "nothing read yet";
    LettureMonitor letture = mm.letture();
    letture.cpu = 37.4;
    letture.cpuPronta = true;
    letture.memoria.totale = 1000;
    letture.memoria.usata = 250;
    int avvisi = 0;
    // The counter lives on this test's stack while the shared state lives on:
    // the connection ends with the test, not with the process.
    QObject finoAllaFine;
    QObject::connect(&g, &StatoCondiviso::figureCambiate, &finoAllaFine, [&] { ++avvisi; });
    mm.applica(std::move(letture));
    EXPECT_GE(avvisi, 1) << "a new reading redraws the summary";
    const Riassunto r = riassumiSezione(Sezione::prestazioni, g.riassuntoDi(Sezione::prestazioni), scrivi);
    EXPECT_EQ(r.valore, "37%");
    EXPECT_EQ(r.nota, "processore");
    EXPECT_DOUBLE_EQ(r.quota, 0.25);

    EXPECT_FALSE(g.rendiVelto()) << "no report yet";

    // The security third counts the ticked findings and is redrawn at each untick.
    StatoAntivirus& av = StatoAntivirusOsservato::condiviso().motore();
    EsitoAntivirus e;
    e.fermata = true;   // a stopped scan is neither remembered nor logged
    e.trovati = {{"/home/u/Downloads/a.com", {{"EICAR", ""}}, 68}, {"/home/u/Downloads/b.com", {{"EICAR", ""}}, 68}};
    av.risultato().accogli(e);
    EXPECT_EQ(g.riassuntoDi(Sezione::sicurezza).trovatiScelti, 2);
    avvisi = 0;
    av.risultato().cambiaScelta("/home/u/Downloads/b.com");
    EXPECT_GE(avvisi, 1) << "an untick redraws the summary";
    EXPECT_EQ(g.riassuntoDi(Sezione::sicurezza).trovatiScelti, 1);
    av.risultato().dimentica();
}

// The sidebar's protections are the last ones read: a stop, a new run and the
// run's own start (each empties the check's rows) leave them until a new reading.
TEST(InstallaControlli, LaBarraTieneLeProtezioniFinoAUnaNuovaLettura) {
    prova::appDiProva();
    prova::LuoghiDiProva luoghi;
    installaControlli();
    StatoCondiviso& g = StatoCondiviso::condiviso();
    MotoreControlli& m = Controlli::condiviso().motore();
    const auto valore = [&] { return riassumiSezione(Sezione::sicurezza, g.riassuntoDi(Sezione::sicurezza), {}).valore; };
    using L = LivelloRiga;
    m.giro().impostaRisultati(Sezione::sicurezza, {RigaRisultato::nuova("Firewall", "acceso", L::bene),
                                                   RigaRisultato::nuova("Aggiornamenti", "spenti", L::attenzione)});
    ASSERT_EQ(valore(), "1/2");
    m.nucleo().togliRisultati(Sezione::sicurezza);
    EXPECT_EQ(valore(), "1/2") << "emptied by a stop or a restart";
    m.nucleo().impostaAttiva(Sezione::sicurezza);
    m.giro().impostaRisultati(Sezione::sicurezza, {RigaRisultato::nuova("Firewall", "acceso", L::bene)});
    EXPECT_EQ(valore(), "1/2") << "a reading under way is not read yet";
    m.nucleo().impostaAttiva(std::nullopt);
    m.giro().impostaRisultati(Sezione::sicurezza, {RigaRisultato::nuova("Firewall", "acceso", L::bene),
                                                   RigaRisultato::nuova("Aggiornamenti", "accesi", L::bene)});
    EXPECT_EQ(valore(), "2/2") << "a new reading replaces it";
    m.nucleo().togliRisultati(Sezione::sicurezza);
}

}  // namespace
}  // namespace velto
