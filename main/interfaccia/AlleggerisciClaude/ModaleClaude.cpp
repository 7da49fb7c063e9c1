/*
 * Draws the Claude chats window from the panel's step and its last reading. The corpo method shows
 * the memory total, then picks the content for the step, while tasti picks the buttons for that
 * same step. Clicks go to the panel, which holds the data; the widgets are built from what it
 * reports. The file rows work differently: fileDiClaude keeps each one with a function that reads
 * its tick back, so seguiSulPosto can refresh them without a rebuild. The choice page and its
 * helpers dereference the reading unchecked, so they must be reached through corpo, which stops
 * early when there is none.
 */
#include "interfaccia/AlleggerisciClaude/ModaleClaude.h"

#include <QHBoxLayout>
#include <QVBoxLayout>
#include <chrono>

#include "interfaccia/Puntini/GuidaTastiera.h"
#include "interfaccia/Puntini/TestoQt.h"
#include "interfaccia/Puntini/Tinte.h"
#include "interfaccia/PagineAPassi/ElementiPagina.h"
#include "interfaccia/Puntini/Aspetto.h"
#include "interfaccia/Puntini/FigurePuntini.h"
#include "interfaccia/Puntini/Tasti.h"
#include "interfaccia/Puntini/Testi.h"
#include "interfaccia/Puntini/Tondino.h"
#include "interfaccia/Puntini/VisteCondivise.h"
#include "motore/Formato/Conteggio.h"
#include "motore/AlleggerisciClaude/LimitiClaude.h"
#include "motore/AlleggerisciClaude/RigheClaude.h"
#include "motore/AlleggerisciClaude/TestiAlleggerisci.h"
#include "motore/Formato/FormatoByte.h"
#include "motore/Puntini/TestiKit.h"
#include "motore/Puntini/Verdetto.h"
#include "piattaforma/Testo.h"

namespace velto {
namespace {

using Passo = PannelloClaude::Passo;

// The packed chats listed under the files, at most.
constexpr std::size_t impacchettateMostrate = 4;
// Idle time in minutes: up to this in minutes, above the next in days, hours between.
constexpr long long minutiFinoA = 119;
// One minute short of 48 hours. An idle time of 119 minutes is told in minutes, 120 to 2879 in
// hours, and 2880 as 2 days, so hours and days both start at 2 and their singular forms do not
// come up.
constexpr long long oreFinoAMinuti = 2879;

QString q(const std::string& s) { return testoQt(s); }

std::string memoria(std::uint64_t byte) { return testoMemoria(byte); }

std::uint64_t memoriaDi(const std::vector<ChatAccesa>& chat) {
    std::uint64_t somma = 0;
    for (const auto& c : chat) somma += c.memoria;
    return somma;
}

// The explicit minimum width of 1 replaces the label's own minimum size hint, so a long title or
// folder name can be squeezed by the layout instead of forcing the row wider.
QLabel* unaRiga(const QString& t, const QString& peso, double punti, const QColor& c) {
    auto* l = testoPagina(t, peso, punti, c, false);
    l->setMinimumWidth(1);
    return l;
}

}  // namespace

// Also used on archive paths. "/a/b" gives "b", a name without a slash comes back whole, and a
// path that ends in a slash gives an empty string.
std::string ModaleClaude::nomeCartella(const std::string& cartella) {
    const auto barra = cartella.rfind('/');
    return barra == std::string::npos ? cartella : cartella.substr(barra + 1);
}

// The order of the tests decides the text: an idle chat is told as idle before anything else, then
// one waiting for an answer, then one whose processor use reaches the limit, and what remains is
// "usata da poco". The idle branch dereferences ultimaAttivita, so it relies on chatFerma being
// true only for a chat that has one.
std::string ModaleClaude::testoStato(const ChatAccesa& c, Orologio::Istante adesso) {
    const std::string cartella = nomeSenzaEquivoci(nomeCartella(c.cartella));
    if (chatFerma(c)) {
        // Both the cast and the divisions drop the remainder: 150 minutes read as 2 hours, and
        // 4000 minutes as 2 days.
        const auto minuti = std::chrono::duration_cast<std::chrono::minutes>(adesso - *c.ultimaAttivita).count();
        const std::string quanto = minuti <= minutiFinoA      ? conteggio(minuti, "minuto", "minuti")
                                   : minuti > oreFinoAMinuti ? conteggio(minuti / 1440, "giorno", "giorni")
                                                             : conteggio(minuti / 60, "ora", "ore");
        return "ferma da " + quanto + " · " + cartella;
    }
    if (c.aspettaTe) return "ti aspetta per una risposta · " + cartella;
    if (c.cpu >= limitiClaude::cpuFermaPercento) return "al lavoro adesso · " + cartella;
    return "usata da poco · " + cartella;
}

// The extension goes before the cut to 8 characters; the other way round, a short name such as
// "abc.tar.xz" would keep a piece of it and show as "abc.tar.". The ellipsis is added even when
// the name has fewer than 8 characters.
QString ModaleClaude::testoImpacchettata(const std::string& archivio) {
    QString nome = nomeDistintoQt(nomeCartella(archivio));
    nome.remove(QStringLiteral(".tar.xz"));
    return QStringLiteral("Impacchettata: ") + nome.left(8) + QStringLiteral("…");
}

// Each paragraph appears under the same condition that makes PannelloClaude::alleggerisci hand
// over a non-empty list, so the text matches the work about to start. Keep the two in step when
// either changes. Without a reading the result is empty, because chatDaChiudere is empty too.
std::vector<std::string> ModaleClaude::testoConferma(const PannelloClaude& p) {
    std::vector<std::string> r;
    const auto chiudere = p.chatDaChiudere();
    if (!chiudere.empty())
        r.push_back("Chiudo " + conteggio(static_cast<std::int64_t>(chiudere.size()), "chat ferma", "chat ferme") + ": liberi circa " +
                    memoria(memoriaDi(chiudere)) +
                    (chiudere.size() == 1 ? " di memoria. Resta nella barra laterale e riparte quando ci scrivi."
                                          : " di memoria. Restano nella barra laterale e ripartono quando ci scrivi."));
    if (const auto& s = p.stato()) {
        if (p.storico() && !s->storico.empty())
            r.push_back("Tolgo lo storico dei file più vecchio di 7 giorni (" + testoByte(s->byteStorico) +
                        "): non potrai più riavvolgere quelle modifiche vecchie. Chat e memorie restano.");
        if (p.impacchetta() && !s->daImpacchettare.empty())
            r.push_back("Impacchetto " + conteggio(static_cast<std::int64_t>(s->daImpacchettare.size()), "chat ferma", "chat ferme") + " da più di 14 giorni (" +
                        testoByte(s->byteDaImpacchettare) +
                        "): prima controllo che l'archivio si riapra identico. Per " +
                        secondoNumero(static_cast<std::int64_t>(s->daImpacchettare.size()), "riaprirla", "riaprirle") +
                        " premi «Ripristina».");
    }
    if (!chiudere.empty()) r.push_back("Le chat che nel frattempo riprendono a lavorare le lascio accese.");
    return r;
}

// The first build is asked for here because, while the base constructor runs, virtual calls do not
// yet reach this class's intestazione, corpo and tasti. The panel is held by reference and has to
// outlive the window.
ModaleClaude::ModaleClaude(PannelloClaude& pannello, bool inPagina, QWidget* genitore)
    : PaginaAPassi(QStringLiteral("claude"), inPagina, 4, genitore), p_(pannello) {
    seguiPannello(p_);
    ricostruisci();
}

QWidget* ModaleClaude::intestazione() {
    return testata(QStringLiteral("Alleggerisci Claude"), p_.leggendo() ? QStringLiteral("Guardo le chat…") : QString());
}

// Returns true just for the choice step inside a page, the case where the content gets stretch 1
// and takes the spare height. With no reading yet it leaves a caption and returns false before any
// page that needs the reading is built.
bool ModaleClaude::corpo(QVBoxLayout& l) {
    const auto& s = p_.stato();
    if (!s) {
        l.addWidget(new Didascalia(QStringLiteral("Leggo le chat di Claude…")));
        return false;
    }
    if (s->aperto) {
        // Reserve chats are left out of the count but not out of the memory: with two ordinary
        // chats and one reserve, the figure adds up all three plus the app itself, and the caption
        // says 2 chats.
        std::size_t accese = 0;
        for (const auto& c : s->chat) accese += c.riserva ? 0 : 1;
        const auto [numero, unita] = separaNumeroEUnita(memoria(memoriaDi(s->chat) + s->memoriaApp));
        const std::string dopo = unita + " di memoria · " +
                                  conteggio(static_cast<std::int64_t>(accese), "chat accesa", "chat accese", "nessuna chat accesa");
        auto* cifra = new Cifra(q(numero), q(dopo), 26);
        cifra->setObjectName(q(numero + " " + dopo));
        l.addWidget(cifra);
    } else {
        auto* chiusa = testoPagina(QString::fromUtf8(claudeNonAperta), QStringLiteral("Semi"), 20,
                                   tintePer(schemaDi(this)).inchiostro);
        chiusa->setObjectName(QStringLiteral("claudeNonAperta"));
        l.addWidget(chiusa);
    }
    QWidget* corpo = nullptr;
    switch (p_.passo()) {
        case Passo::scelta: corpo = scelta(); break;
        case Passo::conferma: corpo = conferma(); break;
        case Passo::lavoro: corpo = intestazioneAlLavoro(QStringLiteral("Alleggerisco…")); break;
        case Passo::fatta: corpo = esito(); break;
    }
    const bool scorre = p_.passo() == Passo::scelta && inPagina_;
    l.addWidget(corpo, scorre ? 1 : 0);
    return scorre;
}

QWidget* ModaleClaude::scelta() {
    QVBoxLayout* l = nullptr;
    QWidget* w = colonna(14, &l);
    if (p_.stato()->aperto) {
        l->addWidget(new Etichetta(QStringLiteral("Chat accese · la memoria che tengono")));
        // The list takes the height it needs, and scrolls only past what the page has.
        l->addWidget(elencoScorrevole(elencoChat(), inPagina_));
    } else {
        const auto& s = *p_.stato();
        // The reading can list files to tidy even while Claude is closed, so the caption gets its
        // extra sentence only when at least one of the two lists has something in it.
        const bool file = !s.storico.empty() || !s.daImpacchettare.empty();
        l->addWidget(new Didascalia(q(std::string(nessunaChatAccesa) + (file ? fileAncheConClaudeChiuso : "")), 2));
    }
    l->addWidget(new Etichetta(QStringLiteral("File di Claude")));
    l->addWidget(fileDiClaude());
    l->addWidget(new Didascalia(
        QStringLiteral("Mai toccati: memorie, impostazioni, CLAUDE.md, skill, plugin e le chat che lavorano."), 2));
    l->addStretch(1);
    return w;
}

// Ordinary chats get a row each, in the reading's order. Reserve chats are gathered and told in a
// single line with their number and total memory, since they offer no choice to make.
QWidget* ModaleClaude::elencoChat() {
    const auto& s = *p_.stato();
    QVBoxLayout* l = nullptr;
    QWidget* w = colonna(2, &l);
    std::vector<ChatAccesa> riserva;
    for (const auto& c : s.chat) {
        if (c.riserva) riserva.push_back(c);
        else l->addWidget(rigaChat(c));
    }
    if (!riserva.empty()) {
        l->addSpacing(4);
        l->addWidget(new Didascalia(q(conteggio(static_cast<std::int64_t>(riserva.size()), "pronta", "pronte") + " per le chat nuove (" +
                                      memoria(memoriaDi(riserva)) + "): le tiene l'app, non si toccano."),
                                    2));
    }
    l->addWidget(new Didascalia(q("La finestra di Claude: " + memoria(s.memoriaApp) +
                                  ". Si alleggerisce riavviando Claude quando nessuna chat lavora."),
                                2));
    l->addStretch(1);
    return w;
}

// An idle chat gets a tick that can be turned; any other gets a green dot, a plain arrow cursor
// and a click that does nothing. An idle chat left unticked has its title dimmed to 70 percent, so
// the chosen ones stand out.
QWidget* ModaleClaude::rigaChat(const ChatAccesa& c) {
    const Tinte t = tintePer(schemaDi(this));
    const bool inattiva = chatFerma(c);
    const bool scelta = inattiva && p_.scelte().count(c.pid);
    // The pid and the flag are copied into the click handler because it outlives this call, while
    // c refers to an element of a reading that caricaStato may replace.
    auto* w = new Cliccabile([this, pid = c.pid, inattiva] {
        if (inattiva) p_.invertiScelta(pid);
    });
    // Named by pid, since two chats can share the same title or folder.
    w->setObjectName(q("chat:" + std::to_string(c.pid)));
    if (!inattiva) w->setCursor(Qt::ArrowCursor);
    auto* l = linea(w, 10);
    const std::string titolo = nomeSenzaEquivoci(c.titolo.empty() ? nomeCartella(c.cartella) : c.titolo);
    if (inattiva) {
        Pallino* spunta = pallino(scelta ? Pallino::Stato::pieno : Pallino::Stato::vuoto);
        // The tick presses the whole row instead of calling the panel itself, so both ways of
        // choosing go through the one handler above.
        spunta->sceglie(q(titolo), [w] { w->premi(); });
        l->addWidget(spunta, 0, Qt::AlignVCenter);
    } else {
        l->addWidget(new Tondino(t.verde, static_cast<int>(latoAreaPallino)), 0, Qt::AlignVCenter);
    }
    QVBoxLayout* lt = nullptr;
    QWidget* testi = colonna(1, &lt);
    lt->addWidget(unaRiga(q(titolo), QStringLiteral("Medium"), 13.5,
                          inattiva && !scelta ? conOpacita(t.inchiostro, 0.7) : t.inchiostro));
    lt->addWidget(unaRiga(q(testoStato(c, orologio().adesso())), QStringLiteral("Medium"), 11.5,
                          inattiva ? t.grigio : t.verde));
    l->addWidget(testi, 1, Qt::AlignVCenter);
    l->addSpacing(8);
    l->addWidget(testoPagina(q(memoria(c.memoria)), QStringLiteral("Semi"), 13, t.grigio, false), 0, Qt::AlignVCenter);
    return w;
}

QWidget* ModaleClaude::fileDiClaude() {
    const Tinte t = tintePer(schemaDi(this));
    const auto& s = *p_.stato();
    QVBoxLayout* l = nullptr;
    QWidget* w = colonna(2, &l);
    // The old entries belong to rows of an earlier build. Without this, each rebuild would add
    // further pairs for seguiSulPosto to walk through.
    righeFile_.clear();
    // Makes one file row and records it for seguiSulPosto. The scelto function is called first for
    // the starting tick and moved into righeFile_ last; moving it earlier would leave nothing to
    // call. The click handler captures only this and its own copy of inverti, because the locals
    // are gone by the time it runs.
    const auto rigaPallino = [&](std::function<bool()> scelto, const QString& titolo, std::int64_t byte,
                                 std::function<void()> inverti) {
        auto* r = new RigaPallino(scelto(), titolo, q(testoByte(byte)), [this, inverti = std::move(inverti)] {
            // The flag is up only while inverti runs, so seguiSulPosto can tell a file tick from
            // other changes. This counts on the panel telling the change within that call: if told
            // later, the flag would be down and the change would not be handled in place.
            sceltaSulPosto_ = true;
            inverti();
            sceltaSulPosto_ = false;
        });
        r->setObjectName(titolo);
        l->addWidget(r);
        righeFile_.emplace_back(r, std::move(scelto));
    };
    if (!s.storico.empty())
        rigaPallino([this] { return p_.storico(); }, QStringLiteral("Storico dei file più vecchio di 7 giorni"),
                    s.byteStorico, [this] { p_.invertiStorico(); });
    if (!s.daImpacchettare.empty())
        rigaPallino([this] { return p_.impacchetta(); },
             q("Impacchetta " + conteggio(static_cast<std::int64_t>(s.daImpacchettare.size()), "chat ferma", "chat ferme") + " da più di 14 giorni"),
             s.byteDaImpacchettare, [this] { p_.invertiImpacchetta(); });
    if (s.storico.empty() && s.daImpacchettare.empty())
        l->addWidget(new Didascalia(QStringLiteral("Niente da togliere o impacchettare: lo storico è recente e le chat "
                                                   "sono tutte usate da poco."),
                                    2));
    // Shows the first four archives in the reading's order; with six, the last two get no row.
    for (std::size_t i = 0; i < s.impacchettate.size() && i < impacchettateMostrate; ++i) {
        const std::string& archivio = s.impacchettate[i];
        auto* riga = new QWidget;
        riga->setObjectName(q("impacchettata:" + archivio));
        auto* lr = linea(riga, 8);
        lr->addWidget(unaRiga(testoImpacchettata(archivio), QStringLiteral("Medium"), 12.5, t.grigio), 1,
                      Qt::AlignVCenter);
        auto* ripristina = new TastoDiscreto(QStringLiteral("Ripristina"));
        ripristina->setObjectName(QStringLiteral("Ripristina"));
        // The handler keeps its own copy of the full path, because the label shows only a
        // shortened name and the reading that owns the string may be replaced before the click.
        connect(ripristina, &QAbstractButton::clicked, this, [this, archivio] { p_.ripristina(archivio); });
        lr->addWidget(ripristina, 0, Qt::AlignVCenter);
        l->addWidget(riga);
    }
    return w;
}

QWidget* ModaleClaude::conferma() {
    const Tinte t = tintePer(schemaDi(this));
    QVBoxLayout* l = nullptr;
    QWidget* w = colonna(8, &l);
    domandaDellaConferma(w);
    const auto paragrafi = testoConferma(p_);
    for (std::size_t i = 0; i < paragrafi.size(); ++i) {
        // The last paragraph is drawn smaller and in grey. When there are chats to close, it is
        // the note that those resuming work are left on, which testoConferma adds at the end.
        const bool ultimo = i + 1 == paragrafi.size();
        l->addWidget(testoPagina(q(paragrafi[i]), QStringLiteral("Medium"), ultimo ? 12.5 : 13.5,
                                 ultimo ? t.grigio : t.inchiostro));
    }
    return w;
}

// With no outcome stored, a default Esito stands in so the page can still be drawn; tasti likewise
// falls back to Verdetto::niente for the title of its button.
QWidget* ModaleClaude::esito() {
    QStringList righe;
    for (const auto& r : AlleggerisciClaude::righeEsito(p_.esito().value_or(AlleggerisciClaude::Esito{}))) righe << q(r);
    return testoNienteDaFare(righe, QStringLiteral("SALTATA"));
}

// Returns true when the change has been shown in place, and false when it was not a file tick or
// the step is no longer the choice. Ticks are read again from the panel, not flipped here, so the
// rows cannot drift from it. The pointers are checked because a row or the button may have been
// deleted since it was recorded.
bool ModaleClaude::seguiSulPosto() {
    if (!sceltaSulPosto_ || p_.passo() != Passo::scelta) return false;
    for (const auto& [riga, scelto] : righeFile_)
        if (riga) riga->impostaScelto(scelto());
    // A tick can change whether there is anything to do: with no chat chosen, turning off the last
    // useful switch has to disable the button. The condition must stay the same as in tasti.
    if (alleggerisci_) alleggerisci_->setEnabled(!p_.nienteDaFare() && !p_.leggendo());
    return true;
}

QWidget* ModaleClaude::tasti() {
    auto* w = new QWidget;
    auto* l = linea(w, 8);
    switch (p_.passo()) {
        case Passo::scelta:
            alleggerisci_ = aggiungiTasto(l, QStringLiteral("Alleggerisci"), true, [this] { p_.chiediConferma(); });
            // Held back during a reading as well, since the lists may be about to change.
            // PannelloClaude::chiediConferma tests only nienteDaFare, so the wait for the reading
            // rests on this condition and its twin in seguiSulPosto.
            alleggerisci_->setEnabled(!p_.nienteDaFare() && !p_.leggendo());
            break;
        case Passo::conferma:
            viaDiRitorno(aggiungiTasto(l, QStringLiteral("Indietro"), false, [this] { p_.indietro(); }));
            aggiungiTasto(l, QStringLiteral("Sì, alleggerisci"), true, [this] { p_.alleggerisci(); });
            break;
        case Passo::lavoro: break;
        case Passo::fatta: {
            const auto v = p_.esito() ? AlleggerisciClaude::verdettoDi(*p_.esito()) : Verdetto::niente;
            aggiungiTasto(l, QString::fromUtf8(titoloChiudiFine(v)), true, [this] { p_.chiudi(); });
            break;
        }
    }
    l->addStretch(1);
    return w;
}

}  // namespace velto
