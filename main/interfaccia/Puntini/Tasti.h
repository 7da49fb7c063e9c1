#pragma once
// The kit's text buttons: the push button `TastoPunti`, the quiet compact
// `TastoDiscreto`, the job button `TastoAzione` (its title tells the job runs
// and, under the pointer, how to stop it) and the big tinted `TastoGrande`.
// Each tracks the pointer itself (`sopra`) and answers Return or Escape by its title.
#include <QAbstractButton>
#include <QColor>
#include <QPointer>

class QVariantAnimation;

#include <optional>

#include "interfaccia/Puntini/CaselleConservate.h"

namespace velto {

// A button that knows whether the pointer is over it.
class TastoConSopra : public QAbstractButton {
    Q_OBJECT
public:
    using QAbstractButton::QAbstractButton;
    bool sopra() const { return sopra_; }
    // How far the hover look has come, 0…1: it follows `sopra` over 0.18 s
    // with an ease-out when the pointer moves, at once when set directly.
    double quantoSopra() const { return quantoSopra_; }
    // The pointer's arrival and departure (tests and the gallery set it directly).
    void impostaSopra(bool sopra, bool animato = false);

signals:
    void sopraCambiato(bool sopra);

protected:
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;
    bool hitButton(const QPoint& punto) const override;   // the capsule or the circle

private:
    bool sopra_ = false;
    double quantoSopra_ = 0;
    QVariantAnimation* passaggio_ = nullptr;
};

struct OpzioniTastoPunti {
    bool pieno = false;
    std::optional<QColor> colore;       // the palette's ink when absent
    std::optional<QColor> coloreSopra;
    bool tintaSoloSopra = false;
    bool lavora = false;
    bool compatto = false;
};

class TastoPunti : public TastoConSopra, public ConservataAFuoco {
    Q_OBJECT
public:
    explicit TastoPunti(const QString& titolo, OpzioniTastoPunti opzioni = {}, QWidget* genitore = nullptr);
    // Built again with the same title under the keyboard (a page read again):
    // this one stays, the face of its copy, which it presses and whose later
    // title, state and look it shows.
    bool prendiDa(QWidget& nuova) override;
    bool tieneLaCopia() const override { return true; }
    void impostaTitolo(const QString& titolo);
    // The one thing of several the button acts on (a file, a row): a screen
    // reader hears "<title>: <thing>", so buttons of one title are told apart.
    void impostaOggetto(const QString& cosa);
    void impostaLavora(bool lavora);
    // For buttons whose tint follows the colour scheme.
    void impostaColore(std::optional<QColor> colore);
    const OpzioniTastoPunti& opzioni() const { return o_; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
    void changeEvent(QEvent* e) override;

private:
    OpzioniTastoPunti o_;
    QString oggetto_;
    QPointer<TastoPunti> faccia_;   // the button kept in this copy's place
    QPointer<TastoPunti> copia_;    // the copy this button is the face of, out of sight
};

// The push button in a frame of fixed width, filled or not, with no colour,
// hover tint or working flag of its own; its object name is its title.
TastoPunti* tastoPuntiLargo(const QString& titolo, bool pieno, int larghezza, QWidget* genitore = nullptr);

// Ink text on a faint ink capsule; under the pointer the capsule fills with ink.
class TastoDiscreto final : public TastoPunti {
    Q_OBJECT
public:
    explicit TastoDiscreto(const QString& titolo, QWidget* genitore = nullptr);
};

class TastoAzione final : public TastoPunti {
    Q_OBJECT
public:
    TastoAzione(QString titolo, QString lavorando, std::optional<QString> fermati, QColor colore, double larghezza,
                QWidget* genitore = nullptr);
    void impostaLavoro(bool lavora);
    QString titoloMostrato() const;
    // Its title follows a job of its own: a copy is another button.
    bool prendiDa(QWidget&) override { return false; }

private:
    void aggiornaTitolo();
    QString titolo_, lavorando_;
    std::optional<QString> fermati_;
    bool lavora_ = false;
};

class TastoGrande final : public TastoConSopra {
    Q_OBJECT
public:
    TastoGrande(const QString& titolo, std::optional<QColor> tinta, double larghezza, QWidget* genitore = nullptr);
    QSize sizeHint() const override;
    // A button whose meaning follows what it closes: a new title, its keys and its colour.
    void impostaTitolo(const QString& titolo, std::optional<QColor> tinta);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    std::optional<QColor> tinta_;
};

}  // namespace velto
