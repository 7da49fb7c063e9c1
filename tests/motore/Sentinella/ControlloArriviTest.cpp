// The arrival check run: the registry's answers applied, which verdicts are
// asked about, archives looked into, and the child's JSON from the command line.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <future>

#include "motore/Antivirus/Archivi.h"
#include "motore/Antivirus/ArchiviDiProva.h"
#include "motore/Antivirus/Impronte.h"
#include "motore/Antivirus/ImpronteInRete.h"
#include "motore/Antivirus/LimitiAntivirus.h"
#include "motore/Antivirus/CartellaRegole.h"
#include "motore/Antivirus/MotoreAntivirus.h"
#include "motore/Antivirus/RegoleDiProva.h"
#include "motore/Antivirus/RegoleScaricate.h"
#include "motore/Sentinella/ClassificatoreArrivi.h"
#include "motore/Sentinella/ControlloArrivi.h"
#include "motore/Sentinella/FlussoArrivi.h"
#include "motore/Sentinella/LottiArrivi.h"
#include "motore/Formato/Lingua.h"
#include "motore/Sentinella/Sentinella.h"
#include "motore/Sentinella/TestiPaginaSentinella.h"
#include "motore/Sentinella/TestiSentinella.h"
#include "piattaforma/Impostazioni.h"
#include "supporto/DnsDiProva.h"
#include "supporto/Fixture.h"
#include "supporto/PercorsiProva.h"
#include "supporto/PlistDiProva.h"
#include "supporto/ProcessiDiProva.h"

namespace velto::prova {
namespace {

namespace fs = std::filesystem;
using Tipo = EsitoArrivo::Tipo;
using Livello = EsitoArrivo::Livello;
using namespace ControlloArrivi;

EsitoArrivo verdetto(Tipo tipo, Livello livello, const std::string& percorso = "/home/a/Downloads/x") {
    EsitoArrivo e;
    e.percorso = percorso;
    e.tipo = tipo;
    e.livello = livello;
    e.titolo = "x";
    e.spiegazione = "Prima.";
    return e;
}

bool contiene(const std::string& testo, std::string_view parte) { return testo.find(parte) != std::string::npos; }

std::string nomeDns(const std::string& contenuto) {
    const std::string h = sha256Esadecimale(contenuto);
    return h.substr(0, 32) + "." + h.substr(32) + "." + zonaRegistroImpronte;
}

// The child's verdicts as the watchdog reads them: the batch is the arguments after the mode.
std::optional<std::vector<EsitoArrivo>> verdettiDi(const std::string& uscita, std::vector<std::string> argomenti) {
    argomenti.erase(argomenti.begin());
    return FlussoArrivi::esitiDelFiglio(uscita, argomenti);
}

TEST(ControlloArrivi, RisposteDelRegistro) {
    const auto base = verdetto(Tipo::programma, Livello::info, "/d/prog");
    EXPECT_EQ(applicaReputazione(base, std::nullopt), base);
    const auto noto = applicaReputazione(base, 57);
    EXPECT_EQ(noto.titolo, "Malware conosciuto: prog");
    EXPECT_EQ(noto.spiegazione, "La sua impronta è nell'elenco dei malware di Team Cymru: la riconosce il 57% degli "
                                "antivirus. Mettilo in quarantena e non aprirlo.");
    EXPECT_EQ(noto.livello, Livello::pericoloso);
    EXPECT_EQ(noto.rete, 57);
    const auto zero = applicaReputazione(base, 0);
    EXPECT_EQ(zero.livello, Livello::sospetto);
    EXPECT_EQ(zero.spiegazione, "Prima. Team Cymru lo conosce: lo segnala il 0% degli antivirus.");
    const auto ignoto = applicaReputazione(base, -1);
    EXPECT_EQ(ignoto.livello, Livello::info);
    EXPECT_EQ(ignoto.spiegazione, "Prima.");
    EXPECT_EQ(ignoto.rete, -1);
}

TEST(ControlloArrivi, ChiSiChiedeInRete) {
    LuoghiDiProva luoghi;
    auto zipDaSito = verdetto(Tipo::file, Livello::pulito, "/d/a.ZIP");
    zipDaSito.sito = "esempio.org";
    const std::vector<std::pair<EsitoArrivo, bool>> casi{
        {verdetto(Tipo::programma, Livello::pulito), true},  {verdetto(Tipo::copione, Livello::info), true},
        {verdetto(Tipo::pkg, Livello::pulito), true},        {verdetto(Tipo::app, Livello::pulito), false},
        {verdetto(Tipo::app, Livello::info), true},          {verdetto(Tipo::app, Livello::pulito, "/Volumes/D/A.app"), true},
        {zipDaSito, true},                                   {verdetto(Tipo::file, Livello::pulito, "/d/a.zip"), false},
        {verdetto(Tipo::servizio, Livello::sospetto), false}, {verdetto(Tipo::estensione, Livello::sospetto), false},
    };
    for (const auto& [e, atteso] : casi) EXPECT_EQ(daControllareInRete(e), atteso) << e.percorso << testoDelTipo(e.tipo);
    Impostazioni::condivise().scrivi("sentinella.rete", {false});
    EXPECT_FALSE(daControllareInRete(verdetto(Tipo::programma, Livello::pulito)));
}

TEST(ControlloArrivi, ArchiviCifrati) {
    const auto base = verdetto(Tipo::file, Livello::pulito, "/d/a.zip");
    EsameArchivio cifrato;
    cifrato.cifrati = 1;
    const auto uno = applicaEsameArchivio(base, cifrato);
    EXPECT_EQ(uno.livello, Livello::info);
    EXPECT_EQ(uno.spiegazione, "Prima. Dentro c'è un file cifrato con una password: Velto non lo può guardare. Un archivio "
                               "cifrato arrivato da sconosciuti è un trucco comune per far passare un malware.");
    cifrato.cifrati = 3;
    EXPECT_NE(applicaEsameArchivio(base, cifrato).spiegazione.find(" Dentro ci sono 3 file cifrati"), std::string::npos);
    EXPECT_EQ(applicaEsameArchivio(base, EsameArchivio{}), base);
}

// The worst member names the archive, whatever the order of its members: a
// real malware before the EICAR test file, which the archive is only when
// every member found is that file. A few members are named, each name held
// to its size, and the others counted, so no archive outgrows its line; a
// walk that a limit or an entry that would not be read cut short is a
// warning to look at, never clean.
TEST(ControlloArrivi, IlMembroPiuGraveNominaLArchivio) {
    using namespace LimitiSentinella;
    impostaLingua(Lingua{"it_IT", "Europe/Rome"});
    const RegolaTrovata eicarDiVelto{"EICAR", "File di prova EICAR"};
    const RegolaTrovata minatore{"Velto_Linux_Minatore", "Programma che mina criptovalute di nascosto"};
    const RegolaTrovata eicarScaricata{"EICAR", "", FonteRegola::scaricate};
    std::vector<Archivi::Trovato> copie;
    for (int i = 0; i < 1500; ++i) copie.push_back({std::to_string(i) + std::string(1000, 'n') + ".com", {eicarDiVelto}});
    const auto esame = [](std::vector<Archivi::Trovato> trovati, bool parziale = false, bool errore = false, int voci = 1) {
        EsameArchivio a;
        a.trovati = std::move(trovati);
        a.parziale = parziale;
        if (errore) a.errore = "rotto";
        a.voci = voci;
        return a;
    };
    struct Caso {
        const char* come;
        EsameArchivio esame;
        Livello livello;
        std::string titolo;
        std::string parole;               // in its words
        std::vector<std::string> regole;  // its first findings
        bool diProva;
    };
    const std::string malware = "Malware dentro l'archivio: Programma che mina criptovalute di nascosto";
    const Caso casi[] = {
        {"l'EICAR prima, il minatore dopo", esame({{"a-prova.com", {eicarDiVelto}}, {"minatore", {minatore}}}),
         Livello::pericoloso, malware, "dentro «minatore»",
         {"Velto_Linux_Minatore (Programma che mina criptovalute di nascosto) · dentro: minatore",
          "EICAR (File di prova EICAR) · dentro: a-prova.com"},
         false},
        {"un membro che è l'EICAR e un minatore", esame({{"doppio", {eicarDiVelto, minatore}}}), Livello::pericoloso,
         malware, "dentro «doppio»",
         {"Velto_Linux_Minatore (Programma che mina criptovalute di nascosto) · dentro: doppio",
          "EICAR (File di prova EICAR) · dentro: doppio"},
         false},
        {"solo EICAR", esame({{"a.com", {eicarDiVelto}}, {"b.com", {eicarDiVelto}}}), Livello::pericoloso,
         titoloEicarNellArchivio, "dentro «a.com»", {"EICAR (File di prova EICAR) · dentro: a.com"}, true},
        {"un EICAR di una regola scaricata", esame({{"a.com", {eicarScaricata}}}), Livello::pericoloso,
         "Malware dentro l'archivio: EICAR", "dentro «a.com»", {"EICAR () · dentro: a.com"}, false},
        {"1.500 EICAR dai nomi lunghi", esame(copie), Livello::pericoloso, titoloEicarNellArchivio, "dentro «0nnn",
         {}, true},
        {"oltre i limiti", esame({}, true, false, 5001), Livello::sospetto, "Controllato solo in parte: a.zip",
         "solo in parte, perché va oltre i suoi limiti", {}, false},
        {"una voce che non si legge", esame({}, false, true, 3), Livello::sospetto, "Controllato solo in parte: a.zip",
         "perché a un certo punto non si lascia più leggere", {}, false},
        {"niente che si legga", esame({}, false, true, 0), Livello::info, "x", "Velto non ha potuto guardare dentro", {},
         false},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.come);
        EsitoArrivo base = verdetto(Tipo::file, Livello::pulito, "/d/a.zip");
        base.spiegazione = notaNessunaRegola;
        const EsitoArrivo e = applicaEsameArchivio(base, c.esame);
        EXPECT_EQ(e.livello, c.livello);
        EXPECT_EQ(e.titolo, c.titolo);
        EXPECT_TRUE(contiene(e.spiegazione, c.parole)) << e.spiegazione;
        EXPECT_FALSE(contiene(e.spiegazione, notaNessunaRegola)) << e.spiegazione;
        for (std::size_t i = 0; i < c.regole.size(); ++i) {
            ASSERT_LT(i, e.regole.size());
            EXPECT_EQ(e.regole[i], c.regole[i]);
        }
        EXPECT_LE(e.regole.size(), massimeRegolePerEsito);
        EXPECT_EQ(LottiArrivi::fileDiProva(e), c.diProva);
        EXPECT_LE(FlussoArrivi::rigaEsito(0, e).size(), massimoByteRigaFlusso);
    }
    const EsitoArrivo molti = applicaEsameArchivio(verdetto(Tipo::file, Livello::pulito, "/d/a.zip"), esame(copie));
    ASSERT_EQ(molti.regole.size(), massimiFileNominatiPerEsito + 1);
    EXPECT_EQ(molti.regole.back(), "e altri 1.496 file dentro");
    for (std::size_t i = 0; i < massimiFileNominatiPerEsito; ++i) {
        EXPECT_TRUE(contiene(molti.regole[i], "…")) << molti.regole[i];
        EXPECT_LE(molti.regole[i].size(), massimoByteNomeDentro + std::string_view("EICAR (File di prova EICAR) · dentro: ").size());
    }
    EXPECT_LE(molti.spiegazione.size(), 2 * massimoByteNomeDentro);
    impostaLingua(std::nullopt);
}

// Up to twelve verdicts are asked about, in argument order; a known one is malware.
TEST(ControlloArrivi, DomandeAlRegistro) {
    LuoghiDiProva luoghi;
    const fs::path s = luoghi.casa() / "Downloads";
    std::vector<std::string> percorsi{"/non/esiste"};
    for (int i = 0; i < 13; ++i) {
        scriviFile(s / ("p" + std::to_string(i) + ".sh"), "#!/bin/sh\necho " + std::to_string(i) + "\n");
        percorsi.push_back((s / ("p" + std::to_string(i) + ".sh")).string());
    }
    {
        DnsDiProva dns({{nomeDns("#!/bin/sh\necho 0\n"), "1700000000 57"}}, zonaRegistroImpronte);
        ASSERT_TRUE(dns.pronto());
        const auto esiti = controllaArrivi(percorsi).esiti;
        ASSERT_EQ(esiti.size(), 13u);
        EXPECT_EQ(esiti[0].titolo, "Malware conosciuto: p0.sh");
        EXPECT_EQ(esiti[0].rete, 57);
        EXPECT_EQ(esiti[11].rete, -1);
        EXPECT_EQ(esiti[12].rete, std::nullopt);
    }
    Impostazioni::condivise().scrivi("sentinella.rete", {false});
    DnsMuto muto;
    const auto esiti = controllaArrivi(percorsi).esiti;
    EXPECT_EQ(muto.domande(), 0);
    EXPECT_EQ(esiti[0].rete, std::nullopt);
}

// Rules that are not ready within the check's wait (a huge rule file compiled
// afresh) leave no arrival as mere information: each verdict the rules would
// have weighed is a warning that says why. Ready in time, the same file is judged.
TEST(ControlloArrivi, RegoleNonPronteInTempoDannoUnAvviso) {
    LuoghiDiProva luoghi;
    Impostazioni::condivise().scrivi("sentinella.rete", {false});
    const fs::path s = luoghi.casa() / "Downloads";
    scriviFile(s / "eicar.com", eicar());
    scriviFile(s / "nota.txt", "niente");
    scriviFile(s / "avvia.sh", "#!/bin/sh\necho ciao\n");
    const std::vector<std::string> percorsi{(s / "eicar.com").string(), (s / "nota.txt").string(),
                                            (s / "avvia.sh").string()};
    // An engine that is not made until the test lets it.
    auto via = std::make_shared<std::promise<void>>();
    AttesaRegole lenta{std::chrono::milliseconds(0),
                       [attesa = via->get_future().share()] {
                           attesa.wait();
                           return std::unique_ptr<MotoreAntivirus>();
                       },
                       {}};
    const auto c = controllaArrivi(percorsi, lenta);
    via->set_value();
    EXPECT_FALSE(c.motore);
    ASSERT_EQ(c.esiti.size(), 3u);
    for (const auto& e : c.esiti) {
        EXPECT_EQ(e.livello, Livello::sospetto) << e.percorso;
        EXPECT_NE(e.spiegazione.find("non si sono caricate in tempo"), std::string::npos) << e.spiegazione;
        EXPECT_EQ(e.spiegazione.find(notaNessunaRegola), std::string::npos) << e.spiegazione;
    }
    const auto pronte = controllaArrivi(percorsi);
    ASSERT_TRUE(pronte.motore);
    EXPECT_EQ(pronte.esiti[0].livello, Livello::pericoloso);
    EXPECT_EQ(pronte.esiti[0].titolo, titoloFileDiProvaEicar);
    EXPECT_EQ(pronte.esiti[1].livello, Livello::pulito);
}

// Rules fewer than Velto's own (its bundled file broken): a file no rule
// matches is not "pulito", and the verdict says why.
TEST(ControlloArrivi, ConMenoRegoleNienteEPulito) {
    RisorseDiProva r;
    scriviPacchetto(r.risorse() / "XProtect.bundle", "rule { ", "rule Copione { condition: false }", "1");
    scriviFile(r.risorse() / "elastic-macos.yar", "rule Elastica { condition: false }");
    Impostazioni::condivise().scrivi("sentinella.rete", {false});
    const fs::path s = r.casa() / "Downloads";
    scriviFile(s / "eicar.com", eicar());
    const auto c = controllaArrivi({(s / "eicar.com").string()});
    ASSERT_TRUE(c.motore);
    ASSERT_EQ(c.esiti.size(), 1u);
    EXPECT_EQ(c.esiti[0].livello, Livello::info);
    EXPECT_NE(c.esiti[0].spiegazione.find("Mancano alcune regole di Velto"), std::string::npos) << c.esiti[0].spiegazione;
    EXPECT_EQ(c.esiti[0].spiegazione.find(notaNessunaRegola), std::string::npos) << c.esiti[0].spiegazione;
}

// A verdict on bytes the rules never went through is never "pulito", and says
// why: no rules at all, a file that could not be read (as an ordinary user
// sees a mode 000 file), one over the size limit, archives whose insides
// went unread because no sandbox could be had (this test process has none).
TEST(ControlloArrivi, NienteLettoNonEMaiPulito) {
    LuoghiDiProva luoghi;
    Impostazioni::condivise().scrivi("sentinella.rete", {false});
    const fs::path s = luoghi.casa() / "Downloads";
    scriviFile(s / "eicar.com", eicar());

    const AttesaRegole senzaMotore{std::chrono::seconds(60), [] { return std::unique_ptr<MotoreAntivirus>(); }, {}};
    const auto senza = controllaArrivi({(s / "eicar.com").string()}, senzaMotore).esiti;
    ASSERT_EQ(senza.size(), 1u);
    EXPECT_EQ(senza[0].livello, Livello::sospetto);
    EXPECT_EQ(senza[0].titolo, "Non controllato: eicar.com");
    EXPECT_TRUE(contiene(senza[0].spiegazione, "mancano le regole")) << senza[0].spiegazione;
    EXPECT_FALSE(contiene(senza[0].spiegazione, notaNessunaRegola)) << senza[0].spiegazione;

    const auto motore = MotoreAntivirus::crea(true);
    ASSERT_TRUE(motore);
    // Over the limit by one byte, sparse: nothing of it reaches the rules.
    const fs::path grande = s / "minatore-grande";
    scriviFile(grande, "\x7f" "ELF");
    fs::resize_file(grande, static_cast<std::uintmax_t>(massimoByteEsameArrivo) + 1);
    const auto troppo = classificaArrivo(grande.string(), motore.get());
    EXPECT_EQ(troppo.livello, Livello::info);
    EXPECT_TRUE(contiene(troppo.spiegazione, "troppo grande per le regole (oltre 200 MB): Velto ne ha guardato solo il tipo"))
        << troppo.spiegazione;
    const fs::path grandeDati = s / "film.dat";
    scriviFile(grandeDati, "dati");
    fs::resize_file(grandeDati, static_cast<std::uintmax_t>(massimoByteEsameArrivo) + 1);
    EXPECT_EQ(classificaArrivo(grandeDati.string(), motore.get()).livello, Livello::info);

    // Unreadable to the user: the folders open, the file itself mode 000.
    for (fs::path p = s; p != luoghi.casa().parent_path().parent_path(); p = p.parent_path()) ::chmod(p.c_str(), 0755);
    ::chmod((s / "eicar.com").c_str(), 0);
    const std::string chiuso = (s / "eicar.com").string();
    EXPECT_TRUE(comeNessuno([&] {
        const auto e = classificaArrivo(chiuso, motore.get());
        return e.livello == Livello::sospetto && contiene(e.spiegazione, "Velto non l'ha potuto leggere") &&
               !contiene(e.spiegazione, notaNessunaRegola);
    }));
    // A folder on the way that cannot be entered hides the file as well.
    ::chmod(s.c_str(), 0700);
    EXPECT_TRUE(comeNessuno([&] { return classificaArrivo(chiuso, motore.get()).livello == Livello::sospetto; }));
    ::chmod(s.c_str(), 0755);

    scriviFile(s / "pacco.zip", zipDiProva({{"dentro/eicar.com", eicar()}}));
    const std::string pacco = (s / "pacco.zip").string();
    const auto prima = classificaArrivo(pacco, motore.get());
    ASSERT_EQ(prima.livello, Livello::pulito);
    const auto esaminati = esaminaArchiviArrivati({prima}, motore.get());
    ASSERT_EQ(esaminati.size(), 1u);
    EXPECT_EQ(esaminati[0].livello, Livello::info);
    EXPECT_TRUE(contiene(esaminati[0].spiegazione, "Velto non ha potuto guardare dentro l'archivio")) << esaminati[0].spiegazione;
}

// A copy of the program alone (no rules bundle beside it, no rule library
// module), and one with its bundle but without the module: the child calls
// an EICAR neither dangerous nor clean, but says it could not check it.
TEST(ControlloArrivi, UnVeltoSenzaRegoleNonDicePulito) {
    LuoghiDiProva luoghi;
    Impostazioni::condivise().scrivi("sentinella.rete", {false});
    const fs::path s = luoghi.casa() / "Downloads";
    scriviFile(s / "eicar.com", eicar());
    for (const bool conPacchetto : {false, true}) {
        CartellaTemporanea copia;
        fs::create_directories(copia / "bin");
        fs::copy_file(VELTO_ESEGUIBILE_PROVA, copia / "bin/Velto");
        if (conPacchetto) {
            fs::create_directories(copia / "share/velto");
            fs::copy(velto::luoghi().risorse / "XProtect.bundle", copia / "share/velto/XProtect.bundle",
                     fs::copy_options::recursive);
        }
        RichiestaProcesso q = richiestaVeltoDiProva({"--controlla-arrivi", (s / "eicar.com").string()}, luoghi.casa(),
                                                    luoghi.radice());
        q.eseguibile = (copia / "bin/Velto").string();
        const auto r = eseguiProcesso(q);
        const auto esiti = verdettiDi(r.uscita, q.argomenti);
        ASSERT_TRUE(esiti && esiti->size() == 1) << conPacchetto << r.uscita << r.errore;
        const auto& e = esiti->front();
        EXPECT_EQ(e.livello, Livello::sospetto) << conPacchetto;
        EXPECT_TRUE(contiene(e.spiegazione, "mancano le regole")) << conPacchetto << e.spiegazione;
    }
}

// A FIFO in the downloaded rules' place, with a record that names it: the
// rules' preparation and the arrival check's child never wait on it, and the
// child calls an EICAR dangerous within its deadline.
TEST(ControlloArrivi, UnFifoAlPostoDelleRegoleScaricate) {
    LuoghiDiProva luoghi;
    fs::create_directories(RegoleAggiornate::fileElastic().parent_path());
    ASSERT_EQ(::mkfifo(RegoleAggiornate::fileElastic().c_str(), 0600), 0);
    RegoleAggiornate::Stato stato;
    stato.sha256Elastic = std::string(64, 'a');
    RegoleAggiornate::salvaStato(stato);
    const fs::path s = luoghi.casa() / "Downloads";
    scriviFile(s / "eicar.com", eicar());
    for (const std::vector<std::string>& argomenti :
         {std::vector<std::string>{"--prepara-regole"}, std::vector<std::string>{"--controlla-arrivi", (s / "eicar.com").string()}}) {
        RichiestaProcesso q = richiestaVeltoDiProva(argomenti, luoghi.casa(), luoghi.radice());
        q.limite = std::chrono::seconds(60);
        const auto e = eseguiProcesso(q);
        EXPECT_FALSE(e.scaduto) << argomenti[0];
        EXPECT_EQ(e.stato, 0) << argomenti[0] << e.errore;
        if (argomenti[0] == "--prepara-regole") continue;
        const auto esiti = verdettiDi(e.uscita, argomenti);
        ASSERT_TRUE(esiti && esiti->size() == 1) << e.uscita << e.errore;
        EXPECT_EQ(esiti->front().livello, Livello::pericoloso);
        EXPECT_EQ(esiti->front().titolo, titoloFileDiProvaEicar);
    }
}

// The child from the command line: one JSON array on standard output, exit 0.
TEST(ControlloArrivi, FiglioDaRigaDiComando) {
    LuoghiDiProva luoghi;
    const fs::path s = luoghi.casa() / "Downloads";
    scriviFile(s / "eicar.zip", zipDiProva({{"dentro/eicar.com", eicar()}}));
    scriviFile(s / "cifrato.zip", zipDiProva({{"segreto.txt", "niente"}}, "parola"));
    ::mkfifo((s / "tubo.zip").c_str(), 0600);   // never opened: it would hold the child forever
    const auto vuoto = eseguiVeltoDiProva({"--controlla-arrivi", "/nope"}, luoghi.casa(), luoghi.radice());
    EXPECT_EQ(vuoto.stato, 0);
    EXPECT_EQ(vuoto.uscita, "F\n");
    const std::vector<std::string> argomenti{"--controlla-arrivi", (s / "eicar.zip").string(), (s / "cifrato.zip").string(),
                                             (s / "tubo.zip").string(), (s / "eicar.zip").string()};
    const auto r = eseguiVeltoDiProva(argomenti, luoghi.casa(), luoghi.radice());
    EXPECT_EQ(r.stato, 0);
    const auto esiti = verdettiDi(r.uscita, argomenti);
    ASSERT_TRUE(esiti) << r.uscita << r.errore;
    ASSERT_EQ(esiti->size(), 4u);
    EXPECT_EQ((*esiti)[0].titolo, "File di prova EICAR dentro l'archivio (innocuo)");
    EXPECT_NE((*esiti)[1].spiegazione.find("Dentro c'è un file cifrato con una password"), std::string::npos);
    // A FIFO has no bytes: it is told as what it is, never as clean.
    EXPECT_EQ((*esiti)[2].livello, Livello::info);
    EXPECT_EQ((*esiti)[2].spiegazione, notaVoceSpeciale("una FIFO"));
    EXPECT_EQ((*esiti)[3].titolo, "File di prova EICAR dentro l'archivio (innocuo)");

    // A program the registry knows, asked through the test's name server.
    const std::string copione = "#!/bin/sh\necho noto\n";
    scriviFile(s / "noto.sh", copione);
    DnsDiProva dns({{nomeDns(copione), "1700000000 57"}}, zonaRegistroImpronte);
    ASSERT_TRUE(dns.pronto());
    const auto noto = eseguiVeltoDiProva({"--controlla-arrivi", (s / "noto.sh").string()}, luoghi.casa(), luoghi.radice(),
                                         {"VELTO_PROVA_DNS=" + dns.indirizzo()});
    const auto letto = FlussoArrivi::esitiDelFiglio(noto.uscita, {(s / "noto.sh").string()});
    ASSERT_TRUE(letto && letto->size() == 1) << noto.uscita << noto.errore;
    EXPECT_EQ(letto->front().titolo, "Malware conosciuto: noto.sh");
    EXPECT_EQ(letto->front().rete, 57);
}

// An arrived link is judged by what it leads to when that is a file the
// person can read inside the places Velto reads (an EICAR, an archive with
// one inside, through a chain of links); otherwise it is told as what it is,
// never as clean with words that say rules ran.
TEST(ControlloArrivi, UnCollegamentoSiGiudicaDaCioCuiPorta) {
    LuoghiDiProva luoghi;
    Impostazioni::condivise().scrivi("sentinella.rete", {false});
    const fs::path s = luoghi.casa() / "Downloads";
    const fs::path altrove = luoghi.casa() / "altrove";
    scriviFile(altrove / "eicar.com", eicar());
    scriviFile(altrove / "pacco.zip", zipDiProva({{"dentro/eicar.com", eicar()}}));
    scriviFile(luoghi.radice() / "etc/ombra", eicar());
    ASSERT_EQ(::mkfifo((altrove / "tubo").c_str(), 0600), 0);
    fs::create_directories(s);
    struct Caso {
        const char* nome;
        fs::path verso;
        Livello livello;
        std::string parole;
    };
    const Caso casi[] = {
        {"a-eicar", altrove / "eicar.com", Livello::pericoloso,
         "Velto ha controllato il file a cui porta, «~/altrove/eicar.com». La quarantena sposta solo il collegamento"},
        {"catena", s / "a-eicar", Livello::pericoloso, "«~/altrove/eicar.com»"},
        {"a-pacco.zip", altrove / "pacco.zip", Livello::pericoloso, "dentro/eicar.com"},
        {"a-ombra", luoghi.radice() / "etc/ombra", Livello::info, "porta fuori dai posti che guarda"},
        {"relativo", "../../radice/etc/ombra", Livello::info, "porta fuori dai posti che guarda"},
        {"a-tubo", altrove / "tubo", Livello::info, "che non è un file ma una FIFO"},
        {"rotto", altrove / "niente", Livello::info, "che non c'è"},
        {"a-cartella", altrove, Livello::info, "È un collegamento alla cartella «~/altrove»"},
    };
    std::vector<std::string> argomenti{"--controlla-arrivi"};
    for (const Caso& c : casi) {
        fs::create_symlink(c.verso, s / c.nome);
        argomenti.push_back((s / c.nome).string());
    }
    const auto r = eseguiVeltoDiProva(argomenti, luoghi.casa(), luoghi.radice());
    const auto esiti = verdettiDi(r.uscita, argomenti);
    ASSERT_TRUE(esiti && esiti->size() == std::size(casi)) << r.uscita << r.errore;
    for (std::size_t i = 0; i < std::size(casi); ++i) {
        const EsitoArrivo& e = (*esiti)[i];
        SCOPED_TRACE(casi[i].nome);
        EXPECT_EQ(e.percorso, (s / casi[i].nome).string());
        EXPECT_EQ(e.livello, casi[i].livello) << e.titolo << " · " << e.spiegazione;
        EXPECT_TRUE(contiene(e.spiegazione, casi[i].parole)) << e.spiegazione;
        if (e.livello != Livello::pericoloso) {
            EXPECT_EQ(e.titolo, "Non controllato: " + std::string(casi[i].nome));
            EXPECT_FALSE(contiene(e.spiegazione, notaNessunaRegola)) << e.spiegazione;
        }
    }
}

// As an ordinary user: what a shut folder hides and a folder that arrives
// shut are arrivals all the same, warnings titled «Non controllato» whose
// words say what Velto saw and could not read; they stay among what needs
// looking at, for a file hidden from sight is not a file gone.
TEST(ControlloArrivi, CioCheUnaCartellaChiusaNascondeEDaGuardare) {
    LuoghiDiProva luoghi;
    Impostazioni::condivise().scrivi("sentinella.rete", {false});
    const fs::path s = luoghi.casa() / "Downloads";
    scriviFile(s / "aperta/eicar.com", eicar());
    fs::create_directories(s / "chiusa");
    for (fs::path p = s; p != luoghi.casa().parent_path().parent_path(); p = p.parent_path()) ::chmod(p.c_str(), 0755);
    ::chmod((s / "aperta").c_str(), 0);
    ::chmod((s / "chiusa").c_str(), 0);
    const AttesaRegole senzaMotore{std::chrono::seconds(60), [] { return std::unique_ptr<MotoreAntivirus>(); }, {}};
    EXPECT_TRUE(comeNessuno([&] {
        const auto esiti = controllaArrivi({(s / "aperta/eicar.com").string(), (s / "chiusa").string()}, senzaMotore).esiti;
        if (esiti.size() != 2) return false;
        const auto dice = [](const EsitoArrivo& e, const char* titolo, std::string_view nota) {
            return e.livello == Livello::sospetto && e.titolo == titolo && contiene(e.spiegazione, nota) &&
                   !contiene(e.spiegazione, notaNessunaRegola) && fileDellArrivoPresente(e);
        };
        Sentinella sentinella({});
        sentinella.riceviEsiti(esiti);
        return dice(esiti[0], "Non controllato: eicar.com", notaChiusoSullaVia) &&
               dice(esiti[1], "Non controllato: chiusa", notaCartellaChiusa) && sentinella.daGuardare().size() == 2;
    }));
    ::chmod((s / "aperta").c_str(), 0755);
    ::chmod((s / "chiusa").c_str(), 0755);
}

// The child looks into every level of archives within its limits: an EICAR
// three zips deep is dangerous; what the limits leave shut (one level too
// deep, a bomb of huge entries) is a warning to look at, and says why.
TEST(ControlloArrivi, ArchiviUnoDentroLAltroNelFiglio) {
    LuoghiDiProva luoghi;
    Impostazioni::condivise().scrivi("sentinella.rete", {false});
    const fs::path s = luoghi.casa() / "Downloads";
    const auto annidati = [](int livelli) {
        std::string byte = zipDiProva({{"eicar.com", eicar()}});
        for (int i = 1; i < livelli; ++i) byte = zipDiProva({{"dentro" + std::to_string(i) + ".zip", byte}});
        return byte;
    };
    scriviFile(s / "tre.zip", annidati(3));
    scriviFile(s / "troppi.zip", annidati(limitiAntivirus::massimaProfonditaArchivio + 1));
    scriviFile(s / "bomba.zip", zipDiProva({{"strato.zip", zipDiProva({{"zeri.zip", zipDiZeri(2, 100 << 20, false)}})}}));
    const std::vector<std::string> argomenti{"--controlla-arrivi", (s / "tre.zip").string(), (s / "troppi.zip").string(),
                                             (s / "bomba.zip").string()};
    const auto r = eseguiVeltoDiProva(argomenti, luoghi.casa(), luoghi.radice());
    const auto esiti = verdettiDi(r.uscita, argomenti);
    ASSERT_TRUE(esiti && esiti->size() == 3) << r.uscita << r.errore;
    EXPECT_EQ((*esiti)[0].livello, Livello::pericoloso);
    EXPECT_EQ((*esiti)[0].titolo, "File di prova EICAR dentro l'archivio (innocuo)");
    EXPECT_TRUE(contiene((*esiti)[0].spiegazione, "dentro2.zip › dentro1.zip › eicar.com")) << (*esiti)[0].spiegazione;
    for (std::size_t i : {1u, 2u}) {
        const EsitoArrivo& e = (*esiti)[i];
        EXPECT_EQ(e.livello, Livello::sospetto) << e.percorso;
        EXPECT_TRUE(e.titolo.starts_with("Controllato solo in parte: ")) << e.titolo;
        EXPECT_TRUE(contiene(e.spiegazione, "solo in parte, perché va oltre i suoi limiti")) << e.spiegazione;
        EXPECT_FALSE(contiene(e.spiegazione, notaNessunaRegola)) << e.spiegazione;
    }
}

// An app whose Info.plist names one text a million times (64 MB, 512 MB, then
// 4 GB of copies once read) gets its verdict from the child within the
// child's own time limit: a warning that it could not be checked, and why.
TEST(ControlloArrivi, UnInfoPlistCheSiEspandeNonFermaIlFiglio) {
    LuoghiDiProva luoghi;
    Impostazioni::condivise().scrivi("sentinella.rete", {false});
    for (std::size_t byte : {64u, 512u, 4096u}) {
        const fs::path app = luoghi.casa() / "Downloads" / ("Espansa" + std::to_string(byte) + ".app");
        scriviFile(app / "Contents/Info.plist",
                   dizionarioCondiviso({{"CFBundleExecutable", app.stem().string()}}, "Risate", 1000, 1000, byte));
        scriviFile(app / "Contents/MacOS" / app.stem(), "#!/bin/sh\n");
        auto richiesta = richiestaVeltoDiProva({"--controlla-arrivi", app.string()}, luoghi.casa(), luoghi.radice());
        richiesta.limite = std::chrono::seconds(LimitiSentinella::limiteSecondiDelLotto(1));
        const auto r = eseguiProcesso(richiesta);
        ASSERT_FALSE(r.scaduto || r.segnale) << byte << " " << r.stato << r.errore;
        const auto esiti = verdettiDi(r.uscita, richiesta.argomenti);
        ASSERT_TRUE(esiti && esiti->size() == 1) << byte << r.uscita << r.errore;
        const auto& e = esiti->front();
        EXPECT_EQ(e.tipo, Tipo::app) << byte;
        EXPECT_EQ(e.livello, Livello::sospetto) << byte;
        EXPECT_EQ(e.titolo, "Non controllato: " + app.filename().string());
        EXPECT_EQ(e.spiegazione,
                  notaAppNonControllata(byte == 64 ? motivoInfoPlistTroppiValori : motivoInfoPlistTroppiByte));
    }
}

// The download's own pass, after the installed verdicts: it only adds. A
// rule of it that matches makes a file the download's finding, never Velto's;
// a rule that takes minutes leaves each installed verdict as it was, saying
// the downloaded rules did not finish, and hands the file on for the search
// of the rule to blame; with no time left
// nothing is read and the words say so. Every change is handed on at once.
TEST(ControlloArrivi, LePassateDelloScaricatoAggiungonoSoltanto) {
    using namespace std::chrono_literals;
    LuoghiDiProva luoghi;
    Impostazioni::condivise().scrivi("sentinella.rete", {false});
    const fs::path s = luoghi.casa() / "Downloads";
    scriviFile(s / "eicar.com", eicar());
    scriviFile(s / "lettera.txt", "Cara Anna, a domani.\n");
    scriviFile(s / "nuovo.bin", "segno-solo-scaricato");
    const std::vector<std::string> percorsi{(s / "eicar.com").string(), (s / "lettera.txt").string(),
                                            (s / "nuovo.bin").string()};
    const std::string lenta =
        "rule Lenta { condition: for all i in (0..8000000) : ( for all j in (0..100) : ( i + j >= 0 ) ) }\n";
    const std::string segno = "rule Velto_Segno { strings: $a = \"segno-solo-scaricato\" condition: $a }\n";
    struct Caso {
        const char* come;
        std::string testo;
        std::chrono::seconds tempo;
        std::vector<Livello> livelli;
        std::vector<std::string> parole;   // in each verdict ("" none asked)
        std::size_t righe;                 // lines for the antivirus log
        std::vector<std::size_t> dati;     // the verdicts handed on again
    };
    const std::string nonFinite = "Le regole scaricate non hanno finito su questo file in 1 secondo; quelle di Velto "
                                  "l'hanno letto tutto.";
    const std::string senzaTempo = notaScaricateSenzaTempo(true).substr(1);
    const Caso casi[] = {
        {"una regola che trova", segno, 30s, {Livello::pericoloso, Livello::pulito, Livello::pericoloso},
         {"", notaNessunaRegola, "solo una regola scaricata, «Velto_Segno»"}, 0, {2}},
        {"una regola lenta", lenta, 30s, {Livello::pericoloso, Livello::pulito, Livello::pulito},
         {"", nonFinite, nonFinite}, 2, {1, 2}},
        {"senza più tempo", segno, 0s, {Livello::pericoloso, Livello::pulito, Livello::pulito},
         {"", senzaTempo, senzaTempo}, 0, {1, 2}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.come);
        Controllati prima = controllaArrivi(percorsi);
        ASSERT_TRUE(prima.motore);
        ASSERT_EQ(prima.esiti.size(), 3u);
        EXPECT_EQ(prima.esiti[0].titolo, titoloFileDiProvaEicar);
        prima.motore->aggiungiScaricate(compilaScaricate(c.testo));
        ASSERT_TRUE(prima.motore->conScaricate());
        std::vector<std::size_t> dati;
        const auto inizio = std::chrono::steady_clock::now();
        const PassataScaricate p =
            passaLeScaricate(prima.esiti, apriPerLeScaricate(prima.esiti), *prima.motore, inizio + c.tempo, 1,
                             [&](std::size_t i, const EsitoArrivo&) { dati.push_back(i); });
        ASSERT_EQ(p.esiti.size(), 3u);
        EXPECT_EQ(p.esiti[0], prima.esiti[0]) << "a dangerous verdict is not read again";
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(p.esiti[i].livello, c.livelli[i]) << i << p.esiti[i].spiegazione;
            EXPECT_FALSE(contiene(p.esiti[i].spiegazione, "Una regola di Velto")) << i;
            EXPECT_FALSE(contiene(p.esiti[i].spiegazione, "permesso")) << i;
            if (i > 0) {
                EXPECT_TRUE(contiene(p.esiti[i].spiegazione, c.parole[i])) << i << p.esiti[i].spiegazione;
            }
        }
        EXPECT_EQ(dati, c.dati);
        if (c.testo == segno && c.tempo > 0s) {
            // Found dangerous after it was opened (the archives' pass runs between): the download adds nothing.
            auto daRileggere = apriPerLeScaricate(prima.esiti);
            auto dopo = prima.esiti;
            EsameArchivio dentro;
            dentro.trovati = {{"dentro.bin", {{"EICAR", ""}}}};
            dopo[2] = applicaEsameArchivio(dopo[2], dentro);
            EXPECT_EQ(passaLeScaricate(dopo, std::move(daRileggere), *prima.motore, inizio + c.tempo, 1).esiti, dopo);
        }
        EXPECT_EQ(p.righeRegistro.size(), c.righe);
        // The files they ran out of time on are handed on for a search of its
        // own: none is made here, where the next batch would wait for it.
        const std::vector<std::size_t> fuoriTempo =
            c.testo == lenta && c.tempo > 0s ? std::vector<std::size_t>{1, 2} : std::vector<std::size_t>{};
        EXPECT_EQ(p.fuoriTempo, fuoriTempo);
        if (c.testo == lenta) {
            EXPECT_FALSE(contiene(p.esiti[1].spiegazione, "troppo lenta è")) << p.esiti[1].spiegazione;
            EXPECT_LT(std::chrono::steady_clock::now() - inizio, 10s) << "each file had one second";
        }
    }
}

}  // namespace
}  // namespace velto::prova
