/*
 * Checks that folder sizes saved by one run are reused by the next only when the history of file
 * events proves nothing changed. A run loads the saved file, asks for each folder's size and saves
 * again; the saved event id tells the next run where to start reading the history. A fake history
 * and a fake clock, installed for the whole process, let a test decide what happened between two
 * runs. The counts of reused and measured folders then show which path each size took.
 */
#include "motore/Analisi/MisureRicordate.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "motore/Analisi/StoriaEventi.h"
#include "supporto/Fixture.h"
#include "supporto/ProcessiDiProva.h"

namespace velto {
namespace {

namespace fs = std::filesystem;
using prova::LuoghiDiProva;
using prova::scriviFile;

// A history whose answers the test sets directly. It returns the same events whatever paths are
// asked about, and an empty optional stands for a history that cannot be read.
class StoriaFinta final : public StoriaEventi {
public:
    std::uint64_t id = 100;
    // The default list is empty but has no end marker, so it does not count as a complete history:
    // a test that expects reuse must call fineStoria().
    std::optional<std::vector<EventoFile>> eventi = std::vector<EventoFile>{};
    // Keeps the id the last reading started from; mutable because eventiDa() is const.
    mutable std::uint64_t chiestoDa = 0;
    std::uint64_t idAttuale() const override { return id; }
    std::optional<std::vector<EventoFile>> eventiDa(std::uint64_t da, const std::vector<std::string>&) const override {
        chiestoDa = da;
        return eventi;
    }
};

// Installs the fakes and writes two small trees, caches and logs. The fixture keeps its own
// pointers to the fakes, so a test can move the id, the events or the time after they are
// installed.
class MisureRicordateProva : public ::testing::Test {
protected:
    LuoghiDiProva luoghi;
    std::shared_ptr<StoriaFinta> storia = std::make_shared<StoriaFinta>();
    std::shared_ptr<OrologioFinto> orologio = std::make_shared<OrologioFinto>(istanteDaSecondi(1800000000));
    fs::path file, cache, registri;

    void SetUp() override {
        impostaStoriaEventi(storia);
        impostaOrologio(orologio);
        file = luoghi.luoghi().cacheApp() / "misure-spazio.json";
        cache = luoghi.casa() / "Library/Caches";
        registri = luoghi.casa() / "Library/Logs";
        scriviFile(cache / "app/dati.bin", std::string(100000, 'c'));
        scriviFile(registri / "app.log", std::string(50000, 'l'));
    }
    void TearDown() override {
        // The history and the clock outlive the fixture, so both are put back before another test
        // runs.
        impostaStoriaEventi(nullptr);
        impostaOrologio(std::make_shared<OrologioDiSistema>());
    }

    // One run of the big folders: load, measure the three folders, save.
    std::map<std::string, std::int64_t> giro(MisureRicordate& m) {
        m.carica();
        std::map<std::string, std::int64_t> r;
        // One folder lies inside another, so a change under "app" touches two of the three sizes.
        // Each run asks three times, which is why reused and measured add up to 3 in the tests
        // below.
        for (const fs::path& p : {cache, cache / "app", registri}) r[p.string()] = m.misura(p.string());
        m.salva();
        return r;
    }
    void evento(const std::string& percorso, std::uint32_t flag = 0) {
        // The optional must hold a list here: a test that has called eventi.reset() cannot add
        // events until it sets a new one.
        storia->eventi->push_back({percorso, flag});
    }
    void fineStoria() { evento("", flagStoriaFinita); }
};

TEST_F(MisureRicordateProva, RiusaSoloCioCheNonECambiato) {
    MisureRicordate prima(file);
    const auto misure = giro(prima);
    EXPECT_EQ(prima.misurate(), 3);
    ASSERT_TRUE(fs::exists(file));
    const auto salvate = MisureRicordate::decodifica(prova::leggiFile(file));
    ASSERT_TRUE(salvate);
    EXPECT_EQ(salvate->id, 100u);
    EXPECT_EQ(salvate->misure.at(registri.string()), misure.at(registri.string()));

    // The logs grow without any event: their old size is reused as it was.
    scriviFile(registri / "nuovo.log", std::string(300000, 'n'));
    storia->id = 250;
    // One second short of a day, the last moment at which the saved sizes still count; at 86400
    // they no longer do.
    orologio->avanza(std::chrono::seconds(86399));
    // The event carries the data volume's prefix while the folders are asked for without it. It
    // lies under both "app" and the caches, so those two are measured again and only the logs are
    // reused.
    evento("/System/Volumes/Data" + (cache / "app/dati.bin").string());
    fineStoria();
    MisureRicordate seconda(file);
    const auto dopo = giro(seconda);
    // The history is read from the id saved by the first run, not from the current 250, which is
    // what the second run saves in its turn.
    EXPECT_EQ(storia->chiestoDa, 100u);
    EXPECT_EQ(seconda.riusate(), 1);
    EXPECT_EQ(seconda.misurate(), 2);
    EXPECT_EQ(dopo.at(registri.string()), misure.at(registri.string()));
    EXPECT_EQ(MisureRicordate::decodifica(prova::leggiFile(file))->id, 250u);
}

TEST_F(MisureRicordateProva, NienteRiusoQuandoLaStoriaNonBasta) {
    struct Caso {
        const char* nome;
        std::function<void()> prepara;
    };
    // Each step spoils one condition between two runs: the age of the sizes, the order of the ids,
    // an event flagged 0x02 or 0x20 wherever it falls, the end marker, or the history itself. Any
    // one of them alone makes all three folders be measured again.
    const std::vector<Caso> casi{
        {"un giorno esatto", [&] { orologio->avanza(std::chrono::seconds(86400)); fineStoria(); }},
        {"id salvato nel futuro", [&] { storia->id = 99; fineStoria(); }},
        {"eventi persi", [&] { evento(registri.string() + "-altro", 0x02); fineStoria(); }},
        {"radice cambiata", [&] { evento("/", 0x20); fineStoria(); }},
        {"storia non finita", [&] { evento((luoghi.casa() / "altrove").string()); }},
        {"storia illeggibile", [&] { storia->eventi.reset(); }},
        {"nessuna storia", [&] { impostaStoriaEventi(nullptr); }},
    };
    for (const Caso& c : casi) {
        // Without the old file the first run measures everything and saves id 100 with the current
        // time. The clock can therefore stay where an earlier case moved it.
        fs::remove(file);
        storia->id = 100;
        storia->eventi = std::vector<EventoFile>{};
        impostaStoriaEventi(storia);
        MisureRicordate prima(file);
        giro(prima);
        c.prepara();
        MisureRicordate seconda(file);
        giro(seconda);
        EXPECT_EQ(seconda.riusate(), 0) << c.nome;
        EXPECT_EQ(seconda.misurate(), 3) << c.nome;
    }
}

TEST_F(MisureRicordateProva, CambiamentiConBarraEPrefissoDelVolume) {
    MisureRicordate prima(file);
    giro(prima);
    evento(cache.string() + "/");
    fineStoria();
    MisureRicordate seconda(file);
    giro(seconda);
    // An event on a folder itself spoils that folder and those above it, not the ones inside.
    EXPECT_EQ(seconda.riusate(), 2);   // the caches changed themselves; "app" inside and the logs did not

    EXPECT_EQ(chiaveMisura("/System/Volumes/Data/Users/u/Library"), "/Users/u/Library");
    // The prefix is dropped only when a path follows it: the volume's root stays as it is, and
    // DataX is another name that merely begins the same way.
    EXPECT_EQ(chiaveMisura("/System/Volumes/Data"), "/System/Volumes/Data");
    EXPECT_EQ(chiaveMisura("/System/Volumes/DataX/a"), "/System/Volumes/DataX/a");
}

TEST_F(MisureRicordateProva, FileRottiEScrittureVuote) {
    MisureRicordate m(file);
    m.carica();
    m.salva();
    EXPECT_FALSE(fs::exists(file));   // nothing measured, nothing written

    // Each text is paired with whether it must decode. The largest 64-bit id, a fractional date
    // and an unknown key are accepted; a missing field, a wrong type, a negative id, a cut text or
    // a date beyond a double's range refuses the whole file.
    const std::pair<const char*, bool> file_[] = {
        {R"({"id":5,"data":1,"misure":{"/a":3}})", true},
        {R"({"id":18446744073709551615,"data":1.5,"misure":{},"altro":1})", true},
        {R"({"id":5,"data":1})", false},
        {R"({"id":null,"data":1,"misure":{}})", false},
        {R"({"id":"5","data":1,"misure":{}})", false},
        {R"({"id":-1,"data":1,"misure":{}})", false},
        {R"({"id":5,"data":1,"misure":{"/a":"tre"}})", false},
        {R"({"id":5,"data":1,"misure":[]})", false},
        {"{\"id\":5", false},
        {R"({"id":5,"data":-1e999,"misure":{}})", false},
        {"", false},
    };
    for (const auto& [testo, buono] : file_) EXPECT_EQ(MisureRicordate::decodifica(testo).has_value(), buono) << testo;

    scriviFile(file, "{rotto");
    // A broken file is no error: the run measures all three folders and replaces it with a
    // readable one.
    const auto r = giro(m);
    EXPECT_EQ(m.misurate(), 3);
    EXPECT_TRUE(MisureRicordate::decodifica(prova::leggiFile(file)));

    // The same key measured twice counts twice and keeps the later value.
    m.carica();
    // There is no end marker in the history, so nothing can be reused here. Loading also starts
    // the counts again: 3 after the last run, 2 after these calls.
    m.misura(registri.string());
    m.misura("/System/Volumes/Data" + registri.string());
    EXPECT_EQ(m.misurate(), 2);

    MisureRicordate::Salvate s{7, Momento{3.25}, {{"/buono", 1}, {"/rotto\xff", 2}}};
    const auto letto = MisureRicordate::decodifica(MisureRicordate::codifica(s));
    ASSERT_TRUE(letto);
    // A path that is not valid UTF-8 is left out of the saved text, and the other entries survive.
    EXPECT_EQ(letto->misure, (std::map<std::string, std::int64_t>{{"/buono", 1}}));
}

TEST(Raccolta, FlagEBarre) {
    Raccolta r;
    raccogliEventi(r, {{"/a/b/", 0}, {"/", 0}, {"/c", 0x100}, {"/fine", flagStoriaFinita}});
    // The final slash goes, except for the root, which would become empty. The entry with the end
    // marker adds no path, and 0x100 changes nothing.
    EXPECT_EQ(r.percorsi, (std::vector<std::string>{"/a/b", "/", "/c"}));
    EXPECT_TRUE(r.finita);
    EXPECT_FALSE(r.persa);
    for (std::uint32_t f : {0x01u, 0x02u, 0x04u, 0x08u, 0x20u}) {
        Raccolta persa;
        raccogliEventi(persa, {{"/x", f}});
        EXPECT_TRUE(persa.persa) << f;
    }
}

TEST_F(MisureRicordateProva, FilePiantatiAlPostoDelleMisure) {
    // A FIFO (which would block a plain read) and a link to someone else's
    // file in place of the remembered sizes: neither is read, and the run measures anew.
    MisureRicordate prima(file);
    giro(prima);
    const std::string salvato = prova::leggiFile(file);
    fs::remove(file);
    ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
    MisureRicordate conFifo(file);
    conFifo.carica();
    EXPECT_EQ(conFifo.riusate(), 0);
    fs::remove(file);
    prova::scriviFile(luoghi.casa() / "altrove.json", salvato);
    fs::create_symlink(luoghi.casa() / "altrove.json", file);
    MisureRicordate conLegame(file);
    // The history is complete and the link's target holds good sizes, so following the link would
    // have led to reuse; 0 shows it was not followed.
    fineStoria();
    giro(conLegame);
    EXPECT_EQ(conLegame.riusate(), 0);
}

TEST_F(MisureRicordateProva, UnaCartellaIllegibileNonSiRicordaVuota) {
    // A home seen as an ordinary user: one folder of the Library cannot be read.
    prova::CartellaTemporanea t;
    const fs::path aperta = t / "Library/Logs", chiusa = t / "Library/Mail";
    scriviFile(aperta / "app.log", std::string(50000, 'l'));
    scriviFile(chiusa / "lettera.eml", std::string(300000, 'm'));
    // Only the owner may enter this folder, while the ones above it are opened to everyone so the
    // other user can reach it and write the saved file next to Library.
    fs::permissions(chiusa, fs::perms::owner_all);
    fs::permissions(t.percorso(), fs::perms::all);
    fs::permissions(t / "Library", fs::perms::all);
    const fs::path salvate = t / "misure-spazio.json";

    EXPECT_TRUE(prova::comeNessuno([&] {
        MisureRicordate m(salvate);
        m.carica();
        // During the run an unreadable folder weighs 0. The answer goes back as one bool, and the
        // saved file is then examined from outside.
        const bool zeroNellaCorsa = m.misura(chiusa.string()) == 0 && m.misura(aperta.string()) > 0;
        m.salva();
        return zeroNellaCorsa;
    }));
    const auto scritte = MisureRicordate::decodifica(prova::leggiFile(salvate));
    ASSERT_TRUE(scritte);
    EXPECT_TRUE(scritte->misure.contains(aperta.string()));
    EXPECT_FALSE(scritte->misure.contains(chiusa.string()));

    // Once the folder opens, with nothing changed inside, it is measured, not reused as empty.
    fineStoria();
    MisureRicordate dopo(salvate);
    dopo.carica();
    EXPECT_GT(dopo.misura(chiusa.string()), 300000);
    EXPECT_EQ(dopo.riusate(), 0);
    EXPECT_GT(dopo.misura(aperta.string()), 0);
    EXPECT_EQ(dopo.riusate(), 1);
}

}  // namespace
}  // namespace velto
