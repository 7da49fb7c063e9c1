#include "motore/Antivirus/Quarantena.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <limits>
#include <map>

#include "motore/AiutanteVelto/ChiamaAiutante.h"
#include "motore/AiutanteVelto/ServizioAiutante.h"
#include "motore/Analisi/PercorsoIntoccabile.h"
#include "motore/Analisi/StrumentiFile.h"
#include "motore/Antivirus/Impronte.h"
#include "motore/Antivirus/LimitiAntivirus.h"
#include "motore/Antivirus/NomiRegole.h"
#include "motore/Antivirus/TestiControlli.h"
#include "motore/Antivirus/TestiQuarantena.h"
#include "motore/Antivirus/RimessiDallaQuarantena.h"
#include "motore/Formato/DataPerNome.h"
#include "motore/Formato/FormatoData.h"
#include "motore/Pulizia/Registro.h"
#include "motore/Pulizia/RimuoviAlbero.h"
#include "piattaforma/Amministratore.h"
#include "piattaforma/CartellaSenzaCollegamenti.h"
#include "piattaforma/Descrittore.h"
#include "piattaforma/FileAtomico.h"
#include "piattaforma/ImprontaAlbero.h"
#include "piattaforma/ListeAiutante.h"
#include "piattaforma/Luoghi.h"
#include "piattaforma/ProgrammaRadice.h"
#include "piattaforma/SpostaSenzaPerdere.h"
#include "piattaforma/Testo.h"
#include "piattaforma/Utenti.h"
#include "piattaforma/VoceTenuta.h"

namespace velto {
using namespace limitiAntivirus;
namespace fs = std::filesystem;

namespace {

std::function<void(std::string_view)>& osservatorePassi() {
    static std::function<void(std::string_view)> o;
    return o;
}

void passo(std::string_view nome) {
    if (const auto& o = osservatorePassi()) o(nome);
}

std::string ultimoNome(const std::string& percorso) { return fs::path(percorso).filename().string(); }

bool esiste(const std::string& percorso) { return statoSenzaSeguire(percorso).has_value(); }

bool iniziaCon(const std::string& testo, std::string_view inizio) { return testo.starts_with(inizio); }

// The entry folder, created exclusively: of two moves in the same second
// with the same name, the second gets "+". The quarantine's folders are
// walked to without following a link: `collegamento` says one stood on the way.
std::optional<std::string> creaCartellaElemento(const std::string& nome, bool& collegamento) {
    const Descrittore cartella(creaCartelleSenzaCollegamenti(ElementoQuarantena::cartella().string(), 0777));
    if (!cartella.valido()) {
        collegamento = collegamentoSullaVia((ElementoQuarantena::cartella() / nome).string());
        return std::nullopt;
    }
    std::string id = dataPerNome(orologio().adesso()) + "-" + nome;
    for (;;) {
        if (::mkdirat(cartella.get(), id.c_str(), 0777) == 0) return id;
        if (errno != EEXIST) return std::nullopt;
        id += "+";
    }
}

void togliCartella(const ElementoQuarantena& e) {
    std::error_code ec;
    fs::remove(e.cartellaElemento() / nomeSchedaQuarantena, ec);
    fs::remove(e.cartellaElemento(), ec);
}

std::string improntaSHA256(const std::string& percorso) {
    return improntaDelFile(percorso, TipoImpronta::sha256, std::numeric_limits<std::int64_t>::max()).value_or("");
}

// The folders of the way, made one at a time without following a link: a
// link in the card's path stops the put-back before anything is made there.
// 0, or the errno that stopped it.
int creaCartelleDellaVia(const std::string& originale) {
    const int fd = creaCartelleSenzaCollegamenti(fs::path(originale).parent_path().string(), 0755);
    if (fd < 0) return errno;
    ::close(fd);
    return 0;
}

// The item of one of our own entries back at its place, by a plain move.
// Success is what is on disk afterwards. The item keeps its quarantine mode until
// it stands in its place, so a put-back cut short leaves nothing runnable on
// either side; the card's mode comes after, without set-id bits.
std::optional<MotivoQuarantena> rimettiFileProprio(const ElementoQuarantena& e) {
    const std::string dentro = e.percorsoInQuarantena();
    if (esiste(e.originale)) return MotivoQuarantena{motivoAltroFileAlSuoPosto};
    int errore = creaCartelleDellaVia(e.originale);
    if (errore == 0) errore = spostaSenzaPerdere(dentro, e.originale, passo);
    if (errore == 0) {
        passo("rimesso");
        impostaPermessiSenzaSeguire(e.originale, e.permessi & 0777u);
        return std::nullopt;
    }
    // A link or a file where a folder of the way was: the old place is not
    // what it was, and no elevated route goes through it either.
    if (errore == EEXIST || errore == ELOOP || errore == ENOTDIR) {
        impostaPermessiSenzaSeguire(dentro, modoInQuarantena);
        return MotivoQuarantena{motivoAltroFileAlSuoPosto};
    }
    // Only what root itself moved goes back as root (from root's own record):
    // an entry of the user's own stays where the user cannot write.
    impostaPermessiSenzaSeguire(dentro, modoInQuarantena);
    return MotivoQuarantena{motivoNonRimessoPerche(errore == ENOSPC ? motivoDiscoPieno : motivoNonPuoScrivereLi)};
}

std::string conRegole(const std::vector<std::string>& regole) {
    std::string s;
    for (const auto& r : regole) s += (s.empty() ? "" : ", ") + nomeRegolaDiOggi(r);
    return s;
}

}  // namespace

const VieQuarantena& vieDiSistema() {
    static const VieQuarantena vie{[] { return eseguitoDaInstallazione() && aiutantePuoPartireQui(); },
                                   [](const std::string& v, const std::vector<std::string>& a, std::string* u) {
                                       return eseguiComeAmministratoreConEsito(v, a, u);
                                   }};
    return vie;
}

namespace {

// An item that root holds in the helper's quarantine goes back through root:
// the helper where the installed app has it, else the root program once
// through the password dialog. The request names the place the person was
// shown, and root puts back only there, from its own record, and only for the
// user whose request moved it; the answer is the place root restored, or why
// not. `identificativo` empty: root's identifier never reached Velto, root
// finds the entry by the place.
PostoEMessaggio rimettiConLaPassword(const std::string& identificativo, const std::string& posto,
                                     const VieQuarantena& vie);

// `conLaPassword`, when given, learns whether the password's way did it.
PostoEMessaggio rimettiDallaRadice(const std::string& identificativo, const std::string& posto,
                                   const VieQuarantena& vie, bool* conLaPassword = nullptr) {
    if (conLaPassword) *conLaPassword = true;
    if (!vie.daInstallazione || !vie.daInstallazione()) return rimettiConLaPassword(identificativo, posto, vie);
    if (conLaPassword) *conLaPassword = false;
    bool nessunoChiede = false;
    const bool approvato = vie.assicuraAiutante ? vie.assicuraAiutante(nessunoChiede)
                                                : ChiamaAiutante::assicuraAiutanteConMotivo(nessunoChiede);
    if (!approvato) return {std::nullopt, motivoServeAiutante(nessunoChiede)};
    auto risposta = ChiamaAiutante::rimettiDallaQuarantena(identificativo, posto, {std::nullopt, aiutanteNonApprovato},
                                                           attesaAiutanteQuarantenaSecondi);
    // An entry from before root's records named who asked goes back only with
    // an administrator's password for this very request: the password's way,
    // or, where nothing can ask it, the command that does the same.
    if (risposta.errore != std::optional<std::string>(std::string(ProgrammaRadice::senzaRichiedente)) ||
        identificativo.empty())
        return risposta;
    if (conLaPassword) *conLaPassword = true;
    risposta = rimettiConLaPassword(identificativo, posto, vie);
    if (risposta.posto || risposta.errore == std::optional<std::string>(std::string(passwordNonDataBreve)))
        return risposta;
    return {std::nullopt, motivoSenzaRichiedente(identificativo, posto)};
}

PostoEMessaggio rimettiConLaPassword(const std::string& identificativo, const std::string& posto,
                                     const VieQuarantena& vie) {
    std::string uscita;
    const std::vector<std::string> argomenti{
        identificativo.empty() ? std::string(ProgrammaRadice::nessuno) : identificativo, percorsoPerLaRadice(posto)};
    const EsitoAmministratore come =
        vie.amministratore ? vie.amministratore(std::string(ProgrammaRadice::rimetti), argomenti, &uscita)
                           : EsitoAmministratore::nessunoChiede;
    const auto righe = leggiRigheRadice(uscita);
    if (come == EsitoAmministratore::fatto && !righe.empty() && righe.front().fatto) {
        // A line shows a name's line breaks and stray bytes in its own way:
        // the place asked for, written so, is the place root names.
        const bool lostesso = righe.front().testo == senzaACapo(riparaUtf8(argomenti[1]));
        return {lostesso ? posto : percorsoDallaRadice(righe.front().testo), std::nullopt, righe.front().byte};
    }
    if (!righe.empty() && !righe.front().fatto) return {std::nullopt, righe.front().testo};
    if (come == EsitoAmministratore::passwordNonData) return {std::nullopt, std::string(passwordNonDataBreve)};
    const std::string perche = motivoSenzaPassword(come);
    return {std::nullopt, perche.empty() ? std::string(motivoAiutanteNonHaRisposto) : perche};
}

}  // namespace

namespace {

// What one run of moves has already been told: the person is asked to
// approve the helper at most once a run.
struct CorsaQuarantena {
    std::optional<bool> aiutanteApprovato;
    bool nessunoChiede = false;   // why it was not: nobody could ask for the password
};

bool aiutanteApprovato(const VieQuarantena& vie, CorsaQuarantena& corsa) {
    if (corsa.aiutanteApprovato) return *corsa.aiutanteApprovato;
    bool nessunoChiede = false;
    const bool approvato = vie.assicuraAiutante ? vie.assicuraAiutante(nessunoChiede)
                                                : ChiamaAiutante::assicuraAiutanteConMotivo(nessunoChiede);
    corsa.aiutanteApprovato = approvato;
    corsa.nessunoChiede = !approvato && nessunoChiede;
    return approvato;
}

// An item whose entry is made and whose card says the move is under way:
// whatever instant the move is cut at, the next start finds the item either
// in its place or in an entry that says where it came from.
struct Preparato {
    std::size_t indice = 0;
    ElementoQuarantena e;
    std::string destinazione;
    std::uint32_t proprietario = 0;
    // Another user's item (root's, most often) in the user's own folders is
    // no system file: when no administrator moves it, the reason says whose
    // it is and how to set it aside by hand.
    bool dAltri = false;
    // The very item judged, held open from before its entry was made, and
    // its identity as it was judged.
    std::optional<VoceTenuta> voce;
    IdentitaFile identita;
};

// Why the item could not be opened where it was judged: a folder on its way
// that is a link now, or no folder, leaves no item there to move.
MotivoQuarantena nonAperto(const std::string& percorso, int errore) {
    if (collegamentoSullaVia(percorso)) return MotivoQuarantena{motivoCollegamentoSullaVia, true};
    if (errore == ENOENT || errore == ENOTDIR) return MotivoQuarantena{motivoNonCePiu};
    return MotivoQuarantena{motivoCartellaNonAperta};
}

std::variant<Preparato, MotivoQuarantena> prepara(const DaSpostare& voce, const VieQuarantena& vie) {
    const std::string& percorso = voce.percorso;
    // The system's own trees first: here they are also untouchable places,
    // and the user is better told that the system protects them.
    for (const char* sistema : {"/System/", "/usr/", "/bin/", "/sbin/"})
        if (iniziaCon(percorso, sistema)) return MotivoQuarantena{motivoFileDiSistema};
    if (percorsoIntoccabile(percorso)) return MotivoQuarantena{motivoPostoIntoccabile};
    int errore = 0;
    auto tenuta = VoceTenuta::apri(percorso, errore);
    if (!tenuta) return nonAperto(percorso, errore);
    // Only the file judged moves: with no identity of it (it changed while it
    // was judged, or an older record kept none) there is nothing to tell it by.
    if (!voce.identita || !voce.identita->cambioNs) return MotivoQuarantena{motivoCambiatoMentreLoControllava, true};
    const auto stato = tenuta->stato();
    if (!stato) return MotivoQuarantena{motivoNonCePiu};
    if (!stessoFile(tenuta->identita(), voce.identita)) return MotivoQuarantena{motivoCambiatoDopoIlControllo, true};

    Preparato p;
    ElementoQuarantena& e = p.e;
    const std::string nome = ultimoNome(percorso);
    bool collegamento = false;
    const auto id = nomeSicuro(nome) ? creaCartellaElemento(nome, collegamento) : std::nullopt;
    if (!id) return MotivoQuarantena{collegamento ? motivoQuarantenaCollegamento : motivoCartellaNonCreata};
    passo("cartella");
    e.id = *id;
    e.originale = percorso;
    // The digest of the bytes the descriptor holds, never of whatever the path names now.
    e.sha256 = stato->fileNormale ? tenuta->sha256() : "";
    e.data = orologio().adesso();
    for (const auto& [n, d] : voce.regole) e.regole.push_back(n + " (" + d + ")");
    e.byte = voce.byte;
    e.permessi = static_cast<std::uint16_t>(stato->modo);
    e.proprietario = stato->proprietario;
    e.gruppo = stato->gruppo;
    p.destinazione = (e.cartellaElemento() / nome).string();
    p.proprietario = stato->proprietario;
    p.dAltri = stato->proprietario != (vie.utente ? vie.utente() : utenteCorrente());
    p.voce = std::move(tenuta);
    p.identita = *voce.identita;

    e.inCorso = true;
    if (!scriviFileAtomico(e.cartellaElemento() / nomeSchedaQuarantena, testoScheda(e))) {
        togliCartella(e);
        return MotivoQuarantena{motivoSchedaNonScritta};
    }
    passo("scheda");
    return p;
}

// The item is in its entry: the card is completed. Without its completed
// card the item could not be listed: when the card cannot be written whole,
// the item goes back where it was.
EsitoQuarantena completa(Preparato& p, const VieQuarantena& vie) {
    ElementoQuarantena& e = p.e;
    passo("spostato");
    e.inCorso = false;
    if (!scriviFileAtomico(e.cartellaElemento() / nomeSchedaQuarantena, testoScheda(e))) {
        std::optional<std::string> indietro;
        if (e.aiutante)
            indietro = rimettiDallaRadice(*e.aiutante, e.originale, vie).errore;
        else if (auto motivo = rimettiFileProprio(e))
            indietro = motivo->testo;
        togliCartella(e);
        if (indietro) return MotivoQuarantena{motivoSchedaNonScrittaFileDentro(e.percorsoInQuarantena(), *indietro)};
        return MotivoQuarantena{motivoSchedaNonScritta};
    }
    passo("completata");
    scriviNelRegistroAntivirus(rigaInQuarantena(e.originale, e.percorsoInQuarantena(), conRegole(e.regole), e.sha256));
    if (puoAncoraPartire(e)) scriviNelRegistroAntivirus(rigaPuoAncoraPartire(e.percorsoInQuarantena()));
    return e;
}

// An item root says it holds: moved only when root's read-back is the bytes
// that were judged. Anything else root holds is still listed (so that it can
// be put back), but the threat did not move, and that is what is said.
EsitoQuarantena completaDallaRadice(Preparato& p, const std::string& lettaDaRoot, const VieQuarantena& vie) {
    const bool stessi = p.e.sha256.empty() || lettaDaRoot == p.e.sha256;
    // The card and the log name what root holds, not what was judged.
    if (!stessi) p.e.sha256 = lettaDaRoot;
    EsitoQuarantena esito = completa(p, vie);
    if (stessi || !std::holds_alternative<ElementoQuarantena>(esito)) return esito;
    return MotivoQuarantena{motivoNonSpostatoPerche(motivoRootTieneAltro)};
}

// A folder root is to move carries the digest of its whole tree, read now:
// root compares it with what it holds once moved, so a folder put in its
// place while the person was asked stays out of the quarantine.
bool conImprontaPerLaRadice(Preparato& p) {
    if (!p.e.sha256.empty()) return true;
    const auto stato = statoSenzaSeguire(p.e.originale);
    if (!stato || stato->fileNormale || stato->collegamento) return true;
    const auto albero = improntaDellaCartella(p.e.originale);
    if (!albero) return false;
    p.e.sha256 = *albero;
    return true;
}

EsitoQuarantena conLAiutante(Preparato& p, const VieQuarantena& vie, CorsaQuarantena& corsa) {
    if (!aiutanteApprovato(vie, corsa)) {
        togliCartella(p.e);
        return MotivoQuarantena{p.dAltri ? motivoDiUnAltroUtente(p.e.originale, p.proprietario, corsa.nessunoChiede)
                                         : motivoServeAiutante(corsa.nessunoChiede)};
    }
    // Should Velto end before the helper's answer reaches it, the next start
    // knows that root may hold the item and asks root for it by its place.
    p.e.allaRadice = true;
    scriviFileAtomico(p.e.cartellaElemento() / nomeSchedaQuarantena, testoScheda(p.e));
    const auto risposta = ChiamaAiutante::mettiInQuarantena(p.e.originale, p.e.sha256, {std::nullopt, aiutanteNonApprovato, {}},
                                                            attesaAiutanteQuarantenaSecondi);
    p.e.allaRadice = false;
    if (!risposta.identificativo || !nomeSicuro(*risposta.identificativo)) {
        togliCartella(p.e);
        return MotivoQuarantena{motivoNonSpostatoPerche(risposta.errore.value_or(motivoAiutanteNonHaRisposto))};
    }
    p.e.aiutante = risposta.identificativo;
    p.e.conPassword = true;
    if (risposta.byte >= 0) p.e.byteDallaRadice = risposta.byte;
    return completaDallaRadice(p, risposta.impronta, vie);
}

// Why an item the administrator's script was to move stayed: a dismissed
// dialog was the person's choice; nobody to ask, or a user who may not act
// as administrator, leave another user's item to a command by hand; an item
// the script reached and could not move is locked even for root.
std::string motivoNonSpostato(const Preparato& p, EsitoAmministratore come, bool raggiunto) {
    if (come == EsitoAmministratore::passwordNonData) return nonSpostatoPasswordNonData;
    if (p.dAltri && (come == EsitoAmministratore::nessunoChiede || come == EsitoAmministratore::nonPermesso))
        return motivoDiUnAltroUtente(p.e.originale, p.proprietario, come == EsitoAmministratore::nessunoChiede);
    const std::string perche = motivoSenzaPassword(come);
    if (!perche.empty()) return motivoNonSpostatoPerche(perche);
    return raggiunto ? nonSpostatoBloccato : nonSpostatoInterrotto;
}

// A quarantine's answer line: root's identifier, then the digest root read
// back ("-" for anything but a regular file).
std::pair<std::string, std::string> identificativoEImpronta(const std::string& testo) {
    const auto spazio = testo.find(' ');
    if (spazio == std::string::npos) return {testo, ""};
    std::string impronta = testo.substr(spazio + 1);
    if (impronta == ProgrammaRadice::nessuno) impronta.clear();
    return {testo.substr(0, spazio), impronta};
}

// One request to the root program for the run's items: root moves each into
// the helper's quarantine, which only root can write, and keeps its own
// record of it there. An item counts as moved when root names the entry that
// holds it and the disk shows it gone from its place.
void conLaPassword(std::vector<Preparato>& inAttesa, const VieQuarantena& vie, const EsitoDiUnoSpostato& riferisci) {
    if (inAttesa.empty()) return;
    std::vector<std::string> argomenti;
    for (auto& p : inAttesa) {
        argomenti.push_back(percorsoPerLaRadice(p.e.originale));
        argomenti.push_back(p.e.sha256.empty() ? std::string(ProgrammaRadice::nessuno) : p.e.sha256);
        // Should Velto end before root's answer reaches it, the next start
        // knows that root may hold the item and asks root for it by its place.
        p.e.allaRadice = true;
        scriviFileAtomico(p.e.cartellaElemento() / nomeSchedaQuarantena, testoScheda(p.e));
    }
    std::string uscita;
    const EsitoAmministratore come =
        vie.amministratore ? vie.amministratore(std::string(ProgrammaRadice::quarantena), argomenti, &uscita)
                           : EsitoAmministratore::nessunoChiede;
    std::map<std::int64_t, RigaRadice> righe;
    for (auto& r : leggiRigheRadice(uscita)) righe[r.indice] = std::move(r);
    for (std::size_t k = 0; k < inAttesa.size(); ++k) {
        Preparato& p = inAttesa[k];
        const auto riga = righe.find(static_cast<std::int64_t>(k));
        const bool detta = come == EsitoAmministratore::fatto && riga != righe.end();
        const auto [id, letta] = identificativoEImpronta(detta ? riga->second.testo : std::string());
        if (detta && riga->second.fatto && nomeSicuro(id) && !esiste(p.e.originale)) {
            p.e.aiutante = id;
            p.e.allaRadice = false;
            p.e.conPassword = true;
            p.e.byteDallaRadice = riga->second.byte;
            riferisci(p.indice, completaDallaRadice(p, letta, vie));
            continue;
        }
        // No word from root on an item that left its place: root may hold
        // it, so the entry stays listed for the person to have it back.
        if (!detta && come != EsitoAmministratore::passwordNonData && !esiste(p.e.originale)) {
            p.e.inCorso = false;
            if (scriviFileAtomico(p.e.cartellaElemento() / nomeSchedaQuarantena, testoScheda(p.e))) {
                riferisci(p.indice, MotivoQuarantena{motivoNonSpostatoPerche(motivoRootSenzaRisposta)});
                continue;
            }
        }
        togliCartella(p.e);
        riferisci(p.indice, MotivoQuarantena{detta && !riga->second.fatto
                                                 ? motivoNonSpostatoPerche(riga->second.testo)
                                                 : motivoNonSpostato(p, come, riga != righe.end())});
    }
}

// A move of the user's own that failed for a reason no elevated way mends:
// the item is not the one judged any more, or a folder on the way to either
// place is a link now. Nothing for a failure an administrator could get past.
std::optional<MotivoQuarantena> motivoSenzaAltreVie(const Preparato& p, const SpostamentoTenuto& mosso) {
    if (mosso.cambiato)
        return MotivoQuarantena{mosso.altroRimastoIn.empty() ? std::string(motivoAltroFileAlloSpostamento)
                                                             : motivoAltroFileRimastoIn(mosso.altroRimastoIn),
                                true};
    if (collegamentoSullaVia(p.destinazione)) return MotivoQuarantena{motivoQuarantenaCollegamento};
    if (collegamentoSullaVia(p.e.originale)) return MotivoQuarantena{motivoCollegamentoSullaVia, true};
    if (mosso.errore == ENOENT) return MotivoQuarantena{motivoNonCePiu};
    // Whatever an administrator is asked to move must still be the file judged.
    if (!p.voce->alSuoPosto(p.identita)) return MotivoQuarantena{motivoCambiatoDopoIlControllo, true};
    return std::nullopt;
}

}  // namespace

void spostaTuttiInQuarantena(const std::vector<DaSpostare>& voci, const EsitoDiUnoSpostato& esito,
                             const VieQuarantena& vie) {
    const EsitoDiUnoSpostato riferisci = [&](std::size_t i, EsitoQuarantena fine) {
        if (const auto* motivo = std::get_if<MotivoQuarantena>(&fine))
            scriviNelRegistroAntivirus(rigaNonMessoInQuarantena(voci[i].percorso, motivo->testo));
        if (esito) esito(i, std::move(fine));
    };
    CorsaQuarantena corsa;
    std::vector<Preparato> perLAmministratore;
    for (std::size_t i = 0; i < voci.size(); ++i) {
        auto pronto = prepara(voci[i], vie);
        if (auto* motivo = std::get_if<MotivoQuarantena>(&pronto)) {
            riferisci(i, std::move(*motivo));
            continue;
        }
        Preparato& p = std::get<Preparato>(pronto);
        p.indice = i;
        const SpostamentoTenuto mosso = p.voce->spostaIn(p.destinazione, p.identita);
        if (mosso.errore == 0) {
            impostaPermessiSenzaSeguire(p.destinazione, modoInQuarantena);
            riferisci(i, completa(p, vie));
        } else if (auto motivo = motivoSenzaAltreVie(p, mosso)) {
            // The place is not what was judged: no elevated way is offered
            // for it either, nor a command that would now name another file.
            // Another file the rename took and could not give back stays in
            // the entry, named in the reason, with no card that would list it
            // as the file judged.
            togliCartella(p.e);
            riferisci(i, std::move(*motivo));
        } else if (!quarantenaDellaRadiceAmmette(percorsoPerLaRadice(p.e.originale))) {
            // Root would refuse it: no password, no helper, and the person is
            // told what to do instead.
            togliCartella(p.e);
            riferisci(i, MotivoQuarantena{motivoFuoriDallaListaDellaRadice(
                             p.e.originale, p.dAltri ? std::optional(p.proprietario) : std::nullopt)});
        } else if (!conImprontaPerLaRadice(p)) {
            togliCartella(p.e);
            riferisci(i, MotivoQuarantena{motivoCartellaNonLetta});
        } else if (vie.daInstallazione && vie.daInstallazione()) {
            riferisci(i, conLAiutante(p, vie, corsa));
        } else {
            perLAmministratore.push_back(std::move(p));
        }
    }
    conLaPassword(perLAmministratore, vie, riferisci);
}

EsitoQuarantena spostaInQuarantena(const DaSpostare& voce, const VieQuarantena& vie) {
    EsitoQuarantena risultato = MotivoQuarantena{motivoQuarantenaNonDisponibile};
    spostaTuttiInQuarantena({voce}, [&](std::size_t, EsitoQuarantena e) { risultato = std::move(e); }, vie);
    return risultato;
}

std::set<std::string> ancoraEseguibili(const std::vector<ElementoQuarantena>& elenco) {
    std::set<std::string> id;
    for (const auto& e : elenco)
        if (puoAncoraPartire(e)) id.insert(e.id);
    return id;
}

bool tieneIlPermessoDiPartire(const std::string& percorso) {
    const auto stato = statoSenzaSeguire(percorso);
    return stato && !stato->collegamento && (stato->modo & 0111u) != 0 && stato->proprietario != utenteCorrente();
}

bool puoAncoraPartire(const ElementoQuarantena& e) {
    const auto stato = statoSenzaSeguire(e.percorsoInQuarantena());
    return stato && !stato->collegamento && (stato->modo & 0111u) != 0;
}

std::optional<std::string> confermaPrimaDellaPassword(const ElementoQuarantena& e) {
    // Only an item root holds asks for the password, and only without the helper.
    if (!(e.aiutante || e.allaRadice) || !e.valido() || percorsoIntoccabile(e.originale) ||
        (eseguitoDaInstallazione() && aiutantePuoPartireQui()))
        return std::nullopt;
    return domandaPrimaDellaPassword(e.originale);
}

std::optional<MotivoQuarantena> rimettiElementoQuarantena(const ElementoQuarantena& e, const VieQuarantena& vie,
                                                          std::string* detto) {
    std::error_code ec;
    if (!e.valido() || !esiste((e.cartellaElemento() / nomeSchedaQuarantena).string()))
        return MotivoQuarantena{motivoSchedaNonTorna};
    if (e.aiutante || e.allaRadice) {
        bool conLaPassword = false;
        const auto risposta = rimettiDallaRadice(e.aiutante.value_or(""), e.originale, vie, &conLaPassword);
        // Asked by its place, root holds nothing of this person's from there:
        // the entry listed only in case root held it goes, and that is said.
        if (!e.aiutante && risposta.errore == std::optional<std::string>(std::string(ProgrammaRadice::nienteDaRimettere))) {
            togliCartella(e);
            scriviNelRegistroAntivirus(rigaRootNonLoTiene(e.originale));
            return MotivoQuarantena{motivoRootNonLoTiene};
        }
        if (!risposta.posto) return MotivoQuarantena{motivoNonRimessoPerche(risposta.errore.value_or(motivoAiutanteNonHaRisposto))};
        // Root's answer is the place it restored: the words name that place,
        // and a place other than the one asked for is told as such.
        togliCartella(e);
        RimessiDallaQuarantena::segna(*risposta.posto);
        scriviNelRegistroAntivirus(rigaRimessoDallaRadice(*risposta.posto, conLaPassword));
        if (*risposta.posto != e.originale) return MotivoQuarantena{motivoRimessoAltrove(*risposta.posto)};
        if (detto) *detto = esitoRimessoDallaRadice(*risposta.posto, risposta.byte);
        return std::nullopt;
    }
    // A card is only a file in the user's folder: it may name any place. The
    // system's trees stay out of reach, and only a file whose digest the card
    // holds and the disk confirms goes back (a folder has no digest of its own).
    if (percorsoIntoccabile(e.originale)) return MotivoQuarantena{motivoPostoIntoccabileNonRimesso};
    const bool cartella = fs::is_directory(fs::symlink_status(e.percorsoInQuarantena(), ec));
    if (!cartella && (e.sha256.empty() || improntaSHA256(e.percorsoInQuarantena()) != e.sha256))
        return MotivoQuarantena{e.sha256.empty() ? motivoSchedaSenzaImpronta : motivoFileCambiato};
    // The card says that a put-back is under way before anything moves: the
    // next start cleans up after a put-back cut short only on that word.
    ElementoQuarantena inViaggio = e;
    inViaggio.rimettendo = true;
    const fs::path scheda = e.cartellaElemento() / nomeSchedaQuarantena;
    if (!scriviFileAtomico(scheda, testoScheda(inViaggio))) return MotivoQuarantena{motivoSchedaNonAggiornata};
    if (auto motivo = rimettiFileProprio(e)) {
        inViaggio.rimettendo = false;
        scriviFileAtomico(scheda, testoScheda(inViaggio));
        return motivo;
    }
    togliCartella(e);
    RimessiDallaQuarantena::segna(e.originale);
    scriviNelRegistroAntivirus(rigaRimessoAPosto(e.originale, dataNumerica(e.data)));
    if (detto) *detto = esitoRimessoAPosto(e.originale);
    return std::nullopt;
}

void osservaPassiQuarantena(std::function<void(std::string_view)> osservatore) {
    osservatorePassi() = std::move(osservatore);
}

namespace {

// A card whose move was cut short: the item decides which way it goes.
void riprendiSpostamento(ElementoQuarantena e) {
    togliCopieInterrotte(e.percorsoInQuarantena());
    const std::string dentro = e.percorsoInQuarantena();
    const bool aCasa = esiste(e.originale), inQuarantena = !e.aiutante && esiste(dentro);
    // Handed to root, whose answer never came back: gone from its place, the
    // item is root's to hold, and the entry is listed so that the person sees
    // it and can have it back (root finds it by its place and the user). A
    // card an older Velto left while the helper moved the item says nothing of
    // root: gone from both places, the item may be root's all the same, and it
    // is listed as such, never hidden.
    if (!aCasa && !inQuarantena) {
        const bool detto = e.allaRadice;
        e.inCorso = false;
        e.conPassword = true;
        e.allaRadice = true;
        if (scriviFileAtomico(e.cartellaElemento() / nomeSchedaQuarantena, testoScheda(e)))
            scriviNelRegistroAntivirus(detto ? rigaAllaRadiceSenzaRisposta(e.originale)
                                             : rigaForseAllaRadice(e.originale));
        return;
    }
    if (inQuarantena && !aCasa) {
        impostaPermessiSenzaSeguire(dentro, modoInQuarantena);
        e.inCorso = false;
        if (scriviFileAtomico(e.cartellaElemento() / nomeSchedaQuarantena, testoScheda(e)))
            scriviNelRegistroAntivirus(rigaRipresoDopoInterruzione(e.originale, dentro));
        return;
    }
    // Still in its place: a copy that had reached the entry is only a copy.
    if (aCasa) {
        if (inQuarantena && (e.sha256.empty() || improntaSHA256(dentro) != e.sha256)) return;
        if (inQuarantena) rimuoviAlbero(dentro);
        togliCartella(e);
    }
}

bool fileConImpronta(const std::string& percorso, const std::string& sha256) {
    const auto stato = statoSenzaSeguire(percorso);
    return stato && stato->fileNormale && !sha256.empty() && improntaSHA256(percorso) == sha256;
}

// A sound card of our own entry. Only a card that says a put-back was under
// way is cleaned up after. A copy across disks is written under a temporary
// name beside the old place (removed here), renamed into the old place only
// once whole and checked, and only then removed from the quarantine: an item
// standing at its old place the same as it left, after that word, is the
// put-back's own rename, so the put-back is finished (the quarantine's copy,
// which the move had not removed yet, goes, and the item gets its own mode
// back). One still only in the quarantine stays listed, at its quarantine
// mode. Without that word a file at the old place is the user's own (the
// same file downloaded again), and stays.
void riprendiRitorno(ElementoQuarantena e) {
    if (e.aiutante || e.allaRadice || percorsoIntoccabile(e.originale)) return;
    togliCopieInterrotte(e.originale);   // only our own temporary names
    const std::string dentro = e.percorsoInQuarantena();
    if (esiste(dentro)) impostaPermessiSenzaSeguire(dentro, modoInQuarantena);
    if (!e.rimettendo) return;
    if (!fileConImpronta(e.originale, e.sha256)) {
        if (!esiste(dentro)) return;
        e.rimettendo = false;
        scriviFileAtomico(e.cartellaElemento() / nomeSchedaQuarantena, testoScheda(e));
        return;
    }
    if (esiste(dentro) && (!fileConImpronta(dentro, e.sha256) || !rimuoviAlbero(dentro))) return;
    impostaPermessiSenzaSeguire(e.originale, e.permessi & 0777u);
    togliCartella(e);
    scriviNelRegistroAntivirus(rigaRitornoFinito(e.originale));
}

}  // namespace

void riprendiQuarantena() {
    for (const auto& nome : elencaCartella(ElementoQuarantena::cartella().string())) {
        const auto e = ElementoQuarantena::leggi(nome);
        if (!e) {
            std::error_code ec;
            fs::remove(ElementoQuarantena::cartella() / nome, ec);   // only ever an empty folder
            continue;
        }
        if (e->inCorso) riprendiSpostamento(*e);
        else riprendiRitorno(*e);
    }
}

}  // namespace velto
