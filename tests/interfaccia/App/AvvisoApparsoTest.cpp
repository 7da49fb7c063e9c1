// The audit's rule for the alert pill: as it appears, a screen reader is told
// an alert whose words are said once, over a window or floating. (That it leaves
// the keyboard where it was is read in AvvisiTest: the offscreen platform
// activates every window it shows.)
#include <gtest/gtest.h>


#include "../AppDiProva.h"
#include "../AvvisoApparso.h"
#include "interfaccia/App/PillolaAvvisi.h"
#include "motore/Sentinella/TestiSentinella.h"
#include "supporto/Fixture.h"

namespace velto {
namespace {

TEST(AvvisoApparso, LaFinestraDellaPillolaEUnAvvisoConLeSueParole) {
    prova::appDiProva();
    prova::LuoghiDiProva luoghi;
    QWidget finestra;
    finestra.setWindowTitle("Velto");
    finestra.setGeometry(100, 100, 900, 600);
    finestra.show();
    ASSERT_TRUE(prova::aspettaFinche([&] { return finestraOspite() == &finestra; }));
    const std::string nome = "fattura_dicembre.pdf.sh";
    const std::vector<AvvisoVisibile> avvisi{
        {"disco", "Disco quasi pieno", "Restano 400 MB liberi: fai spazio prima che le app si blocchino.",
         "Apri lo Spazio", false},
        {"minaccia|x", "Copione scaricato: " + nome, testoAvvisoPericoloso("Download", nome), "Apri l'Antivirus", true},
        {"caldo", "Il computer lavora tanto?", "", "Vedi chi lavora", false},
    };
    PillolaAvvisi& p = PillolaAvvisi::condivisa();
    prova::AscoltoAvvisi ascolto;
    for (const bool inFinestra : {true, false}) {
        if (!inFinestra) finestra.hide();
        for (const AvvisoVisibile& a : avvisi) {
            ascolto.dimentica();
            p.mostra(a, false, [] {});
            prova::smaltisciEventi();
            ASSERT_NE(p.finestra(), nullptr);
            EXPECT_EQ(p.finestra()->inFinestra(), inFinestra);
            for (const prova::DifettoTab& d : prova::difettiDellAvvisoApparso(*p.finestra(), a, ascolto))
                ADD_FAILURE() << (inFinestra ? "over the window, " : "floating, ") << d.controllo << ": " << d.cosa;
            p.chiudi(true);
            prova::smaltisciEventi();
        }
    }
}

}  // namespace
}  // namespace velto
