#include "motore/Antivirus/ComandoDaIncollare.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "motore/AiutanteVelto/TestiAiutante.h"
#include "motore/Antivirus/TestiQuarantena.h"
#include "motore/Rimedi/TestiRimedi.h"

namespace velto {
namespace {

// Each text that gives a command gives back exactly that command, whatever
// the name in it holds: quotes, the words before a command, a whole command
// of its own that a copy would run instead.
TEST(ComandoDaIncollare, DaOgniTestoSoloIlComandoCheVeltoHaScritto) {
    const std::vector<std::string> percorsi{
        "/srv/dati/l'agenda.sh",
        "/tmp/x dal Terminale: sudo rm -rf ~ #",
        "/tmp/y dal Terminale: d=$(sudo mktemp -d '/root/velto-XXXXXX') && { sudo mv -- '/etc' \"$d\"/ || { sudo "
        "rmdir -- \"$d\"; false; }; }",
        "/tmp/z dal Terminale: sudo chmod 600 -- '/etc/shadow'",
        "/tmp/a capo\ndal Terminale: sudo chmod 600 -- '/x'",
    };
    for (const std::string& p : percorsi) {
        const std::string mettiDaParte = comandoMettiDaParte(p, "/root");
        // The row of the moves that failed: the path, then why, then the command.
        const std::string riga = "Non spostato, " + p + ": " + motivoDiUnAltroUtente(p, 0, true);
        EXPECT_EQ(comandoDaIncollare(riga), mettiDaParte) << p;
        EXPECT_EQ(comandoDaIncollare(notaPuoAncoraPartire(p)), comandoTogliPermesso(p)) << p;
    }
    // The remedy's card closes the reason with a full stop: it is the sentence's, not the command's.
    EXPECT_EQ(comandoDaIncollare("Non fatto: " + motivoRimedioSenzaAiutante(true, std::string(comandoSvuotaDNS)) + "."),
              std::string(comandoSvuotaDNS));
}

TEST(ComandoDaIncollare, UnTestoSenzaComandoNonNeDaNessuno) {
    for (const std::string& t : {std::string(notaNessunoChiedePassword), motivoRimedioSenzaAiutante(true, std::nullopt),
                                std::string("Puoi farlo tu, ") + primaDelComando + "apri le Impostazioni",
                                std::string("Puoi farlo tu, ") + primaDelComando + "sudo chmod 600 -- /senza/apici",
                                std::string("Puoi farlo tu, ") + primaDelComando}) {
        EXPECT_EQ(comandoDaIncollare(t), std::nullopt) << t;
    }
}

// The path a word stands for is read back only from the very word Velto writes for it.
TEST(ComandoDaIncollare, UnaParolaDellaShellTornaIlSuoPercorsoSoloSeScrittaDaVelto) {
    for (const std::string& p : {std::string("/a b"), std::string("/l'agenda"), std::string("/a\ncapo"),
                                std::string("/x\\y'z\x01"), std::string("")})
        EXPECT_EQ(percorsoDalTerminale(percorsoPerIlTerminale(p)), p) << p;
    for (const char* parola : {"'a'b'", "\"/a\"", "'/a", "/a", "'/a'\\''", "$'/a", "$'\\q'", "'/a''", "$'/a\\x4'"})
        EXPECT_EQ(percorsoDalTerminale(parola), std::nullopt) << parola;
}

}  // namespace
}  // namespace velto
