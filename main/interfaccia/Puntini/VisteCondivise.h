#pragma once
// Small views that pages of many areas share: the settings row with its dot
// (`RigaPallino`), the sidebar icon (`IconaVoce`), a share as a row of filling
// dots (`FilaPuntini`), the counting byte figure (`CifraCheConta`), and the
// feature panels' working title and result lines.
#include <QColor>
#include <QFont>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <optional>

#include "motore/Finestra/VoceIndice.h"
#include "motore/Puntini/Colore.h"

class QVariantAnimation;

namespace velto {

class TastoDiscreto;

class RigaPallino final : public QWidget {
    Q_OBJECT
public:
    RigaPallino(bool scelto, const QString& titolo, const QString& valore, std::function<void()> azione,
                std::optional<QColor> coloreValore = std::nullopt, std::optional<double> larghezzaValore = std::nullopt,
                std::function<void()> prova = {}, QWidget* genitore = nullptr);
    void impostaScelto(bool scelto);
    // The state in full, in place: the tick, the word beside it and its colour.
    void impostaStato(bool scelto, const QString& valore, std::optional<QColor> coloreValore);
    bool scelto() const { return scelto_; }
    TastoDiscreto* tastoProva() const { return prova_; }

protected:
    void changeEvent(QEvent* e) override;

private:
    bool scelto_;
    QString valore_;
    std::optional<QColor> coloreValore_;
    QWidget* scelta_ = nullptr;
    QWidget* valoreTasto_ = nullptr;
    TastoDiscreto* prova_ = nullptr;
};

class IconaVoce final : public QWidget {
    Q_OBJECT
public:
    IconaVoce(VoceIndice voce, bool scelta, double lato, QWidget* genitore = nullptr);
    void impostaScelta(bool scelta);
    static double raggioAngolo(double larghezza) { return 0.3 * larghezza; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    VoceIndice voce_;
    bool scelta_;
};

class FilaPuntini final : public QWidget {
    Q_OBJECT
public:
    FilaPuntini(double quota, int n, double diametro, Colore tinta, QWidget* genitore = nullptr);
    // Glides to the new share over 0.4 s.
    void impostaQuota(double quota);
    void impostaTinta(Colore tinta);
    double quotaMostrata() const { return mostrata_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    int n_;
    double diametro_;
    Colore tinta_;
    double mostrata_;
    QVariantAnimation* animazione_;
};

class CifraCheConta final : public QWidget {
    Q_OBJECT
public:
    explicit CifraCheConta(std::optional<std::int64_t> finale, double misura = 34, QWidget* genitore = nullptr);
    void impostaValore(double valore);
    void impostaFinale(std::optional<std::int64_t> finale);
    QString testo() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void nomina();
    std::optional<std::int64_t> finale_;
    double valore_ = 0;
    double misura_;
};

// "Alleggerisco…" in green with the busy dots after it, in a row of 10 points.
QWidget* intestazioneAlLavoro(const QString& titolo, QWidget* genitore = nullptr);
// One line of a result list: a green dot, or the accent when the line starts with the prefix.
QWidget* rigaConPuntino(const QString& riga, const QString& prefisso, QWidget* genitore = nullptr);
// The same line with the dot's colour chosen by the caller and the text in `f` (a note or a hint).
QWidget* rigaConPuntino(const QString& riga, bool segnale, const QFont& f, QWidget* genitore = nullptr);
// `righe`, the lines `testi` show, as the words that tell a task's end: one
// stop named by all of them, which the keyboard that waited on the task takes first.
QWidget* righeDellaFine(QWidget* righe, const QStringList& testi, QWidget* genitore = nullptr);
// The result lines one under the other, or "Niente da fare." when there are
// none, as the words that tell the task's end.
QWidget* testoNienteDaFare(const QStringList& righe, const QString& prefisso, QWidget* genitore = nullptr);
// Rows kept by key: every settings row under `dentro` takes the state that
// `scelta` gives for its object name, in place, so its tick stays the object
// the keyboard and a screen reader hold and its change is announced.
void seguiScelteRighe(QWidget* dentro, const std::function<bool(const QString& chiave)>& scelta);
// Opens or closes an expandable row: the change runs, the layout follows.
void animaConMolla(const std::function<void()>& cambia);

}  // namespace velto
