#pragma once
// The welcome over the big window: the picture in the middle of a cover that
// hides the sidebar and the margins, then the cover opens and the content
// enters from below, in step with the welcome sound. A click skips it. It
// plays when the shell asked for it, and otherwise only the first time the
// installed app opens the window; "benvenuto.visto" is written only there.
#include <QGraphicsEffect>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <optional>

namespace velto {

class SeguiVisibilita;

// Whether a new window plays the welcome (lowers the shell's request).
bool benvenutoDaMostrareOra();
// Records that the welcome was seen, for the installed app only.
void segnaBenvenutoVisto();

// Draws the cover for an opening c (0: all but the content area covered).
void disegnaCorniceBenvenuto(QPainter& p, const QSizeF& spazio, double c, const QColor& fondo);

class ConBenvenuto final : public QWidget {
    Q_OBJECT
public:
    explicit ConBenvenuto(QWidget* contenuto, QWidget* genitore = nullptr);
    ~ConBenvenuto() override;

    QWidget* contenuto() const { return contenuto_; }
    bool mostra() const { return mostra_; }
    bool saltato() const { return saltato_; }
    std::optional<double> inizio() const { return inizio_; }
    bool inMoto() const { return fotogramma_.isActive(); }
    // The welcome's clock now, and what the content's entry reads from it.
    double tempo() const;
    std::optional<double> entrata() const;
    // The whole overlay (cover and picture) at a moment, for a frame of `spazio`.
    void disegnaVelo(QPainter& p, const QSizeF& spazio, double t) const;

    void avvia();
    void salta();
    void controllaFine();
    void chiudi();

    static ConBenvenuto* di(const QWidget* vista);

signals:
    void fotogrammaNuovo();

protected:
    void resizeEvent(QResizeEvent*) override;
    void showEvent(QShowEvent*) override;

private:
    void vistaCambiata(bool inVista);
    void aggiornaMoto();

    QWidget* contenuto_;
    QWidget* velo_;
    bool mostra_;
    std::optional<double> inizio_;
    bool saltato_ = false, vista_ = false, pronta_ = false, apparso_ = false;
    double opacitaVelo_ = 1;
    double tempoAlSalto_ = 0;
    QTimer fotogramma_;
    QPointer<SeguiVisibilita> visibilita_;
    friend class VeloBenvenuto;
};

// An element of the window's content that enters from below during the
// welcome: each place waits 75 ms more and takes 0.42 s.
class EntraDalBasso final : public QGraphicsEffect {
    Q_OBJECT
public:
    EntraDalBasso(int posto, QWidget* elemento);
    double progresso() const;

protected:
    void draw(QPainter* p) override;

private:
    int posto_;
    QPointer<QWidget> elemento_;
};

}  // namespace velto
