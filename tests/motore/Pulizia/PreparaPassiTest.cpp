/*
 * Checks how space entries become cleaning steps: which are skipped and for what reason, which
 * paths are left to act on, and in what order the steps come. The entries are built by voce, and
 * the steps that preparaPassiPulizia returns then feed the two filters that split runnable from
 * skipped. Skip reasons and sizes are compared as Italian text, so the language is part of the
 * setup.
 */
#include "motore/Pulizia/PreparaPassi.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "motore/Formato/Lingua.h"
#include "supporto/Fixture.h"

namespace velto {
namespace {

namespace fs = std::filesystem;

// Sets only id, title and paths. Grade, group and size keep their defaults, so entries made here
// tie in the sort unless a test changes them.
VoceSpazio voce(std::string id, std::vector<std::string> percorsi) {
    VoceSpazio v;
    v.id = id;
    v.titolo = "Voce " + id;
    v.percorsi = std::move(percorsi);
    return v;
}

class Passi : public ::testing::Test {
protected:
    // The global language outlives a test, so TearDown must clear it again.
    void SetUp() override { impostaLingua(Lingua{"it_IT", "Europe/Rome"}); }
    void TearDown() override { impostaLingua(std::nullopt); }
    std::string c(const char* nome) const { return (luoghi_.casa() / "Library/Caches" / nome).string(); }
    prova::LuoghiDiProva luoghi_;
};

TEST_F(Passi, LaPrimaRegolaCheValeDecide) {
    prova::scriviFile(c("c"), "x");
    fs::create_symlink(c("manca"), c("appeso"));
    const std::string protetto = (luoghi_.casa() / "Documents").string();
    const std::set<std::string> aperte{"safari", "claude"};
    // Stands in for the check on running programs: it returns the one name it finds, and that name
    // ends up in the skip reason.
    const ProgrammaAttivo attivo = [](const std::vector<std::string>& nomi) -> std::optional<std::string> {
        for (const auto& n : nomi) if (n == "Xcode") return n;
        return std::nullopt;
    };

    struct Caso {
        VoceSpazio v;
        std::optional<std::string> salto;
        std::vector<std::string> esistenti;
    };
    std::vector<Caso> casi;
    auto aggiungi = [&](VoceSpazio v, std::optional<std::string> salto, std::vector<std::string> esistenti = {}) {
        casi.push_back({std::move(v), std::move(salto), std::move(esistenti)});
    };
    // Its path is protected too, so this case proves that exclusion is tested before protection.
    VoceSpazio esclusa = voce("esclusa", {protetto});
    esclusa.esclusa = true;
    aggiungi(esclusa, "in uso, esclusa");
    // The open set holds "safari" in lower case: the match ignores case, while the reason keeps
    // the entry's own spelling.
    VoceSpazio safari = voce("safari", {c("c")});
    safari.app = "Safari";
    safari.appChiusa = true;
    aggiungi(safari, "Safari è ancora aperta");
    VoceSpazio chat = voce("chat", {c("c")});
    chat.app = "Claude";
    chat.appChiusa = true;
    aggiungi(chat, "Claude non si chiude da Velto: è la chat stessa");
    VoceSpazio xcode = voce("xcode", {c("c")});
    xcode.inUsoDa = {"Docker", "Xcode"};
    aggiungi(xcode, "Xcode sta lavorando adesso: la tolgo la prossima volta");
    // A command is not judged by its paths: one protected and one missing path neither skip it nor
    // appear in its existing list.
    VoceSpazio comando = voce("comando", {protetto, c("manca")});
    comando.azione = VoceSpazio::Azione::comandoDi("brew cleanup -s --prune=all");
    aggiungi(comando, std::nullopt);
    // One protected path skips the whole step, even though the other path exists and comes first.
    aggiungi(voce("protetta", {c("c"), protetto}), "percorso protetto: " + protetto);
    aggiungi(voce("sparita", {c("manca")}), "non c'è più");
    // A missing path is dropped without skipping the step, but a dangling link stays: the link
    // itself exists, whatever its target.
    aggiungi(voce("viva", {c("manca"), c("appeso"), c("c")}), std::nullopt, {c("appeso"), c("c")});

    std::vector<VoceSpazio> voci;
    for (const auto& k : casi) voci.push_back(k.v);
    const auto passi = preparaPassiPulizia(voci, aperte, attivo);
    ASSERT_EQ(passi.size(), casi.size());
    for (std::size_t i = 0; i < casi.size(); ++i) {
        SCOPED_TRACE(casi[i].v.id);
        EXPECT_EQ(passi[i].voce.id, casi[i].v.id) << "equal keys keep their order";
        EXPECT_EQ(passi[i].salto, casi[i].salto);
        EXPECT_EQ(passi[i].esistenti, casi[i].esistenti);
    }
    // Claude is open and marked for closing as well, yet it is left out because Velto does not
    // close it.
    EXPECT_EQ(appAncoraAperte(voci, aperte), std::vector<std::string>{"Safari"});
    // The two runnable steps are "comando" and "viva"; the other six carry a reason.
    EXPECT_EQ(scartaPassiSaltati(passi).size(), 2u);
    EXPECT_EQ(soloPassiSaltati(passi).size(), 6u);
    EXPECT_EQ(soloPassiSaltati(passi).front().voce.id, "esclusa");
}

// Grade sorts first, ascending, so "uno" leads despite its group Zeta; then the group, Build
// before Cache; then size, descending, so 5 GB precedes 2 GB.
TEST_F(Passi, OrdinePerGradoGruppoEGrandezza) {
    auto v = [](std::string id, std::int64_t grado, std::string gruppo, std::int64_t byte) {
        VoceSpazio x = voce(id, {});
        x.azione = VoceSpazio::Azione::comandoDi("brew cleanup -s --prune=all");
        x.grado = grado;
        x.gruppo = gruppo;
        x.byte = byte;
        return x;
    };
    const auto passi = preparaPassiPulizia(
        {v("due", 2, "Cache", 2'000'000'000), v("cinque", 2, "Cache", 5'000'000'000), v("b", 2, "Build", 1),
         v("uno", 1, "Zeta", 1), v("Z", 2, "cache", 9)},
        {}, {});
    std::vector<std::string> ordine;
    for (const auto& p : passi) ordine.push_back(p.voce.id);
    EXPECT_EQ(ordine, (std::vector<std::string>{"uno", "b", "cinque", "due", "Z"}));
}

// Two entries share Xcode, which must be named once.
TEST_F(Passi, AppDaChiudereUnaVoltaSola) {
    VoceSpazio a = voce("a", {});
    a.app = "Xcode";
    a.appChiusa = true;
    VoceSpazio b = a;
    VoceSpazio d = a;
    d.app = "Mail";
    d.appChiusa = false;   // not asked to close
    EXPECT_EQ(appAncoraAperte({a, b, d}, {"xcode", "mail"}), std::vector<std::string>{"Xcode"});
}

TEST_F(Passi, ValoreDelPasso) {
    VoceSpazio v = voce("v", {});
    v.byte = 512 * 1024;
    EXPECT_EQ(valorePasso(v), "524 KB");
    // With the weight still unknown, 524 KB is not shown at all, while 3 GB is shown as a lower
    // bound.
    v.daPesare = true;
    EXPECT_EQ(valorePasso(v), "da pesare");
    v.byte = 3'000'000'000;
    EXPECT_EQ(valorePasso(v), "più di 3 GB");
}

}  // namespace
}  // namespace velto
