#pragma once
// The kit's three-state choice dot: not chosen, partly chosen, chosen. The
// caller's button wraps it; the whole 30-point square is its hit area. A
// screen reader meets it as a check box in the dot's state; a dot that
// chooses something is a tick of its list for the keyboard.
#include <QWidget>

#include <functional>

#include "interfaccia/Puntini/CasellaElenco.h"
#include "motore/Puntini/Colore.h"

class QVariantAnimation;

namespace velto {

inline constexpr double latoPallino = 15;
inline constexpr double latoAreaPallino = 30;
inline constexpr double frazioneMezzoPallino = 0.45;
inline constexpr int durataPallinoMs = 220;
inline constexpr double opacitaPallinoSpento = 0.3;

class Pallino final : public QWidget, public CasellaElenco {
    Q_OBJECT
public:
    enum class Stato { vuoto, mezzo, pieno };

    explicit Pallino(Stato stato = Stato::vuoto, QWidget* genitore = nullptr);
    Stato stato() const { return stato_; }
    // Fades from the old colour to the new one.
    void impostaStato(Stato stato);
    // The dot chooses `cosa` (the name of its row): the screen reader's check box
    // takes that name, and its press runs `inverti`, the action a click on the row runs.
    void sceglie(const QString& cosa, std::function<void()> inverti);
    QSize sizeHint() const override;

    QWidget* vistaCasella() override { return this; }
    void premiCasella() override;
    bool premibile() const override { return bool(inverti_); }
    bool prendiDa(QWidget& nuova) override;

    static Colore coloreDi(Stato stato, const Inchiostri& k);
    // The colour drawn now (mid-fade while a change runs).
    Colore coloreAttuale() const;

protected:
    void paintEvent(QPaintEvent* e) override;
    void changeEvent(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    bool focusNextPrevChild(bool avanti) override;

private:
    void aggiornaNome();
    Qt::CheckState statoCasella() const;

    Stato stato_;
    Stato precedente_;
    double avanzamento_ = 1;  // of the fade from the previous state
    QVariantAnimation* animazione_;
    std::function<void()> inverti_;
    bool nominato_ = false;   // named after its row: the state is told by the check box alone
};

}  // namespace velto
