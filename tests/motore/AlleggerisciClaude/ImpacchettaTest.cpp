// Packing idle chats into verified archives and restoring them, and archives
// made to escape or overwrite, which a restore refuses whole.
#include "motore/AlleggerisciClaude/Impacchetta.h"

#include <archive.h>
#include <archive_entry.h>
#include <gtest/gtest.h>

#include "../Analisi/Sorgenti/AiutiSorgenti.h"
#include "motore/AlleggerisciClaude/LetturaClaude.h"

namespace velto {
namespace {

namespace fs = std::filesystem;
namespace AC = AlleggerisciClaude;

class Impacchetta : public ::testing::Test {
protected:
    prova::LuoghiDiProva luoghi;
    fs::path progetto = fs::path(AC::cartellaClaude()) / "projects/-home-ada-proj";
    fs::path archivi = AC::cartellaImpacchettate();
};

TEST_F(Impacchetta, ArchivioVerificatoOriginaliViaERipristino) {
    prova::scriviFile(progetto / "S1.jsonl", std::string(300'000, 'a') + "\n");
    prova::scriviFile(progetto / "S1/sub/nota.txt", "compagna\n");
    prova::scriviFile(progetto / "-strano.jsonl", "");
    prova::scriviFile(progetto / "altra.jsonl", "resta\n");
    prova::scriviFile(fs::path(AC::cartellaClaude()) / "projects/x/memory/M.jsonl", "memoria\n");
    prova::scriviFile(luoghi.casa() / "fuori/F.jsonl", "fuori\n");
    const auto prima = AC::impronteCartella(progetto.string(), {"S1.jsonl", "S1"});
    ASSERT_EQ(prima.size(), 2u);

    AC::Esito esito;
    AC::impacchetta({(progetto / "S1.jsonl").string(), (progetto / "-strano.jsonl").string(),
                     AC::cartellaClaude() + "/projects/x/memory/M.jsonl", (luoghi.casa() / "fuori/F.jsonl").string(),
                     (progetto / "S1").string()},
                    esito);
    EXPECT_EQ(esito.impacchettate, 2) << "an empty transcript has a digest too";
    EXPECT_TRUE(esito.problemi.empty()) << (esito.problemi.empty() ? "" : esito.problemi[0]);
    EXPECT_GT(esito.byteRisparmiati, 0);
    const fs::path archivio = archivi / "-home-ada-proj/S1.tar.xz";
    EXPECT_TRUE(fs::exists(archivio));
    EXPECT_TRUE(fs::exists(archivi / "-home-ada-proj/-strano.tar.xz")) << "a name beginning with - is only a name";
    EXPECT_FALSE(fs::exists(progetto / "S1.jsonl"));
    EXPECT_FALSE(fs::exists(progetto / "S1"));
    EXPECT_TRUE(fs::exists(progetto / "altra.jsonl"));
    EXPECT_TRUE(fs::exists(AC::cartellaClaude() + "/projects/x/memory/M.jsonl"));
    EXPECT_TRUE(fs::exists(luoghi.casa() / "fuori/F.jsonl"));
    EXPECT_EQ(AC::archiviImpacchettati(archivi.string()).size(), 2u);

    ASSERT_TRUE(AC::ripristina(archivio.string()));
    EXPECT_EQ(AC::impronteCartella(progetto.string(), {"S1.jsonl", "S1"}), prima);
    EXPECT_FALSE(fs::exists(archivio));

    // Packed again and restored over a transcript already back: refused, the archive stays.
    AC::impacchetta({(progetto / "S1.jsonl").string()}, esito);
    ASSERT_TRUE(fs::exists(archivio));
    prova::scriviFile(progetto / "S1.jsonl", "nuova\n");
    EXPECT_FALSE(AC::ripristina(archivio.string()));
    EXPECT_EQ(prova::leggiFile(progetto / "S1.jsonl"), "nuova\n");
    EXPECT_TRUE(fs::exists(archivio));

    for (const std::string& rifiutato : {(progetto / "S1.jsonl").string(), archivi.string() + "/../x/S1.tar.xz",
                                         archivi.string() + "/-home-ada-proj/S1.zip"})
        EXPECT_FALSE(AC::ripristina(rifiutato)) << rifiutato;
}

struct VoceFinta {
    std::string nome;
    std::string contenuto;
    std::string collegamento;   // a link to this target when not empty
};

void scriviArchivio(const fs::path& dove, const std::vector<VoceFinta>& voci) {
    fs::create_directories(dove.parent_path());
    archive* a = archive_write_new();
    archive_write_set_format_pax_restricted(a);
    archive_write_add_filter_xz(a);
    ASSERT_EQ(archive_write_open_filename(a, dove.c_str()), ARCHIVE_OK);
    for (const auto& v : voci) {
        archive_entry* e = archive_entry_new();
        archive_entry_set_pathname(e, v.nome.c_str());
        archive_entry_set_perm(e, 0644);
        if (!v.collegamento.empty()) {
            archive_entry_set_filetype(e, AE_IFLNK);
            archive_entry_set_symlink(e, v.collegamento.c_str());
        } else {
            archive_entry_set_filetype(e, AE_IFREG);
            archive_entry_set_size(e, static_cast<la_int64_t>(v.contenuto.size()));
        }
        archive_write_header(a, e);
        if (v.collegamento.empty()) archive_write_data(a, v.contenuto.data(), v.contenuto.size());
        archive_entry_free(e);
    }
    archive_write_close(a);
    archive_write_free(a);
}

TEST_F(Impacchetta, UnArchivioCheEsceORiscriveSiRifiutaIntero) {
    const std::vector<std::vector<VoceFinta>> casi{
        {{"S2.jsonl", "x", ""}, {"../../fuori.txt", "via", ""}},
        {{"S2.jsonl", "x", ""}, {"/tmp/assoluto.txt", "via", ""}},
        {{"S2.jsonl", "x", ""}, {"S3.jsonl", "un'altra chat", ""}},
        {{"S2.jsonl", "x", ""}, {"S2/legame", "", "/etc"}},
        {{"S2.jsonl", "x", ""}, {"S2/su", "", "../../.."}},
        {{"S2/./x", "x", ""}},
        {},
    };
    for (std::size_t i = 0; i < casi.size(); ++i) {
        const fs::path archivio = archivi / "-home-ada-proj/S2.tar.xz";
        scriviArchivio(archivio, casi[i]);
        EXPECT_FALSE(AC::ripristina(archivio.string())) << "case " << i;
        EXPECT_TRUE(fs::exists(archivio)) << "case " << i;
        EXPECT_FALSE(fs::exists(progetto / "S2.jsonl")) << "case " << i << ": nothing is unpacked";
        EXPECT_FALSE(fs::exists(fs::path(AC::cartellaClaude()) / "fuori.txt")) << "case " << i;
    }
    // A companion folder left in place is never written over either.
    scriviArchivio(archivi / "-home-ada-proj/S2.tar.xz", {{"S2.jsonl", "x", ""}, {"S2/a", "nuovo", ""}});
    prova::scriviFile(progetto / "S2/a", "mio\n");
    EXPECT_FALSE(AC::ripristina((archivi / "-home-ada-proj/S2.tar.xz").string()));
    EXPECT_EQ(prova::leggiFile(progetto / "S2/a"), "mio\n");
    fs::remove_all(progetto / "S2");
    EXPECT_TRUE(AC::ripristina((archivi / "-home-ada-proj/S2.tar.xz").string())) << "the chat's own entries";
    EXPECT_EQ(prova::leggiFile(progetto / "S2/a"), "nuovo");
}

}  // namespace
}  // namespace velto
