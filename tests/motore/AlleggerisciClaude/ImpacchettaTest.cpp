// Packing idle chats into verified archives and restoring them, and archives
// made to escape or overwrite, which a restore refuses whole.
#include "motore/AlleggerisciClaude/Impacchetta.h"

#include <archive.h>
#include <archive_entry.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <set>

#include "../Analisi/Sorgenti/AiutiSorgenti.h"
#include "motore/AlleggerisciClaude/LetturaClaude.h"
#include "piattaforma/QuestoProcesso.h"
#include "supporto/InFiglio.h"

namespace velto {
namespace {

namespace fs = std::filesystem;
namespace AC = AlleggerisciClaude;

// Scratch folders a restore left in the project folder.
std::vector<std::string> appoggiRimasti(const fs::path& cartella) {
    std::vector<std::string> r;
    std::error_code ec;
    for (const auto& v : fs::directory_iterator(cartella, ec))
        if (v.path().filename().string().starts_with(".")) r.push_back(v.path().filename().string());
    return r;
}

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
    unsigned permessi = 0644;
    unsigned proprietario = 0;  // uid and gid the entry names
    bool cartella = false;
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
        archive_entry_set_perm(e, v.permessi);
        archive_entry_set_uid(e, v.proprietario);
        archive_entry_set_gid(e, v.proprietario);
        if (v.cartella) {
            archive_entry_set_filetype(e, AE_IFDIR);
        } else if (!v.collegamento.empty()) {
            archive_entry_set_filetype(e, AE_IFLNK);
            archive_entry_set_symlink(e, v.collegamento.c_str());
        } else {
            archive_entry_set_filetype(e, AE_IFREG);
            archive_entry_set_size(e, static_cast<la_int64_t>(v.contenuto.size()));
        }
        archive_write_header(a, e);
        if (!v.cartella && v.collegamento.empty()) archive_write_data(a, v.contenuto.data(), v.contenuto.size());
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
        {{"S2.jsonl", "x", ""}, {"S2", "", "altrove"}, {"S2/dentro", "via", ""}},
        {},
        // The same name twice: unpacking would keep the first and lose the second.
        {{"S2.jsonl", "prima", ""}, {"S2.jsonl", "seconda", ""}},
        {{"S2.jsonl", "x", ""}, {"S2/a", "1", ""}, {"S2//a", "2", ""}},
    };
    for (std::size_t i = 0; i < casi.size(); ++i) {
        const fs::path archivio = archivi / "-home-ada-proj/S2.tar.xz";
        scriviArchivio(archivio, casi[i]);
        EXPECT_FALSE(AC::ripristina(archivio.string())) << "case " << i;
        EXPECT_TRUE(fs::exists(archivio)) << "case " << i;
        EXPECT_FALSE(fs::exists(progetto / "S2.jsonl")) << "case " << i << ": nothing is unpacked";
        EXPECT_FALSE(fs::exists(fs::symlink_status(progetto / "S2"))) << "case " << i << ": no link is left";
        EXPECT_TRUE(appoggiRimasti(progetto).empty()) << "case " << i;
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

// A disk that fills at each step of a restore in turn: every failed try
// leaves the archive, no part of the chat and no scratch folder, and the next
// try starts clean; the last one brings the chat back whole.
TEST_F(Impacchetta, RipristinoCheFallisceAOgniPassoNonLasciaNulla) {
    prova::scriviFile(progetto / "S1.jsonl", std::string(3'000'000, 'r') + "\n");
    prova::scriviFile(progetto / "S1/sub/nota.txt", "compagna\n");
    const auto prima = AC::impronteCartella(progetto.string(), {"S1.jsonl", "S1"});
    AC::Esito esito;
    AC::impacchetta({(progetto / "S1.jsonl").string()}, esito);
    const fs::path archivio = archivi / "-home-ada-proj/S1.tar.xz";
    ASSERT_TRUE(fs::exists(archivio));
    std::set<std::string> passiFalliti;
    bool riuscito = false;
    for (int guasto = 1; !riuscito && guasto < 200; ++guasto) {
        int passi = 0;
        std::string fallito;
        AC::impostaGuastoRipristino([&](std::string_view passo) {
            if (++passi != guasto) return false;
            fallito = passo;
            return true;
        });
        riuscito = AC::ripristina(archivio.string());
        if (riuscito) break;
        passiFalliti.insert(fallito);
        EXPECT_TRUE(fs::exists(archivio)) << fallito << " " << guasto;
        EXPECT_FALSE(fs::exists(fs::symlink_status(progetto / "S1.jsonl"))) << fallito << " " << guasto;
        EXPECT_FALSE(fs::exists(fs::symlink_status(progetto / "S1"))) << fallito << " " << guasto;
        EXPECT_TRUE(appoggiRimasti(progetto).empty()) << fallito << " " << guasto;
    }
    AC::impostaGuastoRipristino({});
    ASSERT_TRUE(riuscito);
    EXPECT_EQ(passiFalliti, (std::set<std::string>{"cartella", "voce", "scrivi", "sposta"}));
    EXPECT_EQ(AC::impronteCartella(progetto.string(), {"S1.jsonl", "S1"}), prima);
    EXPECT_FALSE(fs::exists(archivio));
    EXPECT_TRUE(appoggiRimasti(progetto).empty());
}

// An archive that expands past the cap (an xz bomb) is refused whole, the
// archive stays, and under a cap it fits the same archive comes back.
TEST_F(Impacchetta, BombaXzOltreIlLimite) {
    const fs::path archivio = archivi / "-home-ada-proj/S4.tar.xz";
    scriviArchivio(archivio, {{"S4.jsonl", std::string(40'000'000, '\0'), ""}});
    ASSERT_LT(fs::file_size(archivio), 100'000u);
    EXPECT_FALSE(AC::ripristina(archivio.string(), 1'000'000));
    EXPECT_TRUE(fs::exists(archivio));
    EXPECT_FALSE(fs::exists(progetto / "S4.jsonl"));
    EXPECT_TRUE(appoggiRimasti(progetto).empty());
    EXPECT_TRUE(AC::ripristina(archivio.string(), 40'000'000));
    EXPECT_EQ(fs::file_size(progetto / "S4.jsonl"), 40'000'000u);
}

// Entries with set-id or sticky bits, named as root's or another user's: the
// chat comes back with its permission bits alone, owned by whoever restores it.
TEST_F(Impacchetta, RipristinoSenzaBitSpecialiNeProprietario) {
    const fs::path archivio = archivi / "-home-ada-proj/S5.tar.xz";
    scriviArchivio(archivio, {{"S5.jsonl", "chat\n", "", 0600},
                              {"S5/strumento", "#!/bin/sh\n", "", 04755},
                              {"S5/gruppo", "g", "", 02750, 12345},
                              {"S5/appiccicoso", "s", "", 01644, 12345}});
    ASSERT_TRUE(AC::ripristina(archivio.string()));
    const std::vector<std::pair<std::string, unsigned>> attesi{
        {"S5.jsonl", 0600}, {"S5/strumento", 0755}, {"S5/gruppo", 0750}, {"S5/appiccicoso", 0644}};
    for (const auto& [nome, modo] : attesi) {
        struct stat st {};
        ASSERT_EQ(::lstat((progetto / nome).c_str(), &st), 0) << nome;
        EXPECT_EQ(st.st_mode & 07777, modo & ~umaskDiQuestoProcesso()) << nome;
        EXPECT_EQ(st.st_uid, ::geteuid()) << nome;
        EXPECT_EQ(st.st_gid, ::getegid()) << nome;
    }
}

// An archive from outside whose entries others could write: the chat comes
// back within the user's umask (read in a child that sets it), never more open.
TEST_F(Impacchetta, RipristinoEntroLaMascheraDellUtente) {
    const std::vector<VoceFinta> voci{{"S8.jsonl", "chat\n", "", 0666},
                                      {"S8", "", "", 03777, 0, true},
                                      {"S8/strumento", "#!/bin/sh\n", "", 0777},
                                      {"S8/nota", "n", "", 0646}};
    struct Caso {
        unsigned maschera;
        std::vector<std::pair<std::string, unsigned>> attesi;
    };
    const std::vector<Caso> casi{
        {022, {{"S8.jsonl", 0644}, {"S8", 0755}, {"S8/strumento", 0755}, {"S8/nota", 0644}}},
        {002, {{"S8.jsonl", 0664}, {"S8", 0775}, {"S8/strumento", 0775}, {"S8/nota", 0644}}},
        {077, {{"S8.jsonl", 0600}, {"S8", 0700}, {"S8/strumento", 0700}, {"S8/nota", 0600}}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(::testing::Message() << "umask " << std::oct << c.maschera);
        fs::remove_all(progetto);
        const fs::path archivio = archivi / "-home-ada-proj/S8.tar.xz";
        scriviArchivio(archivio, voci);
        // umask() changes the whole process: only a child of its own may set it.
        const int esito = prova::inFiglio([&] {
            ::umask(c.maschera);
            return AC::ripristina(archivio.string()) ? 0 : 1;
        });
        ASSERT_EQ(esito, 0);
        for (const auto& [nome, modo] : c.attesi) {
            struct stat st {};
            ASSERT_EQ(::lstat((progetto / nome).c_str(), &st), 0) << nome;
            EXPECT_EQ(st.st_mode & 07777, modo) << nome << " " << std::oct << (st.st_mode & 07777);
        }
    }
}

// A packing never replaces an archive already there: the transcript beside it
// may be a part of the chat, the archive the only whole copy.
TEST_F(Impacchetta, ArchivioEsistenteNonSiSostituisce) {
    const fs::path archivio = archivi / "-home-ada-proj/S6.tar.xz";
    scriviArchivio(archivio, {{"S6.jsonl", "tutta la chat\n", ""}});
    const std::string intero = prova::leggiFile(archivio);
    prova::scriviFile(progetto / "S6.jsonl", "tutta");
    AC::Esito esito;
    AC::impacchetta({(progetto / "S6.jsonl").string()}, esito);
    EXPECT_EQ(esito.impacchettate, 0);
    ASSERT_EQ(esito.problemi.size(), 1u);
    EXPECT_EQ(prova::leggiFile(archivio), intero);
    EXPECT_EQ(prova::leggiFile(progetto / "S6.jsonl"), "tutta");
    EXPECT_TRUE(appoggiRimasti(archivio.parent_path()).empty());
}

// A home reached through a link: packing and restoring both work.
TEST_F(Impacchetta, CasaAttraversoUnCollegamento) {
    const fs::path collegamento = luoghi.casa().parent_path() / "casa-legata";
    fs::create_directory_symlink(luoghi.casa(), collegamento);
    Luoghi l = luoghi.luoghi();
    l.casa = collegamento;
    impostaLuoghi(l);
    const fs::path chat = fs::path(AC::cartellaClaude()) / "projects/-home-ada-proj";
    prova::scriviFile(chat / "S7.jsonl", "ciao\n");
    prova::scriviFile(chat / "S7/a.txt", "a\n");
    AC::Esito esito;
    AC::impacchetta({(chat / "S7.jsonl").string()}, esito);
    EXPECT_EQ(esito.impacchettate, 1) << (esito.problemi.empty() ? "" : esito.problemi[0]);
    const std::string archivio = AC::cartellaImpacchettate() + "/-home-ada-proj/S7.tar.xz";
    EXPECT_TRUE(AC::ripristina(archivio));
    EXPECT_EQ(prova::leggiFile(chat / "S7.jsonl"), "ciao\n");
    EXPECT_EQ(prova::leggiFile(chat / "S7/a.txt"), "a\n");
    impostaLuoghi(luoghi.luoghi());
}

}  // namespace
}  // namespace velto
