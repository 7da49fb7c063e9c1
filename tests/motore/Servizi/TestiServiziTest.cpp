// The login items' question and outcome agree with how many apps they name.
#include "motore/Servizi/TestiServizi.h"

#include <gtest/gtest.h>

#include <tuple>

namespace velto {
namespace {

TEST(TestiServizi, LeFrasiDellAccessoSiAccordanoConLeApp) {
    const std::vector<std::string> una{"Obsidian"}, due{"Obsidian", "Orologio"};
    EXPECT_EQ(confermaTogliDallAccesso(una),
              "Tolgo dall'accesso Obsidian. Non si aprirà più da sola quando accedi; resta installata e "
              "la apri quando vuoi.");
    EXPECT_EQ(confermaTogliDallAccesso(due),
              "Tolgo dall'accesso Obsidian e Orologio. Non si apriranno più da sole quando accedi; "
              "restano installate e le apri quando vuoi.");
    EXPECT_EQ(fattoTolteDallAccesso(una), "Fatto: Obsidian non si apre più da sola. Scritto nel Registro.");
    EXPECT_EQ(fattoTolteDallAccesso(due), "Fatto: Obsidian e Orologio non si aprono più da sole. Scritto nel Registro.");
    EXPECT_EQ(titoloLeTolgo(1), "La tolgo…");
    EXPECT_EQ(titoloLeTolgo(2), "Le tolgo…");
}

// The unit beside the count of services: it agrees with the count, and no service running is said in words.
TEST(TestiServizi, LUnitaDeiServiziAccesi) {
    const std::tuple<std::int64_t, std::int64_t, const char*> casi[] = {
        {2, 0, "servizi · nessuno acceso adesso"},
        {1, 1, "servizio · 1 acceso adesso"},
        {4, 3, "servizi · 3 accesi adesso"},
    };
    for (const auto& [accesi, adesso, atteso] : casi) EXPECT_EQ(unitaServiziAccesi(accesi, adesso), atteso);
}

// Beside a count, the rows the list shows that it leaves out, said apart so the figure adds up to the rows.
TEST(TestiServizi, IlContoDiceLeRigheCheLascia) {
    EXPECT_EQ(testoServiziSpenti(0), "");
    EXPECT_EQ(testoServiziSpenti(1), "e 1 spento");
    EXPECT_EQ(testoServiziSpenti(3), "e 3 spenti");
    EXPECT_EQ(testoTolteDallAccesso(0), "");
    EXPECT_EQ(testoTolteDallAccesso(2), "e 2 tolte dall'accesso");
    EXPECT_EQ(testoTolteDallAccesso(0, 1), "e 1 che non parte su questo desktop");
    EXPECT_EQ(testoTolteDallAccesso(1, 2), "e 1 tolta dall'accesso e 2 che non partono su questo desktop");
}

// Who registers a service from inside is the subject: one app or several.
TEST(TestiServizi, IRegistratiDaDentroSiAccordanoConLApp) {
    EXPECT_EQ(fraseRegistratiDaDentro({"A"}, 1),
              "A lo registra l'app da dentro: se quando la apri lo riaccende, te lo dico al prossimo controllo.");
    EXPECT_EQ(fraseRegistratiDaDentro({"A", "B"}, 1),
              "A e B li registra l'app da dentro: se quando la apri li riaccende, te lo dico al prossimo controllo.");
    EXPECT_EQ(fraseRegistratiDaDentro({"A", "B"}, 2), "A e B li registrano le loro app da dentro: se quando le apri li "
                                                      "riaccendono, te lo dico al prossimo controllo.");
}

// What stays true of services once they are off, and who switches them, agrees with how many there are.
TEST(TestiServizi, LeFrasiDeiServiziSiAccordanoEDiconoCosaLiAvviaAncora) {
    const std::vector<std::string> nessuno, uno{"Syncthing"}, due{"Acme agent", "Acme updater"}, audio{"PipeWire"};
    EXPECT_EQ(fraseDopoLoSpegnimento(uno, nessuno), "Non partirà più da solo, neanche dopo un riavvio.");
    EXPECT_EQ(fraseDopoLoSpegnimento(due, nessuno), "Non partiranno più da soli, neanche dopo un riavvio.");
    EXPECT_EQ(fraseDopoLoSpegnimento(nessuno, audio),
              "Può ancora partire quando un programma lo chiama (socket, D-Bus o timer).");
    EXPECT_EQ(fraseDopoLoSpegnimento(nessuno, due),
              "Possono ancora partire quando un programma li chiama (socket, D-Bus o timer).");
    EXPECT_EQ(fraseDopoLoSpegnimento(due, audio),
              "Acme agent e Acme updater non partiranno più da soli, neanche dopo un riavvio; PipeWire può ancora "
              "partire quando un programma lo chiama (socket, D-Bus o timer).");
    const std::string aiutante = " spegne l'aiutante di sistema di Velto. Se non l'hai ancora approvato, te lo chiedo una volta.";
    EXPECT_EQ(fraseServiziDiSistema(1, 1), "È di sistema: lo" + aiutante);
    EXPECT_EQ(fraseServiziDiSistema(1, 3), "Uno è di sistema: lo" + aiutante);
    EXPECT_EQ(fraseServiziDiSistema(2, 3), "2 sono di sistema: li" + aiutante);
    EXPECT_EQ(fraseServiziDiSistema(2, 2), "Sono di sistema: li" + aiutante);
    EXPECT_EQ(fraseTuoiStrumenti(uno, 1), "Syncthing è un tuo strumento.");
    EXPECT_EQ(fraseTuoiStrumenti(uno, 3), "Tra questi c'è un tuo strumento: Syncthing.");
    EXPECT_EQ(fraseTuoiStrumenti(due, 3), "Tra questi ci sono tuoi strumenti: Acme agent e Acme updater.");
}

}  // namespace
}  // namespace velto
