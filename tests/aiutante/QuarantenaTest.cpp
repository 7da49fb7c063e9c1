/*
 * Moves items into the root helper's quarantine and back inside a scratch root, and checks who may
 * do it, with what and to where. A move answers with an identifier, which names a folder holding
 * the item beside two small records, "originale" (its place) and "richiedente" (the user who
 * asked). A put-back takes that identifier and the place, and is checked against those records, so
 * they must outlive the helper object that wrote them. Most tests follow the same path: prepare
 * the disk, send the request, then compare the answer, the files and the last log line.
 */
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <set>

#include "aiutante/NomiAiutante.h"
#include "aiutante/Registro.h"
#include "aiutante/UnaVolta.h"
#include "piattaforma/ProgrammaRadice.h"
#include "piattaforma/ImprontaAlbero.h"
#include "piattaforma/Testo.h"
#include "SupportoAiutante.h"
#include "supporto/NomiOstili.h"

namespace velto {
namespace {

namespace fs = std::filesystem;
using prova::leggiFile;
using prova::scriviFile;

// The form is digits, a hyphen and exactly eight uppercase hex digits. The identifier becomes a
// folder name under the quarantine, so a slash or ".." in it would lead elsewhere.
TEST(QuarantenaAiutante, IdentificativiValidi) {
    EXPECT_TRUE(identificativoQuarantenaValido(nuovoIdentificativoQuarantena()));
    for (const std::string id : {"1765000000-0A1B2C3D", "0-FFFFFFFF"}) EXPECT_TRUE(identificativoQuarantenaValido(id)) << id;
    // Each of these breaks the form in its own way: lowercase, no hyphen, no leading digits, seven
    // or nine hex digits, a "G", path characters, nothing at all.
    for (const std::string id : {"1765000000-0a1b2c3d", "17650000000A1B2C3D", "-0A1B2C3D", "1765000000-0A1B2C3", "1765000000-0A1B2C3D4",
                                 "1765000000-0A1B2C3G", "../../x-0A1B2C3D", "1765000000-0A1B/C3D", ""})
        EXPECT_FALSE(identificativoQuarantenaValido(id)) << id;
}

TEST(QuarantenaAiutante, DentroEFuori) {
    prova::AiutanteDiProva f;
    scriviFile(f / "opt/cattivo/com.cattivo.plist", "<plist/>");
    auto a = f.aiutante();
    const auto dentro = a.mettiInQuarantena("/opt/cattivo/com.cattivo.plist");
    ASSERT_EQ(dentro.errore, std::nullopt);
    ASSERT_TRUE(dentro.identificativo);
    const std::string id = *dentro.identificativo;
    EXPECT_TRUE(identificativoQuarantenaValido(id));
    // The entry's folder is named by the identifier, and the item keeps its own file name inside
    // it.
    const fs::path voce = f.quarantena() / id;
    EXPECT_FALSE(fs::exists(f / "opt/cattivo/com.cattivo.plist"));
    EXPECT_EQ(leggiFile(voce / "com.cattivo.plist"), "<plist/>");
    EXPECT_EQ(leggiFile(voce / "originale"), "/opt/cattivo/com.cattivo.plist");
    // Compared for equality, so an extra bit for group or others fails as much as a missing one.
    // The folder above the quarantine is held to the same 0700.
    EXPECT_EQ(fs::status(voce).permissions(), static_cast<fs::perms>(0700));
    EXPECT_EQ(fs::status(voce / "originale").permissions(), static_cast<fs::perms>(0600));
    EXPECT_EQ(fs::status(f.quarantena()).permissions(), static_cast<fs::perms>(0700));
    EXPECT_EQ(fs::status(f.quarantena().parent_path()).permissions(), static_cast<fs::perms>(0700));
    EXPECT_EQ(f.registro().back(), "in quarantena: /opt/cattivo/com.cattivo.plist → " + id);
    EXPECT_EQ(dentro.testo, "0269140040ae6b701ef751edba031273064d21fb7610528f930f391b6b2a2164") << "root answers with what it read back";
    // `aiutante()` without a user acts for user 0, and this record is what a later put-back
    // compares the caller with.
    EXPECT_EQ(leggiFile(voce / "richiedente"), "0");

    EXPECT_EQ(a.rimettiDallaQuarantena(id, "/opt/cattivo/com.cattivo.plist").errore, std::nullopt);
    EXPECT_EQ(leggiFile(f / "opt/cattivo/com.cattivo.plist"), "<plist/>");
    // A successful put-back removes the whole entry, records included. That is why using the
    // identifier a second time, below, finds no valid record.
    EXPECT_FALSE(fs::exists(voce));
    EXPECT_EQ(f.registro().back(), "rimesso a posto: /opt/cattivo/com.cattivo.plist");
    EXPECT_EQ(a.rimettiDallaQuarantena(id, "/opt/cattivo/com.cattivo.plist").errore, "scheda non valida: " + id);
}

TEST(QuarantenaAiutante, FuoriDallaListaNonCreaNulla) {
    prova::AiutanteDiProva f;
    scriviFile(f / "home/utente/file", "x");
    scriviFile(f / "tmp/x", "x");
    auto a = f.aiutante();
    // The first path and "tmp/x" exist in the scratch root, so absence is not what refuses them. A
    // list root by itself ("/opt/", "/usr/local/") is refused too: something must be named below
    // it. Relative paths and doubled slashes do not pass either.
    for (const std::string p : {"/home/utente/file", "/var/lib/x", "/usr/local/", "/opt/",
                                "/opt//", "/var/tmp/x", "tmp/x", "//tmp/x", "/"}) {
        const auto r = a.mettiInQuarantena(p);
        EXPECT_EQ(r.errore, "fuori dalla lista: " + p) << p;
        EXPECT_EQ(r.identificativo, std::nullopt);
    }
    // The list is checked before anything is created, so nine refusals leave not even the
    // quarantine folder.
    EXPECT_FALSE(fs::exists(f.quarantena()));
    // Each refusal leaves its line in root's log.
    ASSERT_EQ(f.registro().size(), 9u);
    // A reason that names the item already is not preceded by its name again.
    EXPECT_EQ(f.registro().front(), "NON in quarantena: fuori dalla lista: /home/utente/file");
    // Puntini and links on the way are refused by the walk.
    fs::create_directories(f / "opt/vero");
    // With this link "/opt/collegato/file" reaches a real file in the home folder while its text
    // starts with an allowed root. A check on the text alone would let it through.
    fs::create_directory_symlink(f / "home/utente", f / "opt/collegato");
    EXPECT_EQ(a.mettiInQuarantena("/opt/../home/utente/file").errore, "percorso non valido: /opt/../home/utente/file");
    EXPECT_EQ(a.mettiInQuarantena("/opt/collegato/file").errore, "c'è un collegamento nel percorso: /opt/collegato");
    EXPECT_TRUE(fs::exists(f / "home/utente/file"));
    // Here the reason ends with the link's path, not with the item asked for, so the log puts the
    // item's name in front.
    EXPECT_EQ(f.registro().back(), "NON in quarantena: /opt/collegato/file: c'è un collegamento nel percorso: /opt/collegato");
}

// A socket bound at the path, as a running program leaves one.
int presaA(const fs::path& p) {
    // `bind` creates the socket's file but not the folders above it.
    fs::create_directories(p.parent_path());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un indirizzo{};
    indirizzo.sun_family = AF_UNIX;
    // Copies at most one byte less than the field, which was zeroed above, so the text stays
    // terminated. The path has to fit in `sun_path`, 108 bytes on Linux, or the socket is bound
    // under a shortened name.
    std::strncpy(indirizzo.sun_path, p.c_str(), sizeof indirizzo.sun_path - 1);
    EXPECT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&indirizzo), sizeof indirizzo), 0) << p;
    // The caller owns the descriptor and closes it. Closing does not remove the socket's file from
    // the disk.
    return fd;
}

TEST(QuarantenaAiutante, SoloCioCheLaScansionePuoSegnalare) {
    prova::AiutanteDiProva f;
    scriviFile(f / "opt/velto/libexec/velto/velto-aiutante", "aiutante");
    scriviFile(f / "opt/velto/bin/Velto", "velto");
    // Kept open until the end of the test, so the socket belongs to a running program while the
    // requests are made.
    const int presa = presaA(f / "tmp/.X11-unix/X0");
    scriviFile(f / "tmp/.X11-unix/leggimi", "x");
    scriviFile(f / "usr/local/lib/libx.so", "x");
    scriviFile(f / "usr/local/bin/evil", "x");
    scriviFile(f / "opt/app/share/dati", "x");
    fs::create_directories(f / "tmp");
    // A named pipe is refused like a socket, even though no program has it open.
    ASSERT_EQ(::mkfifo((f / "tmp/tubo").c_str(), 0600), 0);
    scriviFile(f / "opt/app/bin/minaccia", "minaccia");
    scriviFile(f / "tmp/scaricato.sh", "minaccia");
    scriviFile(f / "opt/Finta.app/Contents/MacOS/Finta", "minaccia");
    // Mounting needs rights the test may not have. The disk case joins the table only if the mount
    // worked, and the other cases run either way.
    const prova::MontaggioDiProva montaggio(f / "opt/disco");
    const std::string velto = "fa parte di Velto stessa, che non va in quarantena: ";
    const std::string sistema = "fa parte del sistema, che Velto non mette in quarantena: ";
    struct Caso {
        std::string percorso;
        std::string motivo;   // empty: moved
    };
    // Several refused items are folders, yet "/opt/velto", "/tmp/.X11-unix" and "/usr/local/lib"
    // get their more specific reason. The words about whole folders are left for "/opt/app/share",
    // where none of those applies. A folder ending in ".app" can be moved.
    std::vector<Caso> casi{
        {"/opt/velto/libexec/velto/velto-aiutante", velto + "/opt/velto/libexec/velto/velto-aiutante"},
        {"/opt/velto", velto + "/opt/velto"},
        {"/tmp/.X11-unix", "è o contiene un canale di comunicazione di programmi in funzione (come "
                                   "/tmp/.X11-unix), che non si sposta: /tmp/.X11-unix"},
        {"/tmp/tubo", "è o contiene un canale di comunicazione di programmi in funzione (come "
                              "/tmp/.X11-unix), che non si sposta: /tmp/tubo"},
        {"/usr/local/lib", sistema + "/usr/local/lib"},
        {"/usr/local/bin/evil", sistema + "/usr/local/bin/evil"},
        {"/opt/app/share", "è una cartella: la scansione segnala file e app, non cartelle intere: /opt/app/share"},
        {"/opt/app/bin/minaccia", ""},
        {"/tmp/scaricato.sh", ""},
        {"/opt/Finta.app", ""},
    };
    if (montaggio.montato()) casi.push_back({"/opt/disco", "è dove è collegato un disco, che non si sposta: /opt/disco"});
    auto a = f.aiutante();
    // Read before the loop, while the app is still in its place. An app's request must carry the
    // digest of its tree, or it is refused.
    const std::string app = improntaDellaCartella((f / "opt/Finta.app").string()).value_or("");
    for (const auto& caso : casi) {
        const auto r = a.mettiInQuarantena(caso.percorso, caso.percorso.ends_with(".app") ? app : "");
        const fs::path sulDisco = f / caso.percorso.substr(1);
        if (caso.motivo.empty()) {
            EXPECT_EQ(r.errore, std::nullopt) << caso.percorso;
            // `symlink_status` looks at the entry itself, so even a link that leads nowhere would
            // count as still there.
            EXPECT_FALSE(fs::exists(fs::symlink_status(sulDisco))) << caso.percorso;
            continue;
        }
        EXPECT_EQ(r.errore, caso.motivo);
        EXPECT_EQ(r.identificativo, std::nullopt) << caso.percorso;
        EXPECT_TRUE(fs::exists(fs::symlink_status(sulDisco))) << caso.percorso;
        // Each of these reasons ends with the item's own path, so the log adds no name before it.
        EXPECT_EQ(f.registro().back(), "NON in quarantena: " + caso.motivo);
    }
    ::close(presa);
}

TEST(QuarantenaAiutante, UnoSpostamentoFallitoNonLasciaSchedeVuote) {
    prova::AiutanteDiProva f;
    // The mount covers the scratch "opt", which puts the item on another file system than the
    // quarantine. The item cannot simply be renamed into it.
    prova::MontaggioDiProva montaggio(f / "opt");
    if (!montaggio.montato()) GTEST_SKIP() << "mount non permesso qui";
    scriviFile(f / "opt/altro-disco", "x");
    const auto r = f.aiutante().mettiInQuarantena("/opt/altro-disco");
    EXPECT_EQ(r.errore, "porta su un altro disco: /opt/altro-disco");
    EXPECT_TRUE(fs::exists(f / "opt/altro-disco"));
    ASSERT_TRUE(fs::is_directory(f.quarantena()));
    // The quarantine folder was created by the attempt, but no entry may remain in it: an entry
    // without its item would be a record of nothing.
    EXPECT_TRUE(fs::is_empty(f.quarantena()));
}

TEST(QuarantenaAiutante, RimettereAUnPostoOccupatoLasciaTuttoInQuarantena) {
    prova::AiutanteDiProva f;
    scriviFile(f / "opt/app/bin/strumento", "vecchio");
    auto a = f.aiutante();
    const auto id = a.mettiInQuarantena("/opt/app/bin/strumento").identificativo;
    ASSERT_TRUE(id);
    // A new file takes the place while the old one is away. The put-back must then lose neither of
    // the two.
    scriviFile(f / "opt/app/bin/strumento", "nuovo");
    EXPECT_EQ(a.rimettiDallaQuarantena(*id, "/opt/app/bin/strumento").errore,
              "al suo posto c'è già qualcos'altro, resta in quarantena: /opt/app/bin/strumento");
    EXPECT_EQ(leggiFile(f / "opt/app/bin/strumento"), "nuovo");
    EXPECT_EQ(leggiFile(f.quarantena() / *id / "strumento"), "vecchio");
    // The record stays along with the item, so the same identifier works again once the place is
    // free.
    EXPECT_TRUE(fs::exists(f.quarantena() / *id / "originale"));
    // Once the place is free again, the put-back works.
    fs::remove(f / "opt/app/bin/strumento");
    EXPECT_EQ(a.rimettiDallaQuarantena(*id, "/opt/app/bin/strumento").testo, "/opt/app/bin/strumento");
    EXPECT_EQ(leggiFile(f / "opt/app/bin/strumento"), "vecchio");
}

TEST(QuarantenaAiutante, OriginaleManomessoERifiutato) {
    // `manomissione` changes the "originale" record between the move and the put-back. It gets the
    // record's path and the scratch root.
    struct Caso {
        std::string nome;
        std::function<void(const fs::path& originale, const fs::path& radice)> manomissione;
    };
    // Each case spoils one thing about the record: its text, its kind, its owner, its length or
    // its presence. The long one has 5 + 4091 = 4096 bytes and still begins with an allowed root.
    // The pipe matters because an ordinary open for reading waits on it until a writer comes, and
    // root must not hang there.
    const std::vector<Caso> casi{
        {"fuori dalla lista", [](const fs::path& o, const fs::path&) { fs::remove(o); scriviFile(o, "/etc/shadow"); }},
        {"collegamento", [](const fs::path& o, const fs::path& r) {
             // The link's target holds exactly the right text, so being a link is the one thing
             // wrong with it.
             scriviFile(r / "finto", "/opt/x");
             fs::remove(o);
             fs::create_symlink(r / "finto", o);
         }},
        {"altrui", [](const fs::path& o, const fs::path&) { ASSERT_EQ(chown(o.c_str(), 65534, 65534), 0); }},
        {"4096 byte", [](const fs::path& o, const fs::path&) { fs::remove(o); scriviFile(o, "/opt/" + std::string(4091, 'x')); }},
        {"tubo", [](const fs::path& o, const fs::path&) { fs::remove(o); ASSERT_EQ(mkfifo(o.c_str(), 0600), 0); }},
        {"mancante", [](const fs::path& o, const fs::path&) { fs::remove(o); }},
    };
    for (const auto& caso : casi) {
        prova::AiutanteDiProva f;
        scriviFile(f / "opt/x", "x");
        auto a = f.aiutante();
        const auto id = a.mettiInQuarantena("/opt/x").identificativo;
        ASSERT_TRUE(id);
        caso.manomissione(f.quarantena() / *id / "originale", f.radice());
        // The request itself is correct in each case, with the real identifier and the real place,
        // so the refusal can only come from the record. The answer has the same words whatever was
        // spoiled, and the item stays in its entry.
        EXPECT_EQ(a.rimettiDallaQuarantena(*id, "/opt/x").errore, "scheda non valida: " + *id) << caso.nome;
        EXPECT_TRUE(fs::exists(f.quarantena() / *id / "x")) << caso.nome;
        EXPECT_FALSE(fs::exists(f / "opt/x")) << caso.nome;
    }
}

TEST(QuarantenaAiutante, UnaCartellaInteraConNomiCheNonSonoUtf8) {
    prova::AiutanteDiProva f;
    // The byte 0xFF never occurs in valid UTF-8, though a Linux file name may hold it.
    const std::string nome = "app-\xff.app";
    scriviFile(f / "opt" / nome / "dentro", "x");
    auto a = f.aiutante();
    const auto r = a.mettiInQuarantena("/opt/" + nome,
                                       improntaDellaCartella((f / "opt" / nome).string()).value_or(""));
    ASSERT_TRUE(r.identificativo) << r.errore.value_or("");
    // The log shows the byte as the four characters \xFF, while the request and the put-back below
    // use the raw byte. The escaped form is for reading, not for finding the file.
    EXPECT_EQ(f.registro().back(), "in quarantena: /opt/app-\\xFF.app → " + *r.identificativo);
    EXPECT_EQ(a.rimettiDallaQuarantena(*r.identificativo, "/opt/" + nome).errore, std::nullopt);
    EXPECT_EQ(leggiFile(f / "opt" / nome / "dentro"), "x");
}

// The helper's log writes a name as Velto's own log does: a real line break
// and a typed "⏎", a real U+202E and its typed escape, a byte that is not
// UTF-8 and its typed escape each read apart, in the message and in the line.
TEST(QuarantenaAiutante, IlRegistroScriveINomiComeQuelloDiVelto) {
    prova::AiutanteDiProva f;
    auto a = f.aiutante();
    // A fixed time, so that the whole log line can be compared: 1765000000 seconds after the epoch
    // is 2025-12-06 at 05:46:40 UTC.
    const auto quando = std::chrono::system_clock::time_point(std::chrono::seconds(1765000000));
    std::set<std::string> righe;
    std::size_t provati = 0;
    for (const std::string& nome : prova::nomiOstili()) {
        // Linux limits a file name to 255 bytes, and a slash would split it into folders.
        if (nome.size() > 255 || nome.find('/') != std::string::npos) continue;   // no file can have it
        const std::string percorso = "/opt/" + nome;
        scriviFile(f / percorso.substr(1), "x");
        const auto r = a.mettiInQuarantena(percorso);
        ASSERT_TRUE(r.identificativo) << nomeSenzaEquivoci(nome) << ": " << r.errore.value_or("");
        const std::string atteso = "in quarantena: " + nomeSenzaEquivoci(percorso) + " → " + *r.identificativo;
        EXPECT_EQ(f.registro().back(), atteso);
        EXPECT_EQ(rigaRegistro(quando, f.registro().back()), "2025-12-06T05:46:40Z " + atteso + "\n");
        // The part from the arrow on is cut off, because the identifier differs at each move and
        // would make two lines look distinct even when the names read alike.
        righe.insert(f.registro().back().substr(0, f.registro().back().find(" → ")));
        ++provati;
    }
    // A set keeps equal lines once. Fewer lines than names tried means that two names were written
    // the same way.
    EXPECT_EQ(righe.size(), provati) << "two names read alike in the helper's log";
    // A name the helper refuses reads the same way in its answer.
    EXPECT_EQ(a.mettiInQuarantena("/etc/rotto\xff\n").errore, "fuori dalla lista: /etc/rotto\\xFF⏎");
}

// A put-back goes only for the user whose request moved the item, and only to
// the place that user was shown; whatever else a request names (another
// user's entry, another entry's identifier, another place) moves nothing,
// and root says why, in its answer and its log.
TEST(QuarantenaAiutante, RimetteSoloAChiLoSpostòEDoveLHaVisto) {
    constexpr uid_t mio = 1000, altro = 1001;
    struct Caso {
        const char* nome;
        uid_t chi;
        bool altraVoce;            // the identifier of another entry of the same user
        std::string posto;         // the place the request names
        std::string motivo;        // "" for a put-back that goes
    };
    // Only the first case matches the record in both user and place. An identifier swapped for
    // another entry of the same user is caught by the place: the request says /opt/a, the record
    // of that entry says /opt/b. An empty place counts as a wrong one and not as "wherever it
    // was".
    const std::vector<Caso> casi{
        {"the same user, the place shown", mio, false, "/opt/a", ""},
        {"another user's request", altro, false, "/opt/a", "l'aveva spostato la richiesta di un altro utente, e torna solo a chi l'ha chiesto"},
        {"a rewritten identifier", mio, true, "/opt/a", "l'aiutante di sistema l'aveva preso da un altro posto, /opt/b"},
        {"a rewritten place", mio, false, "/opt/altrove/a", "l'aiutante di sistema l'aveva preso da un altro posto, /opt/a"},
        {"no place named", mio, false, "", "l'aiutante di sistema l'aveva preso da un altro posto, /opt/a"},
    };
    for (const auto& c : casi) {
        prova::AiutanteDiProva f;
        scriviFile(f / "opt/a", "a");
        scriviFile(f / "opt/b", "b");
        // Both entries belong to the same user, so in the swapped-identifier case the user check
        // passes and the place alone decides.
        const auto a = f.aiutante(mio).mettiInQuarantena("/opt/a");
        const auto b = f.aiutante(mio).mettiInQuarantena("/opt/b");
        ASSERT_TRUE(a.identificativo && b.identificativo) << c.nome;
        // A new helper object serves the put-back, so who asked and from where has to come from
        // the records on disk.
        const auto r = f.aiutante(c.chi).rimettiDallaQuarantena(c.altraVoce ? *b.identificativo : *a.identificativo, c.posto);
        if (c.motivo.empty()) {
            EXPECT_EQ(r.errore, std::nullopt) << c.nome;
            EXPECT_EQ(r.testo, "/opt/a") << c.nome << ": root names the place it restored";
            EXPECT_EQ(leggiFile(f / "opt/a"), "a") << c.nome;
            continue;
        }
        EXPECT_EQ(r.errore, c.motivo) << c.nome;
        // The path on record for the identifier that was sent, which is not always the place the
        // request names. The log puts it first unless the reason already ends with it: "…, /opt/b"
        // gets no prefix, while the other-user reason is preceded by "/opt/a: ".
        const std::string voce = c.altraVoce ? "/opt/b" : "/opt/a";
        EXPECT_EQ(f.registro().back(), "NON rimesso: " + (c.motivo.ends_with(voce) ? "" : voce + ": ") + c.motivo)
            << c.nome;
        // Neither item may appear at its place: a refusal must not put back the entry it was not
        // asked about either.
        EXPECT_FALSE(fs::exists(f / "opt/a")) << c.nome;
        EXPECT_FALSE(fs::exists(f / "opt/b")) << c.nome;
        EXPECT_EQ(leggiFile(f.quarantena() / *a.identificativo / "a"), "a") << c.nome;
    }
}

// An entry whose record names nobody (kept from before records named who
// asked) goes back to nobody; an entry found by its place (root's identifier
// never reached the caller) only for the user who asked.
TEST(QuarantenaAiutante, SenzaRichiedenteOSenzaIdentificativo) {
    prova::AiutanteDiProva f;
    scriviFile(f / "opt/vecchio", "v");
    scriviFile(f / "opt/perso", "p");
    const auto vecchio = f.aiutante(1000).mettiInQuarantena("/opt/vecchio");
    const auto perso = f.aiutante(1000).mettiInQuarantena("/opt/perso");
    ASSERT_TRUE(vecchio.identificativo && perso.identificativo);
    // Removing this record leaves an entry that does not say who asked for the move.
    fs::remove(f.quarantena() / *vecchio.identificativo / "richiedente");
    // The caller is the very user who moved it, and is refused all the same: without the record
    // nothing proves it.
    EXPECT_EQ(f.aiutante(1000).rimettiDallaQuarantena(*vecchio.identificativo, "/opt/vecchio").errore,
              "la scheda dell'aiutante non dice chi l'aveva spostato");
    EXPECT_FALSE(fs::exists(f / "opt/vecchio"));
    // The password's way, an administrator's password for this request, puts
    // it back: to the place root's record holds, and only there.
    std::string righe;
    // The run returns 0 although nothing was put back, so the exit code alone does not tell a
    // refusal. The disk does.
    ASSERT_EQ(eseguiUnaVolta({"rimetti", *vecchio.identificativo, "/opt/altrove"}, f.contesto(1001), righe), 0);
    EXPECT_FALSE(fs::exists(f / "opt/vecchio"));
    // Emptied so that the next comparison sees the lines of the second run alone.
    righe.clear();
    ASSERT_EQ(eseguiUnaVolta({"rimetti", *vecchio.identificativo, "/opt/vecchio"}, f.contesto(1001), righe), 0);
    // The run reports exactly one line, with the space the file takes and its place. The space is
    // measured now, when the file is back.
    EXPECT_EQ(leggiRigheRadice(righe), (std::vector<RigaRadice>{{true, 0, prova::allocatiDi(f / "opt/vecchio"), "/opt/vecchio"}}));
    EXPECT_EQ(leggiFile(f / "opt/vecchio"), "v");
    EXPECT_EQ(f.registro().back(),
              "rimesso a posto con la password di un amministratore (la scheda non diceva chi l'aveva spostato): /opt/vecchio");

    // With an empty identifier the helper looks for an entry by place and user together. The item
    // is in quarantine, but user 1001 is told there is nothing for them; user 1000 gets it back
    // with the same request.
    EXPECT_EQ(f.aiutante(1001).rimettiDallaQuarantena("", "/opt/perso").errore,
              "l'aiutante di sistema non tiene niente che venga da quel posto per questo utente");
    EXPECT_FALSE(fs::exists(f / "opt/perso"));
    const auto r = f.aiutante(1000).rimettiDallaQuarantena("", "/opt/perso");
    EXPECT_EQ(r.errore, std::nullopt);
    EXPECT_EQ(r.testo, "/opt/perso");
    EXPECT_EQ(leggiFile(f / "opt/perso"), "p");
}

// Root keeps only the bytes the person chose: what stands at the place when
// root gets there (another file, a link, a folder) goes back where it was,
// and root says so.
TEST(QuarantenaAiutante, TieneSoloIByteAnalizzati) {
    // echo -n cattivo | sha256sum
    const std::string giudicata = "2329bb0403058e2dabf82496d25a57161fa912aef0a9800799a1b13de3e4ba24";
    // `resta` says that root keeps the item in quarantine, so true means it has left its place.
    // `alPosto` builds what root will find there.
    struct Caso {
        const char* nome;
        std::function<void(const fs::path&)> alPosto;
        bool resta;
        std::string motivo;   // when it stays where it is
    };
    // A link or a folder in the file's place is refused before any digest is
    // read, by the list's own check: the words then say what stands there.
    const std::string diverso = "al suo posto c'era altro da ciò che Velto aveva analizzato: è rimasto dov'era";
    // The folder case holds a file with the judged bytes, and that does not help it: what stands
    // at the place itself is what counts.
    const std::vector<Caso> casi{
        {"the judged bytes", [](const fs::path& p) { scriviFile(p, "cattivo"); }, true, ""},
        {"another file", [](const fs::path& p) { scriviFile(p, "mio"); }, false, diverso},
        {"a link", [](const fs::path& p) { fs::create_directories(p.parent_path()); fs::create_symlink("/etc/passwd", p); },
         false, "non è un file, la scansione non l'ha segnalato: /opt/app/minaccia"},
        {"a folder", [](const fs::path& p) { scriviFile(p / "dentro", "cattivo"); }, false,
         "è una cartella: la scansione segnala file e app, non cartelle intere: /opt/app/minaccia"},
    };
    for (const auto& c : casi) {
        prova::AiutanteDiProva f;
        c.alPosto(f / "opt/app/minaccia");
        const auto r = f.aiutante(1000).mettiInQuarantena("/opt/app/minaccia", giudicata);
        // An identifier is given exactly when the item was kept, so a caller never holds one for
        // an entry that is not there.
        EXPECT_EQ(r.identificativo.has_value(), c.resta) << c.nome;
        // The link case points at /etc/passwd, so the check must look at the link itself and not
        // at its target.
        EXPECT_EQ(fs::exists(fs::symlink_status(f / "opt/app/minaccia")), !c.resta) << c.nome << ": " << r.errore.value_or("");
        if (c.resta) {
            EXPECT_EQ(r.testo, giudicata) << c.nome;
            continue;
        }
        EXPECT_EQ(r.errore, c.motivo) << c.nome;
        // Both outcomes are right: a refusal before the move creates no quarantine, and an item
        // moved and then returned leaves it empty.
        EXPECT_TRUE(!fs::exists(f.quarantena()) || fs::is_empty(f.quarantena())) << c.nome;
        // The reasons about a link or a folder end with the path and stand alone. The one about
        // different bytes names no path, so the item's goes in front.
        EXPECT_EQ(f.registro().back(), "NON in quarantena: " + std::string(r.errore->ends_with("/opt/app/minaccia") ? "" : "/opt/app/minaccia: ") + *r.errore) << c.nome;
    }
}

// An app is moved only as the tree Velto read: one changed while the person
// was asked goes back where it was, and one whose tree the request does not
// give is not moved at all.
TEST(QuarantenaAiutante, TieneSoloLAlberoAnalizzato) {
    const std::string diverso = "al suo posto c'era altro da ciò che Velto aveva analizzato: è rimasto dov'era";
    // `dopoIlGiudizio` alters the app after its digest was taken. `conImpronta` says whether the
    // request carries that digest.
    struct Caso {
        const char* nome;
        std::function<void(const fs::path&)> dopoIlGiudizio;
        bool conImpronta;
        std::optional<std::string> motivo;   // absent: moved
    };
    // The added file is empty, so the digest has to cover the names in the tree and not just the
    // bytes. The link case shows that a changed kind of entry counts as well.
    const std::vector<Caso> casi{
        {"the judged tree", [](const fs::path&) {}, true, std::nullopt},
        {"a file changed", [](const fs::path& app) { scriviFile(app / "Contents/MacOS/Finta", "innocua"); }, true, diverso},
        {"a file added", [](const fs::path& app) { scriviFile(app / "Contents/Resources/x", ""); }, true, diverso},
        {"a link in a file's place",
         [](const fs::path& app) {
             fs::remove(app / "Contents/MacOS/Finta");
             fs::create_symlink("/etc/passwd", app / "Contents/MacOS/Finta");
         },
         true, diverso},
        {"no tree given", [](const fs::path&) {}, false,
         "è una cartella e la richiesta non dice che cosa conteneva quando Velto l'ha vista: resta dov'è"},
    };
    for (const auto& c : casi) {
        prova::AiutanteDiProva f;
        const fs::path app = f / "opt/Finta.app";
        scriviFile(app / "Contents/MacOS/Finta", "minaccia");
        scriviFile(app / "Contents/Info.plist", "<plist/>");
        // Taken before the change below. In the other order the digest would describe the altered
        // tree, and the change would go unnoticed.
        const std::string giudicata = c.conImpronta ? improntaDellaCartella(app.string()).value_or("") : "";
        // Stops the case if the digest could not be read. An empty one would turn it into the "no
        // tree given" case and test something else.
        ASSERT_EQ(giudicata.empty(), !c.conImpronta) << c.nome;
        c.dopoIlGiudizio(app);
        const auto r = f.aiutante(1000).mettiInQuarantena("/opt/Finta.app", giudicata);
        // Both sides are optional: an absent reason equals an absent error, so a successful move
        // is covered by the same line.
        EXPECT_EQ(r.errore, c.motivo) << c.nome;
        EXPECT_EQ(fs::exists(app), c.motivo.has_value()) << c.nome;
        if (!c.motivo) {
            EXPECT_EQ(r.testo, giudicata) << c.nome;
            // And back, to the place and tree root recorded.
            EXPECT_EQ(f.aiutante(1000).rimettiDallaQuarantena(*r.identificativo, "/opt/Finta.app").errore,
                      std::nullopt);
            EXPECT_EQ(leggiFile(app / "Contents/MacOS/Finta"), "minaccia");
            continue;
        }
        // An app that was refused or returned leaves no entry behind, whether or not the
        // quarantine folder was created.
        EXPECT_TRUE(!fs::exists(f.quarantena()) || fs::is_empty(f.quarantena())) << c.nome;
    }
}

}  // namespace
}  // namespace velto
