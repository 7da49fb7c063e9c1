// Velto's polkit actions: one for each verb of the root program, each naming
// that program (never a shell), and one for each kind of request of the
// helper; every one says in Italian what the password is for, and every
// detail its message shows is one the helper gives.
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <map>
#include <regex>
#include <set>
#include <string>

#include "aiutante/AzioniAiutante.h"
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
                                            std::string(ProgrammaRadice::aiutante), std::string(ProgrammaRadice::rimedio)}));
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

}  // namespace
}  // namespace velto
