// The deep login checks over a saved administrator output, and an input that
// is not UTF-8 text, which leaves the switch as if absent.
#include <gtest/gtest.h>

#include "GiroProve.h"

namespace velto::prova {
namespace {
namespace fs = std::filesystem;

TEST(ProvaLogin, UnaRigaPerControlloConIDettagliRientrati) {
    GiroProve g;
    // The listening programs are read with lsof, which the machine has.
    scriviStrumentoFinto(g.luoghi.radice() / "usr/bin/lsof", "exit 1");
    const auto ingresso = g.uscite / "uscita.txt", esito = g.uscite / "login.txt";
    scriviFile(ingresso, "Records for UID 501\n #1:\n Name: Resto\n Type: daemon (0x10)\n Disposition: [enabled]\n"
                         " Executable Path: /non/esiste\n"
                         "@@PROFILI@@\n_computerlevel[1] attribute: name: VPN\n");
    ASSERT_EQ(g.esegui({"--prova-login", ingresso.string(), esito.string()}).stato, 0);
    const std::string testo = leggiFile(esito);
    EXPECT_EQ(testo,
              "[ok] App all'accesso · Tutti, anche di sistema e degli altri utenti: 1, 1 acceso\n"
              "    Resto · daemon\n"
              "[info] App all'accesso · Puntano a un programma che non c'è più: 1\n"
              "    Resto · /non/esiste\n"
              "[ok] Configurazioni · Profili di configurazione di sistema: nessuno\n"
              "    VPN\n"
              "[info] Rete · Programmi che aspettano connessioni da fuori: 0");

    const auto rotto = g.uscite / "rotto.txt", permessi = g.uscite / "permessi.txt", nulla = g.uscite / "nulla.txt";
    scriviFile(rotto, "\xff\xfe testo");
    ASSERT_EQ(g.esegui({"--prova-login", rotto.string(), nulla.string(), "--permessi", permessi.string()}).stato, 0);
    EXPECT_FALSE(fs::exists(nulla));
    EXPECT_TRUE(fs::exists(permessi)) << "the chain goes on past an unreadable input";
}

}  // namespace
}  // namespace velto::prova
