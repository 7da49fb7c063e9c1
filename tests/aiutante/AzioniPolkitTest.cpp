// Velto's polkit actions: one for each verb of the root program, each naming
// that program (never a shell), and one for each kind of request of the
// helper; every one says in Italian what the password is for, and every
// detail its message shows is one the helper gives.
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <algorithm>
#include <map>
#include <regex>
#include <set>
#include <string>

#include "aiutante/AzioniAiutante.h"
#include "piattaforma/ListeAiutante.h"
#include "piattaforma/ProgrammaRadice.h"

namespace velto {
namespace {

struct Azione {
    std::string messaggio, percorso, verbo;
    std::map<std::string, std::string> predefiniti;
};

std::map<std::string, Azione> azioniInstallate() {
    pugi::xml_document documento;
    const std::string file = std::string(VELTO_CARTELLA_AIUTANTE) + "/polkit/com.zelk.velto.policy";
    EXPECT_TRUE(documento.load_file(file.c_str())) << file;
    std::map<std::string, Azione> azioni;
    for (const auto azione : documento.child("policyconfig").children("action")) {
        Azione a;
        a.messaggio = azione.child_value("message");
        for (const auto nota : azione.children("annotate")) {
            const std::string chiave = nota.attribute("key").value();
            if (chiave == "org.freedesktop.policykit.exec.path") a.percorso = nota.child_value();
            if (chiave == "org.freedesktop.policykit.exec.argv1") a.verbo = nota.child_value();
        }
        for (const char* chi : {"allow_any", "allow_inactive", "allow_active"})
            a.predefiniti[chi] = azione.child("defaults").child_value(chi);
        EXPECT_TRUE(azioni.emplace(azione.attribute("id").value(), a).second) << azione.attribute("id").value();
    }
    return azioni;
}

TEST(AzioniPolkit, UnaPerVerboConIlProgrammaDiVeltoEUnMessaggioItaliano) {
    std::set<std::string> verbi;
    for (const auto& [id, a] : azioniInstallate()) {
        EXPECT_TRUE(id.starts_with("com.zelk.velto.")) << id;
        EXPECT_TRUE(a.messaggio.starts_with("Velto chiede la password di amministratore per ")) << id;
        if (id.starts_with("com.zelk.velto.aiutante.")) continue;
        EXPECT_EQ(a.percorso, ProgrammaRadice::percorso) << id;
        EXPECT_TRUE(verbi.insert(a.verbo).second) << id << ": " << a.verbo;
        for (const auto& [chi, come] : a.predefiniti) EXPECT_EQ(come, "auth_admin") << id << " " << chi;
    }
    EXPECT_EQ(verbi, (std::set<std::string>{std::string(ProgrammaRadice::quarantena), std::string(ProgrammaRadice::rimetti),
                                            std::string(ProgrammaRadice::pulisci), std::string(ProgrammaRadice::disinstalla),
                                            std::string(ProgrammaRadice::accendi), std::string(ProgrammaRadice::spegni),
                                            std::string(ProgrammaRadice::rimedio)}));
}

// Switching the helper on and switching it off are approved apart: each
// dialog names only what the person asked for.
TEST(AzioniPolkit, AccendereESpegnereLAiutanteSonoDueDomande) {
    const auto azioni = azioniInstallate();
    struct Caso {
        std::string_view verbo;
        const char *dice, *nonDice;
    } casi[] = {{ProgrammaRadice::accendi, "accendere", "spegnere"}, {ProgrammaRadice::spegni, "spegnere", "accendere"}};
    for (const auto& c : casi) {
        const auto azione = std::find_if(azioni.begin(), azioni.end(), [&](const auto& kv) { return kv.second.verbo == c.verbo; });
        ASSERT_NE(azione, azioni.end()) << c.verbo;
        EXPECT_NE(azione->second.messaggio.find(c.dice), std::string::npos) << azione->second.messaggio;
        EXPECT_EQ(azione->second.messaggio.find(c.nonDice), std::string::npos) << azione->second.messaggio;
    }
}

// Each request of the helper is asked under an installed action of its own,
// kept a few minutes only for an active session, run by no program, and its
// message never shows a "$(…)" the question leaves unfilled.
TEST(AzioniPolkit, OgniRichiestaDellAiutanteHaLaSuaAzioneConIDettagliDelMessaggio) {
    const auto azioni = azioniInstallate();
    const std::regex variabile(R"(\$\(([^)]*)\))");
    std::set<std::string> usate;
    for (const auto& d : metodiAiutante()) {
        RichiestaAiutante r;
        r.metodo = d.metodo;
        r.testo = "/opt/x";
        r.atteso = "/opt/x";
        r.nomi = {"a", "b"};
        const auto domanda = domandaPolkit(r);
        if (d.metodo == MetodoAiutante::versione || d.metodo == MetodoAiutante::pesaSistema) {
            EXPECT_FALSE(domanda) << d.nome;
            continue;
        }
        ASSERT_TRUE(domanda) << d.nome;
        const auto azione = azioni.find(domanda->azione);
        ASSERT_NE(azione, azioni.end()) << d.nome << ": " << domanda->azione;
        usate.insert(domanda->azione);
        const auto& a = azione->second;
        EXPECT_TRUE(a.percorso.empty() && a.verbo.empty()) << domanda->azione;
        EXPECT_EQ(a.predefiniti, (std::map<std::string, std::string>{
                                     {"allow_any", "auth_admin"}, {"allow_inactive", "auth_admin"},
                                     {"allow_active", "auth_admin_keep"}}))
            << domanda->azione;
        for (auto it = std::sregex_iterator(a.messaggio.begin(), a.messaggio.end(), variabile); it != std::sregex_iterator();
             ++it) {
            const std::string chiave = (*it)[1];
            const bool data = std::any_of(domanda->dettagli.begin(), domanda->dettagli.end(),
                                          [&](const auto& kv) { return kv.first == chiave && !kv.second.empty(); });
            EXPECT_TRUE(data) << d.nome << " leaves $(" << chiave << ") in: " << a.messaggio;
        }
    }
    std::set<std::string> dellAiutante;
    for (const auto& [id, a] : azioni)
        if (id.starts_with("com.zelk.velto.aiutante.")) dellAiutante.insert(id);
    EXPECT_EQ(usate, dellAiutante);
}

// What a detail says of one request: the text its message shows.
std::string cosa(const RichiestaAiutante& r) {
    const auto domanda = domandaPolkit(r);
    if (!domanda || domanda->dettagli.empty()) return {};
    return domanda->dettagli.front().second;
}

// A name in the dialog is one name: its own quotes are escapes, so the
// dialog's «» are the only ones; a long one is cut in the middle and keeps
// its last component, the file's own name.
TEST(AzioniPolkit, INomiNelDialogoSonoInteriEDistinti) {
    const std::string lungo = "/opt/" + std::string(300, 'x') + "/bin/strumento-r12";
    const std::string nomeLungo = "/opt/" + std::string(300, 'y');
    const std::vector<std::pair<std::string, std::string>> casi{
        {"/opt/app/bin/x", "/opt/app/bin/x"},
        {"/tmp/fattura.pdf», un file vuoto. Poi «/opt/app/bin/x", "/tmp/fattura.pdf\\u{BB}, un file vuoto. Poi \\u{AB}/opt/app/bin/x"},
        {"/tmp/“a”‹b›„c", "/tmp/\\u{201C}a\\u{201D}\\u{2039}b\\u{203A}\\u{201E}c"},
        // A backslash of the name's own before a quote stays the name's.
        {"/tmp/a\\»", "/tmp/a\\\\\\u{BB}"},
    };
    for (const auto& [nome, atteso] : casi) EXPECT_EQ(nomeNelDialogo(nome), atteso) << nome;
    EXPECT_NE(nomeNelDialogo("/tmp/a\\»"), nomeNelDialogo("/tmp/a\\u{BB}"));

    const std::string tagliato = nomeNelDialogo(lungo);
    EXPECT_LE(tagliato.size(), AzioniAiutante::massimoCaratteriNome);
    EXPECT_TRUE(tagliato.starts_with("/opt/xxx")) << tagliato;
    EXPECT_TRUE(tagliato.ends_with("…/strumento-r12")) << tagliato;
    const std::string soloCoda = nomeNelDialogo(nomeLungo);
    EXPECT_LE(soloCoda.size(), AzioniAiutante::massimoCaratteriNome);
    EXPECT_TRUE(soloCoda.starts_with("…y")) << soloCoda;
    // A cut never splits a character nor an escape.
    EXPECT_EQ(nomeNelDialogo("/opt/" + std::string(145, 'a') + "\x01\x02\x03\x04/fine"),
              "/opt/" + std::string(145, 'a') + "…/fine");
    EXPECT_EQ(nomeNelDialogo("/opt/" + std::string(146, 'a') + "èèèè/fine"), "/opt/" + std::string(146, 'a') + "…/fine");
    RichiestaAiutante r;
    r.metodo = MetodoAiutante::mettiInQuarantena;
    r.testo = "/tmp/fattura.pdf»";
    EXPECT_EQ(cosa(r), "«/tmp/fattura.pdf\\u{BB}»");
}

// The cleaning's message says what the files are, as the card names them,
// how many, and the first few of them.
TEST(AzioniPolkit, LaPuliziaNominaIPrimiRapportiConIlLoroNumero) {
    RichiestaAiutante r;
    r.metodo = MetodoAiutante::cancellaRapporti;
    r.indice = static_cast<std::int64_t>(ListeAiutante::indiceLogDiSistema);
    const std::string cartella = "«/var/log»";
    const std::vector<std::pair<std::vector<std::string>, std::string>> casi{
        {{"syslog.2.gz"}, "1 vecchio log archiviato del sistema in " + cartella + ": «syslog.2.gz»"},
        {{"a.gz", "b.gz"}, "2 vecchi log archiviati del sistema in " + cartella + ": «a.gz» e «b.gz»"},
        {{"a.gz", "b.gz", "c.gz"}, "3 vecchi log archiviati del sistema in " + cartella + ": «a.gz», «b.gz» e «c.gz»"},
        {{"a.gz", "b.gz", "c.gz", "d.gz", "e.gz"},
         "5 vecchi log archiviati del sistema in " + cartella + ": «a.gz», «b.gz», «c.gz» e altri 2"},
    };
    for (const auto& [nomi, atteso] : casi) {
        r.nomi = nomi;
        EXPECT_EQ(cosa(r), atteso);
    }
}

// The password's way runs the root program through pkexec, which fills only
// its own details: a message names what it acts on with them, and the
// put-back says the item is in the administrator's quarantine.
TEST(AzioniPolkit, IlRitornoConLaPasswordNominaLElementoDellAmministratore) {
    const std::regex variabile(R"(\$\(([^)]*)\))");
    const std::set<std::string> diPkexec{"program", "command_line", "user", "user.gecos", "user.display"};
    for (const auto& [id, a] : azioniInstallate()) {
        if (id.starts_with("com.zelk.velto.aiutante.")) continue;
        for (auto it = std::sregex_iterator(a.messaggio.begin(), a.messaggio.end(), variabile); it != std::sregex_iterator();
             ++it)
            EXPECT_TRUE(diPkexec.contains((*it)[1])) << id << ": " << a.messaggio;
    }
    // Each request that names items shows them, with their place, as pkexec's command line.
    for (const char* verbo : {"quarantena", "rimetti", "pulisci", "disinstalla"}) {
        const std::string m = azioniInstallate().at(std::string("com.zelk.velto.") + verbo).messaggio;
        EXPECT_NE(m.find("$(command_line)"), std::string::npos) << verbo << ": " << m;
    }
    const std::string rimetti = azioniInstallate().at("com.zelk.velto.rimetti").messaggio;
    EXPECT_NE(rimetti.find("quarantena dell'amministratore"), std::string::npos) << rimetti;
    EXPECT_NE(rimetti.find("$(command_line)"), std::string::npos) << rimetti;
    EXPECT_EQ(rimetti.find("con la password"), std::string::npos) << rimetti;
}

}  // namespace
}  // namespace velto
