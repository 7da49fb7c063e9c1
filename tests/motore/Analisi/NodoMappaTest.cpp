/*
 * Checks what passes between the program and its child processes: the arguments that choose a
 * check level or a folder to map, and the JSON list of map nodes. A list is measured, encoded and
 * decoded, and must come back equal, even when names are not valid UTF-8. Input that does not fit
 * gives a default level or no value.
 */
#include "motore/Analisi/NodoMappa.h"

#include <gtest/gtest.h>

#include "piattaforma/Testo.h"
#include "supporto/Fixture.h"

namespace velto::prova {
namespace {

TEST(GradoDaArgomenti, tabella) {
    using V = std::vector<std::string>;
    EXPECT_EQ(gradoDaArgomenti(V{"--analisi-figlio", "--grado", "profondo"}), GradoControllo::profondo);
    EXPECT_EQ(gradoDaArgomenti(V{"--analisi-figlio", "--grado", "leggero"}), GradoControllo::leggero);
    // The match is exact, capitals included; an unknown, missing or absent value falls back to
    // intermedio.
    EXPECT_EQ(gradoDaArgomenti(V{"--analisi-figlio", "--grado", "PROFONDO"}), GradoControllo::intermedio);
    EXPECT_EQ(gradoDaArgomenti(V{"--analisi-figlio", "--grado"}), GradoControllo::intermedio);
    EXPECT_EQ(gradoDaArgomenti(V{"--analisi-figlio"}), GradoControllo::intermedio);
    // The first --grado wins over later ones.
    EXPECT_EQ(gradoDaArgomenti(V{"--grado", "leggero", "--grado", "profondo"}), GradoControllo::leggero);
    EXPECT_EQ(cartellaMappaDaArgomenti(V{"--mappa-figlio"}), std::nullopt);
    EXPECT_EQ(cartellaMappaDaArgomenti(V{"x", "--mappa-figlio", "/a"}), "/a");
}

TEST(NodoMappa, soloFilePiccoliEJson) {
    CartellaTemporanea t;
    scriviFile(t / "a", std::string(10000, 'a'));
    scriviFile(t / "b", std::string(20000, 'b'));
    const auto nodi = misuraNodiMappa(t.percorso().string());
    // Small files get no node each: the two are gathered into one, 10000 + 20000 bytes at least.
    ASSERT_EQ(nodi.size(), 1u);
    EXPECT_EQ(nodi[0].nome, "File sciolti");
    EXPECT_GE(nodi[0].byte, 30000);
    const std::string json = codificaNodiMappa(nodi);
    EXPECT_EQ(decodificaNodiMappa(json), nodi);
    // Every name keeps its bytes through the child's answer, and an unread folder stays unread.
    const std::vector<NodoMappa> strani{{"ma\xff", "/x/ma\xff", 1, true, true}, {"bene", "/x\xfe/bene", 2, false, false}};
    const std::string jsonStrani = codificaNodiMappa(strani);
    // The text must be valid UTF-8 although a name and a path hold raw bytes, so those bytes have
    // to travel in an encoded form and be restored on decoding.
    EXPECT_TRUE(eUtf8Valido(jsonStrani));
    EXPECT_EQ(decodificaNodiMappa(jsonStrani), strani);
    // Bytes that cannot be decoded refuse the whole list, even when the readable name is fine.
    EXPECT_FALSE(decodificaNodiMappa("[{\"nome\":\"a\",\"nomeByte\":\"zz\",\"percorso\":\"/a\",\"byte\":1,\"cartella\":true}]"));
    EXPECT_FALSE(decodificaNodiMappa("{}"));
    EXPECT_FALSE(decodificaNodiMappa("[{\"nome\":\"a\"}]"));
    EXPECT_FALSE(decodificaNodiMappa("spazzatura"));
}

}  // namespace
}  // namespace velto::prova
