// Root's reasons reach the person inside Velto's sentences: Italian, said of
// the item and not by root in the first person, never the C library's English.
#include "aiutante/ErroreAiutante.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <regex>
#include <string>
#include <tuple>
#include <vector>

namespace velto {
namespace {

using T = ErroreAiutante::Tipo;

TEST(ErroreAiutante, IMotiviComuniHannoParoleLoro) {
    const std::vector<std::tuple<T, int, std::string>> casi{
        {T::sistema, ENOENT, "/opt/chiusa/manca: non c'è"},
        {T::sistema, EACCES, "/opt/chiusa/manca: il sistema non lo permette, nemmeno all'amministratore"},
        {T::sistema, EPERM, "/opt/chiusa/manca: il sistema non lo permette, nemmeno all'amministratore"},
        {T::sistema, EBUSY, "/opt/chiusa/manca: è in uso"},
        {T::sistema, ETXTBSY, "/opt/chiusa/manca: è in uso"},
        {T::cambiatoAMeta, 0, "è cambiato durante il controllo: /opt/chiusa/manca"},
        {T::occupato, 0, "il posto è già occupato: /opt/chiusa/manca"},
    };
    for (const auto& [tipo, numero, atteso] : casi)
        EXPECT_EQ(ErroreAiutante(tipo, "/opt/chiusa/manca", numero).descrizione(), atteso) << numero;
}

// Every error number root can meet reads as Italian: no English word of the
// C library's, no first person of root's.
TEST(ErroreAiutante, NessunNumeroInIngleseONellaPrimaPersona) {
    const std::regex inglese(R"(\b(No|not|such|directory|Permission|denied|Operation|Device|busy|exists)\b)");
    const std::regex primaPersona(R"(\b(guardavo|ho|mio|riesco|posso)\b)");
    for (int numero = 1; numero < 134; ++numero) {
        for (T tipo : {T::sistema, T::cambiatoAMeta, T::percorsoNonValido, T::collegamento, T::altroDisco,
                       T::nonPermesso, T::recente, T::occupato}) {
            const std::string d = ErroreAiutante(tipo, "x", numero).descrizione();
            EXPECT_FALSE(std::regex_search(d, inglese)) << numero << ": " << d;
            EXPECT_FALSE(std::regex_search(d, primaPersona)) << numero << ": " << d;
        }
    }
}

}  // namespace
}  // namespace velto
