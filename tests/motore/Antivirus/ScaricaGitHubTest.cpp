#include "motore/Antivirus/ScaricaGitHub.h"

#include <gtest/gtest.h>

#include "motore/Antivirus/GitHubDiProva.h"

namespace velto::RegoleAggiornate {
namespace {
using prova::GitHubDiProva;
using prova::hostApi;
using prova::hostGrezzo;
using prova::RispostaDiProva;

// Turns both outcomes into text that one comparison can check. The prefix keeps a body from being
// mistaken for an error message. Exceptions other than Errore pass through and fail the test.
std::string errore(const std::string& indirizzo, std::size_t limite = 1000) {
    try {
        return "corpo: " + scarica(indirizzo, limite);
    } catch (const Errore& e) {
        return e.what();
    }
}

TEST(ScaricaDaGitHub, SoloHttpsVersoIDueHost) {
    GitHubDiProva g;
    const std::string permesso = "https://" + hostApi + "/ok";
    g.server().imposta(hostApi, "/ok", {200, "bene"});
    EXPECT_EQ(errore(permesso), "corpo: bene");
    // In the second address the part before the @ is user information, so the real host is
    // altro.example. The host in capitals is refused too, although DNS ignores case: the
    // comparison is exact.
    for (const std::string& no : std::vector<std::string>{"http://" + hostApi + "/ok", "https://" + hostApi + "@altro.example/ok", "https://altro.example/ok",
          "https://API.github.com/ok", "ftp://" + hostApi + "/ok", "https:///ok", "non è un indirizzo", ""})
        EXPECT_EQ(errore(no), "indirizzo non permesso") << no;
    EXPECT_EQ(g.server().richieste().size(), 1u);   // none of them reached a server
}

TEST(ScaricaDaGitHub, OgniRinvioSiControlla) {
    GitHubDiProva g;
    g.server().imposta(hostApi, "/a", {302, "", "https://" + hostGrezzo + "/b"});
    g.server().imposta(hostGrezzo, "/b", {200, "arrivato"});
    g.server().imposta(hostApi, "/fuori", {301, "", "https://altro.example/b"});
    g.server().imposta(hostApi, "/chiaro", {307, "", "http://" + hostGrezzo + "/b"});
    // Redirects to itself with a relative address, resolved against the same host. The six
    // requests listed below are the first one plus five redirects followed; the sixth redirect
    // gives the error.
    g.server().imposta(hostApi, "/giro", {302, "", "/giro"});
    EXPECT_EQ(errore("https://" + hostApi + "/a"), "corpo: arrivato");
    EXPECT_EQ(errore("https://" + hostApi + "/fuori"), "indirizzo non permesso");
    EXPECT_EQ(errore("https://" + hostApi + "/chiaro"), "indirizzo non permesso");
    EXPECT_EQ(errore("https://" + hostApi + "/giro"), "troppi rinvii");
    // The two refused redirects leave one request each: the new address is checked before it is
    // contacted, and moving to plain http is refused even for a permitted host.
    EXPECT_EQ(g.server().richieste(),
              (std::vector<std::string>{hostApi + " /a", hostGrezzo + " /b", hostApi + " /fuori", hostApi + " /chiaro",
                                        hostApi + " /giro", hostApi + " /giro", hostApi + " /giro", hostApi + " /giro",
                                        hostApi + " /giro", hostApi + " /giro"}));
}

TEST(ScaricaDaGitHub, StatoLimiteEFallimenti) {
    GitHubDiProva g;
    g.server().imposta(hostApi, "/giusto", {200, std::string(1000, 'x')});
    g.server().imposta(hostApi, "/uno-in-piu", {200, std::string(1001, 'x')});
    g.server().imposta(hostApi, "/enorme", {200, std::string(16 << 20, 'x')});
    g.server().imposta(hostApi, "/vuoto", {200, ""});
    g.server().imposta(hostApi, "/muto", {200, "", "", true});
    // 1007 is the 7 characters of the prefix plus 1000 of body, so an answer exactly as long as
    // the limit is accepted and one byte more is not.
    EXPECT_EQ(errore("https://" + hostApi + "/giusto").size(), 1007u);
    EXPECT_EQ(errore("https://" + hostApi + "/uno-in-piu"), "risposta troppo grande");
    EXPECT_EQ(errore("https://" + hostApi + "/enorme"), "risposta troppo grande");
    EXPECT_EQ(errore("https://" + hostApi + "/vuoto"), "corpo: ");
    EXPECT_EQ(errore("https://" + hostApi + "/manca"), "GitHub ha risposto 404");

    // A server whose certificate the system does not trust.
    g.cambiaRete([](Rete& r) { r.certificatiCA = "/etc/ssl/certs/ca-certificates.crt"; });
    // The same address worked above, so the changed certificate list is the only difference.
    EXPECT_EQ(errore("https://" + hostApi + "/giusto"), "connessione sicura non riuscita");

    // A server that answers nothing (the stand-in then waits for the client to
    // give up, so this comes last).
    g.cambiaRete([&g](Rete& r) {
        r.certificatiCA = g.server().certificatoCA();
        r.attesaRichiestaSecondi = 1;
    });
    EXPECT_EQ(errore("https://" + hostApi + "/muto"), "nessuna risposta");
}

TEST(AlberoGit, SoloUnaListaDiOggetti) {
    GitHubDiProva g;
    const std::string base = "https://" + hostApi + "/repos/x/y";
    g.server().imposta(hostApi, "/repos/x/y/git/trees/buono",
                       {200, R"({"sha":"buono","tree":[{"path":"a","type":"blob","sha":"1"}]})"});
    g.server().imposta(hostApi, "/repos/x/y/git/trees/lista", {200, R"([{"path":"a"}])"});
    g.server().imposta(hostApi, "/repos/x/y/git/trees/numeri", {200, R"({"tree":[1,2]})"});
    g.server().imposta(hostApi, "/repos/x/y/git/trees/rotto", {200, R"({"tree":[)"});
    const auto voci = alberoGit("buono", base);
    ASSERT_EQ(voci.size(), 1u);
    EXPECT_EQ(voci[0]["path"], "a");
    // The inner catch checks the message, then throws again so that EXPECT_THROW can check the
    // type. Both answers are valid JSON of the wrong shape: a bare list, and a tree holding
    // numbers instead of objects.
    for (const char* id : {"lista", "numeri"}) EXPECT_THROW(
        {
            try {
                alberoGit(id, base);
            } catch (const Errore& e) {
                EXPECT_STREQ(e.what(), "albero di GitHub strano");
                throw;
            }
        },
        Errore);
    // JSON cut off halfway must also surface as Errore; its message is left open.
    EXPECT_THROW(alberoGit("rotto", base), Errore);
}

}  // namespace
}  // namespace velto::RegoleAggiornate
