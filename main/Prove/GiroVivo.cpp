/*
 * Films the pages of the big window while a general check runs, then ends the process. The switch
 * is parsed at once, but the work is queued on the event loop: build the window, start the check,
 * wait for its performance section, show the window, then take frames one after another. One
 * shared Registrazione passes from callback to callback through `pausa`, and the captured pointer
 * keeps it alive between them. Frames stay in memory until the recording stops and are written
 * just before the exit.
 */
#include "Prove/GiroVivo.h"

#include <QApplication>
#include <QPixmap>
#include <QScreen>
#include <QString>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "Prove/AiutiProve.h"
#include "Prove/ArgomentiProve.h"
#include "Prove/CatturaFinestra.h"
#include "Prove/FinestreProve.h"
#include "interfaccia/Monitor/Monitor.h"
#include "interfaccia/Condivisi/Controlli.h"
#include "interfaccia/FinestraGrande/FinestraPuntini.h"
#include "interfaccia/FinestraVetro/FinestraSagomata.h"
#include "interfaccia/Puntini/Aspetto.h"

namespace velto::Prove {
namespace {

using Orologio = std::chrono::steady_clock;

constexpr std::size_t caratteriPassoInFase = 12;

// Both ends of the range are accepted: 1 and 8192 pass, while 0.5, 8193 or text that is no number
// give the default. A NaN would fail the comparisons too, so it can never become a window size.
double latoDi(const std::string& testo, double predefinito) {
    const auto n = numeroDiProva(testo);
    return n && *n >= 1 && *n <= latoGiroVivoMassimoPunti ? *n : predefinito;
}

double secondiDa(Orologio::time_point inizio) {
    return std::chrono::duration<double>(Orologio::now() - inizio).count();
}

// The cast is needed because a double count of seconds does not convert implicitly to the clock's
// own ticks. With a steady clock, a change of the system time cannot move a deadline.
Orologio::time_point tra(double secondi) {
    return Orologio::now() + std::chrono::duration_cast<Orologio::duration>(std::chrono::duration<double>(secondi));
}

// `_Exit` runs no destructors and no exit handlers, so the stdio buffers must be flushed by hand
// first or their text would be lost.
[[noreturn]] void esci(int stato) {
    std::fflush(nullptr);
    std::_Exit(stato);
}

// The platform's own picture of one window, as the window server shows it:
// some platforms (a Wayland session, the minimal one) give none.
bool catturaDisponibile(FinestraSagomata& finestra) {
    QScreen* schermo = finestra.screen();
    return schermo && !schermo->grabWindow(finestra.winId()).isNull();
}

// The state shared by all the callbacks. `scadenza` bounds both the wait for the section and the
// filming; `inizio` is the zero of the frame times, set just before the first frame; `fine` stays
// empty until the report is first seen.
struct Registrazione {
    RichiestaGiroVivo richiesta;
    FinestraSagomata* finestra = nullptr;
    Orologio::time_point scadenza;
    Orologio::time_point inizio;
    std::optional<Orologio::time_point> fine;
    FotogrammiInMemoria fotogrammi;
};

[[noreturn]] void scriviEdEsci(const Registrazione& r) {
    r.fotogrammi.scrivi(r.richiesta.cartella);
    esci(0);
}

// One turn of the filming loop, which ends through `scriviEdEsci` in three cases: the deadline has
// passed, the memory budget is full, or the tail after the report is over. The phase word is read
// before the grab, so it names the state just before the picture.
void prossimoFotogramma(std::shared_ptr<Registrazione> r) {
    if (Orologio::now() >= r->scadenza) scriviEdEsci(*r);
    const auto& m = Controlli::condiviso().motore();
    std::string fase = parolaFaseGiroVivo(m.giro().stati(), m.giro().fase());
    // A failed grab is skipped and the loop goes on; a frame refused by the budget ends the
    // recording with the earlier ones kept.
    if (const auto immagine = catturaFinestra(r->finestra))
        if (!r->fotogrammi.aggiungi({secondiDa(r->inizio), std::move(fase), *immagine})) scriviEdEsci(*r);
    // Set once. Without the test on `fine`, every turn would push the end forward and the tail
    // would never run out.
    if (m.giro().fase().caso == FaseControllo::resoconto && !r->fine)
        r->fine = tra(codaDopoResocontoSecondi * scalaDelTempo());
    if (r->fine && Orologio::now() > *r->fine) scriviEdEsci(*r);
    // The pause comes after the grab's own work, so frames are not evenly spaced; the seconds in
    // each name give the real moment.
    pausa(intervalloFotogrammiSecondi, [r] { prossimoFotogramma(r); });
}

void mostraERegistra(std::shared_ptr<Registrazione> r) {
    auto* f = r->finestra;
    if (QScreen* s = f->screen()) {
        QRect g = f->geometry();
        g.moveCenter(s->availableGeometry().center());
        f->setGeometry(g);
    }
    f->show();
    f->raise();
    // The show and raise events must be handled before the test grab, which is taken of the window
    // on the screen.
    QApplication::processEvents();
    if (!catturaDisponibile(*f)) esci(1);
    r->inizio = Orologio::now();
    prossimoFotogramma(r);
}

bool nellaSezionePrestazioni() {
    return Controlli::condiviso().motore().giro().fase() == Fase::giro(Sezione::prestazioni);
}

// Passing the deadline also leads to `mostraERegistra`: there the first `prossimoFotogramma` finds
// the time already over and exits with an empty recording.
void aspettaPrestazioni(std::shared_ptr<Registrazione> r) {
    if (nellaSezionePrestazioni() || Orologio::now() >= r->scadenza) return mostraERegistra(r);
    pausa(attesaSezioneGiroVivoSecondi, [r] { aspettaPrestazioni(r); });
}

}  // namespace

std::optional<RichiestaGiroVivo> leggiGiroVivo(const ArgomentiProve& a) {
    // Asking for three arguments after the switch is what makes the indexes up to `*i + 3` valid
    // below.
    const auto i = a.posizione("--giro-vivo", 3);
    if (!i) return std::nullopt;
    const auto& t = a.tutti();
    return RichiestaGiroVivo{t[*i + 1], a.haParola("scuro"), latoDi(t[*i + 2], larghezzaGiroVivoPredefinita),
                             latoDi(t[*i + 3], altezzaGiroVivoPredefinita)};
}

// A section missing from the map counts as "pronto". The report is looked at only once the section
// is done, so a running section always gives its step.
std::string parolaFaseGiroVivo(const std::map<Sezione, StatoControllo>& stati, const Fase& fase) {
    const auto s = stati.find(Sezione::prestazioni);
    if (s == stati.end()) return "pronto";
    switch (s->second.caso) {
        case StatoControllo::Caso::pronto: return "pronto";
        case StatoControllo::Caso::fatto: return fase.caso == FaseControllo::resoconto ? "resoconto" : "fatto";
        case StatoControllo::Caso::inCorso: break;
    }
    // Characters, not bytes: a step's accented letters stay whole.
    std::u32string passo = QString::fromStdString(s->second.passo).toStdU32String();
    // The cut comes before the spaces are replaced, and a space counts as a character: "Leggo i
    // processi" becomes "Leggo i proc", then "corso-Leggo_i_proc".
    if (passo.size() > caratteriPassoInFase) passo.resize(caratteriPassoInFase);
    QString testo = QString::fromStdU32String(passo);
    testo.replace(QLatin1Char(' '), QLatin1Char('_'));
    return "corso-" + testo.toStdString();
}

// Index 7 at 1.5 seconds in phase "fatto" gives "007-01.50-fatto.png"; the zero padding keeps
// names in capture order up to index 999.
std::string nomeFotogramma(std::size_t indice, double secondi, const std::string& fase) {
    char testa[64];
    std::snprintf(testa, sizeof testa, "%03zu-%05.2f-", indice, secondi);
    return testa + fase + ".png";
}

bool FotogrammiInMemoria::aggiungi(Fotogramma f) {
    const auto byte = static_cast<std::size_t>(f.immagine.sizeInBytes());
    // `usati_` never exceeds `massimo_`, so the subtraction cannot wrap, whereas adding the new
    // size first could. With a budget of 100 and 60 used, 40 more bytes fit and 41 are refused.
    if (byte > massimo_ - usati_) return false;
    usati_ += byte;
    fotogrammi_.push_back(std::move(f));
    return true;
}

void FotogrammiInMemoria::scrivi(const std::string& cartella) const {
    for (std::size_t i = 0; i < fotogrammi_.size(); ++i)
        salvaPNG(fotogrammi_[i].immagine, cartella, nomeFotogramma(i, fotogrammi_[i].secondi, fotogrammi_[i].fase));
}

void registraGiroVoto(RichiestaGiroVivo richiesta) {
    std::error_code e;
    std::filesystem::create_directories(richiesta.cartella, e);
    Monitor::condiviso().aggiungiCliente("finestra");
    forzaSchema(richiesta.scuro);
    auto r = std::make_shared<Registrazione>();
    r->richiesta = std::move(richiesta);
    // Read from `r->richiesta`, since the parameter has just been moved from. The cast drops the
    // fraction, so 1200.7 becomes 1200.
    const int larghezza = static_cast<int>(r->richiesta.larghezza);
    const int altezza = static_cast<int>(r->richiesta.altezza);
    // Kept until the process ends, like the check it films.
    r->finestra = new FinestraSagomata(larghezza, altezza);
    impostaSchema(r->finestra, r->richiesta.scuro ? Schema::scuro : Schema::chiaro);
    r->finestra->ospita(new FinestraPuntini);
    r->finestra->resize(larghezza, altezza);
    Controlli::condiviso().motore().giro().controllaTutto();
    // Real time: a check that never reaches its end cannot hold the run forever.
    r->scadenza = tra(scadenzaGiroVivoSecondi);
    aspettaPrestazioni(r);
}

bool avviaGiroVivo(const ArgomentiProve& a) {
    auto r = leggiGiroVivo(a);
    if (!r) return false;
    // The zero-delay timer runs the recording once the event loop turns, after this function has
    // returned true. The lambda is mutable so that the request can be moved out of it.
    QTimer::singleShot(0, [r = std::move(*r)]() mutable { registraGiroVoto(std::move(r)); });
    return true;
}

}  // namespace velto::Prove
