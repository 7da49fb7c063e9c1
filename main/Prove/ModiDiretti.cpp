/*
 * Drives single engine features from the command line and shows what they did as short text. Each
 * mode prepares its input, calls the feature, formats the outcome and ends the process itself, so
 * code placed after such a call does not run. Most work on the calling thread; the scan test alone
 * starts a thread, together with a delayed stop that acts on the same child object. Results go
 * either to standard output, for the cleaning and privacy modes, or to the file named by the
 * caller.
 */
#include "Prove/ModiDiretti.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "Prove/AiutiProve.h"
#include "Prove/ArgomentiProve.h"
#include "motore/Analisi/StrumentiFile.h"
#include "motore/Analisi/TitoloPulizia.h"
#include "motore/Analisi/Sonde.h"
#include "motore/Antivirus/LancioScansione.h"
#include "motore/Disinstalla/Prova.h"
#include "motore/Privacy/Privacy.h"
#include "motore/Pulizia/EsecuzioneSpazio.h"
#include "motore/Pulizia/PreparaPassi.h"
#include "motore/Pulizia/ProgrammiAperti.h"
#include "motore/Sistema/Comandi.h"
#include "piattaforma/Luoghi.h"

namespace velto::Prove {
namespace fs = std::filesystem;

std::string listaTesti(const std::vector<std::string>& testi) {
    std::string r = "[";
    for (std::size_t i = 0; i < testi.size(); ++i) {
        r += i ? ", \"" : "\"";
        for (const char c : testi[i]) {
            if (c == '"' || c == '\\') r += '\\';
            if (static_cast<unsigned char>(c) < 0x20) {
                char codice[8];
                std::snprintf(codice, sizeof codice, "\\u%04x", c);
                r += codice;
                continue;
            }
            r += c;
        }
        r += '"';
    }
    return r + "]";
}

namespace {

// Flushed after each line, so a reader on a pipe sees the plan before the cleaning starts, and
// still has it if the run dies halfway.
void stampa(const std::string& riga) {
    std::fwrite(riga.data(), 1, riga.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// _Exit runs no static destructors or exit handlers, so threads still at work never meet destroyed
// globals. It need not flush open streams either, hence the flush first.
[[noreturn]] void esci() {
    std::fflush(nullptr);
    std::_Exit(0);
}

const char* siNo(bool b) { return b ? "true" : "false"; }

// The unnamed stream creates or empties the file and closes it at the end of the statement;
// resizing then extends it with zeros without writing them out. A failure is ignored and leaves
// the file empty or absent.
void fileDiZeri(const std::string& percorso, std::uintmax_t byte) {
    std::ofstream(percorso, std::ios::binary | std::ios::trunc);
    std::error_code e;
    fs::resize_file(percorso, byte, e);
}

VoceSpazio voceDiProva(std::string id, int grado, std::string titolo, std::string percorso, std::int64_t byte,
                       VoceSpazio::Azione azione) {
    VoceSpazio v;
    v.id = std::move(id);
    v.grado = grado;
    v.gruppo = "Prova";
    v.titolo = std::move(titolo);
    v.percorsi = {std::move(percorso)};
    v.byte = byte;
    v.azione = std::move(azione);
    v.consigliato = true;
    return v;
}

constexpr std::int64_t mib = 1024 * 1024;

}  // namespace

// Makes the sandbox, plans the cleaning, prints the plan, runs it and then looks at the disk. The
// entries cover different cases: a folder, a single file, a protected path, a folder to be emptied
// rather than removed, and an entry tied to an app that is open.
void provaEsecuzione(const std::string& c) {
    std::error_code e;
    fs::create_directories(c + "/dentro", e);
    fileDiZeri(c + "/dentro/uno.bin", 3 * mib);
    fileDiZeri(c + "/due.bin", 2 * mib);
    // One file sits two folders deep and one at the top; their 1 and 2 MiB add up to the 3 MiB
    // declared by the entry that empties this folder.
    fs::create_directories(c + "/media/ab/cd", e);
    fileDiZeri(c + "/media/ab/cd/foto.jpg", 1 * mib);
    fileDiZeri(c + "/media/video.mp4", 2 * mib);

    // This is the real folder under the user's home, not a sandbox copy. Nothing in this function
    // holds the deletion back: the refusal has to come from the engine, and the last printed line
    // tells whether the folder exists.
    const std::string claude = (luoghi().casa / ".claude").string();
    std::vector<VoceSpazio> voci{
        voceDiProva("a", 1, "Cartella di prova", c + "/dentro", 3 * mib, VoceSpazio::Azione::elimina()),
        voceDiProva("b", 1, "File di prova", c + "/due.bin", 2 * mib, VoceSpazio::Azione::elimina()),
        voceDiProva("c", 1, "Percorso protetto", claude, 2 * mib, VoceSpazio::Azione::elimina()),
        voceDiProva("e", 2, "Media di una chat", c + "/media", 3 * mib, VoceSpazio::Azione::svuota()),
        voceDiProva("d", 2, "Cache di Finder aperto", c + "/non-esiste", 2 * mib, VoceSpazio::Azione::elimina()),
    };
    // back() is entry "d", so that entry must stay last in the list above.
    voci.back().app = "Finder";
    voci.back().appChiusa = true;

    const auto passi = preparaPassiPulizia(voci, nomiAppAperte());
    std::vector<std::string> fare, saltare;
    for (const auto& p : scartaPassiSaltati(passi)) fare.push_back(p.voce.titolo);
    // Reading *p.salto needs a step that has a reason for being skipped, which is why the loop
    // goes over the skipped steps alone.
    for (const auto& p : soloPassiSaltati(passi)) saltare.push_back(p.voce.titolo + " (" + *p.salto + ")");
    stampa("PROVA: si fanno " + listaTesti(fare) + ", si saltano " + listaTesti(saltare));

    // The run's log and diary stay in the sandbox.
    ContestoPulizia contesto;
    contesto.registro = fs::path(c + "/Registro-prova.md");
    const EsitoSpazio esito = eseguiPulizia(passi, std::string(titoloPuliziaDelGrado(GradoControllo::profondo)), {}, 0, contesto);
    stampa("ESITO: fatte " + listaTesti(esito.fatte) + " · in parte " + listaTesti(esito.inParte) + " · saltate " +
           listaTesti(esito.saltate));
    // Asked of the disk rather than taken from the outcome. For the emptied folder, existence and
    // content are printed apart, since the folder may remain while its files go.
    stampa(std::string("RESTA: dentro=") + siNo(fs::exists(c + "/dentro", e)) + " due=" +
           siNo(fs::exists(c + "/due.bin", e)) + " claude=" + siNo(fs::exists(claude, e)) +
           " media=" + siNo(fs::exists(c + "/media", e)) + " dentroMedia=" + listaTesti(elencaCartella(c + "/media")));
    esci();
}

namespace {

// The same folder whatever way it is written: "/home/u/", "/home/u/." or a link to it.
bool stessaCartella(const fs::path& a, const fs::path& b) {
    // Each call has its own error code because a success clears the one it is given and would hide
    // the other's failure. weakly_canonical accepts a path whose last parts do not exist.
    std::error_code e1, e2;
    const fs::path x = fs::weakly_canonical(a, e1), y = fs::weakly_canonical(b, e2);
    if (e1 || e2) return true;   // when in doubt, it is the home: nothing gets cleaned
    return x == y;
}

}  // namespace

void modoProvaPrivacy(const ArgomentiProve& argomenti) {
    const auto radice = argomenti.dopo("--prova-privacy");
    // The test for a missing root comes first, as the comparison dereferences it.
    if (!radice || stessaCartella(*radice, luoghi().casa)) return;
    std::string uscita;
    const auto voci = Privacy::leggi(*radice);
    for (const auto& v : voci)
        uscita += "voce: " + v.gruppo + " · " + v.titolo + " · " + std::to_string(v.byte) + " byte · " +
                  std::to_string(v.percorsi.size()) + " file\n";
    const auto esito = Privacy::togli(voci, *radice);
    for (const auto& f : esito.fatte) uscita += "fatto: " + f + "\n";
    for (const auto& f : esito.inParte) uscita += "in parte: " + f + "\n";
    for (const auto& s : esito.saltate) uscita += "saltato: " + s + "\n";
    // The root is read afresh, so these lines show what can still be found there, whatever the
    // cleaning reported.
    for (const auto& v : Privacy::leggi(*radice)) uscita += "resta: " + v.gruppo + " · " + v.titolo + "\n";
    std::fwrite(uscita.data(), 1, uscita.size(), stdout);
    esci();
}

void provaFerma(const std::string& file) {
    // Shared ownership, because the delayed stop and the scan thread both outlive this function
    // and either may finish last.
    auto figlio = std::make_shared<ScansioneFiglia::Figlio>();
    const auto inizio = std::chrono::steady_clock::now();
    pausa(4.0, [figlio] { figlio->ferma(); });   // before the start or after the end it does nothing
    std::thread([figlio, inizio, file] {
        const auto esito = ScansioneFiglia::eseguiSenzaAvanzamento(ModoAntivirus::profonda, false, *figlio);
        std::string riga = esito ? "fermata: " + std::string(siNo(esito->fermata)) + " · file: " +
                                       std::to_string(esito->file) + " · trovati: " +
                                       std::to_string(esito->trovati.size()) + " · controlli: " +
                                       std::to_string(esito->controlli.size())
                                 : "nessun esito";
        char secondi[32];
        // The clock started before the stop was scheduled, so a scan ended by it shows about 4 s
        // plus the time it took to stop; a clearly smaller figure means it ended by itself.
        std::snprintf(secondi, sizeof secondi, " · %.1f s",
                      std::chrono::duration<double>(std::chrono::steady_clock::now() - inizio).count());
        scriviRighe({riga + secondi}, file, ACapoFinale::si);
        esci();
    }).detach();
}

void permessi(const std::string& file) {
    // The answer has three states: no value means it could not be determined, and is tested before
    // the value is read.
    const auto gestione = permessoGestioneApp();
    scriviEsitoEdEsci({std::string("gestione app: ") + (!gestione ? "non si sa" : *gestione ? "sì" : "no"),
                       std::string("accesso completo al disco: ") + (haAccessoCompleto() ? "sì" : "no")},
                      file);
}

namespace {

// The font system's choice for a face: its PostScript name and file.
std::string facciaScelta(const std::string& nome, const std::string& stile) {
    // fc-match answers with the nearest font even when the family is missing, so the printed name
    // and file reveal a substitution that the requested label alone would hide.
    const auto uscita = eseguiComando("/usr/bin/fc-match", {"-f", "%{postscriptname}\t%{file}", "Jost:style=" + stile});
    const auto tab = uscita.find('\t');
    const std::string ps = tab == std::string::npos || tab == 0 ? "?" : uscita.substr(0, tab);
    const std::string file = tab == std::string::npos || tab + 1 == uscita.size() ? "?" : uscita.substr(tab + 1);
    return nome + " → " + ps + " da " + file;
}

}  // namespace

void sondaCaratteri(const std::string& file) {
    std::vector<std::string> righe{facciaScelta("Jost-Medium", "Medium"), facciaScelta("Jost-Semi", "SemiBold"),
                                   facciaScelta("Jost-Bold", "Bold")};
    // A folder that cannot be opened sets this code and the loop does not run, leaving only the
    // three resolved faces in the report.
    std::error_code e;
    const fs::path cartella = luoghi().risorse / "Caratteri";
    // The faces shipped here are TrueType files; OpenType ones count the same.
    for (fs::directory_iterator it(cartella, e); !e && it != fs::directory_iterator(); it.increment(e)) {
        const auto estensione = it->path().extension();
        if (estensione != ".otf" && estensione != ".ttf") continue;
        std::vector<std::string> nomi;
        const auto uscita = eseguiComando("/usr/bin/fc-scan", {"-f", "%{postscriptname}\n", it->path().string()});
        // Splits the output into lines and drops empty ones: "A\n\nB" gives A and B. A last line
        // without a newline ends at the text's size, and i then passes it, which stops the loop.
        for (std::size_t i = 0, j; i < uscita.size(); i = j + 1) {
            j = uscita.find('\n', i);
            if (j == std::string::npos) j = uscita.size();
            if (j > i) nomi.push_back(uscita.substr(i, j - i));
        }
        righe.push_back(it->path().filename().string() + " contiene " + listaTesti(nomi));
    }
    scriviRighe(righe, file, ACapoFinale::si);
    esci();
}

}  // namespace velto::Prove
