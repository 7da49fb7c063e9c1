/*
 * Checks that an AnalisiSpazio value survives being written as JSON and read back, that unusable
 * numbers, documents and byte strings are refused or dropped, and that the summary line and the
 * reuse of older measurements follow their rules. The tests start from analisiPiena(), a filled
 * value, or from AnalisiSpazio::vuota(), change a few fields and look at the outcome. Encoded text
 * is also compared with golden files, so a change to analisiPiena() needs a matching change to
 * analisi-piena.json.
 */
#include "motore/Analisi/AnalisiSpazio.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>

#include <nlohmann/json.hpp>

#include "motore/Analisi/ErroreDecodifica.h"
#include "motore/Analisi/TestoByte.h"
#include "supporto/Fixture.h"

namespace velto {
namespace {

using Json = nlohmann::ordered_json;

std::string golden(const std::string& nome) {
    return prova::leggiFile(std::filesystem::path(VELTO_CARTELLA_DATI_PROVE) / "Analisi" / nome);
}

// Drops the newlines at the end of a golden file, since the encoder's text is compared without
// one. An empty string comes back empty.
std::string senzaACapoFinale(std::string s) {
    while (!s.empty() && s.back() == '\n') s.pop_back();
    return s;
}

// The tests index into this value (voci[0] and voci[1], grandi[0], cartelle[0]) and search its
// text for "37.25" and "Spotify", so reordering or renaming entries here affects them too.
AnalisiSpazio analisiPiena() {
    AnalisiSpazio a;
    // The fractions used here, .5 and .25, are exact in binary, so equality after a round trip
    // does not depend on rounding.
    a.data = Momento{787654321.5};
    a.durata = 37.25;
    a.totale = 494384795648;
    a.libero = 120000000000;
    a.usato = a.totale - a.libero;
    a.misure = {{"Libreria utente", 60000000000}, {"Applicazioni", 30000000000}};
    a.visto = 90000000000;
    a.nonVisibili = {"Mail", "Safari"};
    a.avvisi = {"Il disco tiene 2 istantanee locali di Time Machine."};
    VoceSpazio v;
    v.id = "2|Cache delle app|Spotify|/home/u/.cache/spotify";
    v.grado = 2;
    v.gruppo = "Cache delle app";
    v.titolo = "Spotify";
    v.percorsi = {"/home/u/.cache/spotify"};
    v.byte = 1500000;
    v.spiegazione = "File che l'app rifà da sola.";
    v.cosaPerdi = "Niente.";
    v.azione = VoceSpazio::Azione::svuota();
    v.consigliato = true;
    v.data = Momento{786000000};
    v.app = "Spotify";
    v.appChiusa = true;
    v.contato = 1600000;
    // The key is 2^63 + 1, too large for a signed 64-bit integer; a codec that passed it through
    // one would not give the same key back.
    v.gemelle = {{9223372036854775809ull, Gemella{1, 2, 4096}}};
    v.inUsoDa = {"Spotify"};
    VoceSpazio w;
    w.id = "3|Doppioni|foto.jpg|/home/u/b/foto.jpg";
    w.grado = 3;
    w.gruppo = "Doppioni";
    w.titolo = "foto.jpg";
    w.percorsi = {"/home/u/b/foto.jpg"};
    w.byte = 2000;
    w.azione = VoceSpazio::Azione::comandoDi("brew cleanup -s --prune=all");
    w.tengo = "/home/u/a/foto.jpg";
    w.contato = 4096;
    w.bloccata = "app aperte";
    w.daPesare = true;
    a.voci = {v, w};
    a.grandi = {{"/home/u/video.mov", 5000000000, Momento{700000000}}, {"/home/u/iso.img", 3000000000, {}}};
    a.cartelle = {{"/home/u/Progetti", 8000000000, 1200, Momento{786500000.25}, {{"Immagini", 10}, {"Video", 20}}}};
    a.eliminabileDaMacOS = 0;
    a.istantanee = 2;
    a.datiApp = {{"Telegram", 700000000, "/home/u/.local/share/Telegram", "Impostazioni › Dati", "org.telegram"},
                 {"Note", 1000, "/home/u/Note", "Svuota il cestino delle note", {}}};
    a.grado = "profondo";
    a.misureDel = Momento{780000000};
    a.lingueNelleApp = 123;
    a.intelNelleApp = 456;
    return a;
}

TEST(AnalisiSpazio, VuotaCodificaEDecodifica) {
    AnalisiSpazio a = AnalisiSpazio::vuota();
    EXPECT_EQ(a.grado, "intermedio");
    EXPECT_FALSE(a.misureDel);
    const auto letta = decodificaAnalisi(codificaAnalisi(a));
    ASSERT_TRUE(letta);
    EXPECT_EQ(*letta, a);

    // The golden text holds a fixed date, so the date is pinned before the comparison.
    a.data = Momento{0};
    EXPECT_EQ(codificaAnalisi(a), senzaACapoFinale(golden("analisi-vuota.json")));
}

TEST(AnalisiSpazio, PienaComeIlFileDiRiferimento) {
    const AnalisiSpazio a = analisiPiena();
    const std::string json = codificaAnalisi(a);
    // This is a comparison of text, not of parsed values, so key order, spacing and number
    // formatting count as well.
    EXPECT_EQ(json, senzaACapoFinale(golden("analisi-piena.json")));
    const auto letta = decodificaAnalisi(json);
    ASSERT_TRUE(letta);
    EXPECT_EQ(*letta, a);
    // The golden document read back is the same value again.
    EXPECT_EQ(decodificaAnalisi(golden("analisi-piena.json")), a);
}

TEST(AnalisiSpazio, NumeroNonFinitoFaFallireLaCodifica) {
    // JSON has no way to write NaN or infinity, so encoding must fail rather than produce a
    // document that cannot be read back.
    for (double cattivo : {std::nan(""), std::numeric_limits<double>::infinity()}) {
        AnalisiSpazio a = AnalisiSpazio::vuota();
        a.durata = cattivo;
        EXPECT_THROW(codificaAnalisi(a), ErroreCodifica);
        std::string errore;
        EXPECT_FALSE(codificaAnalisiSeSiPuo(a, &errore));
        // The message has to name the offending field, which is how a caller can tell which number
        // was bad.
        EXPECT_NE(errore.find("durata"), std::string::npos);

        AnalisiSpazio b = analisiPiena();
        // The same rule holds for a number nested inside an entry, and the error pointer may be
        // left out.
        b.voci[0].data = Momento{cattivo};
        EXPECT_FALSE(codificaAnalisiSeSiPuo(b));
    }
}

TEST(AnalisiSpazio, DocumentiRifiutati) {
    const Json buono = Json::parse(codificaAnalisi(analisiPiena()));
    auto rifiutato = [](const Json& j) { return !decodificaAnalisi(j.dump()).has_value(); };
    for (const char* k : {"data", "durata", "voci", "grado", "lingueNelleApp", "accessoCompleto"}) {
        Json j = buono;
        // These keys are required: a missing one is refused, and so is one that is present but
        // null. Assigning nullptr after the erase puts the key back, so the second check covers
        // null and not absence.
        j.erase(k);
        EXPECT_TRUE(rifiutato(j)) << k;
        j[k] = nullptr;
        EXPECT_TRUE(rifiutato(j)) << k;
    }
    Json j = buono;
    // misureDel is optional, so null reads as no date, and an unknown key is ignored instead of
    // making the document fail.
    j["misureDel"] = nullptr;
    j["nuovaChiave"] = {1, 2};
    const auto letta = decodificaAnalisi(j.dump());
    ASSERT_TRUE(letta);
    EXPECT_FALSE(letta->misureDel);

    Json azioneDoppia = buono;
    // An action is an object with exactly one key, which selects its kind. nlohmann turns this
    // list of string-first pairs into an object with two keys, so the decoder cannot choose.
    azioneDoppia["voci"][0]["azione"] = {{"cestino", Json::object()}, {"elimina", Json::object()}};
    std::string errore;
    EXPECT_FALSE(decodificaAnalisi(azioneDoppia.dump(), &errore));
    EXPECT_EQ(errore, "Invalid number of keys found, expected one.");

    Json senzaContato = buono;
    senzaContato["voci"][1].erase("contato");
    EXPECT_TRUE(rifiutato(senzaContato));
    Json tipiCattivi = buono;
    // tipi maps names to sizes and must be a JSON object; even an empty array is refused.
    tipiCattivi["cartelle"][0]["tipi"] = Json::array();
    EXPECT_TRUE(rifiutato(tipiCattivi));

    Json infinito = buono;
    std::string testoInfinito = infinito.dump();
    // The swap is made in the text because a Json value holding infinity would be dumped as null.
    // "37.25" is the five-character text of durata, and 1e999 lies beyond the largest double,
    // about 1.8e308.
    testoInfinito.replace(testoInfinito.find("37.25"), 5, "1e999");
    EXPECT_FALSE(decodificaAnalisi(testoInfinito));

    for (const char* testo : {"", "{", "[]", "null", "{\"data\":1", "\xff\xfe"})
        EXPECT_FALSE(decodificaAnalisi(testo)) << testo;
    // A string with a byte that is not UTF-8 is not a JSON document.
    std::string rotto = codificaAnalisi(analisiPiena());
    rotto.replace(rotto.find("Spotify"), 1, "\xff");
    EXPECT_FALSE(decodificaAnalisi(rotto));
}

TEST(AnalisiSpazio, NomiNonUtf8Saltati) {
    AnalisiSpazio a = analisiPiena();
    a.voci[0].percorsi.push_back("/home/u/\xff\xfe");
    // 0xC3 opens a two-byte UTF-8 sequence that the string ends before completing. This is the
    // entry's only path, so the whole entry is lost.
    a.voci[1].percorsi = {"/home/u/rotto\xc3"};
    a.voci[0].titolo = "Spo\xfftify";
    a.grandi[0].percorso = "/home/u/\x80.mov";
    a.cartelle[0].tipi["\xfe"] = 3;
    a.avvisi.push_back("riga con a capo\ne \xff");
    // The copy shares the bad title and path of voci[0], which itself survives, so the broken
    // command is what removes this one.
    VoceSpazio comandoRotto = a.voci[0];
    comandoRotto.azione = VoceSpazio::Azione::comandoDi("xcrun simctl delete \xff");
    a.voci.push_back(comandoRotto);
    const std::string json = codificaAnalisi(a);
    const auto letta = decodificaAnalisi(json);
    ASSERT_TRUE(letta);
    // Of three entries one remains: the second lost its only path and the third has a command that
    // cannot be written faithfully. Paths and commands are dropped because an altered one would
    // point at something else, while titles and warnings are kept with U+FFFD in place of the bad
    // byte.
    ASSERT_EQ(letta->voci.size(), 1u);
    EXPECT_EQ(letta->voci[0].percorsi, std::vector<std::string>{"/home/u/.cache/spotify"});
    EXPECT_EQ(letta->voci[0].titolo, "Spo\uFFFDtify");
    ASSERT_EQ(letta->grandi.size(), 1u);
    EXPECT_EQ(letta->grandi[0].percorso, "/home/u/iso.img");
    EXPECT_EQ(letta->avvisi.back(), "riga con a capo\ne \uFFFD");
}

TEST(AnalisiSpazio, RigaDoveVaIlDisco) {
    constexpr std::int64_t giga = 1073741824;
    AnalisiSpazio a = AnalisiSpazio::vuota();
    // A measure needs at least 1 GiB to be named: one byte less leaves no line at all, while
    // exactly 1 GiB is enough in the next case.
    a.misure = {{"A", giga - 1}, {"B", 5}};
    EXPECT_FALSE(a.rigaDoveVaIlDisco());
    a.misure = {{"A", giga}, {"B", giga - 1}};
    EXPECT_EQ(a.rigaDoveVaIlDisco(), "Dove va il disco: A " + testoByteFile(giga));

    // Sorted by size, only the first four are named: 50, 20, 8 and 3. Uno and Tre tie at 3, and
    // Uno wins by coming first in the list, so the sort has to keep the order of equals.
    a.misure = {{"Uno", 3 * giga}, {"Due", 8 * giga},  {"Tre", 3 * giga},
                {"Quattro", 50 * giga}, {"Cinque", 2 * giga}, {"Sei", 20 * giga}};
    const std::string attesa = "Dove va il disco: Quattro " + testoByteFile(50 * giga) + " · Sei " +
                               testoByteFile(20 * giga) + " · Due " + testoByteFile(8 * giga) + " · Uno " +
                               testoByteFile(3 * giga);
    EXPECT_EQ(a.rigaDoveVaIlDisco(), attesa);

    // 3 March 2026 at noon UTC, read in the Rome time zone.
    const char* zonaPrima = std::getenv("TZ");
    // The value is copied because setenv may invalidate the text that getenv returned; afterwards
    // the old pointer serves only to tell whether TZ was set.
    const std::string vecchia = zonaPrima ? zonaPrima : "";
    setenv("TZ", "Europe/Rome", 1);
    tzset();
    // 1772539200 counts seconds from 1970, so the offset is subtracted to reach the starting point
    // Momento counts from.
    a.misureDel = Momento{1772539200.0 - Momento::differenza1970};
    EXPECT_EQ(a.rigaDoveVaIlDisco(), attesa + " (misurato il 3 marzo)");
    // An unset TZ is not the same as an empty one, so it is removed rather than set to "". The
    // check above is an EXPECT, which does not leave the test on failure, so the zone is restored
    // either way.
    if (zonaPrima) setenv("TZ", vecchia.c_str(), 1); else unsetenv("TZ");
    tzset();
}

TEST(AnalisiSpazio, RiprendiMisure) {
    AnalisiSpazio nuova = AnalisiSpazio::vuota();
    nuova.usato = 77;
    nuova.grado = "intermedio";
    const AnalisiSpazio precedente = analisiPiena();
    // Analyses of grade "intermedio" and "profondo" ignore the earlier one and come back
    // unchanged; only "leggero" borrows measurements.
    EXPECT_EQ(nuova.riprendiMisure(&precedente), nuova);
    nuova.grado = "profondo";
    EXPECT_EQ(nuova.riprendiMisure(&precedente), nuova);

    nuova.grado = "leggero";
    AnalisiSpazio senzaMisure = analisiPiena();
    senzaMisure.misure.clear();
    // With no earlier analysis, or one without measures, there is nothing to borrow: visto falls
    // back to the new usato, 77, and no measurement date is set.
    for (const AnalisiSpazio* p : std::vector<const AnalisiSpazio*>{nullptr, &senzaMisure}) {
        const AnalisiSpazio r = nuova.riprendiMisure(p);
        EXPECT_EQ(r.visto, 77);
        EXPECT_FALSE(r.misureDel);
    }

    AnalisiSpazio conMisure = analisiPiena();
    conMisure.misureDel.reset();
    AnalisiSpazio r = nuova.riprendiMisure(&conMisure);
    EXPECT_EQ(r.misure, conMisure.misure);
    EXPECT_EQ(r.visto, conMisure.visto);
    EXPECT_EQ(r.grandi, conMisure.grandi);
    EXPECT_EQ(r.cartelle, conMisure.cartelle);
    EXPECT_EQ(r.datiApp, conMisure.datiApp);
    // The earlier analysis has no misureDel, so its measures are taken to date from its own data
    // field.
    EXPECT_EQ(r.misureDel, conMisure.data);
    // Only the measurements are borrowed; entries, used space and date stay those of the new
    // analysis.
    EXPECT_EQ(r.voci, nuova.voci);
    EXPECT_EQ(r.usato, 77);
    EXPECT_EQ(r.data, nuova.data);

    // When the earlier analysis had itself borrowed its measures, their original date is passed
    // on, so repeated light runs do not make old figures look recent.
    conMisure.misureDel = Momento{5};
    EXPECT_EQ(nuova.riprendiMisure(&conMisure).misureDel, Momento{5});
}

}  // namespace
}  // namespace velto
