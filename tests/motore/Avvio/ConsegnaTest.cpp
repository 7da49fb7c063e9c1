/*
 * Checks what a freshly started copy decides before it shows anything: how it reads the hand-over
 * from its command line, whether an older copy should make it leave, and what a click on its entry
 * does. The number parsers feed leggiConsegna and processoDaIgnorare, and the process number to
 * ignore then goes into QuestaCopia, where copiaChePrecede passes over it. The screen tests work
 * on environment lists, and the click test passes its times in by hand, so neither real processes
 * nor waiting are needed.
 */
#include "motore/Avvio/Consegna.h"

#include <gtest/gtest.h>

#include "motore/Avvio/ClicVoce.h"
#include "motore/Avvio/SceltaIstanza.h"

namespace velto {
namespace {

// The whole text has to be one decimal number with at most one sign. Spaces, hex prefixes and
// trailing letters make the reading empty, and so does overflow: 2147483647 is read, 2147483648
// gives nothing and is not clamped.
TEST(NumeroProcesso, RegoleDelDecimaleConSegno) {
    struct Caso {
        const char* testo;
        std::optional<std::int32_t> atteso;
    };
    const Caso casi[] = {
        {"123", 123},         {"+12", 12},          {"-7", -7},          {"0", 0},
        {"2147483647", 2147483647},                 {"-2147483648", std::numeric_limits<std::int32_t>::min()},
        {"2147483648", std::nullopt},               {"-2147483649", std::nullopt},
        {"", std::nullopt},   {"+", std::nullopt},  {"-", std::nullopt}, {"12a", std::nullopt},
        {" 12", std::nullopt}, {"1 2", std::nullopt}, {"0x10", std::nullopt}, {"++1", std::nullopt},
        {"99999999999999999999999", std::nullopt},
    };
    for (const auto& c : casi) EXPECT_EQ(leggiNumeroProcesso(c.testo), c.atteso) << c.testo;
}

// The top value is 2^64 - 1, and one more is refused. A minus sign is accepted when the result is
// still zero, so "-0" reads as 0 while "-1" is empty.
TEST(NumeroEvento, SenzaSegnoA64Bit) {
    EXPECT_EQ(leggiNumeroEvento("18446744073709551615"), 18446744073709551615ULL);
    EXPECT_EQ(leggiNumeroEvento("+5"), 5u);
    EXPECT_EQ(leggiNumeroEvento("-0"), 0u);
    EXPECT_EQ(leggiNumeroEvento("18446744073709551616"), std::nullopt);
    EXPECT_EQ(leggiNumeroEvento("-1"), std::nullopt);
    EXPECT_EQ(leggiNumeroEvento("1.5"), std::nullopt);
    EXPECT_EQ(leggiNumeroEvento(""), std::nullopt);
}

TEST(Consegna, DallaRigaDiComando) {
    using L = std::vector<std::string>;
    // After the switch comes the old copy's process number, then the event number: 4242 and 77
    // here.
    const auto c = leggiConsegna(L{"/opt/velto/bin/Velto", "--dopo-riavvio", "4242", "77"});
    ASSERT_TRUE(c);
    EXPECT_EQ(c->vecchia, 4242);
    EXPECT_EQ(c->evento, 77u);
    // A missing event number: no hand-over, but the old copy is still left out of the rule.
    const L soloPid{"/opt/velto/bin/Velto", "--dopo-riavvio", "4242"};
    EXPECT_FALSE(leggiConsegna(soloPid));
    EXPECT_EQ(processoDaIgnorare(soloPid), 4242);
    // With an unreadable process number both answers are empty, even though the event number after
    // it is good.
    EXPECT_FALSE(leggiConsegna(L{"Velto", "--dopo-riavvio", "abc", "1"}));
    EXPECT_EQ(processoDaIgnorare(L{"Velto", "--dopo-riavvio", "abc", "1"}), std::nullopt);
    EXPECT_FALSE(leggiConsegna(L{"Velto", "--dopo-riavvio", "12", "x"}));
    EXPECT_FALSE(leggiConsegna(L{"Velto", "--dopo-riavvio"}));
    EXPECT_FALSE(leggiConsegna(L{"Velto"}));
    // Only the first switch counts.
    const auto primo = leggiConsegna(L{"Velto", "--dopo-riavvio", "1", "2", "--dopo-riavvio", "3", "4"});
    ASSERT_TRUE(primo);
    EXPECT_EQ(primo->vecchia, 1);
}

// Builds a readable copy that is no zombie, at the installed path, so a test has to change just
// the one property it is about.
CopiaInCorso copia(std::int32_t pid, std::uint64_t avvio, const char* exe = "/opt/velto/bin/Velto") {
    return CopiaInCorso{pid, avvio, exe, false, true};
}

// A lower start value means an older copy, and this one leaves for an older one. Started at 1000,
// it ignores 600 (start 1200) and gives way to 400 (start 900), wherever that stands in the list.
TEST(SceltaIstanza, LaPiuVecchiaResta) {
    QuestaCopia io{500, 1000, "/opt/velto/bin/Velto", std::nullopt};
    EXPECT_FALSE(copiaChePrecede(io, {}));
    EXPECT_FALSE(copiaChePrecede(io, {copia(500, 1000)})) << "itself never counts";
    EXPECT_FALSE(copiaChePrecede(io, {copia(600, 1200)})) << "a younger copy does not make this one leave";
    EXPECT_EQ(copiaChePrecede(io, {copia(600, 1200), copia(400, 900)})->pid, 400);
}

// Both sides of a tie at 1000 are asked: 501 gives way to 499, while 499 does not give way to 501.
// The two answers have to disagree, or both copies would leave or both would stay.
TEST(SceltaIstanza, StessoIstanteVinceIlNumeroPiuBasso) {
    QuestaCopia alto{501, 1000, "/opt/velto/bin/Velto", std::nullopt};
    QuestaCopia basso{499, 1000, "/opt/velto/bin/Velto", std::nullopt};
    EXPECT_EQ(copiaChePrecede(alto, {copia(499, 1000)})->pid, 499);
    EXPECT_FALSE(copiaChePrecede(basso, {copia(501, 1000)}));
}

// All five candidates started at 10, long before 1000, so age alone would let each of them win.
// Each is left out for a different reason: zombie, unreadable, another path, empty path, and
// process 300, which this copy was told to ignore.
TEST(SceltaIstanza, NonContanoZombieIlleggibiliAltroveEVecchiaConsegnata) {
    QuestaCopia io{500, 1000, "/opt/velto/bin/Velto", 300};
    auto zombie = copia(100, 10);
    zombie.zombie = true;
    auto illeggibile = copia(101, 10);
    illeggibile.letta = false;
    EXPECT_FALSE(copiaChePrecede(io, {zombie, illeggibile, copia(102, 10, "/home/u/build/bin/Velto"),
                                      copia(103, 10, ""), copia(300, 10)}));
}

TEST(SceltaIstanza, UnFiglioRimastoNonTieneChiusaLaPorta) {
    QuestaCopia io{500, 1000, "/opt/velto/bin/Velto", std::nullopt};
    // Records the process numbers in the order the predicate is asked, so the test can also check
    // who was never asked.
    std::vector<std::int32_t> chiesti;
    const CopiaInterattiva interattiva = [&chiesti](const CopiaInCorso& c) {
        chiesti.push_back(c.pid);
        return c.pid == 200;
    };
    // A scan left by a crash (100) is passed over; the interactive copy (200) is found.
    EXPECT_FALSE(copiaChePrecede(io, {copia(100, 10), copia(600, 1200)}, interattiva));
    // Copy 100 is refused by the predicate and the search goes on to 200, instead of ending at the
    // first older copy.
    EXPECT_EQ(copiaChePrecede(io, {copia(100, 10), copia(200, 20)}, interattiva)->pid, 200);
    // Only older copies of the installed path are asked about.
    EXPECT_EQ(chiesti, (std::vector<std::int32_t>{100, 100, 200}));
}

TEST(SceltaIstanza, LoSchermoDiUnaCopiaDalSuoAmbiente) {
    // Names are matched whole, so DISPLAYX does not replace DISPLAY. The screen number after the
    // dot is dropped, and a relative Wayland name is joined to the runtime folder.
    const auto a = schermoDaAmbiente({"HOME=/home/u", "DISPLAY=:0.0", "XDG_RUNTIME_DIR=/run/user/1000",
                                      "WAYLAND_DISPLAY=wayland-0", "DISPLAYX=:9"});
    EXPECT_EQ(a.display, ":0");
    EXPECT_EQ(a.runtime, "/run/user/1000");
    EXPECT_EQ(a.wayland, "/run/user/1000/wayland-0");
    // A relative runtime folder is discarded, which leaves the Wayland name with no folder to be
    // joined to, so the result equals an empty SchermoCopia.
    EXPECT_EQ(schermoDaAmbiente({"XDG_RUNTIME_DIR=relativa", "WAYLAND_DISPLAY=wayland-0"}), SchermoCopia{});
    EXPECT_EQ(schermoDaAmbiente({"WAYLAND_DISPLAY=/tmp/w"}).wayland, "/tmp/w");

    // An equal display is enough even when the runtime folders differ. Without a display the full
    // Wayland paths are compared, so the same "wayland-0" under /run/a and /run/b is two screens.
    // Two empty environments count as the same screen.
    const struct {
        std::vector<std::string> io, prima;
        bool stesso;
    } casi[] = {
        {{"DISPLAY=:0"}, {"DISPLAY=:0.0"}, true},
        {{"DISPLAY=:0", "XDG_RUNTIME_DIR=/run/a"}, {"DISPLAY=:0", "XDG_RUNTIME_DIR=/run/b"}, true},
        {{"DISPLAY=:0"}, {"DISPLAY=:1"}, false},
        {{"DISPLAY=localhost:10.0"}, {"DISPLAY=:0"}, false},
        {{"XDG_RUNTIME_DIR=/run/a", "WAYLAND_DISPLAY=wayland-0"},
         {"XDG_RUNTIME_DIR=/run/b", "WAYLAND_DISPLAY=wayland-0"}, false},
        {{}, {}, true},
    };
    for (const auto& c : casi)
        EXPECT_EQ(stessoSchermo(schermoDaAmbiente(c.io), schermoDaAmbiente(c.prima)), c.stesso) << c.io.size();
}

TEST(ClicVoce, DueClicA02SecondiPoiUnTerzoEUnQuarto) {
    using namespace std::chrono;
    const steady_clock::time_point t0{seconds(1000)};
    std::optional<steady_clock::time_point> chiuso;
    // Closed panel, first click opens; second click 0.2 s later closes.
    EXPECT_EQ(effettoClicVoce(false, t0, chiuso), EffettoClic::apri);
    EXPECT_EQ(effettoClicVoce(true, t0 + milliseconds(200), chiuso), EffettoClic::chiudi);
    // Quiet time runs from the closing, not from the first click: 400 ms is 200 ms after it and
    // 550 ms is exactly 350 ms after it, both ignored, while 600 ms is 400 ms after it and opens
    // again.
    chiuso = t0 + milliseconds(200);
    EXPECT_EQ(effettoClicVoce(false, t0 + milliseconds(400), chiuso), EffettoClic::niente);
    EXPECT_EQ(effettoClicVoce(false, t0 + milliseconds(550), chiuso), EffettoClic::niente) << "exactly 0.35 s";
    EXPECT_EQ(effettoClicVoce(false, t0 + milliseconds(600), chiuso), EffettoClic::apri);
}

}  // namespace
}  // namespace velto
