#include "motore/Antivirus/ProtocolloScansione.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <set>

#include "motore/Antivirus/TestiControlli.h"

namespace velto {
namespace {
using namespace ScansioneFiglia;
using Json = nlohmann::json;

EsitoAntivirus esitoPieno() {
    EsitoAntivirus e;
    e.modo = ModoAntivirus::profonda;
    e.data = istanteDaSecondi(978307200.0 + 787654321.5);
    e.durata = 12.25;
    e.file = 1200;
    e.byte = 5'000'000'000;
    e.saltati = 3;
    // The first as its file was while it was judged; the second changed meanwhile, with no identity.
    e.trovati = {{"/home/a/Downloads/x.zip", {{"EICAR", "File di prova"}, {"Senza", ""}}, 184,
                  IdentitaFile{2049, 77, 184, 1'767'225'600'000'000'001, 1'767'225'600'000'000'002}},
                 {"/tmp/riga\nnuova\t\"virgolette\"", {}, 0}};
    e.versioneRegole = "5212";
    e.numeroRegole = 480;
    e.senzaRegole = {"copioni"};
    e.fermata = true;
    e.lenti = {{"/a/lento", 4.5}, {"/b/lento", 1}};
    e.controlli = {{GruppoControllo::archivi, "Dentro", ControlloMac::Livello::problema, "1 con malware", "spiega", {"a · b", "c"}},
                   {GruppoControllo::file, "Vuoto", ControlloMac::Livello::ok, "", "", {}}};
    return e;
}

TEST(ProtocolloScansione, IlRisultatoFaIlGiroIntero) {
    const EsitoAntivirus e = esitoPieno();
    const std::string riga = rigaEsito(e);
    EXPECT_EQ(riga.find('\n'), std::string::npos);
    EXPECT_NE(riga.find("\\/home\\/a\\/Downloads"), std::string::npos);   // the solidus escaped
    const Json j = Json::parse(riga.substr(2));
    EXPECT_DOUBLE_EQ(j["data"].get<double>(), 787654321.5);                // seconds since 2001
    EXPECT_EQ(j["trovati"][0]["regole"][1], Json::array({"Senza", "", "velto"}));
    EXPECT_EQ(j["lentiPercorsi"], Json::array({"/a/lento", "/b/lento"}));
    EXPECT_EQ(j["controlli"][0]["livello"], 3);
    EXPECT_EQ(j["controlli"][0]["gruppo"], "Archivi");                      // the group as its screen text
    EXPECT_EQ(leggiRiga(riga), RigaLetta(e));

    const Json vuoto = Json::parse(inviatoDaEsito(EsitoAntivirus{}));
    EXPECT_EQ(vuoto["trovati"], Json::array());
    EXPECT_EQ(vuoto["controlli"], Json::array());
    EXPECT_EQ(vuoto["senzaRegole"], Json::array());
    EXPECT_EQ(vuoto.size(), 15u);
    EXPECT_EQ(vuoto["regoleScaricate"], 0);
}

// The line of the loaded rules reads back by source; a result that counts
// more downloaded rules than rules is no result of ours.
TEST(ProtocolloScansione, LeRegoleCaricatePerFonte) {
    EXPECT_EQ(leggiRiga(rigaRegole(13, 3)), RigaLetta(RegoleDelFiglio{13, 3}));
    EXPECT_EQ(leggiRiga("R\t13"), RigaLetta(std::monostate{}));
    Json j = Json::parse(inviatoDaEsito(esitoPieno()));
    j["regoleScaricate"] = j["numeroRegole"].get<std::int64_t>() + 1;
    EXPECT_FALSE(esitoDaInviato(j.dump()));
    j.erase("regoleScaricate");
    ASSERT_TRUE(esitoDaInviato(j.dump()));
    EXPECT_EQ(esitoDaInviato(j.dump())->regoleScaricate, 0);
}

TEST(ProtocolloScansione, LetturaIndulgenteDoveSiPuo) {
    Json j = Json::parse(inviatoDaEsito(esitoPieno()));
    j["modo"] = "Veloce";
    j["controlli"][0]["livello"] = 7;
    j["lentiPercorsi"].push_back("/c/terzo");
    j["trovati"][0]["regole"] = Json::array({Json::array(), Json::array({"solo"}), Json::array({"a", "b", "c"}),
                                             Json::array({"d", "", "elastic", "oltre"})});
    const auto e = esitoDaInviato(j.dump());
    ASSERT_TRUE(e);
    EXPECT_EQ(e->modo, ModoAntivirus::veloce);
    EXPECT_EQ(e->controlli[0].livello, ControlloMac::Livello::info);
    EXPECT_EQ(e->lenti.size(), 2u);
    // A rule whose source is not told is not credited to the installed rules.
    const auto s = FonteRegola::scaricate;
    EXPECT_EQ(e->trovati[0].regole, (std::vector<RegolaTrovata>{{"", "", s}, {"solo", "", s}, {"a", "b", s},
                                                                 {"d", "", FonteRegola::elastic}}));
}

TEST(ProtocolloScansione, UnRisultatoMalFattoNonDaNulla) {
    const Json buono = Json::parse(inviatoDaEsito(esitoPieno()));
    std::vector<Json> rotti;
    for (const char* chiave : {"modo", "data", "file", "trovati", "fermata", "lentiSecondi", "controlli"}) {
        Json senza = buono;
        senza.erase(chiave);
        rotti.push_back(senza);
    }
    Json tipo = buono;
    tipo["file"] = "12";
    rotti.push_back(tipo);
    tipo = buono;
    tipo["byte"] = 1.5;
    rotti.push_back(tipo);
    tipo = buono;
    tipo["data"] = 1e300;   // would overflow the clock
    rotti.push_back(tipo);
    tipo = buono;
    tipo["trovati"][0].erase("byte");
    rotti.push_back(tipo);
    tipo = buono;
    tipo["trovati"][0]["identita"]["inode"] = -3;
    rotti.push_back(tipo);
    tipo = buono;
    tipo["controlli"][0]["dettagli"] = Json::array({1});
    rotti.push_back(tipo);
    for (const char* gruppo : {"Altro", "le app", ""}) {   // a group no check of ours writes
        tipo = buono;
        tipo["controlli"][1]["gruppo"] = gruppo;
        rotti.push_back(tipo);
    }
    for (const Json& r : rotti) EXPECT_FALSE(esitoDaInviato(r.dump())) << r.dump();
    const std::string intero = rigaEsito(esitoPieno());
    EXPECT_TRUE(std::holds_alternative<EsitoIllegibile>(leggiRiga(intero.substr(0, intero.size() / 2))));
    EXPECT_TRUE(std::holds_alternative<EsitoIllegibile>(leggiRiga("E\t")));
}

// Every group crosses as its own text and comes back as itself.
TEST(ProtocolloScansione, OgniGruppoFaIlGiro) {
    std::set<std::string> testi;
    for (int i = 0; i <= static_cast<int>(GruppoControllo::estensioni); ++i) {   // the last group
        EsitoAntivirus e;
        e.controlli = {{static_cast<GruppoControllo>(i), "t", ControlloMac::Livello::ok, "", "", {}}};
        const auto letto = esitoDaInviato(inviatoDaEsito(e));
        ASSERT_TRUE(letto) << i;
        EXPECT_EQ(letto->controlli, e.controlli) << i;
        EXPECT_TRUE(testi.insert(testoGruppo(e.controlli[0].gruppo)).second) << "two groups share a text: " << i;
    }
    EXPECT_EQ(ControlloMac({GruppoControllo::serviziAllAvvio, "Servizi", {}, "", "", {}}).identita(),
              "Servizi all'avvio|Servizi");
}

TEST(ProtocolloScansione, RigheDiAvanzamento) {
    EXPECT_EQ(rigaAvanzamento("due\tcampi\nqui", 3, 10), "P\t3\t10\tdue campi qui");
    struct Caso {
        const char* riga;
        RigaLetta attesa;
    };
    const Caso casi[] = {
        {"P\t3\t10\ttesto", Avanzamento{3, 10, "testo"}},
        {"P\t\t\ttesto", Avanzamento{0, 0, "testo"}},
        {"P\tx\t-2\t", Avanzamento{0, -2, ""}},
        {"P\t1\t2", std::monostate{}},
        {"P\t1\t2\tquarto\tquinto", Avanzamento{1, 2, "quarto\tquinto"}},
        {"P 1 2 3", std::monostate{}},
        {"X\t1\t2\t3", std::monostate{}},
        {"", std::monostate{}},
    };
    for (const Caso& c : casi) EXPECT_EQ(leggiRiga(c.riga), c.attesa) << c.riga;
}

TEST(ModoAntivirus, ParoleEsatte) {
    for (auto m : {ModoAntivirus::arrivi, ModoAntivirus::veloce, ModoAntivirus::profonda, ModoAntivirus::totale})
        EXPECT_EQ(modoDaTesto(testoModo(m)), m);
    EXPECT_FALSE(modoDaTesto("Totale"));
    EXPECT_FALSE(modoDaTesto(""));
    EXPECT_EQ(modoOVeloce("TOTALE"), ModoAntivirus::veloce);
}

}  // namespace
}  // namespace velto
