/*
 * Feeds small hand-built items, proposals, rows and scan outcomes to the functions that word the
 * report, and compares the Italian text they return exactly. Space items are grouped, weighed and
 * named by size; app proposals are joined with measured app rows for their processor share; scan
 * outcomes and protection rows decide the security summary, headline and note. The security
 * summary test also installs a fake helper service for the whole process, because the firewall
 * wording depends on whether the user is an administrator, and it must remove it again.
 */
#include "motore/Controlli/Resoconto.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>

#include "motore/AiutanteVelto/AiutanteFinto.h"

namespace velto {
namespace {

using L = LivelloRiga;

// Without `cestino` the action keeps its default, which the sentences below describe as deleted
// for ever.
VoceSpazio voce(std::string id, std::string gruppo, std::int64_t byte, bool cestino = false) {
    VoceSpazio v;
    v.id = std::move(id);
    v.gruppo = std::move(gruppo);
    v.byte = byte;
    if (cestino) v.azione = VoceSpazio::Azione::cestino();
    return v;
}

Proposta proposta(Proposta::Tipo t, std::string nome, std::optional<std::string> percorso = std::nullopt,
                  std::uint64_t memoria = 0) {
    Proposta p;
    // The id must be built before `nome` is moved from on the lines below, or it would lose its
    // second half.
    p.id = (t == Proposta::Tipo::riposo ? "riposo:" : "chiudi:") + nome;
    p.tipo = t;
    p.nome = std::move(nome);
    p.percorso = std::move(percorso);
    p.memoria = memoria;
    return p;
}

// Values stay empty: the tests using these rows depend on titles, levels and order.
std::vector<RigaRisultato> righe(std::vector<std::pair<std::string, L>> r) {
    std::vector<RigaRisultato> v;
    for (auto& [t, l] : r) v.push_back(RigaRisultato::nuova(t, "", l));
    return v;
}

// The firewall's row as the check builds it, named after the tool that answered, at `livello`.
RigaRisultato firewall(L livello) {
    // The real builder gives the row the identity by which the report finds the firewall; a row
    // merely titled "Firewall" is not recognised. The level is then overwritten so that `info` can
    // be tried too, which the on/off flag cannot express by itself.
    RigaRisultato r = rigaFirewall({livello == L::bene, "ufw"});
    r.livello = livello;
    return r;
}

// The sentence under the choices names each row by the name it shows, by where its items go.
TEST(Resoconto, LaFraseDelleSceltePerNomeDiRiga) {
    // Runs the whole chain: items into groups, groups into weights, weights into the sentence.
    const auto frase = [](const std::vector<VoceSpazio>& voci) { return fraseDoveVannoLeRighe(pesaGruppi(raggruppaPerGruppo(voci))); };
    EXPECT_EQ(frase({voce("1", "Spazzatura vera", 5), voce("2", "Cache utili ma pesanti", 4), voce("3", "Scegli tu", 3, true)}),
              "«Spazzatura vera» e «Cache utili ma pesanti» si cancellano per sempre; «Scegli tu» va nel Cestino.");
    EXPECT_EQ(frase({voce("1", "Spazzatura vera", 5)}), "«Spazzatura vera» si cancella per sempre.");
    EXPECT_EQ(frase({voce("1", "A", 5, true), voce("2", "B", 5, true)}), "«A» e «B» vanno nel Cestino.");
    // One group with both kinds of action gets a sentence of its own, instead of being listed
    // under both destinations.
    EXPECT_EQ(frase({voce("1", "Misto", 5), voce("2", "Misto", 5, true)}),
              "«Misto» in parte si cancella per sempre, in parte va nel Cestino.");
    EXPECT_EQ(frase({}), "");
}

TEST(Resoconto, GruppiInOrdineDiComparsaEPerPesoStabile) {
    const std::vector<VoceSpazio> voci{voce("1", "A", 1), voce("2", "B", 5'000'000'000), voce("3", "A", 2),
                                       voce("4", "C", 2'000'000'000), voce("5", "D", 3)};
    const GruppiVoci g = raggruppaPerGruppo(voci);
    // Item 3 joins the A opened by item 1, although B came in between: five items make four
    // groups, in order of first appearance.
    ASSERT_EQ(g.size(), 4u);
    EXPECT_EQ(g[0].first, "A");
    ASSERT_EQ(g[0].second.size(), 2u);
    EXPECT_EQ(g[0].second[1].id, "3");
    EXPECT_TRUE(raggruppaPerGruppo({}).empty());
    // 5 GB before 2 GB whatever the order they came in; A (3 bytes) and D (3 bytes) keep theirs.
    std::vector<std::string> ordine;
    for (const auto& x : gruppiPerPeso(voci, true)) ordine.push_back(x.nome);
    EXPECT_EQ(ordine, (std::vector<std::string>{"B", "C", "A", "D"}));
    // Sizes past 64 bits stop at the limit instead of wrapping round to a small or negative weight.
    const auto enorme = std::numeric_limits<std::int64_t>::max();
    const auto pesati = gruppiPerPeso({voce("1", "X", enorme), voce("2", "X", enorme), voce("3", "Y", 1)}, true);
    EXPECT_EQ(pesati[0].nome, "X");
    // Two maximum sizes add up to the maximum, so X still comes before Y with its single byte.
    EXPECT_EQ(pesati[0].byte, enorme);
}

TEST(Resoconto, SommarioDelloSpazio) {
    // Nothing chosen gives the word "Zero" rather than a digit, and no highlight.
    EXPECT_EQ(sommarioSpazio({}), (SommarioRiga{"Zero", "KB", {"Niente da togliere senza chiederti: il resto lo scegli tu in Spazio."}, false}));
    // Items that add up to nothing read as nothing chosen.
    EXPECT_EQ(sommarioSpazio({voce("1", "A", 0)}).numero, "Zero");
    // The total is 3 + 1 + 3 + 5 = 12 GB. Three names fit in the sentence, heaviest first:
    // Download (5), then the two at 3 in the order they came, while Log (1) is left out. Names are
    // lowercased, the accented É included.
    const SommarioRiga r = sommarioSpazio({voce("1", "Cache delle app", 3'000'000'000), voce("2", "Log", 1'000'000'000),
                                          voce("3", "Élite", 3'000'000'000), voce("4", "Download", 5'000'000'000)});
    EXPECT_EQ(r.numero, "12");
    EXPECT_EQ(r.unita, "GB");
    EXPECT_TRUE(r.evidenzia);
    ASSERT_EQ(r.frasi.size(), 2u);
    EXPECT_EQ(r.frasi[0], "di spazzatura sicura: download, cache delle app, élite.");
    EXPECT_EQ(r.frasi[1], "Si cancella per sempre e si ricrea da sola quando serve.");
    // The emptied Trash is never said to come back.
    EXPECT_EQ(sommarioSpazio({voce("1", "Cestino", 2'000'000'000), voce("2", "Log", 1'000'000'000)}).frasi[1],
              "Si cancella per sempre; il resto si ricrea da solo, il Cestino svuotato no.");
    // 2 GB of 3.5 GB, about 57%, are deleted for ever, which reads as "circa metà".
    const SommarioRiga c = sommarioSpazio({voce("1", "A", 2'000'000'000), voce("2", "B", 1'500'000'000, true)});
    EXPECT_EQ(c.frasi[1], "Circa metà si cancella per sempre; 1,5 GB vanno nel Cestino.");
    // 131,2 of 181,4 MB to the Trash: the sentence follows the shares, never "almost all for ever".
    const SommarioRiga m = sommarioSpazio({voce("1", "Log", 50'200'000), voce("2", "Download", 131'200'000, true)});
    // 131.2 of 181.4 is about 72%.
    EXPECT_EQ(m.frasi[1], "La maggior parte va nel Cestino (131,2 MB); il resto si cancella per sempre.");
}

TEST(Resoconto, SommarioDellePrestazioni) {
    EXPECT_EQ(sommarioPrestazioni({}, {}).numero + " " + sommarioPrestazioni({}, {}).unita, "nessuna app");
    EXPECT_EQ(sommarioPrestazioni({}, {}).frasi, (std::vector<std::string>{"Niente da alleggerire: nessuna app in secondo piano pesa."}));
    // The path ties the row to the proposal. At 0.4 the sentence carries no percentage; at 0.5,
    // set further down, it does.
    std::vector<VoceApp> app{{"a", "Foto", std::string("/a/Foto.app"), 0.4, 0, 0}};
    const auto una = sommarioPrestazioni({proposta(Proposta::Tipo::riposo, "Foto", "/a/Foto.app")}, app);
    EXPECT_EQ(una.frasi[0], "Foto lavora in sottofondo: la metto a riposo, resta aperta e torna veloce quando la usi.");
    app[0].cpu = 0.5;
    EXPECT_EQ(sommarioPrestazioni({proposta(Proposta::Tipo::riposo, "Foto", "/a/Foto.app")}, app).frasi[0],
              "Foto lavora in sottofondo (0,5% di processore): la metto a riposo, resta aperta e torna veloce quando la usi.");
    // Rests and closures come interleaved and must be gathered into one sentence each. Mail has no
    // path and matches no row, so the processor share stays at Foto's 0.5%. Note's 1 GB plus the
    // largest unsigned value would wrap round if added plainly.
    const auto tante = sommarioPrestazioni({proposta(Proposta::Tipo::riposo, "Foto", "/a/Foto.app"),
                                            proposta(Proposta::Tipo::chiudi, "Note", std::nullopt, 1u << 30),
                                            proposta(Proposta::Tipo::riposo, "Mail"),
                                            proposta(Proposta::Tipo::chiudi, "Mappe", std::nullopt, std::numeric_limits<std::uint64_t>::max())},
                                           app);
    EXPECT_EQ(tante.numero, "4");
    EXPECT_EQ(tante.unita, "app");
    ASSERT_EQ(tante.frasi.size(), 2u);
    EXPECT_EQ(tante.frasi[0], "Foto e Mail lavorano in sottofondo (0,5% di processore): le metto a riposo, restano aperte e tornano veloci quando le usi.");
    // The memory sum stops at the largest signed 64-bit count.
    EXPECT_EQ(tante.frasi[1], "2 app aperte senza finestre tengono 8 EB: le chiudo, e se serve ti chiedono di salvare.");
    // One app takes the singular throughout. `1u << 30` bytes read as 1 GB because memory is
    // counted in powers of 1024.
    EXPECT_EQ(sommarioPrestazioni({proposta(Proposta::Tipo::chiudi, "Note", std::nullopt, 1u << 30)}, {}).frasi[0],
              "Note è aperta senza finestre e tiene 1 GB: la chiudo, e se serve ti chiede di salvare.");
}

TEST(Resoconto, SommarioDellaSicurezza) {
    auto sei = righe({{"Protezione di sistema", L::attenzione}, {"Cifratura", L::attenzione}, {"Regole", L::info},
                      {"Antivirus", L::bene}, {"Altro", L::bene}});
    // Inserted third, so the first four rows are system, encryption, firewall and rules. Three are
    // at `attenzione` and the rules at `info`, which is neither on nor off and leaves the total:
    // hence 0/3. The two rows at `bene` come after the fourth and add nothing.
    sei.insert(sei.begin() + 2, firewall(L::attenzione));
    // Only the four protections count; the firewall is looked for among all of them. Who can
    // switch it on is said as it is: the person only when they are an administrator.
    const auto servizio = std::make_shared<prova::ServizioFinto>();
    // The service is shared by the process, and both the summary and the note ask it who the user
    // is. The fake starts as an administrator, which the first two expectations rely on.
    impostaServizioAiutante(servizio);
    EXPECT_EQ(sommarioSicurezza(std::nullopt, std::nullopt, sei),
              (SommarioRiga{"0/3", "protezioni", {"Protezioni del computer controllate. Il firewall è spento: lo accendi tu, se vuoi."}, false}));
    EXPECT_EQ(std::string(testoNotaFirewallPerQuestoUtente()),
              "Il firewall lo accendi tu, se vuoi: Velto non cambia mai le protezioni da sola.");
    // Changing the fake is enough: the next calls read the new value, so the answer is not kept
    // from before.
    servizio->amministratore = false;
    EXPECT_EQ(sommarioSicurezza(std::nullopt, std::nullopt, sei).frasi[0],
              "Protezioni del computer controllate. Il firewall è spento: può accenderlo un amministratore del computer.");
    EXPECT_EQ(std::string(testoNotaFirewallPerQuestoUtente()),
              "Il firewall lo accende un amministratore del computer: Velto non cambia mai le protezioni da sola.");
    // Put back before the other tests run, or they would inherit a user who is not an
    // administrator. The checks above are EXPECTs, which continue after a failure, so this line is
    // still reached.
    impostaServizioAiutante(nullptr);
    // With no firewall row, nothing is said about it.
    EXPECT_EQ(sommarioSicurezza(std::nullopt, std::nullopt, {}).frasi[0], "Protezioni del computer controllate.");
    EsitoScansioneControllo fermata;
    fermata.fermata = true;
    // Each outcome from here sets one field and leaves the rest at their defaults, so each
    // sentence is tied to a single cause. The untouched outcome is the one that may say no
    // dangerous file was found.
    EXPECT_EQ(sommarioSicurezza(std::nullopt, fermata, {}).frasi[0], "Scansione fermata a metà.");
    EXPECT_EQ(sommarioSicurezza(std::nullopt, EsitoScansioneControllo{}, {}).frasi[0], "Nessun file pericoloso trovato.");
    EsitoScansioneControllo senzaRegole;
    senzaRegole.senzaTutteLeRegole = true;
    EXPECT_EQ(sommarioSicurezza(std::nullopt, senzaRegole, {}).frasi[0], "Controllo fatto senza tutte le regole di Velto.");
    EsitoScansioneControllo nonLetti;
    nonLetti.nonLetti = 2;
    EXPECT_EQ(sommarioSicurezza(std::nullopt, nonLetti, {}).frasi[0],
              "Controllo fatto, ma alcuni file non sono stati letti per intero.");
    EXPECT_EQ(scansioneIncompiuta(true, nonLetti), "L'antivirus non ha letto tutti i file");
    EsitoScansioneControllo una;
    una.trovati = 1;
    EXPECT_EQ(sommarioSicurezza(std::nullopt, una, {}),
              (SommarioRiga{"1", "minaccia", {"da guardare: Velto non la sposta da sola, la scegli tu nei Dettagli o nell'Antivirus."}, true}));
    una.trovati = 3;
    EXPECT_EQ(sommarioSicurezza(std::nullopt, una, {}).unita, "minacce");
    // A proposal from the antivirus takes precedence: its 2 files are reported, not the scan's 3
    // threats.
    EXPECT_EQ(sommarioSicurezza(PropostaAntivirus{"2", "file", "in quarantena."}, una, {}),
              (SommarioRiga{"2", "file", {"in quarantena."}, true}));
}

// What the check found and left to the user keeps the report from calling the
// computer velto: threats of the scan, an arrival waiting, a finding of the
// scan's checks; a protection switched off or a stopped scan is no finding.
TEST(Resoconto, RestaDaGuardareQuelloCheIlControlloHaTrovato) {
    using L2 = ControlloMacEsito::Livello;
    EsitoScansioneControllo cinque{340, 5, false, {}};
    EsitoScansioneControllo pulita{340, 0, false, {}};
    EsitoScansioneControllo fermata{12, 0, true, {}};
    // No threat was counted here; the finding among the scan's checks alone must be enough.
    EsitoScansioneControllo conReperto{340, 0, false, {{GruppoControllo::serviziAllAvvio, "Servizi all'avvio", L2::attenzione, "1 sospetto"}}};
    struct Caso {
        const char* nome;
        std::optional<EsitoScansioneControllo> esito;
        int arrivi;
        std::vector<RigaRisultato> protezioni;
        bool atteso;
    };
    const Caso casi[] = {
        {"cinque minacce", cinque, 0, {}, true},
        {"un arrivo che aspetta", pulita, 1, {}, true},
        {"un reperto dei controlli", conReperto, 0, {}, true},
        {"niente trovato", pulita, 0, {firewall(L::attenzione)}, false},
        {"scansione fermata", fermata, 0, {}, false},
        {"nessuna scansione", std::nullopt, 0, {}, false},
    };
    for (const Caso& c : casi) {
        std::vector<RigaRisultato> r = c.protezioni;
        // Arrivals reach restaDaGuardare through these rows, not as a number, so the rows have to
        // be built by righeAntivirus for the second case to mean anything. They go after the
        // protections, as one list.
        for (RigaRisultato& x : righeAntivirus(c.esito, 0, c.arrivi)) r.push_back(std::move(x));
        EXPECT_EQ(restaDaGuardare(c.esito, r), c.atteso) << c.nome;
    }
}

TEST(Resoconto, TitoloNomeENotaDellaSicurezza) {
    // The first flag says something was chosen and wins over the second, which says something is
    // left to look at. Without a name, the comma goes too.
    EXPECT_EQ(titoloResoconto(true, true, "Anna"), "Ecco cosa posso fare, Anna.");
    EXPECT_EQ(titoloResoconto(false, false, std::nullopt), "Il computer è già velto.");
    EXPECT_EQ(titoloResoconto(false, true, "Anna"), "C'è qualcosa da guardare, Anna.");
    // With nothing chosen, a scan that did not run or ran with fewer rules
    // than Velto's own takes the headline: it claims nothing about threats.
    EsitoScansioneControllo completa, senzaRegole, senzaRegoleConTrovati, fermata;
    fermata.fermata = true;
    senzaRegole.senzaTutteLeRegole = senzaRegoleConTrovati.senzaTutteLeRegole = true;
    // Same missing rules as `senzaRegole`, but with threats found: the table expects no
    // replacement headline, so the ordinary one about something to look at can stand.
    senzaRegoleConTrovati.trovati = 2;
    struct CasoTitolo {
        bool scelto, conAntivirus;
        std::optional<EsitoScansioneControllo> esito;
        std::optional<std::string> atteso;
    };
    // An empty `atteso` means the ordinary title stays. This takes nothing chosen, an antivirus in
    // the check, and a scan that is absent, stopped or short of rules.
    const CasoTitolo titoli[] = {
        {false, true, std::nullopt, "L'antivirus non è partito, Anna."},
        {false, true, senzaRegole, "L'antivirus non aveva tutte le regole, Anna."},
        {false, true, completa, std::nullopt},
        {false, true, senzaRegoleConTrovati, std::nullopt},
        {false, true, fermata, "L'antivirus si è fermato prima della fine, Anna."},
        {true, true, std::nullopt, std::nullopt},      // "Ecco cosa posso fare" says nothing of threats
        {false, false, std::nullopt, std::nullopt},    // a check without an antivirus searched nothing
    };
    for (const CasoTitolo& c : titoli)
        EXPECT_EQ(titoloResocontoSenzaScansione(c.scelto, c.conAntivirus, c.esito, "Anna"), c.atteso)
            << c.scelto << c.conAntivirus << c.esito.has_value();
    EXPECT_EQ(etichettaResoconto(GradoControllo::profondo), "Controllo generale · Profondissimo · fatto");

    struct Caso {
        std::vector<RigaRisultato> righe;
        NotaSicurezza nota;
    };
    const auto cifratura = [](L l) { return RigaRisultato::nuova("Cifratura del disco", "", l); };
    // A firewall not at `bene` wins, even when encryption is at `attenzione` too. With the
    // firewall on, encryption at `attenzione` removes the note, because protections cannot be
    // called in order; at `info` it does not stand in the way. No rows at all give no note.
    const std::vector<Caso> casi{
        {{}, NotaSicurezza::nessuna},
        {{firewall(L::bene), cifratura(L::attenzione)}, NotaSicurezza::nessuna},
        {{firewall(L::bene), cifratura(L::bene)}, NotaSicurezza::protezioniAPosto},
        {{cifratura(L::attenzione), firewall(L::info)}, NotaSicurezza::firewall},
        {{cifratura(L::info)}, NotaSicurezza::protezioniAPosto},
        // A row that only reads like the firewall's is not it.
        {{RigaRisultato::nuova("Firewall", "", L::attenzione)}, NotaSicurezza::nessuna},
    };
    for (const Caso& c : casi) EXPECT_EQ(notaSicurezza(c.righe), c.nota);

    EXPECT_EQ(titoloProposta(proposta(Proposta::Tipo::chiudi, "Safari")), "Chiudi Safari");
    EXPECT_EQ(titoloProposta(proposta(Proposta::Tipo::riposo, "Safari")), "A riposo: Safari");
}

TEST(Resoconto, VociDaScegliereEQuelloCheNonSiVede) {
    AnalisiSpazio a;
    for (int i = 0; i < 12; ++i) a.voci.push_back(voce(std::to_string(i), "G", 1));
    a.voci.push_back(voce("c", "G", 1));
    a.voci.back().consigliato = true;
    // Thirteen items less the recommended one leave 12 to choose from.
    EXPECT_EQ(vociDaScegliere(a), 12);
    EXPECT_EQ(testoVediTutto(12), "Vedi tutto: altre 12 voci da scegliere");
    // Excluding every item brings the count to zero, the same as having no analysis.
    for (auto& v : a.voci) v.esclusa = true;
    EXPECT_EQ(vociDaScegliere(a), 0);
    EXPECT_EQ(vociDaScegliere(std::nullopt), 0);
    a.usato = 10;
    a.visto = 25;
    // Seeing more than is used (10 - 25) gives 0, not a negative size.
    EXPECT_EQ(byteNonVisti(a), 0);
    a.visto = std::numeric_limits<std::int64_t>::min();
    // A negative `visto` counts as nothing seen, so all 10 remain. Subtracting the minimum
    // directly would overflow a signed 64-bit value.
    EXPECT_EQ(byteNonVisti(a), 10);
}

}  // namespace
}  // namespace velto
