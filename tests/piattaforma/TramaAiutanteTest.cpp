/*
 * Checks the frames exchanged with the helper and the requests and replies they carry. A frame is
 * a four-byte length followed by that many bytes of JSON: codificaTrama builds it, decodificaTrama
 * judges a buffer, and leggiTrama collects one from a socket within a time limit. Above that
 * layer, richiestaInJson and rispostaInJson turn the structures into JSON, and richiestaDaJson and
 * rispostaDaJson turn them back or refuse them. The table from metodiAiutante says which arguments
 * and which form of reply belong to each method, and the round-trip test walks it.
 */
#include "piattaforma/TramaAiutante.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <random>
#include <thread>

#include "piattaforma/ProtocolloAiutante.h"

namespace velto {
namespace {

using namespace std::chrono_literals;
using json = nlohmann::json;

// Builds the length header by hand, most significant byte first, so the tests do not lean on the
// encoder they check. A length of 258 gives the bytes 0, 0, 1, 2.
std::string intestazione(std::uint32_t n) {
    return {static_cast<char>(n >> 24), static_cast<char>((n >> 16) & 0xFF), static_cast<char>((n >> 8) & 0xFF),
            static_cast<char>(n & 0xFF)};
}

TEST(TramaAiutante, AndataERitorno) {
    const json valore{{"metodo", "cancellaRapporti"}, {"indice", 1}, {"nomi", {"a", "b/c"}}};
    const auto trama = codificaTrama(valore);
    ASSERT_TRUE(trama);
    // The length counts the JSON alone, without its own four bytes.
    EXPECT_EQ(trama->substr(0, 4), intestazione(static_cast<std::uint32_t>(trama->size() - 4)));
    const auto d = decodificaTrama(*trama + "resto");
    EXPECT_EQ(d.stato, StatoTrama::completa);
    EXPECT_EQ(d.valore, valore);
    // The bytes after the frame are left alone: consumati stops at its end, which is where a
    // caller would look for the next one.
    EXPECT_EQ(d.consumati, trama->size());
}

TEST(TramaAiutante, LimiteDiUnMebibyte) {
    // The limit applies to the JSON text and not to the string inside it, so two bytes go to the
    // quotes and one more "x" is already too many.
    const std::size_t spazio = LimitiTrama::massimoByte - 2;   // the quotes of the string
    EXPECT_TRUE(codificaTrama(json(std::string(spazio, 'x'))));
    EXPECT_FALSE(codificaTrama(json(std::string(spazio + 1, 'x'))));
    // Only the header is given here: an excessive length is refused at once, without waiting for a
    // body. A length of zero gets the same answer, while exactly the maximum is accepted and
    // merely waits for its bytes.
    EXPECT_EQ(decodificaTrama(intestazione(LimitiTrama::massimoByte + 1)).stato, StatoTrama::troppoGrande);
    EXPECT_EQ(decodificaTrama(intestazione(0xFFFFFFFF)).stato, StatoTrama::troppoGrande);
    EXPECT_EQ(decodificaTrama(intestazione(0)).stato, StatoTrama::troppoGrande);
    EXPECT_EQ(decodificaTrama(intestazione(LimitiTrama::massimoByte)).stato, StatoTrama::incompleta);
}

TEST(TramaAiutante, AnnidamentoProfondoRifiutatoSenzaCrollare) {
    // 500000 bytes stay under the size limit, so the refusal has to come from the nesting check.
    // The array is never closed either, but a parser that recursed into it could exhaust the stack
    // before noticing.
    const std::string profondo(500000, '[');
    EXPECT_EQ(decodificaTrama(intestazione(static_cast<std::uint32_t>(profondo.size())) + profondo).stato,
              StatoTrama::nonValida);
    // 32 nested arrays are still accepted, so a stricter depth limit would break this case.
    std::string giusto = std::string(32, '[') + std::string(32, ']');
    EXPECT_EQ(decodificaTrama(intestazione(static_cast<std::uint32_t>(giusto.size())) + giusto).stato,
              StatoTrama::completa);
    // Brackets inside a string do not count.
    const std::string testo = json(std::string(100, '[')).dump();
    EXPECT_EQ(decodificaTrama(intestazione(static_cast<std::uint32_t>(testo.size())) + testo).stato,
              StatoTrama::completa);
}

// Truncated, oversized and garbage frames, and random mutations of good ones:
// the decoder answers every one without throwing or reading past the buffer.
TEST(TramaAiutante, ByteACasoNonLoRompono) {
    // The fixed seed makes every run produce the same bytes, so a failure can be repeated.
    std::mt19937 caso(20261216);
    RichiestaAiutante r;
    r.metodo = MetodoAiutante::cancellaRapporti;
    // The last name is not valid UTF-8, which plain JSON text cannot hold, so the mutations also
    // start from the encoding used for raw bytes.
    r.nomi = {"a.ips", "sotto/b.ips", "\xff\xfe"};
    const std::string buona = *codificaTrama(richiestaInJson(r));
    // Every proper prefix, from the empty buffer to one byte short of the whole, must ask for more
    // data and not be taken as an error.
    for (std::size_t taglio = 0; taglio < buona.size(); ++taglio)
        EXPECT_EQ(decodificaTrama(buona.substr(0, taglio)).stato, StatoTrama::incompleta) << taglio;
    for (int i = 0; i < 20000; ++i) {
        std::string byte = buona;
        const int mutazioni = 1 + static_cast<int>(caso() % 8);
        for (int m = 0; m < mutazioni; ++m) {
            const std::size_t dove = caso() % byte.size();
            switch (caso() % 3) {
                case 0: byte[dove] = static_cast<char>(caso()); break;
                // The erase may ask for more bytes than remain after dove; std::string stops at
                // the end, so only the starting position has to be in range.
                case 1: byte.erase(dove, 1 + caso() % 4); break;
                default: byte.insert(dove, 1, static_cast<char>(caso())); break;
            }
            // An erase can empty the buffer, and the next caso() % byte.size() would then divide
            // by zero.
            if (byte.empty()) byte = "x";
        }
        const auto d = decodificaTrama(byte);
        EXPECT_LE(d.consumati, byte.size());
        // A mutated frame can still be valid JSON with the wrong content. The result does not
        // matter here; the call just has to return without throwing.
        if (d.stato == StatoTrama::completa) (void)richiestaDaJson(d.valore);
    }
    for (int i = 0; i < 2000; ++i) {
        std::string rumore(caso() % 64, '\0');
        for (auto& c : rumore) c = static_cast<char>(caso());
        const std::string byte = intestazione(static_cast<std::uint32_t>(rumore.size())) + rumore;
        const auto d = decodificaTrama(byte);
        // The header matches the noise exactly, so there is nothing left to wait for: the frame is
        // complete, invalid or, with zero bytes of noise, refused for its length.
        EXPECT_NE(d.stato, StatoTrama::incompleta);
    }
}

TEST(TramaAiutante, LetturaConTempoLimite) {
    int coppia[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, coppia), 0);
    // Nothing said: the time runs out.
    EXPECT_EQ(leggiTrama(coppia[0], 100ms).esito, EsitoLettura::scaduta);
    // A frame trickled in pieces still arrives whole.
    const std::string trama = *codificaTrama(json{{"metodo", "versione"}});
    // One byte at a time forces the reader to put the header and the body together from many short
    // reads. The frame is 4 + 21 = 25 bytes, so it takes at least 25 ms to arrive, far inside the
    // 30 s allowed below.
    std::thread goccia([&] {
        for (char c : trama) {
            ASSERT_EQ(write(coppia[1], &c, 1), 1);
            std::this_thread::sleep_for(1ms);
        }
    });
    const auto letta = leggiTrama(coppia[0], 30s);
    // The writer must be finished before the main thread uses the same socket end again and closes
    // it.
    goccia.join();
    EXPECT_EQ(letta.esito, EsitoLettura::letta);
    EXPECT_EQ(letta.valore, (json{{"metodo", "versione"}}));
    // Half a frame, then the peer goes.
    ASSERT_EQ(write(coppia[1], trama.data(), 6), 6);
    // Six bytes are the header and two bytes of JSON. Closing this end makes the reader see the
    // end of the stream, which must be told apart from a time limit that ran out.
    close(coppia[1]);
    EXPECT_EQ(leggiTrama(coppia[0], 5s).esito, EsitoLettura::troncata);
    close(coppia[0]);
}

TEST(ProtocolloAiutante, SediciMetodiInOrdine) {
    const auto& m = metodiAiutante();
    ASSERT_EQ(m.size(), 16u);
    EXPECT_EQ(m[0].nome, "svuotaCacheDiSistema");
    EXPECT_EQ(m[5].nome, "mettiInQuarantena");
    EXPECT_EQ(m[11].nome, "pesaSistema");
    EXPECT_EQ(m[15].nome, "cestinaResto");
    for (std::size_t i = 0; i < m.size(); ++i) {
        // The value of each enumerator is also its position in the table, so adding or moving a
        // method means changing both together.
        EXPECT_EQ(static_cast<std::size_t>(m[i].metodo), i);
        EXPECT_EQ(metodoDalNome(m[i].nome), m[i].metodo);
    }
}

TEST(ProtocolloAiutante, RichiesteERisposteSopravvivonoAlViaggio) {
    for (const auto& d : metodiAiutante()) {
        RichiestaAiutante r;
        r.metodo = d.metodo;
        // Only the arguments the method declares are filled in. The others keep their defaults,
        // and the comparisons below check that they come back as defaults too.
        if (d.argomenti == ArgomentiAiutante::indice || d.argomenti == ArgomentiAiutante::indiceENomi) r.indice = -1;
        // The names include one that is not UTF-8 and an empty one: both must return byte for
        // byte, and the empty one must not be dropped.
        if (d.argomenti == ArgomentiAiutante::indiceENomi) r.nomi = {"a", "b\xff", ""};
        if (d.argomenti == ArgomentiAiutante::testo || d.argomenti == ArgomentiAiutante::testoEAtteso)
            r.testo = "/opt/nome-\xc3\x28";
        if (d.argomenti == ArgomentiAiutante::testoEAtteso) r.atteso = "/opt/posto\xff";
        // substr(4) skips the length header, leaving the JSON to be parsed directly.
        const auto ritorno = richiestaDaJson(json::parse(codificaTrama(richiestaInJson(r))->substr(4)));
        ASSERT_TRUE(ritorno) << d.nome;
        EXPECT_EQ(ritorno->indice, r.indice);
        EXPECT_EQ(ritorno->nomi, r.nomi);
        EXPECT_EQ(ritorno->testo, r.testo);
        EXPECT_EQ(ritorno->atteso, r.atteso);

        RispostaAiutante risposta;
        // Each form sets just the fields its JSON carries, because the final comparison covers the
        // whole reply and a field lost on the way would make it fail.
        switch (d.risposta) {
            case FormaRisposta::byteEdErrore: risposta.byte = 42; risposta.errore = "no"; break;
            case FormaRisposta::errore: risposta.errore = "solo sul sistema vero"; break;
            case FormaRisposta::identificativoOErrore:
                risposta.identificativo = "1-0A0B0C0D";
                risposta.testo = std::string(64, 'a');
                risposta.byte = 68;   // what root read back where it holds the item
                break;
            case FormaRisposta::testoOErrore:
                risposta.testo = "/opt/rimesso\n";
                risposta.byte = 4096;
                break;
            case FormaRisposta::testo: risposta.testo = "4"; break;
            // The -1 in the middle must keep its place, since the weights are told apart by
            // position.
            case FormaRisposta::pesi: risposta.pesi = {1, -1, 3}; break;
        }
        EXPECT_EQ(rispostaDaJson(d.metodo, rispostaInJson(d.metodo, risposta)), risposta) << d.nome;
    }
}

TEST(ProtocolloAiutante, FormeSbagliateRifiutate) {
    // Each value breaks one rule: a method that is not a string or not known, a missing argument,
    // an index that is a fraction or too large for a signed number (18446744073709551615 is 2^64 -
    // 1), or a missing list of names. The last two texts are not whole bytes in hexadecimal: "zz"
    // has no valid digits and "abc" has an odd number of them.
    for (const json& v : {json(nullptr), json::array(), json{{"metodo", 3}}, json{{"metodo", "nessuno"}},
                          json{{"metodo", "svuotaCacheDiSistema"}},
                          json{{"metodo", "svuotaCacheDiSistema"}, {"indice", 1.5}},
                          json{{"metodo", "svuotaCacheDiSistema"}, {"indice", 18446744073709551615ULL}},
                          json{{"metodo", "cancellaRapporti"}, {"indice", 0}},
                          json{{"metodo", "togliResto"}},
                          json{{"metodo", "togliResto"}, {"testo", {{"esadecimale", "zz"}}}},
                          json{{"metodo", "togliResto"}, {"testo", {{"esadecimale", "abc"}}}}})
        EXPECT_FALSE(richiestaDaJson(v)) << v.dump();
    // A quarantine reply carries exactly one of its two texts.
    EXPECT_FALSE(rispostaDaJson(MetodoAiutante::mettiInQuarantena, json::object()));
    EXPECT_FALSE(rispostaDaJson(MetodoAiutante::mettiInQuarantena, json{{"identificativo", "x"}, {"errore", "y"}}));
    // A put-back names the place it restored, or says why not: never both, never neither.
    EXPECT_FALSE(rispostaDaJson(MetodoAiutante::rimettiDallaQuarantena, json::object()));
    EXPECT_FALSE(rispostaDaJson(MetodoAiutante::rimettiDallaQuarantena, json{{"testo", "/opt/x"}, {"errore", "y"}}));
    // One weight of the wrong type refuses the whole list; skipping it would shift the weights
    // that follow.
    EXPECT_FALSE(rispostaDaJson(MetodoAiutante::pesaSistema, json{{"pesi", {1, "2"}}}));
    // The size root read back is a count of bytes or nothing: another shape makes the answer unusable.
    for (const json& byte : {json(-1), json("68"), json(1.5)}) {
        // The rest of the reply is well formed, as the accepted one without byte shows further
        // down, so the refusal can only come from the size.
        EXPECT_FALSE(rispostaDaJson(MetodoAiutante::rimettiDallaQuarantena, json{{"testo", "/opt/x"}, {"byte", byte}}))
            << byte.dump();
        EXPECT_FALSE(rispostaDaJson(MetodoAiutante::mettiInQuarantena,
                                    json{{"identificativo", "x"}, {"testo", "-"}, {"byte", byte}}))
            << byte.dump();
    }
    // A helper of before names no size: its answer stands, the size unknown, never zero.
    const auto senzaPeso = rispostaDaJson(MetodoAiutante::rimettiDallaQuarantena, json{{"testo", "/opt/x"}});
    ASSERT_TRUE(senzaPeso);
    EXPECT_EQ(senzaPeso->byte, -1);
    // An older caller's request names nothing it expects: it is read with an empty expectation.
    const auto vecchia = richiestaDaJson(json{{"metodo", "rimettiDallaQuarantena"}, {"testo", "1-0A0B0C0D"}});
    ASSERT_TRUE(vecchia);
    EXPECT_EQ(vecchia->atteso, "");
}

}  // namespace
}  // namespace velto
