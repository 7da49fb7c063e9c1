/*
 * Draws the network panels off screen and saves them as PNG files. The switch queues the run on
 * the event loop, where it fixes the desktop preferences, stages the shared monitor, waits for its
 * first reading and walks through two speed-test states. Every picture builds its own background
 * widget and new panels over the one shared Monitor, so the reading is put on its engine before
 * the panels are made. The run ends the process itself, and nothing queued behind it gets a turn.
 */
#include "Prove/FotoRete.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <memory>
#include <optional>
#include <string>

#include "Prove/AiutiProve.h"
#include "Prove/ArgomentiProve.h"
#include "Prove/CatturaFinestra.h"
#include "Prove/MonitorPerFoto.h"
#include "interfaccia/Monitor/Monitor.h"
#include "interfaccia/Monitor/PannelliRete.h"
#include "interfaccia/Monitor/PannelloPuntini.h"
#include "interfaccia/Puntini/Aspetto.h"
#include "interfaccia/Suoni/PreferenzeDesktop.h"

namespace velto::Prove {
namespace {

inline constexpr double scalaFoto = 2;
inline constexpr int marginePannelloPunti = 24;
inline constexpr double raggioPannelloPunti = 38;
inline constexpr double grigioCartaChiaro = 0.86, grigioCartaScuro = 0.24;
inline constexpr double grigioFondoChiaro = 0.96, grigioFondoScuro = 0.12;
inline constexpr int larghezzeFinestraPunti[] = {1000, 1600};
inline constexpr int margineFinestraPunti = 36;
inline constexpr int spazioPannelliPunti = 36;
// The speed test in its upload phase, as the measuring pictures show it.
inline constexpr double giuDiProva = 417, suDiProva = 186;

QColor grigio(double bianco) { return QColor::fromRgbF(bianco, bianco, bianco); }

// A plain background under its content, optionally a rounded card inside the margin.
class Fondo final : public QWidget {
public:
    // Passing `this` to the layout installs it on the widget, which then owns it and the panels
    // added later. The same margin is kept for painting, so the content starts exactly at the
    // card's edge.
    Fondo(QColor fondo, std::optional<QColor> carta, int margine, bool scuro)
        : fondo_(fondo), carta_(carta), margine_(margine) {
        impostaSchema(this, scuro ? Schema::scuro : Schema::chiaro);
        auto* l = new QHBoxLayout(this);
        l->setContentsMargins(margine, margine, margine, margine);
        l->setSpacing(spazioPannelliPunti);
        l->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    }
    // The static cast holds because the constructor installs a QHBoxLayout and nothing here
    // replaces it.
    QHBoxLayout* riga() const { return static_cast<QHBoxLayout*>(layout()); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The whole rectangle is filled first, so the area outside the card's rounded corners
        // shows the background colour.
        p.fillRect(rect(), fondo_);
        if (!carta_) return;
        QPainterPath forma;
        forma.addRoundedRect(QRectF(rect()).adjusted(margine_, margine_, -margine_, -margine_), raggioPannelloPunti,
                             raggioPannelloPunti);
        p.fillPath(forma, *carta_);
    }

private:
    QColor fondo_;
    std::optional<QColor> carta_;
    int margine_;
};

std::string nomeFile(const std::string& cartella, const std::string& nome) {
    return (std::filesystem::path(cartella) / nome).string();
}

void fotoPannello(const std::string& cartella, const std::string& chiave, bool scuro) {
    Monitor& m = Monitor::condiviso();
    Fondo vista(grigio(scuro ? grigioFondoScuro : grigioFondoChiaro), grigio(scuro ? grigioCartaScuro : grigioCartaChiaro),
                marginePannelloPunti, scuro);
    // The panel is a child of the stack widget and is deleted with it when the function returns,
    // so no picture inherits a panel from the one before.
    auto* pannello = new PannelloPuntini(m, std::numeric_limits<double>::infinity(), [] {}, &vista);
    vista.riga()->addWidget(pannello);
    vista.adjustSize();
    renderizzaPNG(&vista, scalaFoto, nomeFile(cartella, "pannello-" + chiave + ".png"));
}

void fotoFinestra(const std::string& cartella, const std::string& chiave, bool scuro, int larghezza) {
    Monitor& m = Monitor::condiviso();
    Fondo vista(qColore(Inchiostri::per(scuro ? Schema::scuro : Schema::chiaro).fondo), std::nullopt,
                margineFinestraPunti, scuro);
    vista.riga()->addWidget(new PannelloPuntiniInternet(m, &vista), 0, Qt::AlignTop);
    vista.riga()->addWidget(new PannelloPuntiniCollegati(m, &vista), 0, Qt::AlignTop);
    // The stretch takes whatever width the two panels leave, which keeps them side by side at the
    // left at both window widths.
    vista.riga()->addStretch(1);
    // The listed width is the content's, and the margins come on top: 1000 + 2 × 36 = 1072 points,
    // drawn at scale 2. It is fixed before adjustSize, which then has only the height left to
    // settle.
    vista.setFixedWidth(larghezza + 2 * margineFinestraPunti);
    vista.adjustSize();
    renderizzaPNG(&vista, scalaFoto, nomeFile(cartella, "finestra-" + std::to_string(larghezza) + "-" + chiave + ".png"));
}

void fotografaStati(const std::string& cartella) {
    MotoreMonitor& motore = Monitor::condiviso().motore();
    LetturaTest misura;
    misura.fase = FaseTest::upload;
    misura.download = giuDiProva;
    misura.upload = suDiProva;
    // Two states, two schemes and three pictures each (one panel, two window widths) make twelve
    // files, such as "pannello-misura-scuro.png". The prefixes carry their own dash because the
    // scheme's name follows directly.
    const std::pair<const char*, std::optional<LetturaTest>> stati[] = {{"ferma-", std::nullopt}, {"misura-", misura}};
    for (const auto& [prefisso, lettura] : stati) {
        motore.velocita().mostraLettura(lettura);
        for (const bool scuro : {false, true}) {
            const std::string chiave = std::string(prefisso) + (scuro ? "scuro" : "chiaro");
            fotoPannello(cartella, chiave, scuro);
            for (const int w : larghezzeFinestraPunti) fotoFinestra(cartella, chiave, scuro, w);
        }
    }
    motore.velocita().mostraLettura(std::nullopt);
    // _Exit runs no destructors and need not flush the C streams, so buffered output is pushed out
    // by hand first.
    std::fflush(nullptr);
    std::_Exit(0);
}

void fotografaRete(const std::string& cartella) {
    std::error_code ec;
    // With the error code the call reports a failure instead of throwing it; the code is not read,
    // so the run goes on.
    std::filesystem::create_directories(cartella, ec);
    // No motion: the panel's dots stand lit as it comes into the picture.
    fissaPreferenzeDesktop(true, suoniDiSistemaAccesi());
    preparaMonitorPerFoto();
    aspettaPrimaLettura("rete");
    fotografaStati(cartella);
}

}  // namespace

bool avviaFotoRete(const ArgomentiProve& a) {
    const auto cartella = a.dopo("--rete-foto");
    if (!cartella) return false;
    // The folder is copied into the lambda because the local optional is gone by the time the loop
    // runs it.
    QTimer::singleShot(0, [c = *cartella] { fotografaRete(c); });
    return true;
}

}  // namespace velto::Prove
