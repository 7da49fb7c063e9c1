#pragma once
// The sidebar index of the main window: the brand and a line about this
// computer, with the button of the tray's panel at the brand's right, the nine
// page entries in two groups, the summary of the general check and the bottom
// row with the appearance and sound switches and the settings entry. A tap
// reports the entry; the content decides the switch.
// The bar takes the keyboard in the Tab order: the arrows move among the
// entries, Return or Space chooses the one with the focus.
#include <QWidget>
#include <array>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "motore/Finestra/RiassuntoSezione.h"
#include "motore/Finestra/VoceIndice.h"

namespace velto {

class FilaPuntini;
class MarchioVivo;
class TastoAspetto;
class TastoPannello;
class TastoSuoni;

class BarraIndice : public QWidget {
    Q_OBJECT
public:
    explicit BarraIndice(QWidget* genitore = nullptr);

    void impostaVoce(VoceIndice v);
    void impostaFerma(bool ferma);
    void impostaRendiVelto(bool si);
    void impostaRiassunti(const std::array<Riassunto, 3>& r);
    // The line about this computer and, when the uptime is known, its text and
    // whether a week has passed (the reboot hint).
    void impostaRigheMac(QString descrizione, std::optional<QString> accesoDa, bool riavvialo);
    // What a tap on a pressable entry reports.
    void impostaScegli(std::function<void(VoceIndice)> scegli) { scegli_ = std::move(scegli); }
    // An entry chosen from the keyboard (Return, Enter, Space): the person goes to
    // the page, and the keyboard with them. Without it, the choice alone.
    void impostaEntra(std::function<void(VoceIndice)> entra) { entra_ = std::move(entra); }

    VoceIndice voce() const { return voce_; }
    // The entry the keyboard is on while the bar has the focus.
    VoceIndice voceAFuoco() const { return fuoco_; }
    bool ferma() const { return ferma_; }
    // Whether an entry takes taps now (the current one always does).
    bool vocePremibile(VoceIndice v) const { return !ferma_ || v == voce_; }
    // Where an entry's row lies (for taps and tests).
    QRect rettangoloVoce(VoceIndice v) const;
    QRect rettangoloTastoAspetto() const;
    QRect rettangoloTastoSuoni() const;
    QRect rettangoloTastoPannello() const { return d_.pannello; }
    TastoPannello* tastoPannello() const { return tastoPannello_; }
    // Where the summary's note of section `terzo` (0…2) is written: its third
    // of the card less a gap before the next, as tall as the longest note needs.
    QRect rettangoloNota(int terzo) const;
    // The summary's card, which grows with the lines its notes take.
    QRect rettangoloRiassunto() const { return d_.riassunto; }
    MarchioVivo* marchio() const { return marchio_; }

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    void focusInEvent(QFocusEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    bool event(QEvent*) override;

private:
    struct Disposizione {
        QRect intestazione;
        std::array<QRect, 10> voci;
        QRect divisore;
        QRect riassunto;
        QRect aspetto, suoni, pannello;
    };
    void disponi();
    // The summary's dot rows sit below its notes, lower by each line a note takes past the first.
    void collocaFile();
    int righeNoteExtra(int larghezzaRiassunto) const;
    static int larghezzaNota(int larghezzaRiassunto);
    static int righeDellaNota(const QString& nota, int larghezza);
    QString notaMostrata(int terzo) const;
    // Whether a third's figure or note is cut; what it says whole.
    bool riassuntoTagliato(int terzo) const;
    QString testoRiassunto(int terzo) const;
    QRect rigaMacchina() const;
    static QFont fontTitolo(VoceIndice v);
    QRect rettangoloTitolo(VoceIndice v) const;
    QString interoSotto(QPoint punto) const;
    void disegnaIntestazione(QPainter& p) const;
    void disegnaVoce(QPainter& p, VoceIndice v) const;
    void disegnaRiassunto(QPainter& p) const;
    void coloraFile();
    void mostraElementiAccessibili();
    void spostaFuoco(int passo);

    VoceIndice voce_ = VoceIndice::generale;
    VoceIndice fuoco_ = VoceIndice::generale;
    bool ferma_ = false;
    bool rendiVelto_ = false;
    std::array<Riassunto, 3> riassunti_{};
    QString descrizioneMac_;
    std::optional<QString> accesoDa_;
    bool riavvialo_ = false;
    Disposizione d_;
    MarchioVivo* marchio_;
    TastoAspetto* tastoAspetto_;
    TastoSuoni* tastoSuoni_;
    TastoPannello* tastoPannello_;
    std::array<FilaPuntini*, 3> file_{};
    std::function<void(VoceIndice)> scegli_;
    std::function<void(VoceIndice)> entra_;
};

}  // namespace velto
