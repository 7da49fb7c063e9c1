#pragma once
// Small dot figures: the five-dot battery, the busy dots, the coloured dot of
// a network figure, the two rows of network traffic and the neutral grouping.
#include <QWidget>

class QPainter;

#include <vector>

#include "motore/Puntini/PianoPuntini.h"

class QVariantAnimation;

namespace velto {

class ConTempo;

class BatteriaPuntini final : public QWidget {
    Q_OBJECT
public:
    explicit BatteriaPuntini(int percento = 0, QWidget* genitore = nullptr);
    void impostaPercento(int percento);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    int percento_;
};

// A wave of green that runs over `numero` dots while the app is at work.
class PuntiniAlLavoro final : public QWidget {
    Q_OBJECT
public:
    explicit PuntiniAlLavoro(int numero = 3, QWidget* genitore = nullptr);
    ConTempo* tempo() const { return tempo_; }
    QSize sizeHint() const override;

private:
    ConTempo* tempo_;
};

// A number with its unit: the number in the bold face with digits of equal
// width, the unit smaller and grey on the same baseline; with `aCapo` the unit
// may wrap onto a second line when the row is narrower than its ideal width.
class Cifra final : public QWidget {
    Q_OBJECT
public:
    Cifra(const QString& numero, const QString& unita, double misura, QWidget* genitore = nullptr, bool aCapo = false);
    void imposta(const QString& numero, const QString& unita);
    const QString& numero() const { return numero_; }
    const QString& unita() const { return unita_; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return aCapo_; }
    int heightForWidth(int larghezza) const override;

    static double misuraUnita(double misura);   // the larger of misura × 0.48 and 11 points
    // On one line, the size factor it is drawn at for its present width: below 1
    // when its row gives it less than its width, never below 0.8 (then its unit ends in "…").
    double scala() const;

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    void nomina();

    QString numero_, unita_;
    double misura_;
    bool aCapo_;
};

// The width of a text whose digits all take the widest digit's advance.
double larghezzaCifreUguali(const QString& testo, const QFont& font);
// Draws such a text from a point on its baseline.
void disegnaCifreUguali(QPainter& p, QPointF base, const QString& testo);

class CifraRete final : public QWidget {
    Q_OBJECT
public:
    CifraRete(const QString& numero, const QString& unita, const Colore& colore, double misura,
              QWidget* genitore = nullptr);
    void impostaNumero(const QString& numero);
    void impostaColore(const Colore& colore);
    const QString& numero() const;

private:
    QWidget* punto_;
    Cifra* cifra_;
};

// Download (upper row) and upload (lower row); the dots follow the width.
class FileRete final : public QWidget {
    Q_OBJECT
public:
    explicit FileRete(const FileReteDati& dati = {}, QWidget* genitore = nullptr);
    const FileReteDati& dati() const { return dati_; }
    void impostaDati(const FileReteDati& dati);
    void animaValori(double giu, double su, int durataMs);
    QWidget* superficie() const { return superficie_; }

private:
    FileReteDati dati_;
    QWidget* superficie_;
    QVariantAnimation* animazione_ = nullptr;
};

// Groups a section and adds nothing to it.
class Parte final : public QWidget {
    Q_OBJECT
public:
    explicit Parte(QWidget* contenuto, QWidget* genitore = nullptr);
};

}  // namespace velto
