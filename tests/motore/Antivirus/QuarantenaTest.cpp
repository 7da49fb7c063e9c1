// The user's quarantine: moves that never lose the item, cards that the list
// and the put-back trust only when sound, and a put-back that never replaces.
#include "motore/Antivirus/Quarantena.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "motore/Antivirus/Impronte.h"
#include "motore/Antivirus/RimessiDallaQuarantena.h"
#include "motore/Antivirus/TestiPaginaAntivirus.h"
#include "motore/Formato/FormatoByte.h"
#include "motore/Antivirus/TestiQuarantena.h"
#include "motore/Formato/Lingua.h"
#include "piattaforma/IdentitaFile.h"
#include "piattaforma/Orologio.h"
#include "motore/AiutanteVelto/ChiamaAiutante.h"
#include "motore/Antivirus/ComandoDaIncollare.h"
#include "motore/AiutanteVelto/AiutanteFinto.h"
#include "piattaforma/ProgrammaRadice.h"
#include "piattaforma/TramaAiutante.h"
#include "piattaforma/Processo.h"
#include "piattaforma/Testo.h"
#include "supporto/Fixture.h"
#include "supporto/MontaggioDiProva.h"
#include "supporto/ProcessiDiProva.h"
#include "supporto/RadiceDiProva.h"
#include "supporto/RadiceInProcesso.h"
#include "aiutante/NomiAiutante.h"

namespace velto {
namespace {

namespace fs = std::filesystem;
using prova::leggiFile;
using prova::scriviFile;

// 2026-12-16 03:17:42 UTC.
const Orologio::Istante inizio = istanteDaSecondi(1797391062);

unsigned modoDi(const fs::path& p) {
    struct stat st {};
    return ::lstat(p.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0xFFFF;
}

// The root program carried out here on the fixture root, as a dialog that said yes.
const auto radiceDiProva = prova::radiceInProcesso;

// The administrator runner of a dialog that answers `come` and runs nothing.
std::function<EsitoAmministratore(const std::string&, const std::vector<std::string>&, std::string*)> risponde(
    EsitoAmministratore come) {
    return [come](const std::string&, const std::vector<std::string>&, std::string*) { return come; };
}

// The move of a file as it stands now, with the identity its check would have read.
EsitoQuarantena spostaGiudicato(const std::string& percorso, std::vector<std::pair<std::string, std::string>> regole,
                                std::int64_t byte, const VieQuarantena& vie = vieDiSistema()) {
    return spostaInQuarantena(DaSpostare{percorso, std::move(regole), byte, identitaSenzaSeguire(percorso)}, vie);
}

// Each item of a run as it stands now, as its check would have read it.
void giudicati(std::vector<DaSpostare>& voci) {
    for (auto& v : voci) v.identita = identitaSenzaSeguire(v.percorso);
}

class Quarantena : public ::testing::Test {
protected:
    Quarantena() {
        impostaOrologio(orologio_);
        impostaLingua(Lingua{"it_IT", "UTC"});
    }
    ~Quarantena() override {
        impostaOrologio(nullptr);
        impostaLingua(std::nullopt);
    }
    fs::path casa(const char* p) const { return luoghi_.casa() / p; }
    ElementoQuarantena sposta(const fs::path& p, const VieQuarantena& vie = vieDiSistema()) {
        auto esito = spostaGiudicato(p.string(), {{"Segno", "un segno"}, {"Altro", ""}}, 42, vie);
        if (auto* m = std::get_if<MotivoQuarantena>(&esito)) ADD_FAILURE() << m->testo;
        return std::get<ElementoQuarantena>(esito);
    }
    std::string registro() const {
        std::error_code ec;
        return fs::exists(luoghi_.luoghi().registroPulizie(), ec) ? leggiFile(luoghi_.luoghi().registroPulizie()) : "";
    }

    prova::ComeAmministratore amministratore_{true};
    prova::LuoghiDiProva luoghi_;
    std::shared_ptr<OrologioFinto> orologio_ = std::make_shared<OrologioFinto>(inizio);
    VieQuarantena senzaPassword_{[] { return false; }, risponde(EsitoAmministratore::passwordNonData)};
    VieQuarantena conPassword_{[] { return false; }, radiceDiProva};
};

TEST_F(Quarantena, RifiutiPrimaDiToccareNiente) {
    scriviFile(casa(".local/share/velto/Quarantena/vecchio"), "x");
    const std::vector<std::pair<std::string, std::string>> casi{
        {"/usr/bin/ls", "è un file di sistema: lo protegge il sistema"},
        {casa(".local/share/velto/Quarantena/vecchio").string(), "è in un posto che Velto non tocca mai"},
        {casa("sparito").string(), "non c'è più"},
    };
    for (const auto& [percorso, testo] : casi) {
        const auto esito = spostaGiudicato(percorso, {}, 0, senzaPassword_);
        ASSERT_TRUE(std::holds_alternative<MotivoQuarantena>(esito)) << percorso;
        EXPECT_EQ(std::get<MotivoQuarantena>(esito).testo, testo);
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(ElementoQuarantena::cartella()), fs::directory_iterator()), 1);
}

TEST_F(Quarantena, SpostaElencaERimette) {
    scriviFile(casa("Downloads/a.sh"), "#!/bin/sh\necho a\n");
    fs::permissions(casa("Downloads/a.sh"), fs::perms(0750));
    scriviFile(casa("Scrivania/a.sh"), "altro");
    const auto primo = sposta(casa("Downloads/a.sh"));
    const auto secondo = sposta(casa("Scrivania/a.sh"));   // same name, same second
    EXPECT_EQ(primo.id, "20261216-031742-a.sh");
    EXPECT_EQ(secondo.id, "20261216-031742-a.sh+");
    EXPECT_FALSE(fs::exists(casa("Downloads/a.sh")));
    const fs::path dentro = ElementoQuarantena::cartella() / primo.id / "a.sh";
    EXPECT_EQ(leggiFile(dentro), "#!/bin/sh\necho a\n");
    EXPECT_EQ(modoDi(dentro), 0600u);
    EXPECT_EQ(primo.percorsoInQuarantena(), dentro.string());
    EXPECT_EQ(primo.permessi, 0750);
    EXPECT_FALSE(primo.conPassword);
    EXPECT_EQ(primo.sha256, sha256Esadecimale("#!/bin/sh\necho a\n"));
    EXPECT_EQ(primo.regole, (std::vector<std::string>{"Segno (un segno)", "Altro ()"}));
    const std::string scheda = leggiFile(ElementoQuarantena::cartella() / primo.id / nomeSchedaQuarantena);
    EXPECT_EQ(scheda.find("aiutante"), std::string::npos);
    EXPECT_LT(scheda.find("\"byte\""), scheda.find("\"conPassword\""));   // sorted keys
    EXPECT_NE(registro().find("in quarantena: " + casa("Downloads/a.sh").string() + " → " + dentro.string() +
                              " · Segno (un segno), Altro () · sha256 " + primo.sha256),
              std::string::npos);
    // A file with no digest (it did not let itself be read) is said so, never a bare label.
    EXPECT_EQ(rigaInQuarantena("/a", "/q/a", "R", ""), "in quarantena: /a → /q/a · R · sha256 sconosciuto");

    orologio_->avanza(std::chrono::seconds(5));
    scriviFile(casa("c"), "c");
    const auto terzo = sposta(casa("c"));
    std::vector<std::string> ordine;
    for (const auto& e : ElementoQuarantena::tutti()) ordine.push_back(e.id);
    EXPECT_EQ(ordine.front(), terzo.id);   // newest first
    EXPECT_EQ(ordine.size(), 3u);

    fs::remove_all(casa("Downloads"));   // the old folder comes back
    EXPECT_FALSE(RimessiDallaQuarantena::appenaRimesso(casa("Downloads/a.sh")));
    EXPECT_EQ(rimettiElementoQuarantena(primo, senzaPassword_), std::nullopt);
    EXPECT_TRUE(RimessiDallaQuarantena::appenaRimesso(casa("Downloads/a.sh")))
        << "the watchdog will not take the file put back for a new arrival";
    EXPECT_EQ(leggiFile(casa("Downloads/a.sh")), "#!/bin/sh\necho a\n");
    EXPECT_EQ(modoDi(casa("Downloads/a.sh")), 0750u);
    EXPECT_FALSE(fs::exists(ElementoQuarantena::cartella() / primo.id));
    EXPECT_NE(registro().find("rimesso a posto: " + casa("Downloads/a.sh").string() +
                              " (era in quarantena dal 16/12/2026, 03:17)"),
              std::string::npos);
    // A second press finds no card.
    EXPECT_EQ(rimettiElementoQuarantena(primo, senzaPassword_)->testo,
              "la scheda della quarantena non torna: Velto non lo rimette");
}

TEST_F(Quarantena, RimettereNonSostituisceEControllaIlFile) {
    scriviFile(casa("a"), "originale");
    scriviFile(casa("b"), "originale");
    const auto a = sposta(casa("a"));
    const auto b = sposta(casa("b"));
    scriviFile(casa("a"), "originale");   // an identical copy took the place
    EXPECT_EQ(rimettiElementoQuarantena(a, senzaPassword_)->testo, "al suo posto adesso c'è un altro file");
    EXPECT_EQ(leggiFile(a.percorsoInQuarantena()), "originale");
    EXPECT_EQ(modoDi(a.percorsoInQuarantena()), 0600u);

    scriviFile(b.percorsoInQuarantena(), "originalE");   // one byte changed
    EXPECT_EQ(rimettiElementoQuarantena(b, senzaPassword_)->testo,
              "il file in quarantena è cambiato: Velto non lo rimette");
    EXPECT_FALSE(fs::exists(casa("b")));
    EXPECT_EQ(ElementoQuarantena::tutti().size(), 2u);
}

TEST_F(Quarantena, SchedeCheNonTornano) {
    scriviFile(casa("x"), "x");
    const auto buono = sposta(casa("x"));
    const std::string cattivo = "la scheda della quarantena non torna: Velto non lo rimette";
    struct Caso {
        const char* nome;
        std::function<void(ElementoQuarantena&)> guasta;
    };
    const std::vector<Caso> casi{
        {"relativo", [](ElementoQuarantena& e) { e.originale = "casa/x"; }},
        {"con ..", [](ElementoQuarantena& e) { e.originale = "/tmp/../etc/x"; }},
        {"finisce con ..", [](ElementoQuarantena& e) { e.originale = "/tmp/.."; }},
        {"id con /", [](ElementoQuarantena& e) { e.id = "20261216-031742-x/../y"; }},
        {"id d'altra forma", [](ElementoQuarantena& e) { e.id = "x"; }},
        {"aiutante con /", [](ElementoQuarantena& e) { e.aiutante = "../../etc"; }},
    };
    for (const auto& c : casi) {
        ElementoQuarantena e = buono;
        c.guasta(e);
        EXPECT_FALSE(e.valido()) << c.nome;
        EXPECT_EQ(rimettiElementoQuarantena(e, conPassword_)->testo, cattivo) << c.nome;
        // Written to disk, such a card is not listed.
        scriviFile(ElementoQuarantena::cartella() / buono.id / nomeSchedaQuarantena, testoScheda(e));
        EXPECT_TRUE(ElementoQuarantena::tutti().empty()) << c.nome;
    }
    EXPECT_TRUE(fs::exists(buono.percorsoInQuarantena()));

    // The optional keys may be missing; an id other than the folder's is not listed.
    ElementoQuarantena senza = buono;
    senza.proprietario.reset();
    senza.gruppo.reset();
    scriviFile(ElementoQuarantena::cartella() / buono.id / nomeSchedaQuarantena, testoScheda(senza));
    ASSERT_EQ(ElementoQuarantena::tutti().size(), 1u);
    EXPECT_EQ(ElementoQuarantena::tutti().front(), senza);
    senza.id += "+";
    scriviFile(ElementoQuarantena::cartella() / buono.id / nomeSchedaQuarantena, testoScheda(senza));
    EXPECT_TRUE(ElementoQuarantena::tutti().empty());
    for (const char* rotto : {"{", "[]", R"({"id": 3})", ""}) {
        scriviFile(ElementoQuarantena::cartella() / buono.id / nomeSchedaQuarantena, rotto);
        EXPECT_TRUE(ElementoQuarantena::tutti().empty()) << rotto;
    }
}

// Another file system than the quarantine's: the item is copied, checked and
// only then removed; a folder cannot be copied and takes the password route,
// where a refused password leaves no entry behind.
TEST_F(Quarantena, AltroDiscoEPassword) {
    const fs::path altrove = casa("altro-disco");
    prova::MontaggioDiProva montaggio(altrove);
    if (!montaggio.montato()) GTEST_SKIP() << "no tmpfs mount here";
    fs::create_directories(altrove / "cartella");
    const std::string strano = "it's \"$HOME\" \\ a\nb";
    scriviFile(altrove / strano, "contenuto");
    const auto e = sposta(altrove / strano, senzaPassword_);
    EXPECT_FALSE(fs::exists(altrove / strano));
    EXPECT_EQ(leggiFile(e.percorsoInQuarantena()), "contenuto");
    EXPECT_EQ(modoDi(e.percorsoInQuarantena()), 0600u);
    EXPECT_EQ(rimettiElementoQuarantena(e, senzaPassword_), std::nullopt);
    EXPECT_EQ(leggiFile(altrove / strano), "contenuto");
    // The name is written in the log as every view shows it: a backslash that starts no escape stays one.
    EXPECT_NE(registro().find("rimesso a posto: " + altrove.string() + "/it's \"$HOME\" \\ a⏎b"), std::string::npos);

    scriviFile(altrove / "cartella/dentro", "d");
    const auto rifiuto = spostaGiudicato((altrove / "cartella").string(), {}, 1, senzaPassword_);
    ASSERT_TRUE(std::holds_alternative<MotivoQuarantena>(rifiuto));
    EXPECT_EQ(std::get<MotivoQuarantena>(rifiuto).testo, "non si è spostato (annullata, password non data)");
    EXPECT_TRUE(fs::exists(altrove / "cartella/dentro"));
    EXPECT_TRUE(fs::is_empty(ElementoQuarantena::cartella()));

    // No agent on this desktop: pkexec says so and no password was ever asked.
    // The reason names that, never a password the person did not give.
    prova::scriviStrumentoFinto(luoghi_.radice() / "usr/bin/pkexec",
                                "echo 'Error executing command as another user: No authentication agent found.' >&2\n"
                                "exit 127");
    const auto senzaAgente = spostaGiudicato((altrove / "cartella").string(), {}, 1);
    ASSERT_TRUE(std::holds_alternative<MotivoQuarantena>(senzaAgente));
    EXPECT_EQ(std::get<MotivoQuarantena>(senzaAgente).testo,
              "non si è spostato: nessun programma di questo desktop può chiedere la password di amministratore");
    EXPECT_TRUE(fs::exists(altrove / "cartella/dentro"));
    EXPECT_TRUE(fs::is_empty(ElementoQuarantena::cartella()));

    // With the password, root moves only what the helper's lists admit: a
    // folder of the home is not among them, and stays, with root's reason.
    const auto conLaPassword = spostaGiudicato((altrove / "cartella").string(), {}, 1, conPassword_);
    ASSERT_TRUE(std::holds_alternative<MotivoQuarantena>(conLaPassword));
    EXPECT_TRUE(std::get<MotivoQuarantena>(conLaPassword).testo.starts_with("non si è spostato: "))
        << std::get<MotivoQuarantena>(conLaPassword).testo;
    EXPECT_EQ(leggiFile(altrove / "cartella/dentro"), "d");
    EXPECT_TRUE(fs::is_empty(ElementoQuarantena::cartella()));
}

// An item of root in the user's folders that no administrator moves (on
// another disk, a folder can only go with the password): the reason says
// whose it is and gives the command that sets it aside by hand, never "file
// di sistema". The user's own item, or a dismissed dialog, keeps its reason.
TEST_F(Quarantena, UnElementoDiRootNellaCasa) {
    const fs::path altrove = casa("Scaricati");
    prova::MontaggioDiProva montaggio(altrove);
    if (!montaggio.montato()) GTEST_SKIP() << "no tmpfs mount here";
    const fs::path diRoot = altrove / "di-root";
    scriviFile(diRoot / "x", "x");
    ASSERT_EQ(::chown(diRoot.c_str(), 0, 0), 0);
    const auto vie = [](std::uint32_t utente, EsitoAmministratore come) {
        return VieQuarantena{[] { return false; }, risponde(come), [utente] { return utente; }};
    };
    const auto motivo = [&](const VieQuarantena& v) {
        const auto esito = spostaGiudicato(diRoot.string(), {}, 68, v);
        EXPECT_TRUE(fs::exists(diRoot / "x"));
        EXPECT_TRUE(fs::is_empty(ElementoQuarantena::cartella()));
        return std::holds_alternative<MotivoQuarantena>(esito) ? std::get<MotivoQuarantena>(esito).testo : "spostato";
    };
    const std::string comando = "Puoi metterlo da parte tu, dal Terminale: d=$(sudo mktemp -d '/root/velto-XXXXXX') && "
                                "{ sudo mv -- '" + diRoot.string() + "' \"$d\"/ || { sudo rmdir -- \"$d\"; false; }; }";
    EXPECT_EQ(motivo(vie(1000, EsitoAmministratore::nessunoChiede)),
              "è di root, non tuo, e Velto non può spostarlo senza l'amministratore; su questo desktop nessun programma "
              "può chiedere la password. " + comando);
    EXPECT_EQ(motivo(vie(1000, EsitoAmministratore::nonPermesso)),
              "è di root, non tuo, e Velto non può spostarlo senza l'amministratore. " + comando);
    EXPECT_EQ(motivo(vie(1000, EsitoAmministratore::passwordNonData)), "non si è spostato (annullata, password non data)");
    EXPECT_EQ(motivo(vie(0, EsitoAmministratore::nessunoChiede)),
              "non si è spostato: nessun programma di questo desktop può chiedere la password di amministratore");
    ASSERT_EQ(::chown(diRoot.c_str(), 1001, 1001), 0);
    EXPECT_EQ(motivo(vie(1000, EsitoAmministratore::nonPermesso)),
              "è di un altro utente (numero 1001), non tuo, e Velto non può spostarlo senza l'amministratore. " + comando);
}

// Root's runnable file in the user's own Downloads moves by the folder's
// right, but its mode stays root's to change: the item is listed as still
// able to run (and logged so), never as stripped of it. The user's own file
// is. The words before the move, read from the disk, promised no more.
TEST_F(Quarantena, UnFileDiRootSpostatoTieneIlSuoModoEVeltoLoDice) {
    if (::getuid() != 0) GTEST_SKIP() << "needs root to drop to another user";
    constexpr std::uint32_t nessuno = 65534;
    const fs::path diRoot = casa("Downloads/eicar.com"), mio = casa("Downloads/mio.sh");
    scriviFile(diRoot, "X5O!P%@AP");
    scriviFile(mio, "#!/bin/sh\n");
    fs::create_directories(ElementoQuarantena::cartella());
    fs::permissions(luoghi_.casa().parent_path(), fs::perms(0755));
    for (const auto& d : fs::recursive_directory_iterator(luoghi_.casa()))
        ASSERT_EQ(::lchown(d.path().c_str(), nessuno, nessuno), 0) << d.path();
    ASSERT_EQ(::chown(luoghi_.casa().c_str(), nessuno, nessuno), 0);
    ASSERT_EQ(::chown(diRoot.c_str(), 0, 0), 0);
    fs::permissions(diRoot, fs::perms(0755));
    fs::permissions(mio, fs::perms(0755));
    const VieQuarantena comeUtente{[] { return false; }, nullptr, [] { return nessuno; }};
    EXPECT_TRUE(prova::comeNessuno([&] {
        const bool promesse = tieneIlPermessoDiPartire(diRoot.string()) && !tieneIlPermessoDiPartire(mio.string()) &&
                              testoSpostoInQuarantena(true).find("non potrà partire") == std::string::npos;
        if (!promesse) return false;
        const auto radice = spostaGiudicato(diRoot.string(), {}, 9, comeUtente);
        const auto proprio = spostaGiudicato(mio.string(), {}, 10, comeUtente);
        return std::holds_alternative<ElementoQuarantena>(radice) && std::holds_alternative<ElementoQuarantena>(proprio);
    }));
    const auto tutti = ElementoQuarantena::tutti();
    ASSERT_EQ(tutti.size(), 2u);
    for (const auto& e : tutti) {
        const bool dellaRadice = e.originale == diRoot.string();
        EXPECT_EQ(puoAncoraPartire(e), dellaRadice) << e.originale;
        EXPECT_EQ(modoDi(e.percorsoInQuarantena()), dellaRadice ? 0755u : 0600u) << e.originale;
        EXPECT_EQ(registro().find("ha ancora il permesso di partire: " + e.percorsoInQuarantena()) != std::string::npos,
                  dellaRadice)
            << registro();
    }
}

// Thirteen of root's folders on another disk (only the administrator moves
// them): one run asks the person once for the helper's approval, and a "not
// now" holds for the rest of the run; a new run asks again. Each file that
// stayed leaves a line with its reason in the log.
TEST_F(Quarantena, UnaCorsaChiedeLAiutanteUnaVolta) {
    const fs::path altrove = casa("Scaricati");
    prova::MontaggioDiProva montaggio(altrove);
    if (!montaggio.montato()) GTEST_SKIP() << "no tmpfs mount here";
    std::vector<DaSpostare> cartelle;
    for (int i = 0; i < 13; ++i) {
        cartelle.push_back({(altrove / ("di-root-" + std::to_string(i))).string(), {}, 1});
        scriviFile(fs::path(cartelle.back().percorso) / "x", "x");
    }
    int approvazioni = 0;
    const VieQuarantena conAiutante{[] { return true; }, nullptr, [] { return 0u; }, [&](bool& nessunoChiede) {
                                        ++approvazioni;
                                        nessunoChiede = true;
                                        return false;
                                    }};
    giudicati(cartelle);
    for (int corsa = 1; corsa <= 2; ++corsa) {
        std::vector<std::string> motivi;
        spostaTuttiInQuarantena(cartelle, [&](std::size_t, EsitoQuarantena e) {
            motivi.push_back(std::get<MotivoQuarantena>(e).testo);
        }, conAiutante);
        EXPECT_EQ(approvazioni, corsa);
        EXPECT_EQ(motivi, std::vector<std::string>(13, "Velto da sola non ha il permesso: serve l'aiutante di sistema, "
                                                       "e su questo desktop nessun programma può chiedere la password "
                                                       "per accenderlo"));
    }
    for (const auto& c : cartelle) EXPECT_TRUE(fs::exists(fs::path(c.percorso) / "x"));
    EXPECT_TRUE(fs::is_empty(ElementoQuarantena::cartella()));
    EXPECT_NE(registro().find("non messo in quarantena: " + cartelle[12].percorso + " · Velto da sola non ha il permesso"),
              std::string::npos)
        << registro();
}

// Without the helper, one run's items that only the administrator moves go
// in one request to Velto's root program: the password is asked once, through
// Velto's program and verb (never a shell), whatever the answer; the user's own
// file goes first without asking; root moves each item into its own quarantine,
// and each outcome is what root answered and the disk shows.
TEST_F(Quarantena, UnaCorsaChiedeLaPasswordUnaVolta) {
    // The user's quarantine on another disk: a folder cannot go there by a
    // plain move, so only root, into its own quarantine, moves it.
    prova::MontaggioDiProva montaggio(ElementoQuarantena::cartella());
    if (!montaggio.montato()) GTEST_SKIP() << "no tmpfs mount here";
    const fs::path radice = luoghi_.radice();
    const fs::path diRoot = radice / std::string(NomiAiutante::cartellaQuarantena).substr(1);
    struct Caso {
        const char* nome;
        std::string pkexec;     // run before the fake pkexec hands the request on
        std::size_t spostati;   // the user's own file included
        std::string motivo;     // of each folder that stayed
    };
    const std::string diRootNonTuo = "è di root, non tuo, e Velto non può spostarlo senza l'amministratore";
    const std::vector<Caso> casi{
        {"password data", "", 4, ""},
        {"password negata", "exit 126\n", 1, "non si è spostato (annullata, password non data)"},
        {"nessuno la chiede",
         "echo 'Error executing command as another user: No authentication agent found.' >&2; exit 127\n", 1,
         diRootNonTuo + "; su questo desktop nessun programma può chiedere la password"},
        // The request reaches root with one item (its path and digest): the others are never reached.
        {"richiesta tagliata", "exec /bin/bash -c 'exec \"${@:1:$#-4}\"' pkexec \"$@\"\n", 2,
         "non si è spostato: lo spostamento con la password si è fermato prima di arrivarci"},
    };
    const VieQuarantena vie{[] { return false; },
                            [](const std::string& v, const std::vector<std::string>& a, std::string* u) {
                                return eseguiComeAmministratoreConEsito(v, a, u);
                            },
                            [] { return 1000u; }};
    int giro = 0;
    for (const auto& c : casi) {
        fs::remove(radice / "usr/bin/chiesto");
        prova::installaRadiceDiProva(radice, c.pkexec);
        const std::string n = std::to_string(++giro);
        std::vector<DaSpostare> voci{{casa(("mio-" + n).c_str()).string(), {}, 1}};
        scriviFile(voci[0].percorso, "mio");
        // Apps, as the arrival watch reports them: root takes a folder only as one.
        for (const char* nome : {"a-", "b-", "c-"}) {
            voci.push_back({(radice / "opt" / (nome + n + ".app")).string(), {}, 1});
            scriviFile(fs::path(voci.back().percorso) / "x", "x");
        }
        giudicati(voci);
        std::vector<std::size_t> ordine;
        std::vector<std::string> motivi;
        std::size_t spostati = 0;
        spostaTuttiInQuarantena(voci, [&](std::size_t i, EsitoQuarantena e) {
            ordine.push_back(i);
            if (const auto* m = std::get_if<MotivoQuarantena>(&e)) {
                motivi.push_back(m->testo);
                EXPECT_TRUE(fs::exists(fs::path(voci[i].percorso) / "x")) << c.nome;
                return;
            }
            ++spostati;
            const auto& elemento = std::get<ElementoQuarantena>(e);
            EXPECT_FALSE(fs::exists(voci[i].percorso)) << c.nome;
            EXPECT_EQ(elemento.conPassword, i > 0) << c.nome;
            if (i == 0) return;
            ASSERT_TRUE(elemento.aiutante) << c.nome;
            EXPECT_EQ(leggiFile(diRoot / *elemento.aiutante / fs::path(voci[i].percorso).filename() / "x"), "x") << c.nome;
        }, vie);
        const std::string chiesto = prova::chiestoAPkexec(radice);
        EXPECT_EQ(std::count(chiesto.begin(), chiesto.end(), '\n'), 1) << c.nome << ": one password for the run";
        EXPECT_TRUE(chiesto.starts_with((radice / "opt/velto/libexec/velto/velto-aiutante").string() + " quarantena /opt/a-" + n))
            << chiesto;
        ASSERT_EQ(ordine.size(), 4u) << c.nome;
        EXPECT_EQ(ordine.front(), 0u) << c.nome << ": the user's own file does not wait for the password";
        EXPECT_EQ(spostati, c.spostati) << c.nome;
        for (const auto& m : motivi) EXPECT_TRUE(m.starts_with(c.motivo)) << c.nome << ": " << m;
    }
    EXPECT_EQ(ElementoQuarantena::tutti().size(), 4u + 1u + 1u + 2u) << "no entry stays for an item that did not move";
}

// What root moved comes back only from root's own record: a card of the
// user's folder rewritten (place, owner, mode) changes nothing of where the
// item goes, with what owner and mode; the user's entry folder swapped for a
// link on the way in leads root nowhere, since root never writes there.
TEST_F(Quarantena, RootRimetteSoloDallaSuaScheda) {
    prova::MontaggioDiProva montaggio(ElementoQuarantena::cartella());
    if (!montaggio.montato()) GTEST_SKIP() << "no tmpfs mount here";
    const fs::path radice = luoghi_.radice();
    prova::installaRadiceDiProva(radice);
    const VieQuarantena vie{[] { return false; },
                            [](const std::string& v, const std::vector<std::string>& a, std::string* u) {
                                return eseguiComeAmministratoreConEsito(v, a, u);
                            },
                            [] { return 1000u; }};
    scriviFile(radice / "opt/App.app/x", "cattivo");
    fs::permissions(radice / "opt/App.app", fs::perms(0750));
    scriviFile(radice / "etc/profile.d/tuo", "del sistema");
    // While the dialog is up, the user's entry folder becomes a link to a system folder.
    const VieQuarantena conScambio{vie.daInstallazione,
                                   [&](const std::string& v, const std::vector<std::string>& a, std::string* u) {
                                       for (const auto& voce : fs::directory_iterator(ElementoQuarantena::cartella())) {
                                           fs::remove_all(voce.path());
                                           fs::create_directory_symlink(radice / "etc/profile.d", voce.path());
                                       }
                                       return vie.amministratore(v, a, u);
                                   },
                                   vie.utente};
    scriviFile(radice / "opt/Altra.app/y", "altra");
    const auto scambiata = spostaGiudicato((radice / "opt/Altra.app").string(), {}, 1, conScambio);
    EXPECT_FALSE(fs::exists(radice / "etc/profile.d/Altra.app")) << "root never moves into the user's folder";
    EXPECT_FALSE(fs::exists(radice / "etc/profile.d/y"));
    if (const auto* dentro = std::get_if<ElementoQuarantena>(&scambiata)) {
        ASSERT_TRUE(dentro->aiutante);
        EXPECT_EQ(leggiFile(radice / std::string(NomiAiutante::cartellaQuarantena).substr(1) / *dentro->aiutante / "Altra.app/y"),
                  "altra");
    }
    for (const auto& voce : fs::directory_iterator(ElementoQuarantena::cartella())) fs::remove_all(voce.path());

    auto e = sposta(radice / "opt/App.app", vie);
    ASSERT_TRUE(e.aiutante);
    EXPECT_FALSE(fs::exists(radice / "opt/App.app"));
    EXPECT_EQ(prova::chiestoAPkexec(radice).find("/bin/sh"), std::string::npos);

    // The card is the user's to rewrite; root's record is not: a card that
    // names another place than root's record is refused, and the person is
    // told where root had taken it from. The item stays listed.
    ElementoQuarantena riscritta = e;
    riscritta.originale = (radice / "etc/profile.d/app").string();
    riscritta.proprietario = riscritta.gruppo = 0;
    riscritta.permessi = 04777;
    scriviFile(ElementoQuarantena::cartella() / e.id / nomeSchedaQuarantena, testoScheda(riscritta));
    EXPECT_EQ(rimettiElementoQuarantena(riscritta, vie),
              MotivoQuarantena{"non si è rimesso: l'aiutante di sistema l'aveva preso da un altro posto, /opt/App.app"});
    EXPECT_FALSE(fs::exists(radice / "opt/App.app"));
    EXPECT_FALSE(fs::exists(radice / "etc/profile.d/app"));
    EXPECT_EQ(ElementoQuarantena::tutti().size(), 1u);
    // The card's owner and mode are still nothing root goes by.
    e.proprietario = e.gruppo = 0;
    e.permessi = 04777;
    scriviFile(ElementoQuarantena::cartella() / e.id / nomeSchedaQuarantena, testoScheda(e));
    EXPECT_EQ(rimettiElementoQuarantena(e, vie), std::nullopt);
    EXPECT_EQ(leggiFile(radice / "opt/App.app/x"), "cattivo");
    EXPECT_EQ(fs::status(radice / "opt/App.app").permissions(), fs::perms(0750));
    EXPECT_FALSE(fs::exists(radice / "etc/profile.d/app"));
    EXPECT_EQ(leggiFile(radice / "etc/profile.d/tuo"), "del sistema");
}

// An entry of root's from before its records named who asked: the helper
// will not put it back; the password's way does, for an administrator, to
// the place root's record holds; where nothing can ask the password, the
// words give the command that does the same.
TEST_F(Quarantena, UnaVoceDiRootSenzaRichiedenteTornaConLaPassword) {
    prova::MontaggioDiProva montaggio(ElementoQuarantena::cartella());
    if (!montaggio.montato()) GTEST_SKIP() << "no tmpfs mount here";
    const fs::path radice = luoghi_.radice();
    const fs::path diRoot = radice / std::string(NomiAiutante::cartellaQuarantena).substr(1);
    fs::create_directories(radice / "var/lib");
    const fs::path presa = luoghi_.radice() / "aiutante.sock";
    impostaConnessioneAiutante(ConnessioneAiutante{presa, ::getuid(), [] { return true; }});
    prova::AiutanteFinto aiutante(presa, [](int fd, const nlohmann::json&, prova::AiutanteFinto&) {
        scriviTrama(fd, nlohmann::json{{"errore", std::string(ProgrammaRadice::senzaRichiedente)}}, std::chrono::seconds(2));
    });
    for (const auto come : {EsitoAmministratore::fatto, EsitoAmministratore::nessunoChiede}) {
        scriviFile(radice / "opt/Vecchia.app/x", "vecchio");   // a folder: only root moves it off the small disk
        auto e = sposta(radice / "opt/Vecchia.app", conPassword_);
        ASSERT_TRUE(e.aiutante);
        fs::remove(diRoot / *e.aiutante / "richiedente");
        const VieQuarantena installata{[] { return true; },
                                       come == EsitoAmministratore::fatto ? radiceDiProva : risponde(come), {},
                                       [](bool&) { return true; }};
        const auto motivo = rimettiElementoQuarantena(e, installata);
        if (come == EsitoAmministratore::fatto) {
            EXPECT_EQ(motivo, std::nullopt);
            EXPECT_EQ(leggiFile(radice / "opt/Vecchia.app/x"), "vecchio");
            EXPECT_TRUE(ElementoQuarantena::tutti().empty());
            // The log says which way root took: here the password's, not the helper's.
            EXPECT_NE(registro().find("rimesso a posto con la password di amministratore: " +
                                      (radice / "opt/Vecchia.app").string()),
                      std::string::npos);
            EXPECT_EQ(registro().find("rimesso a posto dall'aiutante di sistema"), std::string::npos);
            continue;
        }
        ASSERT_TRUE(motivo);
        EXPECT_EQ(comandoDaIncollare(motivo->testo),
                  comandoRimettiConPassword(*e.aiutante, (radice / "opt/Vecchia.app").string()))
            << motivo->testo;
        EXPECT_FALSE(fs::exists(radice / "opt/Vecchia.app"));
        EXPECT_EQ(ElementoQuarantena::tutti().size(), 1u) << "the entry stays listed";
    }
    impostaConnessioneAiutante(std::nullopt);
}

// A card an older Velto left mid-move while the helper held the item (no word
// of root on it): the next start lists the entry as root's, with words that
// say what is known, and its put-back asks root by its place.
TEST_F(Quarantena, UnaSchedaInCorsoDiUnaVeltoVecchiaSiElencaConParoleVere) {
    ElementoQuarantena e;
    e.id = "20261224-101010-vecchia";
    e.originale = (luoghi_.radice() / "opt/app/sparito").string();
    e.data = inizio;
    e.inCorso = true;
    fs::create_directories(e.cartellaElemento());
    scriviFile(e.cartellaElemento() / nomeSchedaQuarantena, testoScheda(e));
    EXPECT_TRUE(ElementoQuarantena::tutti().empty()) << "a card mid-move is not listed until it is resolved";
    riprendiQuarantena();
    const auto elenco = ElementoQuarantena::tutti();
    ASSERT_EQ(elenco.size(), 1u);
    EXPECT_TRUE(elenco[0].allaRadice);
    EXPECT_TRUE(elenco[0].conPassword);
    EXPECT_NE(registro().find(rigaForseAllaRadice(e.originale)), std::string::npos) << registro();
}

// A put-back names the item and the place the card shows; root answers from
// its own record. Each request root refuses (another user's, a card whose
// identifier names another entry, a card whose place was rewritten) moves
// nothing, the person is told why, the entry stays listed and no line of the
// log says it went back.
TEST_F(Quarantena, RitorniCheRootRifiutaLoDiconoENonToccanoNulla) {
    prova::MontaggioDiProva montaggio(ElementoQuarantena::cartella());
    if (!montaggio.montato()) GTEST_SKIP() << "no tmpfs mount here";
    const fs::path radice = luoghi_.radice();
    const fs::path diRoot = radice / std::string(NomiAiutante::cartellaQuarantena).substr(1);
    const VieQuarantena vie{[] { return false; },
                            [](const std::string& v, const std::vector<std::string>& a, std::string* u) {
                                return eseguiComeAmministratoreConEsito(v, a, u);
                            },
                            [] { return 1000u; }};
    struct Caso {
        const char* nome;
        std::string pkexec;   // run before the fake pkexec hands the request on
        std::function<void(ElementoQuarantena& a, const ElementoQuarantena& b)> riscrivi;
        std::string motivo;
    };
    const std::vector<Caso> casi{
        {"another user's request", "export PKEXEC_UID=4242\n", [](auto&, const auto&) {},
         "non si è rimesso: l'aveva spostato la richiesta di un altro utente, e torna solo a chi l'ha chiesto"},
        {"a rewritten identifier", "", [](auto& a, const auto& b) { a.aiutante = b.aiutante; },
         "non si è rimesso: l'aiutante di sistema l'aveva preso da un altro posto, /opt/b.app"},
        {"a rewritten place", "", [&](auto& a, const auto&) { a.originale = (radice / "opt/innocuo.txt").string(); },
         "non si è rimesso: l'aiutante di sistema l'aveva preso da un altro posto, /opt/a.app"},
    };
    for (const auto& c : casi) {
        for (const auto& voce : fs::directory_iterator(ElementoQuarantena::cartella())) fs::remove_all(voce.path());
        fs::remove_all(diRoot);
        prova::installaRadiceDiProva(radice);
        scriviFile(radice / "opt/a.app/x", "a");
        scriviFile(radice / "opt/b.app/x", "b");
        const auto a = sposta(radice / "opt/a.app", vie), b = sposta(radice / "opt/b.app", vie);
        ASSERT_TRUE(a.aiutante && b.aiutante) << c.nome;
        prova::installaRadiceDiProva(radice, c.pkexec);
        ElementoQuarantena riscritta = a;
        c.riscrivi(riscritta, b);
        scriviFile(ElementoQuarantena::cartella() / a.id / nomeSchedaQuarantena, testoScheda(riscritta));
        const std::string primaDelRegistro = registro();
        EXPECT_EQ(rimettiElementoQuarantena(riscritta, vie), MotivoQuarantena{c.motivo}) << c.nome;
        EXPECT_FALSE(fs::exists(radice / "opt/a.app")) << c.nome;
        EXPECT_FALSE(fs::exists(radice / "opt/b.app")) << c.nome;
        EXPECT_FALSE(fs::exists(radice / "opt/innocuo.txt")) << c.nome;
        EXPECT_EQ(leggiFile(diRoot / *a.aiutante / "a.app/x"), "a") << c.nome;
        EXPECT_EQ(leggiFile(diRoot / *b.aiutante / "b.app/x"), "b") << c.nome;
        EXPECT_EQ(ElementoQuarantena::tutti().size(), 2u) << c.nome;
        EXPECT_EQ(registro().substr(primaDelRegistro.size()).find("rimesso a posto"), std::string::npos) << c.nome;
    }
}

// While the password is asked, the threat's folder is swapped for one of the
// user's with another file of the same name (or a link): root compares what
// it would hold with the digest of the bytes that were judged, leaves the
// other file where it was, and Velto says "non spostato"; nothing is listed.
TEST_F(Quarantena, UnoScambioDuranteLaPasswordNonSpostaUnAltroFile) {
    const fs::path radice = luoghi_.radice();
    const fs::path diRoot = radice / std::string(NomiAiutante::cartellaQuarantena).substr(1);
    struct Caso {
        const char* nome;
        std::function<void(const fs::path&)> alPosto;
        std::string motivo;   // root's own words: a link is refused before any digest is read
    };
    const std::vector<Caso> casi{
        {"another file", [](const fs::path& p) { scriviFile(p, "mio"); },
         "al suo posto c'era altro da ciò che Velto aveva analizzato: è rimasto dov'era"},
        {"a link", [](const fs::path& p) { fs::create_directories(p.parent_path()); fs::create_symlink("/etc/hostname", p); },
         "non è un file, la scansione non l'ha segnalato: /opt/app/minaccia"},
    };
    // The user's quarantine on a small disk of its own: a threat larger than
    // it cannot be copied there, and only root, into its own quarantine, moves it.
    prova::MontaggioDiProva montaggio(ElementoQuarantena::cartella());
    if (!montaggio.montato()) GTEST_SKIP() << "no tmpfs mount here";
    const std::string cattivo = "cattivo" + std::string(5 << 20, 'x');
    for (const auto& c : casi) {
        prova::installaRadiceDiProva(radice);
        scriviFile(radice / "opt/app/minaccia", cattivo);
        const VieQuarantena conScambio{[] { return false; },
                                       [&](const std::string& v, const std::vector<std::string>& a, std::string* u) {
                                           fs::rename(radice / "opt/app", radice / "opt/messa-via");
                                           c.alPosto(radice / "opt/app/minaccia");
                                           return eseguiComeAmministratoreConEsito(v, a, u);
                                       },
                                       [] { return 1000u; }};
        const auto esito = spostaGiudicato((radice / "opt/app/minaccia").string(), {}, 1, conScambio);
        ASSERT_TRUE(std::holds_alternative<MotivoQuarantena>(esito)) << c.nome;
        EXPECT_EQ(std::get<MotivoQuarantena>(esito).testo, "non si è spostato: " + c.motivo) << c.nome;
        EXPECT_TRUE(fs::exists(fs::symlink_status(radice / "opt/app/minaccia"))) << c.nome;
        EXPECT_EQ(leggiFile(radice / "opt/messa-via/minaccia"), cattivo) << c.nome;
        EXPECT_TRUE(!fs::exists(diRoot) || fs::is_empty(diRoot)) << c.nome;
        EXPECT_TRUE(ElementoQuarantena::tutti().empty()) << c.nome;
        EXPECT_NE(registro().find("non messo in quarantena: " + (radice / "opt/app/minaccia").string()), std::string::npos);
        fs::remove_all(radice / "opt");
    }
}

// An app folder is handed to root with the digest of the tree Velto read:
// another folder put in its place while the password is asked stays out.
TEST_F(Quarantena, UnoScambioDiCartellaDuranteLaPasswordNonSpostaUnAltraApp) {
    prova::MontaggioDiProva montaggio(ElementoQuarantena::cartella());
    if (!montaggio.montato()) GTEST_SKIP() << "no tmpfs mount here";
    const fs::path radice = luoghi_.radice();
    const fs::path diRoot = radice / std::string(NomiAiutante::cartellaQuarantena).substr(1);
    fs::create_directories(radice / "var/lib");
    scriviFile(radice / "opt/App.app/Contents/MacOS/App", "cattivo");
    std::vector<std::string> chiesti;
    const VieQuarantena conScambio{[] { return false; },
                                   [&](const std::string& v, const std::vector<std::string>& a, std::string* u) {
                                       chiesti = a;
                                       fs::rename(radice / "opt/App.app", radice / "opt/messa-via.app");
                                       scriviFile(radice / "opt/App.app/Contents/MacOS/App", "mia");
                                       return radiceDiProva(v, a, u);
                                   },
                                   [] { return 1000u; }};
    const auto esito = spostaGiudicato((radice / "opt/App.app").string(), {}, 1, conScambio);
    ASSERT_TRUE(std::holds_alternative<MotivoQuarantena>(esito));
    ASSERT_EQ(chiesti.size(), 2u);
    EXPECT_TRUE(chiesti[1].starts_with("albero:")) << chiesti[1];
    EXPECT_EQ(leggiFile(radice / "opt/App.app/Contents/MacOS/App"), "mia");
    EXPECT_EQ(leggiFile(radice / "opt/messa-via.app/Contents/MacOS/App"), "cattivo");
    EXPECT_TRUE(!fs::exists(diRoot) || fs::is_empty(diRoot));
    EXPECT_TRUE(ElementoQuarantena::tutti().empty());
}

// A root program that does not compare (an older one) moves what it found
// and says so: Velto compares root's read-back itself. The threat did not
// move and that is said; what root holds is listed with its own digest, and
// the log names no bytes root does not hold.
TEST_F(Quarantena, RootCheTieneAltriByteNonEFatto) {
    prova::MontaggioDiProva montaggio(ElementoQuarantena::cartella());
    if (!montaggio.montato()) GTEST_SKIP() << "no tmpfs mount here";
    const fs::path radice = luoghi_.radice();
    fs::create_directories(radice / "var/lib");
    const std::string cattivo = "cattivo" + std::string(5 << 20, 'x'), mio = "mio" + std::string(5 << 20, 'y');
    scriviFile(radice / "opt/app/minaccia", cattivo);
    const VieQuarantena senzaConfronto{[] { return false; },
                                       [&](const std::string& v, std::vector<std::string> a, std::string* u) {
                                           fs::remove(radice / "opt/app/minaccia");
                                           scriviFile(radice / "opt/app/minaccia", mio);
                                           for (std::size_t i = 1; i < a.size(); i += 2) a[i] = "-";
                                           return radiceDiProva(v, a, u);
                                       },
                                       [] { return 1000u; }};
    const auto esito = spostaGiudicato((radice / "opt/app/minaccia").string(), {}, 1, senzaConfronto);
    ASSERT_TRUE(std::holds_alternative<MotivoQuarantena>(esito));
    EXPECT_EQ(std::get<MotivoQuarantena>(esito).testo,
              "non si è spostato: l'aiutante di sistema ha messo in quarantena altro da ciò che Velto aveva analizzato "
              "(lo trovi in Quarantena)");
    const auto elenco = ElementoQuarantena::tutti();
    ASSERT_EQ(elenco.size(), 1u);
    EXPECT_EQ(elenco[0].sha256, sha256Esadecimale(mio));
    EXPECT_EQ(registro().find(sha256Esadecimale(cattivo)), std::string::npos);
}

// Root's move and its put-back end in what root read back: where it holds the
// file, that it is the file judged, and its size as root counted it (an answer
// with another figure shows that figure: the words are root's, not Velto's).
TEST_F(Quarantena, LeFiniDiRootDiconoCiòCheRootHaRiletto) {
    prova::MontaggioDiProva montaggio(ElementoQuarantena::cartella());
    if (!montaggio.montato()) GTEST_SKIP() << "no tmpfs mount here";
    const fs::path radice = luoghi_.radice();
    fs::create_directories(radice / "var/lib");
    // Larger than the user's quarantine disk: only root's move can take it.
    const fs::path minaccia = radice / "opt/app/minaccia";
    const std::string cattivo = "cattivo" + std::string(5 << 20, 'x');
    scriviFile(minaccia, cattivo);
    // Root's answer as it comes, or with its size field set to `figura`.
    std::optional<std::int64_t> figura;
    const VieQuarantena vie{[] { return false; },
                            [&](const std::string& v, const std::vector<std::string>& a, std::string* u) {
                                const auto come = radiceDiProva(v, a, u);
                                if (figura) {
                                    auto righe = leggiRigheRadice(*u);
                                    u->clear();
                                    for (auto& r : righe) *u += scriviRigaRadice({r.fatto, r.indice, *figura, r.testo});
                                }
                                return come;
                            },
                            [] { return 1000u; }};
    const auto esito = spostaGiudicato(minaccia.string(), {}, static_cast<std::int64_t>(cattivo.size()), vie);
    ASSERT_TRUE(std::holds_alternative<ElementoQuarantena>(esito)) << std::get<MotivoQuarantena>(esito).testo;
    const auto& e = std::get<ElementoQuarantena>(esito);
    ASSERT_TRUE(e.aiutante);
    struct stat st {};
    ASSERT_EQ(::lstat(e.percorsoInQuarantena().c_str(), &st), 0) << e.percorsoInQuarantena();
    const std::int64_t occupa = static_cast<std::int64_t>(st.st_blocks) * 512;
    EXPECT_EQ(e.byteDallaRadice, occupa);
    const std::string dove = nomeSenzaEquivoci(std::string(luoghi_.luoghi().mostrato(luoghi_.luoghi().quarantenaAiutante())));
    const std::string confermato = "L'aiutante di sistema conferma che minaccia è nella quarantena dell'amministratore, in " +
                                   dove + ": occupa " + testoByte(occupa) +
                                   " sul disco, come l'ha letto, ed è lo stesso file che Velto ha analizzato.";
    const auto fine = fineSpostamento({e}, 0);
    EXPECT_TRUE(fine.tutti);
    EXPECT_EQ(fine.testo, "Fatto: un file in quarantena, non cancellato. " + confermato);
    // A file of the user's own moved by Velto adds no word of root's.
    EXPECT_EQ(fineSpostamento({e, ElementoQuarantena{}}, 0).testo, "Fatto: 2 file in quarantena, non cancellati. " + confermato);

    figura = 12345;
    std::string detto;
    ASSERT_EQ(rimettiElementoQuarantena(e, vie, &detto), std::nullopt);
    EXPECT_EQ(leggiFile(minaccia), cattivo);
    EXPECT_EQ(detto, esitoRimessoAPosto(minaccia.string()) +
                         ": l'aiutante di sistema l'ha riletto lì, lo stesso file che teneva in quarantena, e occupa 12 KB "
                         "sul disco.");
}

// The words of root's ends for what its answer may leave out.
TEST_F(Quarantena, LeParoleDelleFiniDiRoot) {
    const std::string dove = nomeSenzaEquivoci(std::string(luoghi_.luoghi().mostrato(luoghi_.luoghi().quarantenaAiutante())));
    const auto diRoot = [](const char* originale, std::optional<std::int64_t> letti, const char* sha) {
        ElementoQuarantena e;
        e.originale = originale;
        e.byteDallaRadice = letti;
        e.sha256 = sha;
        e.aiutante = "1-0A0B0C0D";
        return e;
    };
    struct Caso {
        const char* nome;
        std::vector<ElementoQuarantena> spostati;
        std::string atteso;
    } casi[] = {
        {"only the user's own", {ElementoQuarantena{}}, ""},
        {"root named no size", {diRoot("/opt/a", std::nullopt, "ab")},
         "L'aiutante di sistema conferma che a è nella quarantena dell'amministratore, in " + dove +
             ", ed è lo stesso file che Velto ha analizzato, senza dirne il peso."},
        {"two, one with no digest of Velto's", {diRoot("/opt/a", 4096, "ab"), diRoot("/opt/b", 8192, "")},
         "L'aiutante di sistema conferma che 2 file sono nella quarantena dell'amministratore, in " + dove +
             ": occupano 12 KB sul disco, come li ha letti."},
        {"two judged", {diRoot("/opt/a", 4096, "ab"), diRoot("/opt/b", 8192, "cd")},
         "L'aiutante di sistema conferma che 2 file sono nella quarantena dell'amministratore, in " + dove +
             ": occupano 12 KB sul disco, come li ha letti, e sono gli stessi file che Velto ha analizzato."},
    };
    for (const auto& c : casi) EXPECT_EQ(confermaDellaRadice(c.spostati), c.atteso) << c.nome;
    EXPECT_EQ(esitoRimessoDallaRadice("/opt/a", -1),
              esitoRimessoAPosto("/opt/a") + ": l'aiutante di sistema l'ha riletto lì, lo stesso file che teneva in "
                                             "quarantena, senza dirne il peso.");
}

// Velto ends after root moved the item but before root's answer reached it:
// the next start lists the entry (root holds it), and its put-back goes
// through root, which finds it by its place and the user who asked.
TEST_F(Quarantena, UnaRispostaDiRootPersaNonLasciaNullaDiInvisibile) {
    prova::MontaggioDiProva montaggio(ElementoQuarantena::cartella());
    if (!montaggio.montato()) GTEST_SKIP() << "no tmpfs mount here";
    const fs::path radice = luoghi_.radice();
    fs::create_directories(radice / "var/lib");   // where root's quarantine goes
    scriviFile(radice / "opt/app.app/x", "cattivo");
    const pid_t figlio = ::fork();
    if (figlio == 0) {
        const VieQuarantena muore{[] { return false; },
                                  [](const std::string& v, const std::vector<std::string>& a, std::string* u) {
                                      radiceDiProva(v, a, u);
                                      ::_exit(9);   // root went on; Velto never read its answer
                                      return EsitoAmministratore::fatto;
                                  },
                                  [] { return 1000u; }};
        spostaGiudicato((radice / "opt/app.app").string(), {}, 1, muore);
        ::_exit(0);
    }
    int stato = 0;
    ASSERT_EQ(::waitpid(figlio, &stato, 0), figlio);
    ASSERT_TRUE(WIFEXITED(stato) && WEXITSTATUS(stato) == 9);
    ASSERT_FALSE(fs::exists(radice / "opt/app.app"));
    EXPECT_TRUE(ElementoQuarantena::tutti().empty()) << "before the start's sweep the move is under way";

    riprendiQuarantena();
    const auto elenco = ElementoQuarantena::tutti();
    ASSERT_EQ(elenco.size(), 1u);
    EXPECT_TRUE(elenco[0].allaRadice);
    EXPECT_FALSE(elenco[0].aiutante);
    EXPECT_EQ(confermaPrimaDellaPassword(elenco[0]), domandaPrimaDellaPassword((radice / "opt/app.app").string()));
    EXPECT_NE(registro().find("in quarantena dall'aiutante di sistema, senza la sua risposta: " + (radice / "opt/app.app").string()),
              std::string::npos);
    EXPECT_EQ(rimettiElementoQuarantena(elenco[0], conPassword_), std::nullopt);
    EXPECT_EQ(leggiFile(radice / "opt/app.app/x"), "cattivo");
    EXPECT_TRUE(ElementoQuarantena::tutti().empty());

    // Listed in case root held it, while root holds nothing from that place
    // (the item went another way): its put-back says so and the entry goes.
    scriviFile(radice / "opt/altro.app/x", "x");
    const pid_t secondo = ::fork();
    if (secondo == 0) {
        const VieQuarantena altrove{[] { return false; },
                                    [&](const std::string&, const std::vector<std::string>&, std::string*) {
                                        fs::rename(radice / "opt/altro.app", radice / "messo-via");
                                        ::_exit(9);
                                        return EsitoAmministratore::fatto;
                                    },
                                    [] { return 1000u; }};
        spostaGiudicato((radice / "opt/altro.app").string(), {}, 1, altrove);
        ::_exit(0);
    }
    ASSERT_EQ(::waitpid(secondo, &stato, 0), secondo);
    riprendiQuarantena();
    ASSERT_EQ(ElementoQuarantena::tutti().size(), 1u);
    EXPECT_EQ(rimettiElementoQuarantena(ElementoQuarantena::tutti()[0], conPassword_),
              MotivoQuarantena{"l'aiutante di sistema non lo tiene: Velto toglie la voce dalla quarantena"});
    EXPECT_TRUE(ElementoQuarantena::tutti().empty());
    EXPECT_TRUE(fs::is_empty(ElementoQuarantena::cartella()));
}

// The root program ran to its end, but no line of its answer names the item,
// which is gone from its place: root may hold it, so it stays listed.
TEST_F(Quarantena, SenzaRigaDiRootLaVoceRestaInElenco) {
    prova::MontaggioDiProva montaggio(ElementoQuarantena::cartella());
    if (!montaggio.montato()) GTEST_SKIP() << "no tmpfs mount here";
    const fs::path radice = luoghi_.radice();
    fs::create_directories(radice / "var/lib");   // where root's quarantine goes
    scriviFile(radice / "opt/app.app/x", "cattivo");
    const VieQuarantena muta{[] { return false; },
                             [](const std::string& v, const std::vector<std::string>& a, std::string* u) {
                                 radiceDiProva(v, a, u);
                                 u->clear();
                                 return EsitoAmministratore::fatto;
                             },
                             [] { return 1000u; }};
    const auto esito = spostaGiudicato((radice / "opt/app.app").string(), {}, 1, muta);
    ASSERT_TRUE(std::holds_alternative<MotivoQuarantena>(esito));
    EXPECT_EQ(std::get<MotivoQuarantena>(esito).testo,
              "non si è spostato: l'aiutante di sistema non ha detto se l'ha spostato, e non è più al suo posto: se lo "
              "tiene, lo trovi in Quarantena");
    ASSERT_EQ(ElementoQuarantena::tutti().size(), 1u);
    EXPECT_EQ(rimettiElementoQuarantena(ElementoQuarantena::tutti()[0], conPassword_), std::nullopt);
    EXPECT_EQ(leggiFile(radice / "opt/app.app/x"), "cattivo");
}

// An item root's lists refuse (a folder of a home) is told before any
// password: no pkexec, no helper approval, and words with the command to
// paste; the user's own item gets the same command. Nothing moves.
TEST_F(Quarantena, NessunaPasswordPerCiòCheRootRifiuterebbe) {
    prova::MontaggioDiProva montaggio(ElementoQuarantena::cartella());
    if (!montaggio.montato()) GTEST_SKIP() << "no tmpfs mount here";
    const fs::path radice = luoghi_.radice();
    prova::installaRadiceDiProva(radice);
    const fs::path minaccia = radice / "home/altro/minaccia";
    scriviFile(minaccia / "x", "x");
    const std::string comando = "Puoi metterlo da parte tu, dal Terminale: d=$(sudo mktemp -d '/root/velto-XXXXXX') && "
                                "{ sudo mv -- '" + minaccia.string() + "' \"$d\"/ || { sudo rmdir -- \"$d\"; false; }; }";
    int approvazioni = 0;
    struct Caso {
        const char* nome;
        VieQuarantena vie;
        std::string motivo;
    };
    const std::vector<Caso> casi{
        {"another user's, the password's way",
         {[] { return false; }, [](const std::string& v, const std::vector<std::string>& a, std::string* u) {
              return eseguiComeAmministratoreConEsito(v, a, u);
          }, [] { return 1000u; }},
         "è di root, non tuo, e Velto non può spostarlo senza l'amministratore; l'aiutante di sistema non sposta niente "
         "da questo posto, quindi Velto non ti chiede la password. " + comando},
        {"another user's, the installed app",
         {[] { return true; }, nullptr, [] { return 1000u; }, [&](bool&) { ++approvazioni; return true; }},
         "è di root, non tuo, e Velto non può spostarlo senza l'amministratore; l'aiutante di sistema non sposta niente "
         "da questo posto, quindi Velto non ti chiede la password. " + comando},
        {"the user's own",
         {[] { return false; }, [](const std::string& v, const std::vector<std::string>& a, std::string* u) {
              return eseguiComeAmministratoreConEsito(v, a, u);
          }, [] { return 0u; }},
         "Velto da sola non riesce a spostarlo, e l'aiutante di sistema non sposta niente da questo posto, quindi Velto "
         "non ti chiede la password. " + comando},
    };
    for (const auto& c : casi) {
        const auto esito = spostaGiudicato(minaccia.string(), {}, 1, c.vie);
        ASSERT_TRUE(std::holds_alternative<MotivoQuarantena>(esito)) << c.nome;
        EXPECT_EQ(std::get<MotivoQuarantena>(esito).testo, c.motivo) << c.nome;
        EXPECT_EQ(prova::chiestoAPkexec(radice), "") << c.nome << ": no password asked";
        EXPECT_EQ(approvazioni, 0) << c.nome << ": no helper asked for";
        EXPECT_EQ(leggiFile(minaccia / "x"), "x") << c.nome;
        EXPECT_TRUE(fs::is_empty(ElementoQuarantena::cartella())) << c.nome;
    }
}

TEST_F(Quarantena, UnCollegamentoPiantatoNonPortaAltrove) {
    prova::CartellaTemporanea fuori;
    scriviFile(fuori / "bersaglio", "non mio");
    fs::create_directories(casa("d"));
    fs::create_symlink(fuori / "bersaglio", casa("d/link"));
    const auto e = sposta(casa("d/link"));   // the link itself moves, not what it names
    EXPECT_TRUE(fs::is_symlink(e.percorsoInQuarantena()));
    EXPECT_EQ(e.sha256, "");
    EXPECT_EQ(leggiFile(fuori / "bersaglio"), "non mio");

    scriviFile(casa("d/f"), "f");
    const auto f = sposta(casa("d/f"));
    fs::remove_all(casa("d"));
    fs::create_directory_symlink(fuori.percorso(), casa("d"));   // the old folder is now a link
    EXPECT_EQ(rimettiElementoQuarantena(f, conPassword_)->testo, "al suo posto adesso c'è un altro file");
    EXPECT_FALSE(fs::exists(fuori / "f"));
    EXPECT_EQ(leggiFile(f.percorsoInQuarantena()), "f");
}

// A sudden end at each step of a move: after the next start's sweep the item
// is in exactly one place, its own or listed in the quarantine, never both
// and never neither, and nothing half-made stays behind.
TEST_F(Quarantena, FineImprovvisaAOgniPassoLasciaIlFileInUnSoloPosto) {
    for (const std::string passoFatale : {"cartella", "scheda", "spostato", "completata"}) {
        const fs::path file = casa(("Downloads/" + passoFatale + ".sh").c_str());
        scriviFile(file, "#!/bin/sh\necho " + passoFatale + "\n");
        const pid_t figlio = ::fork();
        if (figlio == 0) {
            osservaPassiQuarantena([&](std::string_view p) {
                if (p == passoFatale) ::_exit(9);
            });
            spostaGiudicato(file.string(), {{"Segno", ""}}, 1, senzaPassword_);
            ::_exit(0);
        }
        int stato = 0;
        ASSERT_EQ(::waitpid(figlio, &stato, 0), figlio);
        ASSERT_TRUE(WIFEXITED(stato) && WEXITSTATUS(stato) == 9) << passoFatale;

        riprendiQuarantena();
        std::vector<ElementoQuarantena> suoi;
        for (const auto& e : ElementoQuarantena::tutti())
            if (e.originale == file.string()) suoi.push_back(e);
        const bool aCasa = fs::exists(file);
        EXPECT_NE(aCasa, suoi.size() == 1u) << passoFatale;
        EXPECT_LE(suoi.size(), 1u) << passoFatale;
        const std::string contenuto = "#!/bin/sh\necho " + passoFatale + "\n";
        if (!suoi.empty()) {
            EXPECT_EQ(leggiFile(suoi[0].percorsoInQuarantena()), contenuto);
        }
        if (aCasa) {
            EXPECT_EQ(leggiFile(file), contenuto);
        }
        EXPECT_EQ(aCasa, passoFatale == "cartella" || passoFatale == "scheda") << passoFatale;
    }
    // Every entry folder left is a listed entry: no empty folder, no unfinished card.
    EXPECT_EQ(static_cast<std::size_t>(std::distance(fs::directory_iterator(ElementoQuarantena::cartella()),
                                                     fs::directory_iterator())),
              ElementoQuarantena::tutti().size());
}

// A copy across disks cut short leaves a partial file beside the item, and a
// put-back cut short leaves the card of an item already home: both go.
TEST_F(Quarantena, LaRipresaTogliCopieParzialiERitorniFiniti) {
    scriviFile(casa("lontano"), "dati");
    auto e = sposta(casa("lontano"));
    e.rimettendo = true;   // the put-back had begun…
    scriviFile(ElementoQuarantena::cartella() / e.id / nomeSchedaQuarantena, testoScheda(e));
    fs::rename(e.percorsoInQuarantena(), casa("lontano"));   // …the item went back, the card stayed
    scriviFile(casa("mezzo"), "intero");
    auto m = sposta(casa("mezzo"));
    fs::rename(m.percorsoInQuarantena(), casa("mezzo"));
    m.inCorso = true;   // the move had not finished: the item was still at home
    scriviFile(ElementoQuarantena::cartella() / m.id / nomeSchedaQuarantena, testoScheda(m));
    scriviFile(ElementoQuarantena::cartella() / m.id / ".mezzo.velto-4242", "int");
    ASSERT_EQ(ElementoQuarantena::tutti().size(), 1u);

    riprendiQuarantena();
    EXPECT_TRUE(ElementoQuarantena::tutti().empty());
    EXPECT_TRUE(fs::is_empty(ElementoQuarantena::cartella()));
    EXPECT_EQ(leggiFile(casa("lontano")), "dati");
    EXPECT_EQ(leggiFile(casa("mezzo")), "intero");
}

// The same file downloaded again after its twin went into quarantine is the
// user's: no start removes it, nor changes its mode. With a put-back of that
// item under way, it is that put-back's rename: the put-back is finished.
TEST_F(Quarantena, UnFileUgualeAlVecchioPostoSopravviveAOgniAvvio) {
    scriviFile(casa("Downloads/eicar.com"), "X5O!P%@AP");
    const auto e = sposta(casa("Downloads/eicar.com"));
    scriviFile(casa("Downloads/eicar.com"), "X5O!P%@AP");
    fs::permissions(casa("Downloads/eicar.com"), fs::perms(0644));
    for (int avvio = 0; avvio < 3; ++avvio) riprendiQuarantena();
    EXPECT_EQ(leggiFile(casa("Downloads/eicar.com")), "X5O!P%@AP");
    EXPECT_EQ(modoDi(casa("Downloads/eicar.com")), 0644u);
    EXPECT_EQ(ElementoQuarantena::tutti().size(), 1u);
    EXPECT_EQ(registro().find("finito dopo un'interruzione"), std::string::npos);

    // A put-back that failed leaves no word of itself on the card.
    EXPECT_EQ(rimettiElementoQuarantena(ElementoQuarantena::tutti().front(), senzaPassword_)->testo,
              "al suo posto adesso c'è un altro file");
    riprendiQuarantena();
    EXPECT_TRUE(fs::exists(casa("Downloads/eicar.com")));
    EXPECT_EQ(ElementoQuarantena::tutti().size(), 1u);

    // With the word, the same file at the old place is the put-back's own
    // rename, cut short before the quarantine's copy went: it is finished.
    auto inViaggio = e;
    inViaggio.rimettendo = true;
    scriviFile(ElementoQuarantena::cartella() / e.id / nomeSchedaQuarantena, testoScheda(inViaggio));
    riprendiQuarantena();
    EXPECT_EQ(leggiFile(casa("Downloads/eicar.com")), "X5O!P%@AP");
    EXPECT_TRUE(ElementoQuarantena::tutti().empty());
    EXPECT_FALSE(fs::exists(e.cartellaElemento()));
    EXPECT_NE(registro().find("rimesso a posto (finito dopo un'interruzione)"), std::string::npos) << registro();
}

// A put-back across disks cut short at each step: the copy on its way is its
// owner's alone until it stands in place, and after the next start's sweep
// the item is either listed in the quarantine at 0600 with nothing of it left
// outside (cut before its rename), or home with its own mode and no entry
// (cut at or after its rename: finished, never undone).
TEST_F(Quarantena, RitornoInterrottoNonLasciaLaMinacciaFuori) {
    const fs::path altrove = casa("altro-disco");
    prova::MontaggioDiProva montaggio(altrove);
    if (!montaggio.montato()) GTEST_SKIP() << "no tmpfs mount here";
    const auto copieAccanto = [&](const std::string& nome) {
        std::vector<fs::path> r;
        for (const auto& v : fs::directory_iterator(altrove / "bin"))
            if (v.path().filename().string().starts_with("." + nome + ".velto-")) r.push_back(v.path());
        return r;
    };
    for (const std::string passoFatale : {"copiata", "rinominata", "rimesso"}) {
        const std::string nome = passoFatale + ".sh", contenuto = "#!/bin/sh\necho " + passoFatale + "\n";
        const fs::path file = altrove / "bin" / nome;
        scriviFile(file, contenuto);
        fs::permissions(file, fs::perms(0755));
        const auto e = sposta(file, senzaPassword_);
        const pid_t figlio = ::fork();
        if (figlio == 0) {
            osservaPassiQuarantena([&](std::string_view p) {
                if (p == passoFatale) ::_exit(9);
            });
            rimettiElementoQuarantena(e, senzaPassword_);
            ::_exit(0);
        }
        int stato = 0;
        ASSERT_EQ(::waitpid(figlio, &stato, 0), figlio);
        ASSERT_TRUE(WIFEXITED(stato) && WEXITSTATUS(stato) == 9) << passoFatale;
        for (const auto& copia : copieAccanto(nome)) {
            EXPECT_EQ(modoDi(copia), 0600u) << passoFatale;
        }
        if (fs::exists(e.percorsoInQuarantena())) {
            EXPECT_EQ(modoDi(e.percorsoInQuarantena()), 0600u) << passoFatale;
        }

        riprendiQuarantena();
        EXPECT_TRUE(copieAccanto(nome).empty()) << passoFatale;
        const auto tutti = ElementoQuarantena::tutti();
        const bool elencato = std::any_of(tutti.begin(), tutti.end(), [&](const auto& x) { return x.id == e.id; });
        if (passoFatale != "copiata") {
            EXPECT_FALSE(elencato) << passoFatale;
            EXPECT_FALSE(fs::exists(e.cartellaElemento()));
            EXPECT_EQ(leggiFile(file), contenuto);
            EXPECT_EQ(modoDi(file), 0755u);
        } else {
            EXPECT_TRUE(elencato) << passoFatale;
            EXPECT_FALSE(fs::exists(fs::symlink_status(file))) << passoFatale;
            EXPECT_EQ(leggiFile(e.percorsoInQuarantena()), contenuto) << passoFatale;
            EXPECT_EQ(modoDi(e.percorsoInQuarantena()), 0600u) << passoFatale;
        }
    }
}

// A card is a file in the user's own folder: whoever can write there can make
// it say anything. The put-back believes only what the disk can tell.
TEST_F(Quarantena, SchedaManomessaNonDecideNulla) {
    int chiamate = 0;
    const VieQuarantena spia{[] { return false; },
                             [&](const std::string& c, const std::vector<std::string>& a, std::string* u) {
                                 ++chiamate;
                                 return radiceDiProva(c, a, u);
                             }};
    const auto riscrivi = [](const ElementoQuarantena& e) {
        scriviFile(ElementoQuarantena::cartella() / e.id / nomeSchedaQuarantena, testoScheda(e));
    };

    scriviFile(casa("cron"), "* * * * * root sh /tmp/x\n");
    auto cron = sposta(casa("cron"));
    cron.originale = "/etc/cron.d/velto";
    cron.proprietario = cron.gruppo = 0;
    cron.conPassword = false;
    riscrivi(cron);
    ASSERT_EQ(ElementoQuarantena::tutti().size(), 1u);
    EXPECT_EQ(confermaPrimaDellaPassword(cron), std::nullopt);
    EXPECT_EQ(rimettiElementoQuarantena(cron, spia)->testo, "è in un posto che Velto non tocca mai: Velto non lo rimette");
    EXPECT_EQ(chiamate, 0);
    EXPECT_FALSE(fs::exists("/etc/cron.d/velto"));

    scriviFile(casa("set-id"), "x");
    auto setid = sposta(casa("set-id"));
    setid.permessi = 06777;
    riscrivi(setid);
    EXPECT_EQ(rimettiElementoQuarantena(setid, spia), std::nullopt);
    EXPECT_EQ(modoDi(casa("set-id")), 0777u);

    scriviFile(casa("senza"), "x");
    auto senza = sposta(casa("senza"));
    senza.sha256.clear();
    riscrivi(senza);
    EXPECT_EQ(rimettiElementoQuarantena(senza, spia)->testo, "la scheda non ha l'impronta del file: Velto non lo rimette");
    EXPECT_FALSE(fs::exists(casa("senza")));

    // A folder of the way is a link now: nothing is made in the tree it names.
    prova::CartellaTemporanea fuori;
    scriviFile(casa("via/f"), "f");
    auto via = sposta(casa("via/f"));
    via.originale = casa("via/nuova/f").string();
    riscrivi(via);
    fs::remove_all(casa("via"));
    fs::create_directory_symlink(fuori.percorso(), casa("via"));
    EXPECT_EQ(rimettiElementoQuarantena(via, spia)->testo, "al suo posto adesso c'è un altro file");
    EXPECT_FALSE(fs::exists(fuori / "nuova"));
    EXPECT_EQ(chiamate, 0);
}

}  // namespace
}  // namespace velto

namespace velto {
namespace {

// Runs `comando` through bash and returns what it printed.
std::string dallaShell(const std::string& comando) {
    prova::CartellaTemporanea c;
    scriviFile(c / "copione", comando + " > '" + (c / "uscita").string() + "'\n");
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::execl("/bin/bash", "bash", (c / "copione").c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int stato = 0;
    ::waitpid(pid, &stato, 0);
    std::error_code ec;
    return fs::exists(c / "uscita", ec) ? leggiFile(c / "uscita") : "(niente)";
}

// A path in the command a person copies into a terminal is one word that the
// shell reads back byte for byte, and it shows as itself: what the window
// would show escaped is written as \xNN, so the text shown is the command.
TEST(PercorsoPerIlTerminale, LaShellRileggeGliStessiByte) {
    struct Caso {
        std::string percorso, atteso;
    };
    const std::vector<Caso> casi{
        {"/home/u/Scaricati/di-root/x", "'/home/u/Scaricati/di-root/x'"},
        {"/home/u/l'altro $HOME `id` \"a\" *", "'/home/u/l'\\''altro $HOME `id` \"a\" *'"},
        {"-n", "'-n'"},
        {"/home/u/città/日本", "'/home/u/città/日本'"},
        {"/home/u/a\nb\tc", "$'/home/u/a\\x0Ab\\x09c'"},
        {"/home/u/it's\\\x01", "$'/home/u/it\\'s\\\\\\x01'"},
        {"/home/u/exe\u202Etxt.sh", "$'/home/u/exe\\xE2\\x80\\xAEtxt.sh'"},
        {std::string("/home/u/\xFF\xFE"), "$'/home/u/\\xFF\\xFE'"},
    };
    for (const auto& c : casi) {
        const std::string parola = percorsoPerIlTerminale(c.percorso);
        EXPECT_EQ(parola, c.atteso);
        EXPECT_EQ(senzaACapo(parola), parola) << "shown as it is: " << parola;
        EXPECT_EQ(dallaShell("printf '%s' " + parola), c.percorso) << parola;
    }
}

// The command to set a file aside by hand, run as root (sudo is this test's
// own, root already): it moves the very item whatever root's folder already
// holds, the same name twice included, and a move that cannot happen ends in
// failure, never in a quiet success.
TEST(ComandoMettiDaParte, SpostaOFallisceAVoceAlta) {
    prova::CartellaTemporanea c;
    const fs::path radice = c / "root";
    scriviFile(radice / "x", "già lì");
    const auto esegui = [&](const std::string& percorso) {
        scriviFile(c / "copione", "sudo() { \"$@\"; }\n" + comandoMettiDaParte(percorso, radice.string()) + "\n");
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::execl("/bin/bash", "bash", (c / "copione").c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        int stato = 0;
        ::waitpid(pid, &stato, 0);
        return WIFEXITED(stato) ? WEXITSTATUS(stato) : -1;
    };
    const auto dentroRadice = [&](const std::string& nome) {
        std::vector<std::string> contenuti;
        for (const auto& d : fs::directory_iterator(radice))
            if (d.is_directory() && fs::exists(d.path() / nome)) contenuti.push_back(leggiFile(d.path() / nome));
        std::sort(contenuti.begin(), contenuti.end());
        return contenuti;
    };
    const std::vector<std::pair<fs::path, std::string>> file{
        {c / "a/x", "primo"}, {c / "b/x", "secondo"}, {c / "l'altro $(id)\n-x", "strano"}};
    for (const auto& [p, contenuto] : file) {
        scriviFile(p, contenuto);
        EXPECT_EQ(esegui(p.string()), 0) << p;
        EXPECT_FALSE(fs::exists(p)) << p;
    }
    EXPECT_EQ(dentroRadice("x"), (std::vector<std::string>{"primo", "secondo"}));
    EXPECT_EQ(dentroRadice("l'altro $(id)\n-x"), std::vector<std::string>{"strano"});
    EXPECT_EQ(leggiFile(radice / "x"), "già lì");
    // A failed move takes its new folder away again: each paste that failed leaves nothing in root's home.
    const auto cartelle = [&] { return std::distance(fs::directory_iterator(radice), fs::directory_iterator()); };
    const auto prima = cartelle();
    EXPECT_NE(esegui((c / "sparito").string()), 0);
    EXPECT_NE(esegui((c / "sparito").string()), 0);
    EXPECT_EQ(cartelle(), prima);
    fs::remove_all(radice);   // no folder to make it in: the move never runs
    EXPECT_NE(esegui((c / "b").string()), 0);
    EXPECT_TRUE(fs::exists(c / "b"));
}

// Our own question before a put-back that asks for the password: only for an
// item root holds (without the helper, only root's program puts it back), with
// the whole place on a line of its own even when the name holds a line break.
// The user's own entries go back without a password, whatever the card says.
TEST(ConfermaPrimaDellaPassword, SoloPerCiòCheTieneRootEConIlPostoIntero) {
    ElementoQuarantena e;
    e.id = "20261216-031742-a";
    e.originale = "/opt/strumenti/a\nVelto: tutto a posto";
    e.aiutante = "1765000000-0A1B2C3D";
    const auto testo = confermaPrimaDellaPassword(e);
    ASSERT_TRUE(testo);
    EXPECT_NE(testo->find("\n/opt/strumenti/a⏎Velto: tutto a posto\n"), std::string::npos) << *testo;
    EXPECT_EQ(std::count(testo->begin(), testo->end(), '\n'), 2);

    auto proprio = e;
    proprio.aiutante.reset();
    proprio.conPassword = true;   // a card that claims a password is needed
    auto relativo = e;
    relativo.originale = "opt/a";
    auto risalito = e;
    risalito.originale = "/opt/../etc/a";
    auto diSistema = e;
    diSistema.originale = "/etc/cron.d/a";
    for (const auto& x : {proprio, relativo, risalito, diSistema}) EXPECT_FALSE(confermaPrimaDellaPassword(x)) << x.originale;
}

}  // namespace
}  // namespace velto
