#include "interfaccia/Controlli/PagineSezioni.h"

#include <QVBoxLayout>

#include <algorithm>

#include "interfaccia/Antivirus/BlocchiControllo.h"
#include "interfaccia/Antivirus/PaginaAntivirus.h"
#include "interfaccia/Antivirus/StatoAntivirusOsservato.h"
#include "interfaccia/Condivisi/StatoCondiviso.h"
#include "interfaccia/Antivirus/ArriviDaGuardare.h"
#include "interfaccia/Sentinella/SentinellaOsservata.h"
#include "interfaccia/Controlli/BarreRisultato.h"
#include "interfaccia/Condivisi/Controlli.h"
#include "interfaccia/Condivisi/FabbricaPagine.h"
#include "interfaccia/PagineAPassi/ElencoRighe.h"
#include "interfaccia/Puntini/ScorreConSfumatura.h"
#include "interfaccia/Controlli/PaginaArea.h"
#include "interfaccia/Controlli/PaginaRisultati.h"
#include "interfaccia/Spazio/PaginaMappa.h"
#include "interfaccia/Spazio/SpazioPieno.h"
#include "motore/Controlli/TestiControllo.h"
#include "motore/Formato/FormatoByte.h"

namespace velto {

namespace {

std::vector<LivelloRiga> livelli(const std::vector<RigaRisultato>& righe) {
    std::vector<LivelloRiga> l;
    for (const auto& r : righe) l.push_back(r.livello);
    return l;
}

const std::vector<RigaRisultato>& righeDi(const MotoreControlli& m, Sezione s) {
    static const std::vector<RigaRisultato> nessuna;
    const auto it = m.giro().risultati().find(s);
    return it == m.giro().risultati().end() ? nessuna : it->second;
}

// The sums' action is the item's action, value for value.
static_assert(static_cast<int>(AzioneVoce::comando) == static_cast<int>(VoceSpazio::Azione::Caso::comando) &&
              static_cast<int>(AzioneVoce::alleggerisci) == static_cast<int>(VoceSpazio::Azione::Caso::alleggerisci));

PaginaRisultati::Titolo titoloDi(Sezione s, const MotoreControlli& m) {
    const auto& righe = righeDi(m, s);
    switch (s) {
        case Sezione::spazio: {
            DatiSpazio d;
            d.rifSpazio = m.spazio().rifSpazio();
            d.analisiConVoci = m.spazio().analisi() && !m.spazio().analisi()->voci.empty();
            d.analisiNonRiuscita = std::any_of(righe.begin(), righe.end(), [](const RigaRisultato& r) {
                return r.livello == RigaRisultato::Livello::attenzione && r.valore == analisiNonRiuscita;
            });
            d.byteConsigliati = m.spazio().byteConsigliati();
            // The stage sentences of the space step read the dry run, the disk and the outcome.
            if (const auto& prova = m.spazio().provaSpazio()) {
                std::vector<PassoDaSommare> passi;
                for (const PassoPulizia& p : *prova)
                    passi.push_back({static_cast<AzioneVoce>(p.voce.azione.caso), p.voce.byte, p.salto.has_value()});
                d.prova = std::move(passi);
            }
            d.rimossiFinora = m.spazio().rimossiDurante();
            if (const auto& e = m.spazio().esitoSpazio()) {
                d.esitoLiberati = byteLiberati(*e);
                d.esitoNelCestino = e->nelCestino;
                d.esitoVerdetto = verdettoDi(*e);
            }
            const ScriviByte scrivi = [](std::int64_t b) { return testoByte(b); };
            static constexpr const char* passi[] = {"scelta", "conferma", "lavoro", "fatta"};
            // The figure of the choice counts the recommended items of the groups listed beside it.
            std::optional<ContoDelTitolo> conto;
            if (d.rifSpazio == Rifinitura::scelta && d.analisiConVoci && d.byteConsigliati > 0)
                conto = ContoDelTitolo{listaConsigliati, d.byteConsigliati, true, false, QString::fromStdString(scrivi(d.byteConsigliati))};
            return {QString::fromStdString(titoloSpazio(d, std::nullopt, scrivi)), false,
                    passi[static_cast<int>(m.spazio().rifSpazio())], conto};
        }
        case Sezione::sicurezza: {
            const auto* av = m.servizi().antivirus.get();
            if (!av) {
                // Without an antivirus nothing was searched: the title claims no threat count.
                const std::string t = titoloSicurezza(livelli(righe), 0);
                return {QString::fromStdString(t.substr(0, t.find(',')) + "."), false, {}};
            }
            const auto esito = av->esito();
            const int trovati = esito ? esito->trovati : 0;
            // "Nessuna minaccia" only after a scan that ran whole: all of Velto's rules, every file read.
            const ScansioneSicurezza scansione = !esito                      ? ScansioneSicurezza::nonPartita
                                                 : esito->fermata            ? ScansioneSicurezza::fermata
                                                 : esito->senzaTutteLeRegole ? ScansioneSicurezza::senzaTutteLeRegole
                                                 : esito->nonLetti > 0       ? ScansioneSicurezza::nonTuttiLetti
                                                                             : ScansioneSicurezza::fatta;
            // «N file da guardare» counts the findings the page lists under the rows.
            std::optional<ContoDelTitolo> conto;
            if (trovati > 0 && scansione != ScansioneSicurezza::nonPartita) conto = ContoDelTitolo{listaTrovati, trovati};
            // Rows to look at colour the headline as findings do.
            return {QString::fromStdString(titoloSicurezza(livelli(righe), trovati, scansione)),
                    trovati > 0 || scansione != ScansioneSicurezza::fatta || righeDaGuardareSotto(livelli(righe)) > 0, {},
                    conto};
        }
        case Sezione::prestazioni: break;
    }
    return {QString::fromStdString(titoloPrestazioni(livelli(righe), std::nullopt)), false, {}};
}

// The rows of the section, kept current; the space section shows its items instead.
QWidget* contenutoRighe(Sezione s, Controlli& c) {
    if (s == Sezione::spazio) return new SpazioPieno(c);
    auto* elenco = new ElencoRighe;
    auto aggiorna = [elenco, s, &c] { elenco->impostaRighe(righeDi(c.motore(), s)); };
    QObject::connect(&c, &Controlli::cambiato, elenco, aggiorna);
    aggiorna();
    if (s != Sezione::sicurezza) return elenco;
    // The security results also show the findings; the page's bar holds the
    // quarantine button. A deep check's rows and the findings under them may
    // be taller than the page: then they scroll, each block at its whole
    // height, rather than being pressed into the page over each other.
    auto* w = new QWidget;
    auto* l = new QVBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(16);
    l->addWidget(elenco);
    l->addWidget(new ArriviDaGuardare(c, StatoAntivirusOsservato::condiviso(), SentinellaOsservata::condivisa()), 0,
                 Qt::AlignLeft);
    l->addWidget(new AntivirusInPagina(c, StatoAntivirusOsservato::condiviso(), true));
    l->addStretch(1);
    return new ScorreConSfumatura(w);
}

QWidget* barraDi(Sezione s, Controlli& c) {
    switch (s) {
        case Sezione::spazio: return new BarraSpazio(c);
        case Sezione::sicurezza: return new BarraSicurezza(c);
        case Sezione::prestazioni: break;
    }
    return new BarraPrestazioni(c);
}

}  // namespace

TipoPagina tipoPaginaSezione(Sezione sez, const Controlli& c) {
    const MotoreControlli& m = c.motore();
    DatiPagine d;
    for (const auto& [s, righe] : m.giro().risultati()) d.conRisultati.insert(s);
    d.inizioArea = m.giro().inizioArea();
    d.mappaAperta = sez == Sezione::spazio && MappaOsservata::condivisa().stato().aperta();
    StatoLavori l = StatoCondiviso::condiviso().lavori();
    l.fase = m.giro().fase().caso;
    l.attiva = m.giro().attiva();
    return tipoPagina(paginaDellaSezione(sez), l, d);
}

PaginaSezione::PaginaSezione(Sezione sez, Controlli& c, QWidget* genitore)
    : QWidget(genitore), sez_(sez), c_(c) {
    setAttribute(Qt::WA_TranslucentBackground);
    setObjectName(QString::fromUtf8(nomeSezione(sez).data()));
    connect(&c_, &Controlli::cambiato, this, [this] { aggiorna(); });
    connect(&StatoCondiviso::condiviso(), &StatoCondiviso::cambiato, this, [this] { aggiorna(); });
    if (sez == Sezione::spazio) connect(&MappaOsservata::condivisa(), &MappaOsservata::cambiata, this, [this] { aggiorna(); });
    aggiorna();
}

QWidget* PaginaSezione::costruisci(TipoPagina t) {
    if (t == TipoPagina::mappa) return new PaginaMappa(c_, MappaOsservata::condivisa(), this);
    // The antivirus step stands in for the security page only while it is open:
    // its "Indietro" leads back to the section's own start or results.
    if (t == TipoPagina::passoAntivirus)
        return new PaginaAntivirus(c_, StatoAntivirusOsservato::condiviso(), SentinellaOsservata::condivisa(), this);
    const bool risultati = t == TipoPagina::risultati || (sez_ == Sezione::spazio && t == TipoPagina::passoSpazio);
    if (!risultati) return new PaginaArea(sez_, c_, this);
    const Sezione s = sez_;
    Controlli& c = c_;
    return new PaginaRisultati(s, c, [s, &c] { return titoloDi(s, c.motore()); }, contenutoRighe(s, c), barraDi(s, c),
                               this);
}

void PaginaSezione::aggiorna() {
    const TipoPagina t = tipoPaginaSezione(sez_, c_);
    if (figlia_ && t == tipo_) return;
    tipo_ = t;
    QWidget* nuova = costruisci(t);
    if (figlia_) {
        figlia_->hide();
        figlia_->deleteLater();
    }
    figlia_ = nuova;
    figlia_->setGeometry(rect());
    figlia_->show();
}

void PaginaSezione::resizeEvent(QResizeEvent*) {
    if (figlia_) figlia_->setGeometry(rect());
}

void registraPaginaAntivirus() {
    // The security entry is the section's page, which shows the antivirus step while it is open.
    FabbricaPagine::condivisa().pagine[VoceIndice::sicurezza] = [](bool) -> QWidget* {
        return new PaginaSezione(Sezione::sicurezza, Controlli::condiviso());
    };
}

}  // namespace velto
