#include "interfaccia/Antivirus/SchermateQuarantena.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <filesystem>
#include <set>

#include "interfaccia/Puntini/ContoInPagina.h"
#include "interfaccia/Puntini/PuntiniAntivirus.h"
#include "interfaccia/Puntini/Aspetto.h"
#include "interfaccia/Puntini/Carattere.h"
#include "interfaccia/Puntini/ConTempo.h"
#include "interfaccia/Puntini/Disposizioni.h"
#include "interfaccia/Puntini/GuidaTastiera.h"
#include "interfaccia/Puntini/Tasti.h"
#include "interfaccia/Puntini/Testi.h"
#include "interfaccia/Puntini/TestiTagliati.h"
#include "interfaccia/Puntini/TestoQt.h"
#include "interfaccia/Puntini/TestoTinto.h"
#include "interfaccia/Puntini/VisteCondivise.h"
#include "interfaccia/PagineAPassi/PezziSpazio.h"
#include "motore/Antivirus/NomiDeiLuoghi.h"
#include "motore/Antivirus/Quarantena.h"
#include "motore/Antivirus/TestiPaginaAntivirus.h"
#include "motore/Antivirus/TestiQuarantena.h"
#include "motore/Formato/FormatoData.h"

namespace velto {

namespace {

QString q(const std::string& s) { return testoQt(s); }

std::string nomeFile(const std::string& percorso) { return std::filesystem::path(percorso).filename().string(); }

// An orange ring: a file that could not be moved.
class Anello final : public QWidget {
public:
    Anello() { setFixedSize(int(latoPallinoAntivirus), int(latoPallinoAntivirus)); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(qColore(inchiostriDi(this).segnale), 2));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(1, 1, latoPallinoAntivirus - 2, latoPallinoAntivirus - 2));
    }
};

// A path over at most `righe` lines: cut anywhere (paths have no blanks to
// wrap at), the last line cut in the middle when still too long.
class TestoPercorso final : public QWidget {
public:
    TestoPercorso(const QString& testo, int righe, double punti) : testo_(testo), righe_(std::max(righe, 1)) {
        setFont(carattere("Medium", punti));
        QSizePolicy politica(QSizePolicy::Preferred, QSizePolicy::Preferred);
        politica.setHeightForWidth(true);
        setSizePolicy(politica);
        setAccessibleName(testo);
    }
    QSize sizeHint() const override {
        const QFontMetrics m(font());
        return {std::min(m.horizontalAdvance(testo_) + 2, 520), m.lineSpacing()};
    }
    QSize minimumSizeHint() const override { return {24, QFontMetrics(font()).lineSpacing()}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int w) const override { return int(righeA(w).size()) * QFontMetrics(font()).lineSpacing(); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setPen(qColore(inchiostriDi(this).grigio));
        const QFontMetrics m(font());
        int y = m.ascent();
        const QStringList righe = righeA(width());
        diciInteroSeTagliato(this, righe.join(QString()) != testo_, testo_);
        for (const QString& r : righe) {
            p.drawText(0, y, r);
            y += m.lineSpacing();
        }
    }

private:
    QStringList righeA(int w) const {
        const QFontMetrics m(font());
        QStringList r;
        QString resto = testo_;
        while (int(r.size()) < righe_ - 1 && m.horizontalAdvance(resto) > w && resto.size() > 1) {
            int n = 1;
            while (n < resto.size() && m.horizontalAdvance(resto.left(n + 1)) <= w) ++n;
            r << resto.left(n);
            resto = resto.mid(n);
        }
        r << m.elidedText(resto, Qt::ElideMiddle, std::max(w, 1));
        return r;
    }
    QString testo_;
    int righe_;
};

}  // namespace

Orologio::Monotono comeMonotono(Orologio::Istante t) {
    return orologio().monotono() - std::chrono::duration_cast<Orologio::Monotono::duration>(orologio().adesso() - t);
}

QWidget* testoPercorso(const QString& testo, int righe, double punti) { return new TestoPercorso(testo, righe, punti); }

QWidget* rigaConPallino(QWidget* pallino, QWidget* testo) {
    auto* w = new QWidget;
    auto* l = riga(w, 12);
    l->addWidget(pallino, 0, Qt::AlignVCenter);
    l->addWidget(testo, 1, Qt::AlignVCenter);
    return w;
}

QWidget* resocontoSpostamento(const DatiSpostamento& d) {
    auto* fuori = new QWidget;
    auto* lf = colonna(fuori, 14);
    auto* elenco = new QWidget;
    auto* le = colonna(elenco, 10);
    const auto da = static_cast<std::size_t>(std::max<std::int64_t>(d.spostando, 0));
    // The moved and the waiting files are one list: two of one name say their paths.
    std::vector<std::string> percorsi, nomi;
    for (const ElementoQuarantena& e : d.spostati) {
        percorsi.push_back(e.originale);
        nomi.push_back(nomeFile(e.originale));
    }
    for (std::size_t i = da; i < d.scelti.size(); ++i) {
        percorsi.push_back(d.scelti[i].percorso);
        nomi.push_back(nomeVisibile(d.scelti[i].percorso));
    }
    const std::vector<std::string> mostrati = nomiDeiFile(percorsi, nomi);
    // A name longer than the column is cut in its middle, whole on hover and for the
    // screen reader: it never widens the column past the window's edge.
    QStringList righe;   // what a screen reader reads of the outcome, once it is done
    for (std::size_t i = 0; i < d.spostati.size(); ++i) {
        const QString riga = nomeQt(mostrati[i]) + QStringLiteral(" · in quarantena");
        righe << riga;
        le->addWidget(rigaConPallino(new PallinoAntivirus(StatoPasso::fatto),
                                     testoUnaRiga(riga, "Medium", 14, tintaInchiostro, Qt::ElideMiddle)));
    }
    for (const std::string& n : d.nonSpostati) {
        const QString riga = q(rigaNonSpostato(n));
        righe << riga;
        auto* motivo = testo(riga, "Medium", 14, tintaInchiostro, true);
        motivo->rendiCopiabile();   // it may hold the command to paste in the Terminal
        le->addWidget(rigaConPallino(new Anello, motivo));
    }
    std::vector<PallinoAntivirus*> pulsanti;
    for (std::size_t i = da; i < d.scelti.size(); ++i) {
        const bool ora = i == da;
        auto* pallino = new PallinoAntivirus(ora ? StatoPasso::adesso : StatoPasso::dopo);
        if (ora) pulsanti.push_back(pallino);
        const QString nome = nomeQt(mostrati[d.spostati.size() + i - da]);
        if (ora && !d.fatta) {
            // The file being moved is what the keyboard waits on while the bar has no button.
            auto* adesso = new TestoTinto(nome, carattere("Semi", 14), tintaSegnale, true);
            adesso->rendiRaggiungibile();
            le->addWidget(rigaConPallino(pallino, adesso));
            continue;
        }
        le->addWidget(rigaConPallino(pallino, testoUnaRiga(nome, ora ? "Semi" : "Medium", 14, ora ? tintaSegnale : tintaGrigio,
                                                            Qt::ElideMiddle)));
    }
    auto* tempo = new ConTempo(elenco, [pulsanti](double t) {
        for (PallinoAntivirus* p : pulsanti) p->impostaTempo(t);
    });
    tempo->impostaInizio(comeMonotono(d.inizio));
    tempo->impostaAttivo(!d.fatta);
    if (!d.fatta) {
        lf->addWidget(bloccoSpazio(tempo));
        return fuori;
    }
    // Its rows tell the end: the keyboard that waited on the move comes to them first, with the note under them.
    // Root's own word on what it holds comes before the way back.
    const std::string radice = confermaDellaRadice(d.spostati);
    const QString nota = q((radice.empty() ? "" : radice + " ") + notaFineSpostamento(d.spostati.size()));
    lf->addWidget(bloccoSpazio(righeDellaFine(tempo, righe << nota)));
    lf->addWidget(new Didascalia(nota, 2));
    return fuori;
}

QWidget* elencoQuarantena(const std::vector<ElementoQuarantena>& elenco, const DomandaConferma& domanda,
                          const AzioniQuarantena& azioni, const std::string& rimesso) {
    auto* dentro = new QWidget;
    segnaElenco(dentro, listaQuarantena);
    auto* l = colonna(dentro, 0);
    l->addWidget(testo(elenco.empty() ? "Niente in quarantena" : "In quarantena", "Bold", 17, tintaInchiostro));
    l->addSpacing(4);
    // The disk says which items kept a permission to run, whatever the move hoped.
    const std::set<std::string> eseguibili = ancoraEseguibili(elenco);
    const auto dellAmministratore = static_cast<std::size_t>(
        std::count_if(elenco.begin(), elenco.end(), [](const ElementoQuarantena& e) { return e.aiutante || e.allaRadice; }));
    auto* sonoInQuarantena = testo(q(testoSonoInQuarantena(elenco.size(), eseguibili.size(), dellAmministratore)), "Medium",
                                   12.5, tintaGrigio, true);
    segnaTitolo(sonoInQuarantena, ContoDelTitolo{listaQuarantena, static_cast<std::int64_t>(elenco.size())});
    l->addWidget(sonoInQuarantena);
    if (!rimesso.empty()) {
        const QString detto = nomeQt(rimesso);
        auto* esito = testo(detto, "Semi", 12.5, tintaVerde, true);
        esito->setObjectName("esitoRimesso");
        esito->setAccessibleName(detto);
        // The keyboard comes here after a put-back: the screen reader reads what happened.
        esito->rendiRaggiungibile();
        esito->rendiParoleDellaFine();
        l->addSpacing(4);
        l->addWidget(esito);
    }
    if (!elenco.empty()) l->addSpacing(8);
    std::vector<std::string> originali;
    for (const ElementoQuarantena& e : elenco) originali.push_back(e.originale);
    // What a button acts on: two files of one name are told apart by their paths.
    const std::vector<std::string> oggetti = nomiDeiFile(originali);
    for (std::size_t i = 0; i < elenco.size(); ++i) {
        const ElementoQuarantena& e = elenco[i];
        const QString oggetto = nomeQt(oggetti[i]);
        // Texts above, buttons below: in the page's narrow column a row of both left the path and the date no room.
        auto* r = new QWidget;
        r->setObjectName(q(e.id));
        segnaRiga(r, listaQuarantena);
        auto* lt = colonna(r, 2);
        lt->setContentsMargins(0, 5, 0, 5);
        lt->addWidget(testoUnaRiga(nomeDistintoQt(nomeFile(e.originale)), "Semi", 14, tintaInchiostro, Qt::ElideMiddle));
        auto* dove = testoUnaRiga(nomeDistintoQt(percorsoConCasa(e.originale)), "Medium", 12, tintaGrigio, Qt::ElideMiddle);
        lt->addWidget(dove);
        lt->addWidget(testo(q(dataAbbreviataEOra(e.data)), "Medium", 12, tintaGrigio));
        if (e.allaRadice && !e.aiutante)
            lt->addWidget(testo(q(notaSpostamentoInterrotto), "Semi", 12, tintaSegnale, true));
        if (eseguibili.contains(e.id)) {
            auto* nota = testo(nomeQt(notaPuoAncoraPartire(e.percorsoInQuarantena())), "Semi", 12, tintaSegnale, true);
            nota->rendiCopiabile();   // it ends with the command to paste in the Terminal
            lt->addWidget(nota);
        }
        if (const auto errore = domanda.erroreDi(e.id)) lt->addWidget(testo(q(*errore), "Semi", 12, tintaSegnale, true));
        // The system's password dialog cannot say where the file goes: the question says it first.
        if (domanda.chiede(e.id)) {
            if (const auto avviso = confermaPrimaDellaPassword(e)) {
                auto* domandaRimetti = testo(q(*avviso), "Medium", 12, tintaGrigio, true);
                domandaDellaConferma(domandaRimetti);
                lt->addWidget(domandaRimetti);
            } else {
                // Without a password to ask for, where the file goes back is the question heard with «Annulla».
                domandaDellaConferma(dove);
            }
        }
        auto* tasti = new QWidget;
        auto* lr = new RigaACapo(10, tasti);
        lr->setContentsMargins(0, 4, 0, 0);
        if (domanda.chiede(e.id)) {
            auto* annulla = tastoPuntiLargo("Annulla", false, 100, tasti);
            annulla->impostaOggetto(oggetto);
            // Putting a flagged file back where it can run again opens on its way back.
            viaDiRitorno(annulla);
            QObject::connect(annulla, &QAbstractButton::clicked, r, [a = azioni.annulla] { if (a) a(); });
            auto* si = tastoPuntiLargo("Sì, rimetti", true, 130, tasti);
            si->impostaOggetto(oggetto);
            QObject::connect(si, &QAbstractButton::clicked, r, [a = azioni.rimetti, e] { if (a) a(e); });
            lr->addWidget(annulla);
            lr->addWidget(si);
        } else {
            auto* rimetti = tastoPuntiLargo("Rimetti a posto", false, 160, tasti);
            rimetti->impostaOggetto(oggetto);
            QObject::connect(rimetti, &QAbstractButton::clicked, r, [a = azioni.chiedi, id = e.id] { if (a) a(id); });
            lr->addWidget(rimetti);
        }
        lt->addWidget(tasti);
        l->addWidget(r);
    }
    auto* fuori = new QWidget;
    colonna(fuori, 14)->addWidget(bloccoSpazio(dentro));
    return fuori;
}

}  // namespace velto
