#include "motore/Sistema/Comandi.h"

#include <gtest/gtest.h>

#include <signal.h>

#include "supporto/Fixture.h"
#include "supporto/ProcessiDiProva.h"

namespace velto {
namespace {

using namespace std::chrono_literals;
using prova::LuoghiDiProva;
using prova::scriviStrumentoFinto;

class Comandi : public ::testing::Test {
protected:
    LuoghiDiProva fixture;
    std::string strumento(const std::string& nome, const std::string& corpo) {
        scriviStrumentoFinto(fixture.radice() / "usr/bin" / nome, corpo);
        return "/usr/bin/" + nome;
    }
};

TEST_F(Comandi, StrumentoMancante) {
    EXPECT_EQ(eseguiComando("/usr/bin/non-esiste", {}), "");
    const EsitoComando e = eseguiComandoConEsito("/usr/bin/non-esiste", {"x"});
    EXPECT_EQ(e.stato, -1);
    EXPECT_EQ(e.uscita, "");
}

TEST_F(Comandi, StatoEMessaggio) {
    const auto s = strumento("fallisce", "echo \"errore: $1\"; exit 1");
    EXPECT_EQ(eseguiComando(s, {"a b"}), "errore: a b\n");
    const EsitoComando e = eseguiComandoConEsito(s, {"$(rm -rf /)"});
    EXPECT_EQ(e.stato, 1);
    EXPECT_EQ(e.uscita, "errore: $(rm -rf /)\n");
}

TEST_F(Comandi, ErroreEUscitaNellOrdineScritto) {
    const auto s = strumento("misto", "echo uno; echo due >&2; echo tre; echo solo-errore >&2");
    EXPECT_EQ(eseguiComando(s, {}), "uno\ndue\ntre\nsolo-errore\n");
}

TEST_F(Comandi, UscitaGrandeCompleta) {
    const auto s = strumento("grande", "head -c 2000000 /dev/zero | tr '\\0' 'x'");
    EXPECT_EQ(eseguiComando(s, {}).size(), 2000000u);
}

TEST_F(Comandi, Utf8NonValidoRiparato) {
    const auto s = strumento("binario", "printf 'a\\377b\\303'");
    EXPECT_EQ(eseguiComando(s, {}), "a\xEF\xBF\xBD" "b\xEF\xBF\xBD");
}

TEST_F(Comandi, LimiteFermaTuttoIlGruppo) {
    // The tool starts a grandchild that keeps the pipe open, then never ends.
    const auto s = strumento("eterno", "sleep 300 & echo $! > \"$1\"; echo partito; sleep 300");
    const auto filePid = (fixture.casa() / "nipote.pid").string();
    const auto inizio = std::chrono::steady_clock::now();
    // A limit long enough for a slow machine to start the tool and let it speak.
    const EsitoComando e = eseguiComandoEntro(s, {filePid}, 3s);
    EXPECT_LT(std::chrono::steady_clock::now() - inizio, 60s) << "well under the 300 s the tool would run";
    EXPECT_EQ(e.stato, -1);
    EXPECT_EQ(e.uscita, "partito\n");
    const int nipote = std::stoi(prova::leggiFile(filePid));
    // The grandchild was in the same group: gone (or a zombie about to be reaped by init).
    EXPECT_TRUE(prova::aspettaChe([&] { return kill(nipote, 0) != 0; }, 30s));

}

}  // namespace
}  // namespace velto
