/*
 * Turns what the deep checks gathered into report rows: privacy grants read from two databases,
 * the outcome of the app seal checks, and the totals of a disk walk. The three row builders do not
 * depend on each other and share one helper that fills the row. The list of the producer's own
 * apps, empty on other machines, changes two of them: it spares such apps the warning about strong
 * grants, and it puts their failed seals in a row at level ok. The answer about whose machine this
 * is stays fixed for the life of the process.
 */
#include "motore/Antivirus/RigheProfonde.h"

#include <algorithm>
#include <filesystem>
#include <set>

#include "motore/Analisi/UtilitaSorgenti.h"
#include "motore/Antivirus/FirmaMac.h"
#include "motore/Antivirus/TestoPercorsi.h"
#include "motore/Formato/FormatoByte.h"
#include "motore/Formato/FormatoNumero.h"
#include "motore/Disinstalla/AppInstallate.h"
#include "motore/Antivirus/TestiControlli.h"
#include "motore/Antivirus/TestiFirme.h"
#include "piattaforma/Luoghi.h"
#include "piattaforma/Testo.h"

namespace velto {
namespace {

using Livello = ControlloMac::Livello;

ControlloMac riga(GruppoControllo gruppo, std::string titolo, Livello livello, std::string valore, std::string spiegazione,
                  std::vector<std::string> dettagli = {}) {
    // The braces fill the row by position, so this order must follow the one ControlloMac
    // declares.
    return {gruppo, std::move(titolo), livello, std::move(valore), std::move(spiegazione), std::move(dettagli)};
}

// The count passes through a double, which holds every whole number up to 2^53 exactly.
std::string numeroLocale(std::int64_t n) { return testoNumero(static_cast<double>(n), 0, false); }

bool delProduttore(const std::string& nome) {
    const auto& nomi = nomiAppDelProduttoreQui();
    return std::find(nomi.begin(), nomi.end(), nome) != nomi.end();
}

// The slash before the name and ".app/" after it make a whole folder name match: for "Foo",
// "/Applications/Foo.app/Contents/x" matches, while "/Applications/MyFoo.app/Contents/x" does not.
bool contieneAppDelProduttore(const std::string& percorso) {
    for (const std::string& nome : nomiAppDelProduttoreQui())
        if (percorso.find("/" + nome + ".app/") != std::string::npos) return true;
    return false;
}

// Works by exclusion: a kind added to the enum counts as lacking a developer's signature until it
// is listed here. `manca` is excluded too, so it raises no warning.
bool senzaFirmaDiSviluppatore(FirmaMac::Tipo t) {
    using T = FirmaMac::Tipo;
    return t != T::apple && t != T::appstore && t != T::devid && t != T::tua && t != T::manca;
}

struct ServizioPrivacy {
    const char* servizio;
    const char* frase;
};
// Rows come out in the order of this table, and so do the entries of the strong-permission row.
constexpr ServizioPrivacy serviziPrivacy[] = {
    {"kTCCServiceScreenCapture", permessoVedonoLoSchermo},
    {"kTCCServiceListenEvent", permessoLeggonoITasti},
    {"kTCCServiceAccessibility", permessoCheComanda},
    {"kTCCServicePostEvent", permessoPremonoTasti},
    {"kTCCServiceSystemPolicyAllFiles", permessoVedonoIlDisco},
    {"kTCCServiceCamera", permessoFotocamera},
    {"kTCCServiceMicrophone", permessoMicrofono},
};

}  // namespace

std::vector<ControlloMac> permessiPrivacy(const std::string& casa) {
    // The loops below read these columns by position, service at 0 and client at 1, and skip a row
    // with fewer than three.
    static constexpr const char* query = "SELECT service, client, client_type FROM access WHERE auth_value = 2";
    const std::string delTuoUtente = casa + "/Library/Application Support/com.apple.TCC/TCC.db";
    const std::string delSistema = luoghi().diSistema("/Library/Application Support/com.apple.TCC/TCC.db").string();
    // The register is the other system's: on this computer its grants let no
    // program do anything. Rows come only from a register read here that
    // lists grants (a copied disk's); one that is there and cannot be read
    // says nothing about this desktop, and no row tells of it.
    RigheDatabase righe = leggiCopiaDatabase(delTuoUtente, query);
    const RigheDatabase diSistema = leggiCopiaDatabase(delSistema, query);
    righe.insert(righe.end(), diSistema.begin(), diSistema.end());
    if (righe.empty()) return {};
    std::vector<ControlloMac> esito;
    std::vector<std::string> forti;
    for (const auto& [servizio, frase] : serviziPrivacy) {
        // A set, because both registers were merged: a client granted the same service in each
        // counts once, and the names come out sorted by their full text.
        std::set<std::string> clienti;
        for (const auto& r : righe)
            if (r.size() > 2 && r[0] == servizio) clienti.insert(r[1]);
        if (clienti.empty()) continue;
        std::vector<std::string> dettagli;
        // A client given as a path shows its last part ("/opt/x/tool" becomes "tool"), any other
        // is shown as it is. Two paths ending alike stay two entries.
        for (const std::string& c : clienti) dettagli.push_back(nomeSenzaEquivoci(c.starts_with("/") ? ultimoComponente(c) : c));
        esito.push_back(riga(GruppoControllo::permessiPrivacy, titoloAppChe(frase), Livello::info,
                             std::to_string(clienti.size()), notaPermessiDati,
                             std::move(dettagli)));
        // Only a client given as a path names a file whose signature can be read, and the cheaper
        // tests come first to spare that read. Entries are per permission, not per program: one
        // tool holding camera and microphone adds two.
        for (const std::string& c : clienti)
            if (c.starts_with("/") && !contieneAppDelProduttore(c) && senzaFirmaDiSviluppatore(leggiFirma(c).tipo))
                forti.push_back(ultimoComponente(c) + " · " + frase);
    }
    if (!forti.empty())
        esito.push_back(riga(GruppoControllo::permessiPrivacy, titoloPermessiForti,
                             Livello::attenzione, std::to_string(forti.size()),
                             notaPermessiForti,
                             std::move(forti)));
    return esito;
}

// The owner is asked once, at the first call, and later changes are not seen. The empty list is
// static so that the returned reference outlives the call.
const std::vector<std::string>& nomiAppDelProduttoreQui() {
    static const std::vector<std::string> nessuno;
    static const bool proprietario = proprietarioDiQuestoMac().macDelProprietario;
    return proprietario ? AppDelProduttore::nomi() : nessuno;
}

// Up to three rows, in fixed order: intact, to look at, our own. Each appears only when it has
// something to count, so the result may be empty. With 14 apps checked and 12 sealed, the first
// reads "12 su 14".
std::vector<ControlloMac> righeDeiSigilli(const SigilliApp& sigilli) {
    std::vector<ControlloMac> righe;
    std::vector<std::pair<std::string, std::string>> daControllare;
    std::vector<std::string> tue;
    for (const auto& [nome, motivo] : sigilli.nonIntegre) {
        // On any other machine the producer's list is empty, so an app bearing one of those names
        // still lands among those to look at.
        if (delProduttore(nome)) tue.push_back(nome);
        else daControllare.emplace_back(nome, motivo);
    }
    // Stable, so apps of the same name keep the order in which the seal check listed them.
    std::stable_sort(daControllare.begin(), daControllare.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    // Sealed bundles are the other system's apps: where there is none, no row counts them.
    if (sigilli.controllate > 0)
        righe.push_back(riga(GruppoControllo::firmeProfonde, titoloAppIntegre, Livello::ok,
                             std::to_string(sigilli.sigillate.size()) + " su " + std::to_string(sigilli.controllate),
                             notaAppIntegre));
    if (!daControllare.empty()) {
        std::vector<std::string> dettagli;
        for (const auto& [nome, motivo] : daControllare) dettagli.push_back(nomeSenzaEquivoci(nome) + " · " + motivo);
        righe.push_back(riga(GruppoControllo::firmeProfonde, titoloFirmaDaControllare, Livello::attenzione,
                             std::to_string(daControllare.size()),
                             notaFirmaDaControllare,
                             std::move(dettagli)));
    }
    if (!tue.empty())
        righe.push_back(riga(GruppoControllo::firmeProfonde, titoloTueAppInCasa, Livello::ok, std::to_string(tue.size()),
                             notaTueAppInCasa, tue));
    return righe;
}

// Both rows are returned even when the counts are zero, and both stay at level ok whatever was
// found: they tell what was looked at and pass no judgement.
std::vector<ControlloMac> righeDelDisco(const DiscoIntero& disco) {
    const ConteggiDisco& c = disco.conteggi;
    const auto programmi = static_cast<std::int64_t>(disco.programmiTrovati.size());
    return {riga(GruppoControllo::tuttoIlDisco, titoloFileGuardati, Livello::ok,
                 numeroLocale(c.file) + " · " + testoByte(c.byte, StileByte::file),
                 notaTuttoIlDisco),
            riga(GruppoControllo::tuttoIlDisco, titoloProgrammiTravestiti, Livello::ok,
                 valoreProgrammiTravestiti(numeroLocale(c.testeLette), numeroLocale(programmi)),
                 notaProgrammiTravestiti(numeroLocale(c.archivi)))};
}

}  // namespace velto
